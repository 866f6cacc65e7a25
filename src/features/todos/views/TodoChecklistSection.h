#pragma once

#include <QWidget>

class KeloState;
class QLineEdit;
class QVBoxLayout;
class TodoChipButton;
class TodoDetailEditor;
class TodoLabel;

// The drawer's checklist: the progress badge, one row per subtask with its check and delete
// buttons, and the input that adds a subtask on Return. Every change is stored at once.
class TodoChecklistSection final : public QWidget
{
    Q_OBJECT

public:
    TodoChecklistSection(KeloState &state, TodoDetailEditor &editor, QWidget *parent = nullptr);

    void refresh();

    QLineEdit *input() const { return m_input; }
    QString badgeText() const; // "1/3 完成", empty without subtasks
    int rowCount() const;

private:
    void rebuildRows();

    KeloState &m_state;
    TodoDetailEditor &m_editor;
    TodoChipButton *m_badge = nullptr;
    QWidget *m_box = nullptr;
    QVBoxLayout *m_rows = nullptr;
    TodoLabel *m_empty = nullptr;
    QLineEdit *m_input = nullptr;
    QString m_shownKey;
};
