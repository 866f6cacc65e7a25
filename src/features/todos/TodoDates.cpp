/*
 * Turns moments into local calendar days and into the short Chinese day texts. Day arithmetic goes
 * through QDate and comes back to a moment by startOfDay, while the day tests and day starts rest
 * on CalendarDays. No state is kept.
 */
#include "features/todos/TodoDates.h"

#include "platform/CalendarDays.h"

#include <QDateTime>

namespace TodoDates {

namespace {

QString monthDay(QDate day)
{
    // Month and day are not padded: 5 March gives "3月5日".
    return QStringLiteral("%1月%2日").arg(day.month()).arg(day.day());
}

} // namespace

QDate day(Date moment)
{
    return CalendarDays::day(moment);
}

Date startOfDay(QDate day)
{
    return CalendarDays::startOfDay(day);
}

Date startOfToday(Date now)
{
    return CalendarDays::startOfToday(now);
}

Date startOfDayFromToday(Date now, int days)
{
    return startOfDay(day(now).addDays(days));
}

bool isInDay(Date moment, QDate day)
{
    return CalendarDays::isInDay(moment, day);
}

bool isToday(Date moment, Date now)
{
    return CalendarDays::isToday(moment, now);
}

bool isTomorrow(Date moment, Date now)
{
    return isInDay(moment, day(now).addDays(1));
}

bool isYesterday(Date moment, Date now)
{
    return CalendarDays::isYesterday(moment, now);
}

bool isBeforeToday(Date moment, Date now)
{
    return moment < startOfToday(now);
}

bool isWithinNext7Days(Date moment, Date now)
{
    // With now on 10 May, the range runs from 10 May 00:00 to 17 May 00:00. A due date at the
    // start of 17 May is in, one a minute later is out.
    return startOfToday(now) <= moment && moment <= startOfDayFromToday(now, 7);
}

QString dueDateLabel(Date dueDate, Date now)
{
    if (isToday(dueDate, now))
        return QStringLiteral("今天");
    if (isTomorrow(dueDate, now))
        return QStringLiteral("明天");
    if (isYesterday(dueDate, now))
        return QStringLiteral("昨天");
    const QDate due = day(dueDate);
    // Tested after the neighbouring days, so on 31 December a due date of 1 January still reads
    // "明天", while 2 January gets its year.
    if (due.year() == day(now).year())
        return monthDay(due);
    return QStringLiteral("%1年").arg(due.year()) + monthDay(due);
}

QString dueDateText(const std::optional<Date> &dueDate, Date now)
{
    if (!dueDate)
        return QStringLiteral("未设置截止日期");
    if (isToday(*dueDate, now))
        return QStringLiteral("今天截止");
    if (isTomorrow(*dueDate, now))
        return QStringLiteral("明天截止");
    return monthDay(day(*dueDate));
}

QString createdAtText(Date moment)
{
    return moment.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace TodoDates
