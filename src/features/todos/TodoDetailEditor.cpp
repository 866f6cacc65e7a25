/*
 * Moves a to-do between the view model and an editing buffer. A property change sets its buffer
 * field and calls saveChanges, which writes the whole buffer through the view model and then pulls
 * the selected to-do back. Checklist changes skip the buffer and use the last received to-do,
 * m_todo. Typed title and notes wait in the buffer until the next save, and are committed before
 * another to-do is loaded or the drawer closes.
 */
#include "features/todos/TodoDetailEditor.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodosViewModel.h"

#include <algorithm>

TodoDetailEditor::TodoDetailEditor(TodosViewModel &viewModel)
    : m_viewModel(viewModel)
{ }

double TodoDetailEditor::columnWidth(double drawerWidth)
{
    // Takes 48 off the drawer width: 400 gives 352, while 300 would give 252 and is raised to 280.
    return std::max(drawerWidth - 48, kMinimumColumnWidth);
}

void TodoDetailEditor::receive(const TodoItem &todo)
{
    if (!m_hasTodo || todo.id != m_todo.id) {
        // Must run before m_todo is replaced, because the commit writes the buffer into a copy of
        // the old to-do.
        if (m_hasTodo)
            commitPendingEdits();
        // The commit reloaded the view model: take its copy when it is this to-do.
        const auto &selected = m_viewModel.selectedTodo();
        m_todo = selected && selected->id == todo.id ? *selected : todo;
        m_hasTodo = true;
        loadFromTodo();
        return;
    }
    // The same to-do changed elsewhere: only its completion reaches the buffer.
    if (todo.isCompleted != m_todo.isCompleted)
        isCompleted = todo.isCompleted;
    // Replaced even while text is being typed, so that the next save starts from the latest
    // subtasks and sort order, which the buffer does not hold.
    m_todo = todo;
}

void TodoDetailEditor::loadFromTodo()
{
    title = m_todo.title;
    notes = m_todo.notes;
    isCompleted = m_todo.isCompleted;
    priority = m_todo.priority;
    listId = m_todo.listId;
    dueDate = m_todo.dueDate;
    tags = m_todo.tags;
    newTagInput.clear();
    newSubtaskInput.clear();
}

bool TodoDetailEditor::hasPendingTextEdits() const
{
    if (!m_hasTodo)
        return false;
    const QString trimmed = title.trimmed();
    // A blank title counts as unchanged, matching saveChanges, which then keeps the stored title.
    const QString storedTitle = trimmed.isEmpty() ? m_todo.title : trimmed;
    return storedTitle != m_todo.title || notes != m_todo.notes;
}

void TodoDetailEditor::pullSelectedTodo()
{
    const auto &selected = m_viewModel.selectedTodo();
    if (selected && selected->id == m_todo.id)
        receive(*selected);
}

bool TodoDetailEditor::saveChanges(bool silent)
{
    if (!m_hasTodo)
        return false;
    // Starting from the stored to-do carries over the fields without a buffer counterpart, such as
    // subtasks, isAllDay and createdAt.
    TodoItem copy = m_todo;
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty())
        copy.title = trimmed;
    copy.notes = notes;
    copy.isCompleted = isCompleted;
    const Date moment = m_viewModel.now();
    // Reopening clears the completion time. Saving an already completed to-do again keeps its
    // first completion time instead of moving it to now.
    if (!isCompleted)
        copy.completedAt.reset();
    else if (!copy.completedAt)
        copy.completedAt = moment;
    copy.priority = priority;
    copy.listId = listId;
    copy.dueDate = dueDate;
    copy.tags = tags;
    copy.updatedAt = moment;
    const bool saved = m_viewModel.saveTodo(copy);
    pullSelectedTodo();
    if (saved && !silent)
        m_viewModel.showToast(QStringLiteral("已保存待办更改"));
    return saved;
}

void TodoDetailEditor::commitPendingEdits()
{
    // Without the containsTodo check, a silent save could bring back a to-do that was just
    // deleted.
    if (hasPendingTextEdits() && m_viewModel.containsTodo(m_todo.id))
        saveChanges(true);
}

void TodoDetailEditor::toggleCompletion()
{
    flipCompletion();
    saveChanges(true);
}

void TodoDetailEditor::setCompleted(bool completed)
{
    isCompleted = completed;
    saveChanges(true);
}

void TodoDetailEditor::setPriority(TodoPriority value)
{
    priority = value;
    saveChanges(true);
}

void TodoDetailEditor::setList(const std::optional<QString> &id)
{
    listId = id;
    saveChanges(true);
}

void TodoDetailEditor::setDueDateToday()
{
    dueDate = TodoDates::startOfToday(m_viewModel.now());
    saveChanges(true);
}

void TodoDetailEditor::setDueDate(int daysFromToday)
{
    dueDate = TodoDates::startOfDayFromToday(m_viewModel.now(), daysFromToday);
    saveChanges(true);
}

void TodoDetailEditor::clearDueDate()
{
    dueDate.reset();
    saveChanges(true);
}

void TodoDetailEditor::addTag()
{
    const QString trimmed = newTagInput.trimmed();
    // A duplicate leaves the typed text in the input. The comparison is case-sensitive, so "Qt"
    // and "qt" can stand side by side.
    if (trimmed.isEmpty() || tags.contains(trimmed))
        return;
    tags.append(trimmed);
    newTagInput.clear();
    saveChanges(true);
}

void TodoDetailEditor::removeTag(const QString &tag)
{
    tags.removeAll(tag);
    saveChanges(true);
}

void TodoDetailEditor::addSubtaskFromInput()
{
    const QString trimmed = newSubtaskInput.trimmed();
    if (trimmed.isEmpty() || !m_hasTodo)
        return;
    // Passes the stored to-do, so unsaved title or notes text does not go along with the new
    // entry.
    m_viewModel.addSubtask(m_todo, trimmed);
    newSubtaskInput.clear();
    pullSelectedTodo();
}

void TodoDetailEditor::toggleSubtask(const QString &subtaskId)
{
    if (!m_hasTodo)
        return;
    m_viewModel.toggleSubtask(m_todo, subtaskId);
    pullSelectedTodo();
}

void TodoDetailEditor::deleteSubtask(const QString &subtaskId)
{
    if (!m_hasTodo)
        return;
    m_viewModel.deleteSubtask(m_todo, subtaskId);
    pullSelectedTodo();
}

void TodoDetailEditor::deleteTodo()
{
    if (m_hasTodo)
        m_viewModel.deleteTodo(m_todo);
}

void TodoDetailEditor::closeDrawer()
{
    // Commits while the selection still stands, because pullSelectedTodo needs it to refresh
    // m_todo after the save.
    commitPendingEdits();
    m_viewModel.setTodoDetailDrawerOpen(false);
    m_viewModel.setSelectedTodo(std::nullopt);
}
