#pragma once

#include "features/todos/TodoItem.h"
#include "features/todos/TodoSmartFilter.h"

#include <QString>

#include <optional>

class TodosViewModel;

// The quick-add bar's own state and its creation rule. The due-date and list chips start from the
// selected smart filter (a list filter files into that list; today and the next seven days are
// due today) and fall back to it when left empty.
class TodoQuickAddModel final
{
public:
    explicit TodoQuickAddModel(TodosViewModel &viewModel);

    QString inputTitle;
    std::optional<Date> selectedDueDate;
    TodoPriority selectedPriority = TodoPriority::none;
    std::optional<QString> selectedListId;

    bool canSubmit() const { return !inputTitle.trimmed().isEmpty(); }

    // Overwrites the list and the due date with the defaults of the view model's filter.
    void applyFilterDefaults();
    void setDueDate(int daysFromToday);

    // The to-do that creating would store now; nothing for a blank title.
    std::optional<TodoItem> makeTodo() const;
    // Stores the new to-do; on success empties the text and resets the chips. A failed save keeps
    // everything, so the typed title is not lost. False when nothing was stored.
    bool createTodo();

    // The due-date chip's text: none without a date, "今天", "明天" or "已设日期".
    QString dueChipText() const;

private:
    TodosViewModel &m_viewModel;
};
