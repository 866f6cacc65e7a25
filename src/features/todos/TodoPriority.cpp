#include "features/todos/TodoPriority.h"

#include "core/Theme.h"

QList<TodoPriority> allTodoPriorities()
{
    return { TodoPriority::high, TodoPriority::medium, TodoPriority::low, TodoPriority::none };
}

QString rawValue(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::high:
        return QStringLiteral("high");
    case TodoPriority::medium:
        return QStringLiteral("medium");
    case TodoPriority::low:
        return QStringLiteral("low");
    case TodoPriority::none:
        break;
    }
    return QStringLiteral("none");
}

QString displayName(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::high:
        return QStringLiteral("高优先级");
    case TodoPriority::medium:
        return QStringLiteral("中优先级");
    case TodoPriority::low:
        return QStringLiteral("低优先级");
    case TodoPriority::none:
        break;
    }
    return QStringLiteral("无优先级");
}

TodoPriority todoPriorityFromRaw(const QString &raw)
{
    for (TodoPriority priority : allTodoPriorities()) {
        if (rawValue(priority) == raw)
            return priority;
    }
    return TodoPriority::none;
}

int sortWeight(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::high:
        return 3;
    case TodoPriority::medium:
        return 2;
    case TodoPriority::low:
        return 1;
    case TodoPriority::none:
        break;
    }
    return 0;
}

QColor priorityColor(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::high:
        return Theme::danger();
    case TodoPriority::medium:
        return Theme::warning();
    case TodoPriority::low:
        return Theme::info();
    case TodoPriority::none:
        break;
    }
    return Theme::textTertiary();
}
