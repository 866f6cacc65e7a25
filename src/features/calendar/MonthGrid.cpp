/*
 * Turns a year and a month into a Monday-first grid of 42 cells, and decides how a day cell is
 * styled, what its tooltip says and which category dots it shows. cells() builds on layout(), so
 * both agree on where day 1 falls. The functions keep no state: each answer depends on its
 * arguments alone.
 */
#include "features/calendar/MonthGrid.h"

#include "core/EnumText.h"

namespace MonthGrid {

Layout layout(int year, int month)
{
    // Month 13 or year 0 makes no valid date; the grid is then 42 blanks, all counted as trailing,
    // so cells() keeps its length.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return { 0, 0, kCellCount };
    Layout result;
    // dayOfWeek() is 1 for Monday ... 7 for Sunday in every locale.
    result.leading = first.dayOfWeek() - 1;
    result.days = first.daysInMonth();
    // March 2026 begins on a Sunday: 6 leading cells, 31 days, 42 - 6 - 31 = 5 trailing.
    result.trailing = std::max(kCellCount - result.leading - result.days, 0);
    return result;
}

QList<std::optional<QDate>> cells(int year, int month)
{
    const Layout grid = layout(year, month);
    QList<std::optional<QDate>> list;
    list.reserve(kCellCount);
    for (int i = 0; i < grid.leading; ++i)
        list.append(std::nullopt);
    for (int day = 1; day <= grid.days; ++day)
        list.append(QDate(year, month, day));
    for (int i = 0; i < grid.trailing; ++i)
        list.append(std::nullopt);
    return list;
}

DayStyle dayStyle(bool selected, bool today, bool filtered, bool hasEvents)
{
    // A filter highlights a day only when it has events; without events the day falls through to
    // today or plain.
    const bool highlighted = filtered && hasEvents;
    if (selected)
        return DayStyle::selected;
    if (highlighted && today)
        return DayStyle::highlightedToday;
    if (highlighted)
        return DayStyle::highlighted;
    if (today)
        return DayStyle::today;
    if (hasEvents)
        return DayStyle::withEvents;
    return DayStyle::plain;
}

namespace {

constexpr EnumTextRow<DayStyle> kDayStyleNames[] = {
    { DayStyle::selected, u"selected" },
    { DayStyle::highlightedToday, u"highlightedToday" },
    { DayStyle::highlighted, u"highlighted" },
    { DayStyle::today, u"today" },
    { DayStyle::withEvents, u"withEvents" },
    { DayStyle::plain, u"plain" },
};

} // namespace

EnumTextTable<DayStyle> enumTextTable(DayStyle)
{
    return kDayStyleNames;
}

QString dayTooltip(QDate day, const QList<CalendarEvent> &events)
{
    QString text = QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
    if (events.isEmpty())
        return text;
    text += QStringLiteral(" (%1 项事件):\n").arg(events.size());
    QStringList lines;
    for (const CalendarEvent &event : events)
        lines << QStringLiteral("• ") + event.title;
    return text + lines.join(QLatin1Char('\n'));
}

QStringList dotCategoryIds(const QList<CalendarEvent> &events)
{
    QStringList ids;
    for (const CalendarEvent &event : events) {
        if (!ids.contains(event.categoryId))
            ids << event.categoryId;
        // Stops at kMaxDots distinct ids; later events are not looked at.
        if (ids.size() == kMaxDots)
            break;
    }
    return ids;
}

} // namespace MonthGrid
