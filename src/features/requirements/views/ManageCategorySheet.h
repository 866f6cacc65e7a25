#pragma once

#include "features/requirements/RequirementsRecords.h"

#include "core/ui/SheetModalTemplate.h"

#include <QPointer>

class ConfirmationSheet;
class KeloState;
class PaintedButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class RequirementsViewModel;

// "分类与子分类管理": the categories of one project (the board follows the project chosen here)
// as cards of a top-level category and its subcategories. New categories are added at the top
// level or under a chosen top-level category; a name is renamed in place (double click or the
// pencil; Return stores, Escape cancels; one row at a time); a category is deleted after a
// confirmation that says what becomes of its subcategories and issues. The level choice goes
// back to "+ 添加一级分类" when the project changes or its chosen parent is gone; a failed add
// keeps the typed name. With no project at all the project row says "请先新建项目" and opens the
// project sheet over this one (the project made there is chosen); "添加" waits for a project.
class ManageCategorySheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit ManageCategorySheet(KeloState &state, QWidget *parent = nullptr);

    QString selectedProjectId() const;
    void selectProject(const QString &id);
    QString newCategoryParentId() const;
    void chooseParent(const QString &id); // empty: top level
    QComboBox *projectPicker() const { return m_project; }
    QWidget *noProjectNote() const { return m_noProject; }
    PaintedButton *newProjectButton() const { return m_newProject; }
    QComboBox *levelPicker() const { return m_level; }
    QLineEdit *nameField() const { return m_name; }
    PaintedButton *addButton() const { return m_add; }
    QPushButton *doneButton() const { return m_done; }
    QWidget *emptyState() const { return m_empty; }

    // The categories listed: the view model's categories of the chosen project.
    QList<IssueCategory> projectCategories() const;

    bool add();

    // Inline rename.
    std::optional<QString> editingCategoryId() const { return m_editingId; }
    QLineEdit *renameField() const;
    void startRename(const IssueCategory &category);
    void commitRename();
    void cancelRename();
    // The name label of a category's row (double click starts its rename), while not in rename.
    QWidget *nameLabel(const QString &categoryId) const;
    PaintedButton *renameButton(const QString &categoryId) const;
    PaintedButton *deleteButton(const QString &categoryId) const;

    void requestDelete(const IssueCategory &category);
    ConfirmationSheet *deleteConfirmation() const;
    static QString deleteMessage(const std::optional<IssueCategory> &category);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fillProjects();
    void refreshAdd();
    void fillLevels();
    void rebuildList();
    void projectChanged();
    QWidget *categoryRow(const IssueCategory &category, bool subcategory, QWidget *parent);

    KeloState &m_state;
    RequirementsViewModel &m_viewModel;
    QComboBox *m_project = nullptr;
    QWidget *m_noProject = nullptr;
    PaintedButton *m_newProject = nullptr;
    QComboBox *m_level = nullptr;
    QLineEdit *m_name = nullptr;
    PaintedButton *m_add = nullptr;
    QPushButton *m_done = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QWidget *m_empty = nullptr;
    QList<QWidget *> m_cards;
    QHash<QString, QWidget *> m_nameLabels;
    QHash<QString, PaintedButton *> m_renameButtons;
    QHash<QString, PaintedButton *> m_deleteButtons;
    std::optional<QString> m_editingId;
    std::optional<IssueCategory> m_editingCategory;
    QString m_editingName;
    QPointer<QLineEdit> m_renameField;
    QPointer<ConfirmationSheet> m_confirmation;
};
