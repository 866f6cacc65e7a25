#pragma once

#include <QWidget>

class FlowLayout;
class KeloState;
class QHBoxLayout;
class QLineEdit;
class TodoChipButton;
class TodoDetailEditor;
class TodosViewModel;

// The drawer's property card: status, priority, list, due date and tags. Every pick changes the
// drawer's buffer and saves it at once, silently.
class TodoPropertyRows final : public QWidget
{
    Q_OBJECT

public:
    TodoPropertyRows(KeloState &state, TodoDetailEditor &editor, QWidget *parent = nullptr);

    void refresh();

    TodoChipButton *statusMenu() const { return m_status; }
    TodoChipButton *priorityMenu() const { return m_priority; }
    TodoChipButton *listMenu() const { return m_list; }
    TodoChipButton *dueDateMenu() const { return m_dueDate; }
    QLineEdit *tagInput() const { return m_tagInput; }
    QStringList shownTags() const { return m_shownTags; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildStatusMenu();
    void buildPriorityMenu();
    void buildListMenu();
    void buildDueDateMenu();
    // Also creates m_tagChips, m_tagFlow and m_tagInput; the returned layout must be added to the
    // card's own.
    QHBoxLayout *buildTagRow();

    void rebuildTags();

    KeloState &m_state;
    TodosViewModel &m_viewModel;
    TodoDetailEditor &m_editor;
    TodoChipButton *m_status = nullptr;
    TodoChipButton *m_priority = nullptr;
    TodoChipButton *m_list = nullptr;
    TodoChipButton *m_dueDate = nullptr;
    QWidget *m_tagChips = nullptr;
    FlowLayout *m_tagFlow = nullptr;
    QLineEdit *m_tagInput = nullptr;
    // The tags the chips were last built from, compared with the editor's in refresh().
    QStringList m_shownTags;
};
