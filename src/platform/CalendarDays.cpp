#include "platform/CalendarDays.h"

#include <QDateTime>

namespace CalendarDays {

QDate day(Date moment)
{
    return moment.toDateTime().date();
}

Date startOfDay(QDate day)
{
    // Seconds, not milliseconds: QDateTime would round a REAL read back from the database.
    return Date { double(day.startOfDay().toSecsSinceEpoch()) };
}

Date startOfToday(Date now)
{
    return startOfDay(day(now));
}

bool isInDay(Date moment, QDate day)
{
    return startOfDay(day) <= moment && moment < startOfDay(day.addDays(1));
}

bool isToday(Date moment, Date now)
{
    return isInDay(moment, day(now));
}

bool isYesterday(Date moment, Date now)
{
    return isInDay(moment, day(now).addDays(-1));
}

} // namespace CalendarDays
