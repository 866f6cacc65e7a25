#pragma once

#include "platform/Date.h"

#include <QDate>

// Day questions in the local time zone, answered for a given moment "now" so that callers (and
// tests) choose the clock. Days are whole calendar days: a day runs from its first moment to the
// first moment of the next one, 23 or 25 hours long on the days the clocks change.
namespace CalendarDays {

QDate day(Date moment); // the local calendar day of a moment
// The start of the local day (00:00, or the first moment of a day without a midnight).
Date startOfDay(QDate day);
Date startOfToday(Date now);

// Whether moment lies in [start of day, start of the next day).
bool isInDay(Date moment, QDate day);
bool isToday(Date moment, Date now);
bool isYesterday(Date moment, Date now);

} // namespace CalendarDays
