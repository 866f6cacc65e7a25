#pragma once

#include "features/todos/TodoItem.h"

#include <QString>
#include <QStringList>

#include <optional>

class TodosViewModel;

// The editing buffer of the detail drawer and its save rules. The drawer's controls edit the
// buffer; saveChanges() writes the whole buffer into a copy of the to-do, saves and reloads.
// The buffer is filled from the to-do when the drawer shows another to-do; a reload of the same
// to-do only brings its completion over, so typed text survives it.
//
// Text typed into the title or the notes is never dropped: closing the drawer or switching it to
// another to-do saves pending text edits first (unless the to-do is gone).
class TodoDetailEditor final
{
public:
    explicit TodoDetailEditor(TodosViewModel &viewModel);

    // The smallest width of the drawer's content column, and its width for a drawer width.
    static constexpr double kMinimumColumnWidth = 280;
    static double columnWidth(double drawerWidth);

    const TodoItem &todo() const { return m_todo; }
    bool hasTodo() const { return m_hasTodo; }

    // The to-do the drawer now shows, as the view model holds it.
    void receive(const TodoItem &todo);
    void loadFromTodo();

    // The buffer.
    QString title;
    QString notes;
    bool isCompleted = false;
    TodoPriority priority = TodoPriority::none;
    std::optional<QString> listId;
    std::optional<Date> dueDate;
    QStringList tags;
    bool isPreviewMode = true;
    bool showDeleteConfirm = false;
    QString newTagInput;
    QString newSubtaskInput;

    // Whether saving would change the stored title or notes.
    bool hasPendingTextEdits() const;

    // Writes the buffer; toasts "已保存待办更改" unless silent. False when the save failed (the
    // view model then reports it) or there is no to-do.
    bool saveChanges(bool silent);
    // Saves pending title or notes edits silently, when the to-do still exists.
    void commitPendingEdits();

    // The title block's circle in read mode: flips and saves. In edit mode the circle only flips
    // the buffer (flipCompletion); the next save writes it.
    void toggleCompletion();
    void flipCompletion() { isCompleted = !isCompleted; }

    // The property rows: each changes the buffer and saves silently.
    void setCompleted(bool completed);
    void setPriority(TodoPriority value);
    void setList(const std::optional<QString> &id);
    void setDueDateToday();
    void setDueDate(int daysFromToday);
    void clearDueDate();
    void addTag();
    void removeTag(const QString &tag);

    // The checklist: straight through the view model, on the stored to-do.
    void addSubtaskFromInput();
    void toggleSubtask(const QString &subtaskId);
    void deleteSubtask(const QString &subtaskId);

    // The footer's confirmed delete.
    void deleteTodo();
    // The header's close button and the page's dimming layer.
    void closeDrawer();

private:
    void pullSelectedTodo();

    TodosViewModel &m_viewModel;
    TodoItem m_todo;
    bool m_hasTodo = false;
};
