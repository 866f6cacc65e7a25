#pragma once

#include "features/todos/TodoItem.h"
#include "features/todos/TodoList.h"
#include "features/todos/views/TodoChip.h"

#include <QList>

#include <optional>

// The line of small chips under a to-do's title in its row: due date, list, checklist progress,
// priority, and the first three tags. Pure: the row paints what this returns.
namespace TodoRowChips {

QList<TodoChipLook> chips(const TodoItem &todo, const std::optional<TodoList> &list, Date now);
// The due chip alone (tests check its colours and text).
std::optional<TodoChipLook> dueChip(const TodoItem &todo, Date now);

constexpr qreal kSpacing = 6;

} // namespace TodoRowChips
