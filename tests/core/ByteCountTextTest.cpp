/*
 * Holds byteCountText() to tables of sizes and expected texts, first with its defaults, then with
 * gigabytes as the largest unit, then with that limit and no thousands separators. Each failure
 * prints the byte count, which identifies the row.
 */
#include "core/ByteCountText.h"

#include <gtest/gtest.h>

TEST(ByteCountText, WritesSizesInDecimalUnits)
{
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {
        { 0, "0 字节" },
        { -5, "0 字节" },
        { 1, "1 字节" },
        { 842, "842 字节" },
        { 999, "999 字节" },
        { 1000, "1 KB" },
        { 1500, "2 KB" },
        { 12'345, "12 KB" },
        { 999'499, "999 KB" },
        { 999'600, "1 MB" }, // 999.6 KB would round to 1000 KB
        { 1'234'567, "1.2 MB" },
        { 2'000'000, "2 MB" },
        { 209'715'291, "209.7 MB" },
        { 999'960'000, "1 GB" },
        { 3'456'789'012, "3.46 GB" },
        { 1'500'000'000'000, "1.5 TB" },
        { 2'000'000'000'000'000, "2 PB" },
        { 3'000'000'000'000'000'000, "3,000 PB" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(byteCountText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

// At the limit no larger unit takes over: 999'999'999'999 rounds to 1,000 GB and stays there.
TEST(ByteCountText, StopsAtTheLargestUnitAsked)
{
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {
        { 842, "842 字节" },
        { 3'456'789'012, "3.46 GB" },
        { 999'999'999'999, "1,000 GB" },
        { 1'500'000'000'000, "1,500 GB" },
        { 2'345'678'000'000'000, "2,345,678 GB" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(byteCountText(c.bytes, ByteUnit::gigabyte), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(ByteCountText, PlainStyleGroupsNoThousands)
{
    // The false turns grouping off: 1099.51 GB, without a comma.
    const ByteCountStyle plain { ByteUnit::gigabyte, false };
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {
        { 0, "0 字节" },
        { 999, "999 字节" },
        { 999'500, "1 MB" },
        { 1'099'511'627'776, "1099.51 GB" },
        { 2'345'678'000'000'000, "2345678 GB" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(byteCountText(c.bytes, plain), QString::fromUtf8(c.text)) << c.bytes;
}
