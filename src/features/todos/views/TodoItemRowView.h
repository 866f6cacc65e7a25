#pragma once

#include "features/todos/TodoItem.h"

#include <QWidget>

class KeloState;
class QMenu;
class TodoChipButton;
class TodoCompletionCircle;
class TodoRowContent;
class TodosViewModel;

// One to-do of the to-do page: the completion circle, the title with its chips line, and while
// hovered or selected the actions "设为今天到期", "查看与编辑任务详情" and "删除任务". A click
// opens the to-do in the detail drawer; the context menu changes its priority or list or deletes
// it. Every change is saved at once through the view model, which then reloads.
class TodoItemRowView final : public QWidget
{
    Q_OBJECT

public:
    TodoItemRowView(KeloState &state, const TodoItem &todo, QWidget *parent = nullptr);

    const TodoItem &todo() const { return m_todo; }
    void setTodo(const TodoItem &todo);

    bool isSelected() const;
    bool isHovered() const { return m_hovered; }
    // Which hover actions show now, by symbol name ("sun.max", "sidebar.right", "trash").
    QStringList visibleActions() const;

    // The row's operations.
    void toggleCompletion();
    void setDueToday();
    void openDetail();
    void deleteTodo();
    QMenu *createContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void updateActions();

    KeloState &m_state;
    TodosViewModel &m_viewModel;
    TodoItem m_todo;
    bool m_hovered = false;
    TodoCompletionCircle *m_circle = nullptr;
    TodoRowContent *m_content = nullptr;
    QWidget *m_actions = nullptr;
    TodoChipButton *m_todayAction = nullptr;
};
