/*
 * Ties each priority to its stored text, its label, a sort weight and a theme colour. The text
 * table serves the generic EnumText functions, which find it through the enumTextTable overload.
 */
#include "features/todos/TodoPriority.h"

#include "core/EnumText.h"
#include "core/Theme.h"

namespace {

constexpr EnumTextRow<TodoPriority, 2> kPriorities[] = {
    { TodoPriority::high, u"high", u"高优先级" },
    { TodoPriority::medium, u"medium", u"中优先级" },
    { TodoPriority::low, u"low", u"低优先级" },
    { TodoPriority::none, u"none", u"无优先级" },
};

} // namespace

EnumTextTable<TodoPriority, 2> enumTextTable(TodoPriority)
{
    return kPriorities;
}

int sortWeight(TodoPriority priority)
{
    // Without a default label, compilers can warn when a new priority is not handled here. None
    // leaves the switch and gets 0.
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
