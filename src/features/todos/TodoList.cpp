/*
 * Writes a to-do list as a JSON object, taking keys and members from one constant table.
 */
#include "features/todos/TodoList.h"

#include "core/JsonRecordList.h"

#include <nlohmann/json.hpp>

namespace {

constexpr JsonField<TodoList> kListFields[] = {
    JsonFields::text<&TodoList::id>("id"),
    JsonFields::text<&TodoList::name>("name"),
    JsonFields::text<&TodoList::colorHex>("colorHex"),
    JsonFields::text<&TodoList::iconName>("iconName"),
    JsonFields::integer<&TodoList::sortOrder>("sortOrder"),
    JsonFields::boolean<&TodoList::isSystemInbox>("isSystemInbox"),
    JsonFields::number<&TodoList::createdAt>("createdAt"),
    JsonFields::number<&TodoList::updatedAt>("updatedAt"),
};

} // namespace

nlohmann::ordered_json TodoList::toJson() const
{
    return writeJsonRecord<TodoList>(*this, kListFields);
}
