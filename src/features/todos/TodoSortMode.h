#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>

#include <optional>

// The order of the to-do page; not stored across launches.
enum class TodoSortMode { dueDate, priority, title, createdAt };

// Its case name, its label ("按截止时间", ...) and its symbol.
EnumTextTable<TodoSortMode, 3> enumTextTable(TodoSortMode);
