// The writing operations of TodosViewModel: each writes through the store, reloads everything and
// reports. A failed write is toasted as a failure and never followed by the success toast.
#include "features/todos/TodosViewModel.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodoRepository.h"

#include <algorithm>

namespace {

// Shared by saveEditedCopy and toggleTodoCompletion, so a failed edit and a failed toggle show the
// same warning.
const QString kSaveFailed = QStringLiteral("保存待办失败");

} // namespace

bool TodosViewModel::saveEditedCopy(const TodoItem &todo)
{
    const bool saved = m_repository.saveTodo(todo);
    loadData();
    if (!saved)
        showToast(kSaveFailed, ToastKind::warning);
    return saved;
}

bool TodosViewModel::saveTodo(const TodoItem &todo)
{
    // The item is written as given: neither updatedAt nor the title is touched on the way.
    return saveEditedCopy(todo);
}

bool TodosViewModel::addTodo(const TodoItem &todo)
{
    const bool saved = m_repository.saveTodo(todo);
    loadData();
    if (saved)
        showToast(QStringLiteral("已创建待办: ") + todo.title);
    else
        showToast(QStringLiteral("创建待办失败"), ToastKind::warning);
    return saved;
}

void TodosViewModel::toggleTodoCompletion(const QString &id)
{
    // The toggle reports a failure through this out-parameter, so it starts as false and is read
    // only after the reload.
    bool failed = false;
    m_repository.toggleTodoCompletion(id, now(), &failed);
    loadData();
    if (failed)
        showToast(kSaveFailed, ToastKind::warning);
}

void TodosViewModel::setDueToday(const TodoItem &todo)
{
    TodoItem copy = todo;
    // The due date becomes the start of the current day, while updatedAt keeps the exact time of
    // the edit.
    copy.dueDate = TodoDates::startOfToday(now());
    copy.updatedAt = now();
    saveEditedCopy(copy);
}

void TodosViewModel::setPriority(const TodoItem &todo, TodoPriority priority)
{
    TodoItem copy = todo;
    copy.priority = priority;
    copy.updatedAt = now();
    saveEditedCopy(copy);
}

void TodosViewModel::moveToList(const TodoItem &todo, const std::optional<QString> &listId)
{
    TodoItem copy = todo;
    copy.listId = listId;
    copy.updatedAt = now();
    saveEditedCopy(copy);
}

void TodosViewModel::deleteTodo(const TodoItem &todo)
{
    if (m_selectedTodo && m_selectedTodo->id == todo.id) {
        setTodoDetailDrawerOpen(false);
        setSelectedTodo(std::nullopt);
    }
    const bool deleted = m_repository.deleteTodo(todo.id);
    loadData();
    if (deleted)
        showToast(QStringLiteral("已删除待办: ") + todo.title);
    else
        showToast(QStringLiteral("删除待办失败"), ToastKind::warning);
}

void TodosViewModel::addSubtask(const TodoItem &todo, const QString &title)
{
    const QString trimmed = title.trimmed();
    // A title of only spaces ends here, with no write, no reload and no toast.
    if (trimmed.isEmpty())
        return;
    TodoItem copy = todo;
    const Date moment = now();
    copy.subtasks.append(TodoSubtask { TodoItem::newId(), trimmed, false, moment });
    copy.updatedAt = moment;
    saveEditedCopy(copy);
}

void TodosViewModel::toggleSubtask(const TodoItem &todo, const QString &subtaskId)
{
    TodoItem copy = todo;
    const auto found = std::find_if(copy.subtasks.begin(), copy.subtasks.end(),
        [&](const TodoSubtask &subtask) { return subtask.id == subtaskId; });
    if (found == copy.subtasks.end())
        return;
    found->isCompleted = !found->isCompleted;
    copy.updatedAt = now();
    saveEditedCopy(copy);
}

void TodosViewModel::deleteSubtask(const TodoItem &todo, const QString &subtaskId)
{
    TodoItem copy = todo;
    copy.subtasks.removeIf([&](const TodoSubtask &subtask) { return subtask.id == subtaskId; });
    copy.updatedAt = now();
    saveEditedCopy(copy);
}

bool TodosViewModel::createTodoList(
    const QString &name, const QString &colorHex, const QString &iconName)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    // A new list goes after the highest sortOrder in use. With orders 1 and 3 it gets 4, where
    // counting the lists would give 3 again. The first list gets 1, and the empty check is needed
    // because max_element would return end(), which must not be dereferenced.
    int sortOrder = 1;
    if (!m_todoLists.isEmpty()) {
        sortOrder
            = std::max_element(m_todoLists.begin(), m_todoLists.end(),
                  [](const TodoList &a, const TodoList &b) { return a.sortOrder < b.sortOrder; })
                  ->sortOrder
            + 1;
    }
    const Date moment = now();
    const TodoList list { TodoItem::newId(), trimmed, colorHex, iconName, sortOrder, false, moment,
        moment };
    const bool saved = m_repository.saveTodoList(list);
    loadData();
    if (!saved) {
        showToast(QStringLiteral("创建清单失败"), ToastKind::warning);
        return false;
    }
    // Selected only after the reload, by the id generated above.
    setSelectedSmartFilter(TodoSmartFilter::customList(list.id));
    showToast(QStringLiteral("已创建分类清单: ") + trimmed);
    return true;
}

bool TodosViewModel::updateTodoList(const TodoList &list)
{
    // Copied because the parameter is const and updatedAt has to change. The name is not trimmed
    // here; NewTodoListSheet::saveList does that before calling.
    TodoList copy = list;
    copy.updatedAt = now();
    const bool saved = m_repository.saveTodoList(copy);
    loadData();
    if (saved)
        showToast(QStringLiteral("已更新清单: ") + copy.name);
    else
        showToast(QStringLiteral("更新清单失败"), ToastKind::warning);
    return saved;
}

void TodosViewModel::deleteTodoList(const QString &id)
{
    const bool deleted = m_repository.deleteTodoList(id);
    // The page leaves the list only once it is really gone.
    if (deleted && m_selectedSmartFilter.isCustomList(id))
        setSelectedSmartFilter(TodoSmartFilter::today());
    // Runs after the filter change, so the reload never works with a filter on a list that has
    // just been deleted.
    loadData();
    if (deleted)
        showToast(QStringLiteral("已删除清单"));
    else
        showToast(QStringLiteral("删除清单失败"), ToastKind::warning);
}

void TodosViewModel::clearCompletedTodos()
{
    const bool cleared = m_repository.deleteCompletedTodos();
    loadData();
    if (cleared)
        showToast(QStringLiteral("已清空已完成的待办事项"));
    else
        showToast(QStringLiteral("清空已完成待办失败"), ToastKind::warning);
}
