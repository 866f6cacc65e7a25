#pragma once

#include "features/todos/TodoPriority.h"
#include "platform/Date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One checklist entry of a to-do; stored only inside its to-do (subtasks_json).
struct TodoSubtask
{
    QString id;
    QString title;
    bool isCompleted = false;
    Date createdAt;

    bool operator==(const TodoSubtask &) const = default;

    // {"id", "title", "isCompleted", "createdAt"}: the stored form.
    nlohmann::ordered_json toJson() const;
    static std::optional<TodoSubtask> fromJson(const nlohmann::json &json);
};

// One to-do. A to-do without a list (absent, blank or "inbox") belongs to the inbox. The due date
// is a moment, normally the start of a local day.
struct TodoItem
{
    QString id;
    std::optional<QString> listId;
    QString title;
    QString notes;
    bool isCompleted = false;
    std::optional<Date> completedAt;
    std::optional<Date> dueDate;
    bool isAllDay = true;
    TodoPriority priority = TodoPriority::none;
    QStringList tags;
    QList<TodoSubtask> subtasks;
    int sortOrder = 0;
    Date createdAt;
    Date updatedAt;

    bool operator==(const TodoItem &) const = default;

    int completedSubtaskCount() const;
    bool isInInbox() const;
    // The short label of the due day relative to now; absent without a due date.
    std::optional<QString> dueDateLabel(Date now) const;

    // Keys are the field names; optional fields are left out when absent.
    nlohmann::ordered_json toJson() const;

    static QString newId(); // upper-case UUID text
};
