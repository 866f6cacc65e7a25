#pragma once

#include "core/EnumText.h"

#include <QColor>
#include <QList>
#include <QString>

// How urgent a to-do is. The declaration order is the order of every picker and the sort rank.
enum class TodoPriority { high, medium, low, none };

// Stored as "high", "medium", "low", "none", labelled "高优先级", ...; any other stored text reads
// as none.
EnumTextTable<TodoPriority, 2> enumTextTable(TodoPriority);
int sortWeight(TodoPriority priority); // high 3, medium 2, low 1, none 0
// The colour role of the priority, read from the theme at the moment of the call.
QColor priorityColor(TodoPriority priority);
