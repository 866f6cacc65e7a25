#include "features/todos/TodoList.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json TodoList::toJson() const
{
    return nlohmann::ordered_json {
        { "id", id.toStdString() },
        { "name", name.toStdString() },
        { "colorHex", colorHex.toStdString() },
        { "iconName", iconName.toStdString() },
        { "sortOrder", sortOrder },
        { "isSystemInbox", isSystemInbox },
        { "createdAt", createdAt.secondsSince1970 },
        { "updatedAt", updatedAt.secondsSince1970 },
    };
}
