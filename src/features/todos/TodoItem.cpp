#include "features/todos/TodoItem.h"

#include "core/JsonRecordList.h"
#include "features/todos/TodoDates.h"
#include "platform/Uuid.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// These keys are also the stored form inside subtasks_json: renaming one changes how existing rows
// are read.
constexpr JsonField<TodoSubtask> kSubtaskFields[] = {
    JsonFields::text<&TodoSubtask::id>("id"),
    JsonFields::text<&TodoSubtask::title>("title"),
    JsonFields::boolean<&TodoSubtask::isCompleted>("isCompleted"),
    JsonFields::number<&TodoSubtask::createdAt>("createdAt"),
};

// Every raw value reads as a priority (an unknown one as none).
std::optional<TodoPriority> storedPriority(const QString &raw)
{
    // Always returns a value, so unknown text does not count as a failed read.
    return EnumText::valueOr(raw, TodoPriority::none);
}

// Nests kSubtaskFields for the checklist, which must therefore be defined above.
constexpr JsonField<TodoItem> kTodoFields[] = {
    JsonFields::text<&TodoItem::id>("id"),
    JsonFields::optionalText<&TodoItem::listId>("listId"),
    JsonFields::text<&TodoItem::title>("title"),
    JsonFields::text<&TodoItem::notes>("notes"),
    JsonFields::boolean<&TodoItem::isCompleted>("isCompleted"),
    JsonFields::optionalNumber<&TodoItem::completedAt>("completedAt"),
    JsonFields::optionalNumber<&TodoItem::dueDate>("dueDate"),
    JsonFields::boolean<&TodoItem::isAllDay>("isAllDay"),
    JsonFields::enumeration<&TodoItem::priority, &storedPriority>("priority"),
    JsonFields::strings<&TodoItem::tags>("tags"),
    JsonFields::records<&TodoItem::subtasks, kSubtaskFields>("subtasks"),
    JsonFields::integer<&TodoItem::sortOrder>("sortOrder"),
    JsonFields::number<&TodoItem::createdAt>("createdAt"),
    JsonFields::number<&TodoItem::updatedAt>("updatedAt"),
};

} // namespace

nlohmann::ordered_json TodoSubtask::toJson() const
{
    return writeJsonRecord<TodoSubtask>(*this, kSubtaskFields);
}

std::optional<TodoSubtask> TodoSubtask::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<TodoSubtask>(json, kSubtaskFields);
}

int TodoItem::completedSubtaskCount() const
{
    // The cast narrows the iterator difference type to int; an empty checklist gives 0.
    return int(std::count_if(subtasks.begin(), subtasks.end(),
        [](const TodoSubtask &subtask) { return subtask.isCompleted; }));
}

bool TodoItem::isInInbox() const
{
    if (!listId)
        return true;
    const QString trimmed = listId->trimmed();
    // An id of three spaces counts as the inbox, "list-work" does not.
    return trimmed.isEmpty() || *listId == QLatin1String("inbox");
}

std::optional<QString> TodoItem::dueDateLabel(Date now) const
{
    if (!dueDate)
        return std::nullopt;
    return TodoDates::dueDateLabel(*dueDate, now);
}

nlohmann::ordered_json TodoItem::toJson() const
{
    return writeJsonRecord<TodoItem>(*this, kTodoFields);
}

QString TodoItem::newId()
{
    // Each call makes a fresh id, so copies that should be separate to-dos need their own call.
    return Uuid::upperCase();
}
