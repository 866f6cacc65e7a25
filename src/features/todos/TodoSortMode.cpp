/*
 * Supplies the fixed table behind the sort modes' texts, each row holding the case name, the label
 * and the symbol in that order.
 */
#include "features/todos/TodoSortMode.h"

#include "core/EnumText.h"

namespace {

constexpr EnumTextRow<TodoSortMode, 3> kSortModes[] = {
    { TodoSortMode::dueDate, u"dueDate", u"按截止时间", u"clock" },
    { TodoSortMode::priority, u"priority", u"按优先级", u"exclamationmark.3" },
    { TodoSortMode::title, u"title", u"按标题名称", u"textformat" },
    { TodoSortMode::createdAt, u"createdAt", u"按创建时间", u"arrow.up.arrow.down" },
};

} // namespace

EnumTextTable<TodoSortMode, 3> enumTextTable(TodoSortMode)
{
    return kSortModes;
}
