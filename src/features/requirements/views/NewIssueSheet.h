#pragma once

#include "features/requirements/RequirementsRecords.h"

#include "core/ui/SheetModalTemplate.h"

class KeloState;
class PaintedButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class RequirementsViewModel;
class StandardModalFooter;

// "新建需求": project, category and subcategory (of that project), title, initial status and
// priority, Markdown description. "创建需求" is enabled once the title holds more than spaces and
// tabs and a project is chosen; the view model stores the issue with the project's next
// identifier. A failed store keeps the sheet open with what was typed. With no project at all the
// project row says "请先新建项目" and opens the project sheet over this one; the projects follow
// the view model while the sheet is open, so the project made there is chosen and what was typed
// stays.
class NewIssueSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit NewIssueSheet(KeloState &state, QWidget *parent = nullptr);

    QString selectedProjectId() const;
    QString selectedCategoryId() const;
    QString selectedSubcategoryId() const;
    void selectProject(const QString &id);
    void selectCategory(const QString &id);
    void selectSubcategory(const QString &id);

    QComboBox *projectPicker() const { return m_project; }
    QWidget *projectRow() const { return m_projectRow; }
    QWidget *noProjectRow() const { return m_noProjectRow; }
    PaintedButton *newProjectButton() const { return m_newProject; }
    QComboBox *categoryPicker() const { return m_category; }
    QComboBox *subcategoryPicker() const { return m_subcategory; }
    QWidget *subcategoryRow() const { return m_subcategoryRow; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionEditor() const { return m_description; }
    QComboBox *statusPicker() const { return m_status; }
    QComboBox *priorityPicker() const { return m_priority; }
    StandardModalFooter *footer() const { return m_footer; }

    // The categories the category picker offers: the view model's categories of the project.
    QList<IssueCategory> projectCategories() const;

    bool create();

private:
    void refreshProjects();
    void fillCategories();
    void fillSubcategories();
    void refreshConfirm();

    KeloState &m_state;
    RequirementsViewModel &m_viewModel;
    QComboBox *m_project = nullptr;
    QWidget *m_projectRow = nullptr;
    QWidget *m_noProjectRow = nullptr;
    PaintedButton *m_newProject = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_subcategory = nullptr;
    QWidget *m_subcategoryRow = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_priority = nullptr;
    QPlainTextEdit *m_description = nullptr;
    StandardModalFooter *m_footer = nullptr;
};
