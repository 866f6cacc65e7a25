#pragma once

#include <QList>
#include <QString>

#include <optional>

// The order of the to-do page; not stored across launches.
enum class TodoSortMode { dueDate, priority, title, createdAt };

QList<TodoSortMode> allTodoSortModes();
QString rawValue(TodoSortMode mode); // the case name
QString displayName(TodoSortMode mode); // "按截止时间", ...
QString iconName(TodoSortMode mode); // symbol name
std::optional<TodoSortMode> todoSortModeFromRaw(const QString &raw);
