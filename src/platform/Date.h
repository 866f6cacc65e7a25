#pragma once

#include <QDateTime>

#include <compare>

// A point in time as seconds since 1970, kept exactly as stored (REAL columns, JSON numbers).
// QDateTime alone rounds to milliseconds, so records hold a Date and convert only for calendar
// math and formatting.
struct Date
{
    double secondsSince1970 = 0;

    static Date now();
    static Date fromDateTime(const QDateTime &dateTime);
    QDateTime toDateTime() const; // local time, millisecond precision

    Date addingSeconds(double seconds) const { return Date { secondsSince1970 + seconds }; }
    double secondsSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }

    auto operator<=>(const Date &) const = default;
    bool operator==(const Date &) const = default;
};
