/*
 * Turns a to-do into a list of chip looks: text, symbol, font, colours and padding, with nothing
 * painted here. The main function asks the due-date function for its chip first, then appends the
 * others in a fixed order, leaving out those the to-do has no data for. Both take the current time
 * as an argument and keep no state, though the colours come from the theme at the moment of the
 * call. A list built before a theme change therefore holds the old colours.
 */
#include "features/todos/views/TodoRowChips.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "features/todos/TodoDates.h"
#include "features/todos/TodosViewModel.h"

namespace TodoRowChips {

using Painting::withOpacity;

// Returns nothing when the to-do has no due label. The branches below dereference dueDate, so they
// rely on a label existing only when a due date is set.
std::optional<TodoChipLook> dueChip(const TodoItem &todo, Date now)
{
    const std::optional<QString> label = todo.dueDateLabel(now);
    if (!label)
        return std::nullopt;
    TodoChipLook look;
    look.symbolSize = 9;
    look.padding = QMarginsF(6, 2, 6, 2);
    look.radius = 4;
    look.border = QColor();
    QFont::Weight weight = QFont::Normal;
    QColor colour;
    // The order of the tests decides the look: a to-do that counts as overdue and is also due
    // today takes the red overdue chip, not the today chip.
    if (TodosViewModel::isOverdue(todo, now)) {
        look.symbol = QStringLiteral("exclamationmark.circle.fill");
        look.text = QStringLiteral("逾期 · ") + *label;
        weight = QFont::DemiBold;
        colour = Theme::danger();
        look.fill = withOpacity(colour, 0.12);
    } else if (TodoDates::isToday(*todo.dueDate, now)) {
        look.symbol = QStringLiteral("sun.max.fill");
        look.text = *label;
        weight = QFont::DemiBold;
        colour = Theme::accent();
        look.fill = Theme::accentSoft();
    } else if (TodoDates::isTomorrow(*todo.dueDate, now)) {
        look.symbol = QStringLiteral("calendar");
        look.text = *label;
        colour = Theme::info();
        look.fill = withOpacity(colour, 0.10);
    } else {
        look.symbol = QStringLiteral("calendar");
        look.text = *label;
        colour = Theme::textSecondary();
        look.fill = withOpacity(Theme::mutedSurface(), 0.8);
    }
    look.font = Painting::font(10.5, weight);
    look.textColor = colour;
    look.symbolColor = colour;
    return look;
}

// The order of the blocks is the order of the result. A to-do with no date, list, subtasks or tags
// and neither high nor medium priority gives an empty list.
QList<TodoChipLook> chips(const TodoItem &todo, const std::optional<TodoList> &list, Date now)
{
    QList<TodoChipLook> result;
    if (auto due = dueChip(todo, now))
        result << *due;
    if (list) {
        TodoChipLook look;
        look.dotSize = 6;
        look.dotColor = colorFromHex(list->colorHex);
        look.text = list->name;
        look.font = Painting::font(10.5);
        look.textColor = Theme::textSecondary();
        look.spacing = 4;
        look.padding = QMarginsF(5, 2, 5, 2);
        look.fill = withOpacity(Theme::mutedSurface(), 0.8);
        result << look;
    }
    if (!todo.subtasks.isEmpty()) {
        const int done = todo.completedSubtaskCount();
        // Two of three subtasks done gives "2/3" in the secondary colour, three of three gives
        // "3/3" in the success colour. The isEmpty() test above keeps "0/0" from appearing as
        // complete.
        const QColor colour
            = done == todo.subtasks.size() ? Theme::success() : Theme::textSecondary();
        TodoChipLook look;
        look.symbol = QStringLiteral("checklist");
        look.symbolSize = 9;
        look.text = QStringLiteral("%1/%2").arg(done).arg(todo.subtasks.size());
        look.font = Fonts::monospaced(10, QFont::Medium);
        look.textColor = colour;
        look.symbolColor = colour;
        look.padding = QMarginsF(5, 2, 5, 2);
        look.fill = withOpacity(Theme::mutedSurface(), 0.8);
        result << look;
    }
    if (todo.priority == TodoPriority::high || todo.priority == TodoPriority::medium) {
        const bool high = todo.priority == TodoPriority::high;
        const QColor colour = high ? Theme::danger() : Theme::warning();
        TodoChipLook look;
        look.text = high ? QStringLiteral("高优") : QStringLiteral("中优");
        look.font = Painting::font(10, QFont::Bold);
        look.textColor = colour;
        look.padding = QMarginsF(4, 1, 4, 1);
        look.fill = withOpacity(colour, 0.12);
        look.radius = 3;
        result << look;
    }
    // mid(0, 3) also copes with shorter lists: five tags give three chips, two give two.
    for (const QString &tag : todo.tags.mid(0, 3)) {
        TodoChipLook look;
        look.text = QStringLiteral("#") + tag;
        look.font = Painting::font(10);
        look.textColor = Theme::textTertiary();
        result << look;
    }
    return result;
}

} // namespace TodoRowChips
