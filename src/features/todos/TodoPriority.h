#pragma once

#include <QColor>
#include <QList>
#include <QString>

// How urgent a to-do is. The declaration order is the order of every picker and the sort rank.
enum class TodoPriority { high, medium, low, none };

QList<TodoPriority> allTodoPriorities();
QString rawValue(TodoPriority priority); // "high", "medium", "low", "none"
QString displayName(TodoPriority priority); // "高优先级", ...
// Any text that is none of the four raw values reads as none.
TodoPriority todoPriorityFromRaw(const QString &raw);
int sortWeight(TodoPriority priority); // high 3, medium 2, low 1, none 0
// The colour role of the priority, read from the theme at the moment of the call.
QColor priorityColor(TodoPriority priority);
