#include "features/timetracker/TimeTrackerFormat.h"

#include "platform/Date.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace TimeTrackerFormat {

namespace {

// Whole seconds, at least 0. Durations here are differences of clock times; a value beyond
// any clock (or not a number) is held to what the texts can show.
qint64 wholeSeconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    constexpr double kLargest = 1e15;
    return qint64(std::trunc(std::min(seconds, kLargest)));
}

QDateTime localTime(double moment)
{
    return Date { std::isfinite(moment) ? moment : 0 }.toDateTime();
}

} // namespace

QString formatClockDuration(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
}

QString formatDurationText(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    if (s < 60)
        return QString::number(s) + QStringLiteral("秒");
    if (s < 3600)
        return QString::number(s / 60) + QStringLiteral("分钟");
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    if (minutes == 0)
        return QString::number(hours) + QStringLiteral("小时");
    return QString::number(hours) + QStringLiteral("小时 ") + QString::number(minutes)
        + QStringLiteral("分");
}

QString formatDurationShort(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("0m");
    const double hours = seconds / 3600;
    if (hours >= 1)
        return QString::asprintf("%.1fh", hours);
    return QString::number(qint64(std::trunc(std::max(seconds, -1e15) / 60))) + QStringLiteral("m");
}

QString clockTime(double moment)
{
    return localTime(moment).toString(QStringLiteral("HH:mm"));
}

QString dayKey(double moment)
{
    return dayKey(localTime(moment).date());
}

QString dayKey(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dateTimeText(double moment)
{
    return localTime(moment).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString shortWeekday(QDate day)
{
    return QLocale(QLocale::Chinese, QLocale::China).dayName(day.dayOfWeek(), QLocale::ShortFormat);
}

} // namespace TimeTrackerFormat
