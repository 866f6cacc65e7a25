// The records' enums, derived texts, the history rule and the formatters.
#include "features/systeminfo/SystemMetrics.h"

#include <gtest/gtest.h>

namespace {

constexpr quint64 kSystemMetricsGiB = 1ULL << 30;

} // namespace

// The raw value of an interval is its length in seconds, with 0.0 standing for paused. That zero
// is a real value which must convert back to paused, not to "no interval".
TEST(SystemMetrics, EnumsReadOnlyTheirRawValues)
{
    const std::pair<SystemMonitorInterval, double> intervals[] = {
        { SystemMonitorInterval::fast, 1.0 },
        { SystemMonitorInterval::normal, 3.0 },
        { SystemMonitorInterval::slow, 5.0 },
        { SystemMonitorInterval::paused, 0.0 },
    };
    for (const auto &[interval, seconds] : intervals) {
        EXPECT_EQ(rawValue(interval), seconds);
        // The conversion gives an optional, so an interval that is not found fails here too
        // instead of being compared as some default.
        EXPECT_EQ(systemMonitorIntervalFromRaw(seconds), interval);
    }
    EXPECT_EQ(allSystemMonitorIntervals().size(), 4);
    EXPECT_EQ(allSystemMonitorIntervals().first(), SystemMonitorInterval::fast);
    EXPECT_EQ(allSystemMonitorIntervals().last(), SystemMonitorInterval::paused);
    // The lookup is exact: 3.0001 does not snap to 3 seconds, and values between or below the
    // known ones give nothing.
    for (double other : { 2.0, -1.0, 3.0001 })
        EXPECT_FALSE(systemMonitorIntervalFromRaw(other)) << other;

    EXPECT_EQ(EnumText::text(ProcessSortOrder::cpu), QStringLiteral("cpu"));
    EXPECT_EQ(EnumText::text(ProcessSortOrder::memory), QStringLiteral("memory"));
    EXPECT_EQ(
        EnumText::value<ProcessSortOrder>(QStringLiteral("memory")), ProcessSortOrder::memory);
    EXPECT_EQ(EnumText::values<ProcessSortOrder>(),
        (QList<ProcessSortOrder> { ProcessSortOrder::cpu, ProcessSortOrder::memory }));
    // Names are matched whole and by case; neither an upper-case form, an empty text nor a
    // beginning such as "mem" is accepted.
    for (const char *other : { "CPU", "", "mem" })
        EXPECT_FALSE(EnumText::value<ProcessSortOrder>(QString::fromLatin1(other))) << other;
}

TEST(SystemMetrics, HistoriesStartWith24ZerosAndKeepTheLast24)
{
    QList<double> history = CPUMetrics {}.history;
    EXPECT_EQ(history, QList<double>(24, 0.0));
    // Thirty appends to 24 zeros push out all the zeros and then 1 to 6, which leaves 7 to 30,
    // oldest first.
    for (int i = 1; i <= 30; ++i)
        history = appendedHistory(history, i);
    ASSERT_EQ(history.size(), 24);
    EXPECT_EQ(history.first(), 7);
    EXPECT_EQ(history.last(), 30);

    // A shorter history grows to 24 before it drops anything.
    EXPECT_EQ(appendedHistory({ 1, 2 }, 3), (QList<double> { 1, 2, 3 }));
}

TEST(SystemMetrics, UptimeTexts)
{
    // Only the two largest units are shown and the rest is cut off, never rounded up. 90'061 s is
    // a day, an hour and 61 s, so the minute disappears; 86'399 s stays at 23 h 59 min; 779.9 s is
    // still 12 minutes.
    const std::pair<double, const char *> cases[] = {
        { 90'061, "1天 1小时" },
        { 3'660, "1小时 1分" },
        { 59, "0分钟" },
        { 86'399, "23小时 59分" },
        { 2 * 86'400 + 5 * 3'600 + 59 * 60, "2天 5小时" },
        { 12 * 60 + 59.9, "12分钟" },
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(uptimeText(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(SystemMetrics, ProductFamilyNames)
{
    // Several longer names also begin with "Mac", so the rule that turns "Mac16,10" into "Mac
    // mini" must not catch MacBook, MacStudio or MacPro. An unknown model comes back unchanged,
    // and one that is only white space counts as empty.
    const std::pair<const char *, const char *> cases[] = {
        { "MacBookAir10,1", "MacBook Air" },
        { "MacBookPro18,3", "MacBook Pro" },
        { "Macmini9,1", "Mac mini" },
        { "Mac16,10", "Mac mini" },
        { "Mac15,12", "Mac mini" },
        { "MacStudio1,1", "Mac Studio" },
        { "MacPro7,1", "Mac Pro" },
        { "iMac21,1", "iMac" },
        { "ThinkPad X1 Carbon Gen 11", "ThinkPad X1 Carbon Gen 11" },
        { "Raspberry Pi 4 Model B Rev 1.4", "Raspberry Pi 4 Model B Rev 1.4" },
        { "", "Linux 主机" },
        { "  \n", "Linux 主机" },
    };
    for (const auto &[model, family] : cases)
        EXPECT_EQ(productFamilyName(QString::fromUtf8(model)), QString::fromUtf8(family)) << model;
}

TEST(SystemMetrics, FormattersWriteBinaryMultiples)
{
    // The unit is picked from the bytes before rounding: one byte short of 1 GiB is still MB and
    // reads "1024.0 MB". MB has one decimal, GB two.
    const std::pair<quint64, const char *> memory[] = {
        { 1'048'576, "1.0 MB" },
        { 1'073'741'824, "1.00 GB" },
        { 0, "0.0 MB" },
        { 1'073'741'823, "1024.0 MB" },
        { 24 * kSystemMetricsGiB, "24.00 GB" },
    };
    for (const auto &[bytes, text] : memory) {
        ProcessItem item;
        item.memoryBytes = bytes;
        EXPECT_EQ(item.memoryText(), QLatin1String(text)) << bytes;
    }

    // The threshold is 1000 GB, the division 1024.
    const std::tuple<quint64, const char *, const char *> capacities[] = {
        { 999 * kSystemMetricsGiB, "999 GB", "999 GB" },
        { 1000 * kSystemMetricsGiB, "1.0 TB", "1 TB" },
        { 1600 * kSystemMetricsGiB, "1.6 TB", "2 TB" },
        { 1024 * kSystemMetricsGiB, "1.0 TB", "1 TB" },
        { 1'000'000'000'000, "931 GB", "931 GB" },
        { 0, "0 GB", "0 GB" },
    };
    // The same bytes go through both formatters. 1600 / 1024 = 1.5625 gives "1.6 TB" and, rounded,
    // "2 TB"; a decimal terabyte is 931.3 GiB, below the threshold, so both say 931 GB.
    for (const auto &[bytes, capacity, rounded] : capacities) {
        EXPECT_EQ(formatCapacity(bytes), QLatin1String(capacity)) << bytes;
        EXPECT_EQ(formatCapacityRounded(bytes), QLatin1String(rounded)) << bytes;
    }

    // 1'048'575 / 1024 is just under 1024, so it rounds to "1024.0" but keeps the smaller unit.
    const std::tuple<double, const char *, const char *> speeds[] = {
        { 1023, "1023", "B/s" },
        { 1024, "1.0", "KB/s" },
        { 1'048'575, "1024.0", "KB/s" },
        { 1'048'576, "1.00", "MB/s" },
        { 1'073'741'824, "1.00", "GB/s" },
        { 0, "0", "B/s" },
    };
    for (const auto &[speed, value, unit] : speeds)
        EXPECT_EQ(formatSpeedParts(speed),
            std::make_pair(QString::fromLatin1(value), QString::fromLatin1(unit)))
            << speed;

    // KB and MB are whole numbers, GB has one decimal and TB two. A billion bytes is 953.67 MiB,
    // hence "954 MB". The ULL matters, since a plain int cannot be shifted by 40.
    const std::pair<quint64, const char *> counts[] = {
        { 0, "0 KB" },
        { 1'048'575, "1024 KB" },
        { 1'048'576, "1 MB" },
        { 1ULL << 40, "1.00 TB" },
        { 3 * kSystemMetricsGiB / 2, "1.5 GB" },
        { 1'000'000'000, "954 MB" },
    };
    for (const auto &[bytes, text] : counts)
        EXPECT_EQ(formatByteCount(bytes), QLatin1String(text)) << bytes;
}

TEST(SystemMetrics, ListeningPortIdentityAndAddresses)
{
    ListeningPortItem item;
    item.port = 8080;
    item.pid = 1234;
    item.user = QStringLiteral("ann");
    EXPECT_EQ(item.id(), QStringLiteral("TCP:8080:1234"));
    // The id is built without the user, while equality includes it, so two records may share an id
    // and still count as different.
    ListeningPortItem otherUser = item;
    otherUser.user = QStringLiteral("bob");
    EXPECT_EQ(otherUser.id(), item.id());
    EXPECT_NE(otherUser, item);

    // Wildcard addresses accept connections from other machines and are not local; the IPv4
    // loopback written as a mapped IPv6 address is.
    const std::pair<const char *, bool> addresses[] = {
        { "[::1]", true },
        { "127.0.0.1", true },
        { "localhost", true },
        { "*", false },
        { "0.0.0.0", false },
        { "[::ffff:127.0.0.1]", true },
    };
    for (const auto &[address, local] : addresses) {
        item.address = QLatin1String(address);
        EXPECT_EQ(item.isLocalAddress(), local) << address;
    }

    // Only ports 1 to 65535 give a URL, and nullptr marks the rows that expect none. The host is
    // "localhost" whatever the address: the item still holds the mapped IPv6 one from the loop
    // above.
    const std::pair<qint64, const char *> urls[] = {
        { 0, nullptr },
        { 65536, nullptr },
        { -1, nullptr },
        { 65535, "http://localhost:65535" },
        { 1, "http://localhost:1" },
    };
    for (const auto &[port, url] : urls) {
        item.port = port;
        if (url) {
            EXPECT_EQ(item.localURL(), QUrl(QLatin1String(url))) << port;
        } else {
            EXPECT_FALSE(item.localURL()) << port;
        }
    }
}
