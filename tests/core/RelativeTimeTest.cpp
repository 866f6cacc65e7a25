/*
 * Checks the wording of an age on both sides of its limits: under a minute, minutes, hours, then
 * month and day.
 */
#include "core/RelativeTime.h"

#include <gtest/gtest.h>

TEST(RelativeTime, ThresholdsAreExact)
{
    const Date now = Date::fromDateTime(QDateTime(QDate(2026, 3, 9), QTime(12, 0)));
    const struct
    {
        double secondsAgo;
        const char *text;
    } cases[] = {
        { 0, "刚刚" },
        { 59.9, "刚刚" },
        { 60, "1分钟前" },
        { 119, "1分钟前" },
        { 3599, "59分钟前" },
        { 3600, "1小时前" },
        { 86399, "23小时前" },
        { -5, "刚刚" }, // in the future
        { -100000, "刚刚" },
    };
    // The age is subtracted, so -5 gives a date five seconds after now. Units are rounded down:
    // 119 s is 1 minute, 3599 s is 59.
    for (const auto &c : cases)
        EXPECT_EQ(
            relativeTimeText(now.addingSeconds(-c.secondsAgo), now), QString::fromUtf8(c.text))
            << c.secondsAgo;

    // A day or more: the month and day of the date, without a year.
    const Date twoDaysAgo = Date::fromDateTime(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    // 86400 s is already shown as a date, one second past the 23-hour case, and it is the date of
    // the older moment.
    EXPECT_EQ(
        relativeTimeText(twoDaysAgo, twoDaysAgo.addingSeconds(86400)), QStringLiteral("03-07"));
    const Date lastYear = Date::fromDateTime(QDateTime(QDate(2025, 11, 30), QTime(8, 0)));
    EXPECT_EQ(relativeTimeText(lastYear, now), QStringLiteral("11-30"));
}
