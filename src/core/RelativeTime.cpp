/*
 * Turns the age of a date into a short label by testing rising limits, so 3599 seconds still reads
 * as 59 minutes.
 */
#include "core/RelativeTime.h"

#include <cmath>

QString relativeTimeText(Date date, Date now)
{
    // A future date gives a negative number, which the first test catches.
    const double seconds = std::trunc(now.secondsSince(date));
    if (seconds < 60)
        return QStringLiteral("刚刚");
    if (seconds < 3600)
        return QString::number(qint64(seconds) / 60) + QStringLiteral("分钟前");
    if (seconds < 86400)
        return QString::number(qint64(seconds) / 3600) + QStringLiteral("小时前");
    return date.toDateTime().toString(QStringLiteral("MM-dd"));
}

QString relativeTimeText(Date date)
{
    return relativeTimeText(date, Date::now());
}
