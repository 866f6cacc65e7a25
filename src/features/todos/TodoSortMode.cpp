#include "features/todos/TodoSortMode.h"

QList<TodoSortMode> allTodoSortModes()
{
    return { TodoSortMode::dueDate, TodoSortMode::priority, TodoSortMode::title,
        TodoSortMode::createdAt };
}

QString rawValue(TodoSortMode mode)
{
    switch (mode) {
    case TodoSortMode::dueDate:
        return QStringLiteral("dueDate");
    case TodoSortMode::priority:
        return QStringLiteral("priority");
    case TodoSortMode::title:
        return QStringLiteral("title");
    case TodoSortMode::createdAt:
        break;
    }
    return QStringLiteral("createdAt");
}

QString displayName(TodoSortMode mode)
{
    switch (mode) {
    case TodoSortMode::dueDate:
        return QStringLiteral("按截止时间");
    case TodoSortMode::priority:
        return QStringLiteral("按优先级");
    case TodoSortMode::title:
        return QStringLiteral("按标题名称");
    case TodoSortMode::createdAt:
        break;
    }
    return QStringLiteral("按创建时间");
}

QString iconName(TodoSortMode mode)
{
    switch (mode) {
    case TodoSortMode::dueDate:
        return QStringLiteral("clock");
    case TodoSortMode::priority:
        return QStringLiteral("exclamationmark.3");
    case TodoSortMode::title:
        return QStringLiteral("textformat");
    case TodoSortMode::createdAt:
        break;
    }
    return QStringLiteral("arrow.up.arrow.down");
}

std::optional<TodoSortMode> todoSortModeFromRaw(const QString &raw)
{
    for (TodoSortMode mode : allTodoSortModes()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}
