/*
 * Holds the input of the quick-add bar and turns it into a stored to-do. applyFilterDefaults
 * presets the chips, makeTodo builds the item without changing any state, and createTodo stores it
 * and resets the bar after success.
 */
#include "features/todos/TodoQuickAddModel.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodosViewModel.h"

TodoQuickAddModel::TodoQuickAddModel(TodosViewModel &viewModel)
    : m_viewModel(viewModel)
{ }

void TodoQuickAddModel::applyFilterDefaults()
{
    const TodoSmartFilter &filter = m_viewModel.selectedSmartFilter();
    using Kind = TodoSmartFilter::Kind;
    // Both are cleared first, so a filter that sets neither leaves no choice from an earlier
    // filter behind.
    selectedListId.reset();
    selectedDueDate.reset();
    if (filter.kind == Kind::customList)
        selectedListId = filter.value;
    else if (filter.kind == Kind::today || filter.kind == Kind::next7Days)
        selectedDueDate = TodoDates::startOfToday(m_viewModel.now());
}

void TodoQuickAddModel::setDueDate(int daysFromToday)
{
    selectedDueDate = TodoDates::startOfDayFromToday(m_viewModel.now(), daysFromToday);
}

std::optional<TodoItem> TodoQuickAddModel::makeTodo() const
{
    const QString title = inputTitle.trimmed();
    if (title.isEmpty())
        return std::nullopt;
    const TodoSmartFilter &filter = m_viewModel.selectedSmartFilter();
    const Date now = m_viewModel.now();
    TodoItem todo;
    todo.id = TodoItem::newId();
    // A chosen list wins over the filter's list. The filter is asked again because the chip may
    // have been emptied since the defaults were applied.
    if (selectedListId)
        todo.listId = selectedListId;
    else if (filter.kind == TodoSmartFilter::Kind::customList)
        todo.listId = filter.value;
    if (selectedDueDate)
        todo.dueDate = selectedDueDate;
    else if (filter.kind == TodoSmartFilter::Kind::today)
        todo.dueDate = TodoDates::startOfToday(now);
    todo.title = title;
    todo.isAllDay = true;
    todo.priority = selectedPriority;
    todo.createdAt = now;
    todo.updatedAt = m_viewModel.now();
    return todo;
}

bool TodoQuickAddModel::createTodo()
{
    const std::optional<TodoItem> todo = makeTodo();
    if (!todo)
        return false;
    if (!m_viewModel.addTodo(*todo))
        return false;
    inputTitle.clear();
    selectedPriority = TodoPriority::none;
    // Under the today filter the next to-do thus starts with today's date again.
    applyFilterDefaults();
    return true;
}

QString TodoQuickAddModel::dueChipText() const
{
    if (!selectedDueDate)
        return QString();
    const Date now = m_viewModel.now();
    if (TodoDates::isToday(*selectedDueDate, now))
        return QStringLiteral("今天");
    if (TodoDates::isTomorrow(*selectedDueDate, now))
        return QStringLiteral("明天");
    return QStringLiteral("已设日期");
}
