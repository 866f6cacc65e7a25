/*
 * Ties the stored seconds to the system clock and to QDateTime's milliseconds.
 */
#include "platform/Date.h"

#include <cmath>
#include <ctime>

Date Date::now()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return Date { double(ts.tv_sec) + double(ts.tv_nsec) / 1e9 };
}

Date Date::fromDateTime(const QDateTime &dateTime)
{
    return Date { double(dateTime.toMSecsSinceEpoch()) / 1000.0 };
}

QDateTime Date::toDateTime() const
{
    // Floor keeps moments before 1970 from rounding up: -0.0005 s becomes -1 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(secondsSince1970 * 1000.0)));
}
