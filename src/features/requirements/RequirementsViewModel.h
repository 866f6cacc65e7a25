#pragma once

#include "core/PublishedChanges.h"
#include "features/requirements/IssueGroupingMode.h"
#include "features/requirements/RequirementsRecords.h"
#include "features/requirements/RequirementsRowItem.h"

#include "core/ToastKind.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class CategoryRepository;
class IssueRepository;
class ProjectRepository;

// The one state object behind the requirements board: the projects, the categories and issues
// of the selected project (absent: all projects), the filters and grouping, the drawer's issue,
// the sheets' flags, the folded sections and the grouping caches the board's rows are built
// from. Loads and changes go through the three repositories; after a change it reloads what it
// shows and reports the outcome in a toast: a write that failed is reported as a failure (and
// the operation returns false), never as success. Nothing of its state is stored: selection,
// filters, grouping and folding start fresh at every launch. Main thread only.
class RequirementsViewModel final : public QObject
{
    Q_OBJECT

public:
    explicit RequirementsViewModel(QObject *parent = nullptr);
    RequirementsViewModel(ProjectRepository &projects, CategoryRepository &categories,
        IssueRepository &issues, QObject *parent = nullptr);
    ~RequirementsViewModel() override;

    ToastCallback onShowToast;
    // Reloads every feature (the window's state); when unset, deleting a project reloads the
    // projects and issues here.
    std::function<void()> onReloadAllData;

    ProjectRepository &projectRepo() const { return m_projectRepo; }
    CategoryRepository &categoryRepo() const { return m_categoryRepo; }
    IssueRepository &issueRepo() const { return m_issueRepo; }

    // Published state.
    const QList<DevProject> &projects() const { return m_projects; }
    const std::optional<QString> &selectedProjectId() const { return m_selectedProjectId; }
    void setSelectedProjectId(const std::optional<QString> &id);
    const QList<IssueCategory> &categories() const { return m_categories; }
    const QList<Issue> &issues() const { return m_issues; }
    int totalIssuesCount() const { return m_totalIssuesCount; }

    IssueGroupingMode groupingMode() const { return m_groupingMode; }
    void setGroupingMode(IssueGroupingMode mode);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    std::optional<IssueStatus> statusFilter() const { return m_statusFilter; }
    void setStatusFilter(std::optional<IssueStatus> status);
    std::optional<IssuePriority> priorityFilter() const { return m_priorityFilter; }
    void setPriorityFilter(std::optional<IssuePriority> priority);
    // A filter is active: a status, a priority or a search text (spaces count).
    bool hasActiveFilter() const;

    const std::optional<Issue> &selectedIssue() const { return m_selectedIssue; }
    void setSelectedIssue(const std::optional<Issue> &issue);
    bool isDetailDrawerOpen() const { return m_isDetailDrawerOpen; }
    void setDetailDrawerOpen(bool open);
    // The drawer is shown while it is open and an issue is selected.
    bool isDetailDrawerShown() const { return m_isDetailDrawerOpen && m_selectedIssue; }
    // Shows the issue in the drawer; when it is no longer stored, reloads the issues instead.
    void openIssueDetail(const Issue &issue);
    const std::optional<Issue> &issuePendingDeletion() const { return m_issuePendingDeletion; }
    void setIssuePendingDeletion(const std::optional<Issue> &issue);

    bool isNewIssueSheetOpen() const { return m_isNewIssueSheetOpen; }
    void setNewIssueSheetOpen(bool open);
    bool isNewProjectSheetOpen() const { return m_isNewProjectSheetOpen; }
    void setNewProjectSheetOpen(bool open);
    bool isManageCategorySheetOpen() const { return m_isManageCategorySheetOpen; }
    void setManageCategorySheetOpen(bool open);
    bool isManageProjectsSheetOpen() const { return m_isManageProjectsSheetOpen; }
    void setManageProjectsSheetOpen(bool open);

    const QSet<QString> &collapsedCategoryIds() const { return m_collapsedCategoryIds; }
    const QSet<QString> &collapsedSubcategoryIds() const { return m_collapsedSubcategoryIds; }
    bool isUncategorizedCollapsed() const { return m_isUncategorizedCollapsed; }
    void setUncategorizedCollapsed(bool collapsed);
    void toggleCategoryCollapsed(const QString &id);
    void toggleSubcategoryCollapsed(const QString &id);
    void collapseAll();
    void expandAll();

    // Loading. loadProjects selects the first project when none is selected (a selected id
    // that names no project stays selected); loadIssues reloads the categories, the total
    // count, the matching issues (without their descriptions, see Issue) and the grouping
    // caches in one read, and refreshes selectedIssue by id (cleared when the reload no longer
    // has it). selectedIssue is always the whole issue: setting it to a listed issue reads that
    // issue in full, and clears it when it is no longer stored.
    void loadProjects();
    void loadIssues();

    // The board's rows for the current state, computed afresh; changes nothing.
    QList<RequirementsRowItem> buildRows() const;
    // The issues' (total, done) of a category or subcategory id, (0, 0) when it has none.
    std::pair<int, int> categoryCounts(const QString &id) const;

    // Changes. Each writes, reloads and toasts on success; toasts the failure and returns false
    // otherwise.
    bool updateIssue(const Issue &issue);
    bool updateIssueStatus(const Issue &issue, IssueStatus status);
    bool updateIssuePriority(const Issue &issue, IssuePriority priority);
    bool deleteIssue(const Issue &issue);
    // A new issue with the project's next identifier; title trimmed of spaces and tabs,
    // description as typed. Refused when the title is blank or the category or subcategory is
    // not one of the project's.
    bool createIssue(const QString &projectId, const std::optional<QString> &categoryId,
        const std::optional<QString> &subcategoryId, const QString &title,
        const QString &description, IssueStatus status, IssuePriority priority);
    // The key upper-cased; the new project goes last and becomes the selected one.
    bool createProject(const QString &key, const QString &name, const QString &description,
        const QString &colorHex);
    bool deleteProject(const QString &projectId);
    bool moveProjectUp(int index); // false also when the index cannot move (no toast then)
    bool moveProjectDown(int index);
    // A top-level category, or a subcategory when parentId names a top-level category of the
    // same project.
    bool addCategory(const QString &projectId, const std::optional<QString> &parentId,
        const QString &name, const QString &description);
    bool deleteCategory(const QString &categoryId);
    // The name trimmed of white space and line breaks; blank is refused with a toast, the same
    // name as stored writes nothing and shows nothing.
    bool renameCategory(const QString &categoryId, const QString &newName);

    // The category of the id among the loaded categories and their subcategories.
    std::optional<IssueCategory> findCategory(const QString &id) const;

    // The forms' trimming: Unicode space separators and the tab at both ends, never line breaks.
    static QString trimmedFormText(const QString &text);

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;

signals:
    void changed();
    void dataChanged(); // projects, selectedProjectId, categories, issues, totalIssuesCount
    void filterChanged(); // groupingMode, searchText, statusFilter, priorityFilter
    void collapseChanged(); // the folded sections
    void selectionChanged(); // selectedIssue, isDetailDrawerOpen, issuePendingDeletion
    void sheetsChanged(); // the four sheet flags

private:
    enum Aspect : unsigned {
        Data = 1 << 0,
        Filter = 1 << 1,
        Collapse = 1 << 2,
        Selection = 1 << 3,
        Sheets = 1 << 4,
    };

    void rebuildGroupingCaches();
    // Whether the category (and subcategory) may be filed under in the project: a top-level
    // category of it, and a subcategory of it (of that category when one is given).
    bool fitsProject(const QString &projectId, const std::optional<QString> &categoryId,
        const std::optional<QString> &subcategoryId) const;
    bool moveProject(int from, int to);

    PublishedChanges m_changes { this,
        {
            { Data, &RequirementsViewModel::dataChanged },
            { Filter, &RequirementsViewModel::filterChanged },
            { Collapse, &RequirementsViewModel::collapseChanged },
            { Selection, &RequirementsViewModel::selectionChanged },
            { Sheets, &RequirementsViewModel::sheetsChanged },
        } };

    ProjectRepository &m_projectRepo;
    CategoryRepository &m_categoryRepo;
    IssueRepository &m_issueRepo;

    QList<DevProject> m_projects;
    std::optional<QString> m_selectedProjectId;
    QList<IssueCategory> m_categories;
    QList<Issue> m_issues;
    int m_totalIssuesCount = 0;
    IssueGroupingMode m_groupingMode = IssueGroupingMode::category;
    QString m_searchText;
    std::optional<IssueStatus> m_statusFilter;
    std::optional<IssuePriority> m_priorityFilter;
    std::optional<Issue> m_selectedIssue;
    bool m_isDetailDrawerOpen = false;
    bool m_isNewIssueSheetOpen = false;
    bool m_isNewProjectSheetOpen = false;
    bool m_isManageCategorySheetOpen = false;
    bool m_isManageProjectsSheetOpen = false;
    std::optional<Issue> m_issuePendingDeletion;

    // Grouping caches, replaced together by every loadIssues: positions in m_issues, in list
    // order.
    QHash<QString, QList<qsizetype>> m_directIssuesByCategoryId;
    QHash<QString, QList<qsizetype>> m_subIssuesBySubcategoryId;
    QList<qsizetype> m_uncategorizedIssuesList;
    QHash<QString, std::pair<int, int>> m_categoryCountsCache;

    QSet<QString> m_collapsedCategoryIds;
    QSet<QString> m_collapsedSubcategoryIds;
    bool m_isUncategorizedCollapsed = false;
};
