#pragma once

#include "features/requirements/RequirementsRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class DatabaseManager;

// The three stores of the requirements board: the projects, categories and issues tables. They
// keep no state besides their database: every call prepares, binds every value and finalizes its
// statements on DatabaseManager::dbQueue's thread and returns when they are done (readBoard
// makes the records of its rows on the calling thread while the queue steps on). Without an open
// connection reads are empty and writes return false. Writes report only by their result (true
// when the statement ran to completion, also when it matched no row); the caller decides what
// the user sees. Keys are upper-cased on write and read; an optional id that is empty is stored
// as NULL. A row whose NOT NULL text column holds NULL (only another program can write one) is
// skipped with a warning in the log.

class ProjectRepository final
{
public:
    static ProjectRepository &shared();
    explicit ProjectRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_db; }

    // By sort_order, then created_at.
    QList<DevProject> fetchProjects() const;
    std::optional<DevProject> fetchProject(const QString &id) const;
    bool insertProject(const DevProject &project) const;
    // The project's categories and issues go with it (the schema's cascades).
    bool deleteProject(const QString &id) const;
    // Writes positions 1, 2, 3, ... in list order in one transaction: either every position is
    // stored or none. An empty list writes nothing and succeeds.
    bool reorderProjects(const QList<DevProject> &projects) const;

private:
    DatabaseManager &m_db;
};

class CategoryRepository final
{
public:
    static CategoryRepository &shared();
    explicit CategoryRepository(DatabaseManager &databaseManager);

    // The project's top-level categories, each with its subcategories, both by sort_order and
    // then created_at (stable). A child whose parent is not a top-level category of the project
    // is left out.
    QList<IssueCategory> fetchCategories(const QString &projectId) const;
    bool insertCategory(const IssueCategory &category) const;
    // The name as given (the caller trims it).
    bool renameCategory(const QString &id, const QString &name) const;
    // Subcategories go with it; issues that pointed to it lose that category (the schema).
    bool deleteCategory(const QString &id) const;

    // The tree of the rows as read (rows in sort_order, created_at order).
    static QList<IssueCategory> tree(const QList<IssueCategory> &rows);

private:
    DatabaseManager &m_db;
};

// What the board shows, read in one trip to the database queue and from one snapshot.
struct IssueBoard
{
    QList<IssueCategory> categories; // each asked project's tree, in the order asked
    int totalIssuesCount = 0; // the issues of every project
    QList<Issue> issues; // as searchIssues finds them, without their descriptions
    std::optional<Issue> fullIssue; // the issue asked for in full, when it is among issues
};

class IssueRepository final
{
public:
    static IssueRepository &shared();
    IssueRepository(DatabaseManager &databaseManager, ProjectRepository &projects);

    DatabaseManager &databaseManager() const { return m_db; }

    // The identifier and number of the next issue of the project: its key, "-" and one more
    // than the highest number stored for it; "DEV-1" and 1 when no project has the id.
    std::pair<QString, int> nextIssueIdentifier(const QString &projectId) const;
    // The issues that match every given filter (an empty id counts as none) and, when the text
    // trimmed of white space is not empty, contain it in title, identifier or description
    // (ASCII letters in any case; "%", "_" and "\" match themselves). Highest issue number
    // first, then the latest change.
    QList<Issue> searchIssues(const std::optional<QString> &projectId,
        const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId,
        std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
        const QString &searchText) const;
    // The board's read: the categories of the projects in categoryProjectIds, the count of
    // every issue and the issues searchIssues would return for the filters, with
    // descriptionRead false and no description (the search still looks into descriptions);
    // and the issue fullIssueId names, read in full, when it is one of them.
    IssueBoard readBoard(const QStringList &categoryProjectIds,
        const std::optional<QString> &projectId, std::optional<IssueStatus> status,
        std::optional<IssuePriority> priority, const QString &searchText,
        const std::optional<QString> &fullIssueId = std::nullopt) const;
    // The stored issue with its description; absent when no issue has the id.
    std::optional<Issue> fetchIssue(const QString &id) const;
    bool insertIssue(const Issue &issue) const;
    // Every column but identifier, issue_number and created_at (and the description when the
    // record was read without it); updated_at becomes now.
    bool updateIssue(const Issue &issue) const;
    bool updateStatus(const QString &id, IssueStatus status) const;
    bool updatePriority(const QString &id, IssuePriority priority) const;
    bool deleteIssue(const QString &id) const;
    int countIssues() const;

    // The LIKE pattern of a search text: "%", the text with "\", "%" and "_" escaped by "\",
    // and "%" (the statement says ESCAPE '\').
    static QString likePattern(const QString &text);
    // The SELECT of the board's list for the filters and the values it binds, in order:
    // every column but description_markdown, unordered (readBoard orders the rows).
    struct Query
    {
        QString sql;
        QStringList values;
    };
    static Query boardQuery(const std::optional<QString> &projectId,
        std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
        const QString &searchText);

private:
    DatabaseManager &m_db;
    ProjectRepository &m_projects;
};
