#pragma once

#include "features/requirements/RequirementsRecords.h"

#include "core/ui/SheetModalTemplate.h"

class KeloState;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class RequirementsViewModel;
class StandardModalFooter;

// "新建需求": project, category and subcategory (of that project), title, initial status and
// priority, Markdown description. "创建需求" is enabled once the title holds more than spaces and
// tabs; the view model stores the issue with the project's next identifier. A failed store keeps
// the sheet open with what was typed.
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
    void fillCategories();
    void fillSubcategories();
    void refreshConfirm();

    KeloState &m_state;
    RequirementsViewModel &m_viewModel;
    QComboBox *m_project = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_subcategory = nullptr;
    QWidget *m_subcategoryRow = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_priority = nullptr;
    QPlainTextEdit *m_description = nullptr;
    StandardModalFooter *m_footer = nullptr;
};
