#include "features/todos/TodoItem.h"

#include "features/todos/TodoDates.h"
#include "platform/Uuid.h"

#include <nlohmann/json.hpp>

#include <algorithm>

nlohmann::ordered_json TodoSubtask::toJson() const
{
    return nlohmann::ordered_json {
        { "id", id.toStdString() },
        { "title", title.toStdString() },
        { "isCompleted", isCompleted },
        { "createdAt", createdAt.secondsSince1970 },
    };
}

std::optional<TodoSubtask> TodoSubtask::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto id = json.find("id");
    const auto title = json.find("title");
    const auto completed = json.find("isCompleted");
    const auto created = json.find("createdAt");
    if (id == json.end() || !id->is_string() || title == json.end() || !title->is_string()
        || completed == json.end() || !completed->is_boolean() || created == json.end()
        || !created->is_number())
        return std::nullopt;
    return TodoSubtask { QString::fromStdString(id->get<std::string>()),
        QString::fromStdString(title->get<std::string>()), completed->get<bool>(),
        Date { created->get<double>() } };
}

int TodoItem::completedSubtaskCount() const
{
    return int(std::count_if(subtasks.begin(), subtasks.end(),
        [](const TodoSubtask &subtask) { return subtask.isCompleted; }));
}

bool TodoItem::isInInbox() const
{
    if (!listId)
        return true;
    const QString trimmed = listId->trimmed();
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
    nlohmann::ordered_json json;
    json["id"] = id.toStdString();
    if (listId)
        json["listId"] = listId->toStdString();
    json["title"] = title.toStdString();
    json["notes"] = notes.toStdString();
    json["isCompleted"] = isCompleted;
    if (completedAt)
        json["completedAt"] = completedAt->secondsSince1970;
    if (dueDate)
        json["dueDate"] = dueDate->secondsSince1970;
    json["isAllDay"] = isAllDay;
    json["priority"] = rawValue(priority).toStdString();
    auto tagArray = nlohmann::ordered_json::array();
    for (const QString &tag : tags)
        tagArray.push_back(tag.toStdString());
    json["tags"] = tagArray;
    auto subtaskArray = nlohmann::ordered_json::array();
    for (const TodoSubtask &subtask : subtasks)
        subtaskArray.push_back(subtask.toJson());
    json["subtasks"] = subtaskArray;
    json["sortOrder"] = sortOrder;
    json["createdAt"] = createdAt.secondsSince1970;
    json["updatedAt"] = updatedAt.secondsSince1970;
    return json;
}

QString TodoItem::newId()
{
    return Uuid::upperCase();
}
