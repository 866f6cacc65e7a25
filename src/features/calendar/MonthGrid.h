#pragma once

#include "core/EnumText.h"

#include "features/calendar/CalendarRecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One month as the year view lays it out, shared by the month card and kelo-probe: Monday first
// whatever the locale says, six rows of seven cells, and the rules that style a day.
namespace MonthGrid {

inline constexpr int kCellCount = 42;
inline constexpr int kMaxDots = 3;

struct Layout
{
    int leading = 0; // blank cells before day 1: Monday 0 ... Sunday 6
    int days = 0;
    int trailing = 0; // blank cells after the last day, up to 42 cells
    bool operator==(const Layout &) const = default;
};

Layout layout(int year, int month);
// The 42 cells: nothing for a blank, else the day.
QList<std::optional<QDate>> cells(int year, int month);

// How a day cell is drawn; the first that applies wins.
enum class DayStyle {
    selected,
    highlightedToday, // a day with events under a category filter that is today
    highlighted, // a day with events under a category filter
    today,
    withEvents,
    plain,
};
DayStyle dayStyle(bool selected, bool today, bool filtered, bool hasEvents);
// Each style's case name.
EnumTextTable<DayStyle> enumTextTable(DayStyle);

// "2026年3月5日", then for a day with events " (2 项事件):" and one "• title" line per event.
QString dayTooltip(QDate day, const QList<CalendarEvent> &events);
// The distinct categories of the day's events, at most three, in the order they first appear.
QStringList dotCategoryIds(const QList<CalendarEvent> &events);

} // namespace MonthGrid
