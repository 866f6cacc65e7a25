/*
 * Holds an in-memory copy of the lists and to-dos and answers the page's questions from it. The
 * setters hand a field and an aspect to m_changes, whose table ties that aspect to a signal. The
 * filtering, sorting and date rules are static functions that take the moment as an argument; the
 * const members feed them m_allTodos and now(). Nothing derived is cached, so a date-based result
 * can change at midnight without a reload.
 */
#include "features/todos/TodosViewModel.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodoRepository.h"

#include <QSet>

#include <algorithm>

TodosViewModel::TodosViewModel(QObject *parent)
    : TodosViewModel(TodoRepository::shared(), parent)
{ }

// Keeps only a reference, so the repository has to outlive the view model.
TodosViewModel::TodosViewModel(TodoRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_clock([] { return Date::now(); })
{ }

TodosViewModel::~TodosViewModel() = default;

void TodosViewModel::setClock(Clock clock)
{
    // Calling an empty std::function throws std::bad_function_call, so an empty clock is replaced
    // by the system time and now() can call m_clock unchecked.
    m_clock = clock ? std::move(clock) : Clock([] { return Date::now(); });
}

void TodosViewModel::setSelectedSmartFilter(const TodoSmartFilter &filter)
{
    m_changes.set(m_selectedSmartFilter, filter, Filter);
}

void TodosViewModel::setSelectedCustomListId(const std::optional<QString> &id)
{
    // Independent of the smart filter: filteredTodos reads m_selectedSmartFilter and neither this
    // id nor the selected tag.
    m_changes.set(m_selectedCustomListId, id, Filter);
}

void TodosViewModel::setSelectedTodoTag(const std::optional<QString> &tag)
{
    m_changes.set(m_selectedTodoTag, tag, Filter);
}

void TodosViewModel::setSelectedTodo(const std::optional<TodoItem> &todo)
{
    m_changes.set(m_selectedTodo, todo, Selection);
}

void TodosViewModel::setTodoDetailDrawerOpen(bool open)
{
    m_changes.set(m_isTodoDetailDrawerOpen, open, Selection);
}

void TodosViewModel::setTodoSearchText(const QString &text)
{
    m_changes.set(m_todoSearchText, text, Filter);
}

void TodosViewModel::setTodoSortMode(TodoSortMode mode)
{
    m_changes.set(m_todoSortMode, mode, Filter);
}

void TodosViewModel::setCompletedSectionExpanded(bool expanded)
{
    m_changes.set(m_isCompletedSectionExpanded, expanded, Filter);
}

void TodosViewModel::setNewTodoListSheetOpen(bool open)
{
    m_changes.set(m_isNewTodoListSheetOpen, open, Sheets);
}

void TodosViewModel::setEditingTodoListSheetOpen(bool open)
{
    m_changes.set(m_isEditingTodoListSheetOpen, open, Sheets);
}

void TodosViewModel::setEditingTodoList(const std::optional<TodoList> &list)
{
    m_changes.set(m_editingTodoList, list, Sheets);
}

void TodosViewModel::loadData()
{
    m_todoLists = m_repository.fetchTodoLists();
    m_allTodos = m_repository.fetchTodos();
    // Published after both assignments, so that listeners find lists and to-dos from the same
    // load.
    m_changes.publish(Data);
    if (m_selectedTodo) {
        // The selection is a copy, not a pointer into m_allTodos, so it would keep showing old
        // field values after a reload. It is matched by id because the other fields may have
        // changed.
        const QString id = m_selectedTodo->id;
        const auto found = std::find_if(m_allTodos.begin(), m_allTodos.end(),
            [&](const TodoItem &todo) { return todo.id == id; });
        setSelectedTodo(found == m_allTodos.end() ? std::nullopt : std::optional<TodoItem>(*found));
    }
}

// Filtering, sorting and counting.

bool TodosViewModel::isOverdue(const TodoItem &todo, Date now)
{
    // Judged by day, not by hour: a to-do due at 09:00 today is not yet overdue at 18:00.
    return !todo.isCompleted && todo.dueDate && TodoDates::isBeforeToday(*todo.dueDate, now);
}

bool TodosViewModel::isDueToday(const TodoItem &todo, Date now)
{
    // Completion plays no part here, so callers that want open to-dos only must test isCompleted
    // themselves.
    return todo.dueDate && TodoDates::isToday(*todo.dueDate, now);
}

bool TodosViewModel::matchesFilter(const TodoItem &todo, const TodoSmartFilter &filter, Date now)
{
    using Kind = TodoSmartFilter::Kind;
    switch (filter.kind) {
    case Kind::all:
        return true;
    case Kind::today:
        // A to-do due yesterday is listed while open and drops out once completed; one due today
        // stays either way.
        return isDueToday(todo, now) || isOverdue(todo, now);
    case Kind::next7Days:
        return todo.dueDate && TodoDates::isWithinNext7Days(*todo.dueDate, now);
    case Kind::inbox:
        return todo.isInInbox();
    case Kind::completed:
        return todo.isCompleted;
    case Kind::customList:
        return todo.listId && *todo.listId == filter.value;
    case Kind::tag:
        return todo.tags.contains(filter.value);
    }
    // Reached only if kind holds a value outside the enumerators, since each of them returns
    // above.
    return false;
}

bool TodosViewModel::matchesSearch(const TodoItem &todo, const QString &searchText)
{
    // Only the ends are trimmed: " Milk " finds "buy milk", while spaces inside the query have to
    // match as typed.
    const QString query = searchText.trimmed().toLower();
    if (query.isEmpty())
        return true;
    if (todo.title.toLower().contains(query) || todo.notes.toLower().contains(query))
        return true;
    for (const QString &tag : todo.tags) {
        if (tag.toLower().contains(query))
            return true;
    }
    for (const TodoSubtask &subtask : todo.subtasks) {
        if (subtask.title.toLower().contains(query))
            return true;
    }
    return false;
}

bool TodosViewModel::comesBefore(const TodoItem &a, const TodoItem &b, TodoSortMode mode)
{
    // Completion outranks every sort mode, so open to-dos form one block ahead of the completed
    // ones.
    if (a.isCompleted != b.isCompleted)
        return !a.isCompleted;
    switch (mode) {
    case TodoSortMode::dueDate:
        if (a.dueDate && b.dueDate)
            return *a.dueDate < *b.dueDate;
        // Exactly one of the two has a due date here, and the dated one goes first. Without any
        // dates, the newest goes first.
        if (a.dueDate || b.dueDate)
            return bool(a.dueDate);
        return a.createdAt > b.createdAt;
    case TodoSortMode::priority:
        // The heavier priority goes first; equal weights fall through to the newest first.
        if (sortWeight(a.priority) != sortWeight(b.priority))
            return sortWeight(a.priority) > sortWeight(b.priority);
        return a.createdAt > b.createdAt;
    case TodoSortMode::title:
        return QString::localeAwareCompare(a.title, b.title) < 0;
    case TodoSortMode::createdAt:
        break;
    }
    return a.createdAt > b.createdAt;
}

QList<TodoItem> TodosViewModel::filtered(const QList<TodoItem> &todos,
    const TodoSmartFilter &filter, const QString &searchText, TodoSortMode mode, Date now)
{
    QList<TodoItem> result;
    for (const TodoItem &todo : todos) {
        if (matchesFilter(todo, filter, now) && matchesSearch(todo, searchText))
            result.append(todo);
    }
    // The sort is stable because comesBefore can leave ties, such as two equal due dates or
    // titles; those keep their order from the input list.
    std::stable_sort(result.begin(), result.end(),
        [mode](const TodoItem &a, const TodoItem &b) { return comesBefore(a, b, mode); });
    return result;
}

int TodosViewModel::todayPendingCount(const QList<TodoItem> &todos, Date now)
{
    return int(std::count_if(todos.begin(), todos.end(), [now](const TodoItem &todo) {
        return !todo.isCompleted && (isDueToday(todo, now) || isOverdue(todo, now));
    }));
}

int TodosViewModel::next7DaysPendingCount(const QList<TodoItem> &todos, Date now)
{
    return int(std::count_if(todos.begin(), todos.end(), [now](const TodoItem &todo) {
        return !todo.isCompleted && todo.dueDate
            && TodoDates::isWithinNext7Days(*todo.dueDate, now);
    }));
}

QStringList TodosViewModel::allTags(const QList<TodoItem> &todos)
{
    QSet<QString> tags;
    for (const TodoItem &todo : todos) {
        for (const QString &tag : todo.tags) {
            // Trimming before the insert makes " home" and "home" one entry and drops blank tags.
            const QString trimmed = tag.trimmed();
            if (!trimmed.isEmpty())
                tags.insert(trimmed);
        }
    }
    QStringList sorted(tags.begin(), tags.end());
    // QSet iterates in no defined order, so sorting is what keeps the result the same between
    // calls.
    std::sort(sorted.begin(), sorted.end()); // plain code-point order
    return sorted;
}

double TodosViewModel::todayProgress(const QList<TodoItem> &todos, Date now)
{
    int relevant = 0;
    int done = 0;
    for (const TodoItem &todo : todos) {
        // Finishing an overdue to-do makes isOverdue false, so this test keeps it in today's
        // total. With one to-do due yesterday and completed today, one due today and done, and one
        // overdue and open, relevant is 3 and done is 2, about 0.67.
        const bool completedToday = todo.completedAt && TodoDates::isToday(*todo.completedAt, now);
        if (completedToday || isDueToday(todo, now) || isOverdue(todo, now)) {
            ++relevant;
            if (todo.isCompleted)
                ++done;
        }
    }
    // With nothing relevant the progress is 0.0, which also avoids dividing zero by zero.
    return relevant == 0 ? 0.0 : double(done) / double(relevant);
}

QList<TodoItem> TodosViewModel::filteredTodos() const
{
    return filtered(m_allTodos, m_selectedSmartFilter, m_todoSearchText, m_todoSortMode, now());
}

int TodosViewModel::pendingTodoCount() const
{
    return int(std::count_if(m_allTodos.begin(), m_allTodos.end(),
        [](const TodoItem &todo) { return !todo.isCompleted; }));
}

int TodosViewModel::todayPendingCount() const
{
    return todayPendingCount(m_allTodos, now());
}

int TodosViewModel::next7DaysPendingCount() const
{
    return next7DaysPendingCount(m_allTodos, now());
}

int TodosViewModel::inboxPendingCount() const
{
    return int(std::count_if(m_allTodos.begin(), m_allTodos.end(),
        [](const TodoItem &todo) { return !todo.isCompleted && todo.isInInbox(); }));
}

int TodosViewModel::completedTodoCount() const
{
    return int(std::count_if(m_allTodos.begin(), m_allTodos.end(),
        [](const TodoItem &todo) { return todo.isCompleted; }));
}

int TodosViewModel::pendingCountForListId(const QString &listId) const
{
    return int(std::count_if(m_allTodos.begin(), m_allTodos.end(), [&](const TodoItem &todo) {
        // The inbox test has to come before the dereference: it relies on isInInbox being true
        // whenever listId is absent.
        return !todo.isCompleted && !todo.isInInbox() && *todo.listId == listId;
    }));
}

int TodosViewModel::pendingCountForTag(const QString &tag) const
{
    return int(std::count_if(m_allTodos.begin(), m_allTodos.end(),
        [&](const TodoItem &todo) { return !todo.isCompleted && todo.tags.contains(tag); }));
}

QStringList TodosViewModel::allTags() const
{
    return allTags(m_allTodos);
}

double TodosViewModel::todayProgress() const
{
    return todayProgress(m_allTodos, now());
}

bool TodosViewModel::hasOverdueTodos() const
{
    // Read once, so that the whole scan is judged against the same day even if midnight passes
    // meanwhile.
    const Date moment = now();
    return std::any_of(m_allTodos.begin(), m_allTodos.end(),
        [moment](const TodoItem &todo) { return isOverdue(todo, moment); });
}

std::optional<TodoList> TodosViewModel::list(const std::optional<QString> &id) const
{
    // An absent id gives no list, the same answer as an id that no loaded list has.
    if (!id)
        return std::nullopt;
    for (const TodoList &list : m_todoLists) {
        if (list.id == *id)
            return list;
    }
    return std::nullopt;
}

bool TodosViewModel::containsTodo(const QString &id) const
{
    return std::any_of(
        m_allTodos.begin(), m_allTodos.end(), [&](const TodoItem &todo) { return todo.id == id; });
}

void TodosViewModel::showToast(const QString &message, ToastKind kind) const
{
    // The callback is optional; while none is set the message is dropped.
    if (onShowToast)
        onShowToast(message, kind);
}
