// The six metric cards as a function of the monitor's records: every worked example of the
// cards' contents, the GPU and chip card on Linux, and the report category each card opens.
#include "features/systeminfo/SystemCards.h"

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it must sit in the item's own
// namespace, not in the unnamed one below. A failed comparison of rows then prints readable
// "label: value" pairs instead of raw bytes.
void PrintTo(const MetricSubItem &item, std::ostream *out)
{
    *out << item.label.toStdString() << ": " << item.value.toStdString();
}

namespace {

constexpr quint64 kSystemCardsGiB = 1ULL << 30;

// The enumerators are positions in the list that systemCards() returns, so their order must follow
// the order of the cards. The enum is unscoped on purpose of use: cards[memory] and at(which) need
// the implicit conversion to an index.
enum Card { cpu, memory, gpu, disk, network, power };

// Builds the whole list anew on each call and returns a copy of one card, so a test can change its
// input and ask again without an old card changing under it.
SystemMetricCard cardOf(const SystemCardsInput &input, Card which)
{
    return systemCards(input).at(which);
}

// value() gives a default-constructed item when the index is past the end, so a missing row fails
// the comparison with an empty text instead of stopping the run.
QString subValue(const SystemMetricCard &card, int index)
{
    return card.subItems.value(index).value;
}

} // namespace

TEST(SystemCards, BeforeTheFirstSampleTheInitialRecordsShowAsThePartSays)
{
    SystemCardsInput input;
    // The uptime reaches the cards as finished text. It is the one field set here, and it must
    // come out untouched as the third row of the power card.
    input.uptimeText = QStringLiteral("7分钟");
    const QList<SystemMetricCard> cards = systemCards(input);
    // This has to be an ASSERT: the indexing further down would run past the end of a shorter
    // list.
    ASSERT_EQ(cards.size(), 6);
    QStringList titles;
    for (const SystemMetricCard &card : cards) {
        titles << card.title;
        EXPECT_EQ(card.subItems.size(), 3) << card.title.toStdString();
        // Both members must merely be set here; their wording is left to the tests of the single
        // cards.
        EXPECT_TRUE(card.subtitle && card.mainUnit) << card.title.toStdString();
    }
    // The titles are compared as one ordered list, which also pins the positions that the Card
    // enumerators stand for.
    EXPECT_EQ(titles,
        (QStringList { "CPU", "Memory", "GPU & 芯片架构", "Disk", "Network", "Power & Load" }));
    // Zero bytes used of a zero total is not "high", so the memory card starts with the normal
    // tag.
    EXPECT_EQ(cards[memory].tagText, QStringLiteral("正常"));
    EXPECT_EQ(cards[memory].tagColor, QStringLiteral("2E7D32"));
    EXPECT_EQ(cards[power].mainValue, QStringLiteral("0.00"));
    EXPECT_EQ(cards[power].mainUnit, QStringLiteral("Load"));
    EXPECT_EQ(cards[power].tagText, QStringLiteral("正常"));
    EXPECT_EQ(cards[power].subtitle, QStringLiteral("交流电源"));
    EXPECT_EQ(cards[power].iconName, QStringLiteral("bolt.badge.clock.fill"));
    EXPECT_EQ(subValue(cards[power], 2), QStringLiteral("7分钟"));
    // With no GPU history the curve comes from the CPU's 24 initial zeros: 0 * 0.75 = 0, raised to
    // the floor of 4, gives 24 points of 4.0.
    EXPECT_EQ(cards[gpu].history, QList<double>(24, 4.0));
    // A zero disk total: a free share of 0 % rather than a division by zero.
    EXPECT_EQ(subValue(cards[disk], 0), QStringLiteral("0%"));
    // These three cards carry no tag at all, which differs from a tag with an empty text.
    EXPECT_FALSE(cards[cpu].tagText);
    EXPECT_FALSE(cards[disk].tagText);
    EXPECT_FALSE(cards[network].tagText);
}

TEST(SystemCards, EachCardOpensItsReportCategory)
{
    const QList<SystemMetricCard> cards = systemCards({});
    // Memory and disk lead to the same category, so a category does not identify a card. The list
    // is in card order.
    const QList<ReportCategory> expected = { ReportCategory::cpu, ReportCategory::memoryStorage,
        ReportCategory::graphicsDisplays, ReportCategory::memoryStorage, ReportCategory::network,
        ReportCategory::powerBattery };
    for (int i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards.at(i).category, expected.at(i)) << cards.at(i).title.toStdString();
    // The power card changes its title and main value when there is a battery, but the category it
    // opens must stay the same.
    SystemCardsInput battery;
    battery.power.hasBattery = true;
    EXPECT_EQ(cardOf(battery, power).category, ReportCategory::powerBattery);
}

TEST(SystemCards, CpuCard)
{
    SystemCardsInput input;
    // The main value is a whole number, 45.5 becoming "46", while the rows below keep one decimal:
    // 12.345 becomes "12.3" and 3 becomes "3.0".
    input.cpu.totalUsage = 45.5; // halves away from zero
    input.cpu.userUsage = 12.345;
    input.cpu.systemUsage = 3;
    input.hardware.physicalCoreCount = 8;
    const SystemMetricCard card = cardOf(input, cpu);
    EXPECT_EQ(card.mainValue, QStringLiteral("46"));
    EXPECT_EQ(card.mainUnit, QStringLiteral("%"));
    EXPECT_EQ(card.subtitle, QStringLiteral("Now"));
    EXPECT_EQ(card.subItems,
        (QList<MetricSubItem> {
            { "User 用户态", "12.3%" }, { "System 系统态", "3.0%" }, { "物理核心", "8 核" } }));
    EXPECT_EQ(card.themeColor, QStringLiteral("1976D2"));
    EXPECT_EQ(card.iconBgColor, QStringLiteral("E3F2FD"));
}

TEST(SystemCards, MemoryCardTurnsHighJustAboveEightyPercent)
{
    // The limit itself still counts as normal: 80 of 100 GiB is exactly 80 %, and a single byte
    // more turns the card high, so the comparison must not use a percentage rounded for display. A
    // zero total gives no share to judge, hence normal even with 5 GiB in use.
    const struct
    {
        quint64 total, used;
        // The colour is either six hex digits or, for the high state, the name "warning"; whoever
        // reads tagColor has to accept both forms.
        const char *tag, *colour;
    } cases[] = {
        { 100 * kSystemCardsGiB, 80 * kSystemCardsGiB, "正常", "2E7D32" },
        { 100 * kSystemCardsGiB, 80 * kSystemCardsGiB + 1, "! 偏高", "warning" },
        { 0, 5 * kSystemCardsGiB, "正常", "2E7D32" },
    };
    for (const auto &c : cases) {
        SystemCardsInput input;
        input.memory.totalBytes = c.total;
        input.memory.usedBytes = c.used;
        const SystemMetricCard card = cardOf(input, memory);
        EXPECT_EQ(card.tagText, QString::fromUtf8(c.tag)) << c.used;
        EXPECT_EQ(card.tagColor, QString::fromUtf8(c.colour)) << c.used;
    }
    SystemCardsInput input;
    input.memory.totalBytes = 16 * kSystemCardsGiB;
    // 12 GiB plus half of one reads "12.5". The fifth and the tenth below are integer divisions
    // that lose less than a byte, which one decimal cannot show: 2.2 and 0.1.
    input.memory.usedBytes = 12 * kSystemCardsGiB + kSystemCardsGiB / 2;
    input.memory.appBytes = 6 * kSystemCardsGiB;
    input.memory.wiredBytes = 2 * kSystemCardsGiB + kSystemCardsGiB / 5;
    input.memory.compressedBytes = kSystemCardsGiB / 10;
    const SystemMetricCard card = cardOf(input, memory);
    EXPECT_EQ(card.subtitle, QStringLiteral("In use of 16 GB"));
    EXPECT_EQ(card.mainValue, QStringLiteral("12.5"));
    EXPECT_EQ(card.subItems,
        (QList<MetricSubItem> {
            { "App 应用", "6.0 GB" }, { "Wired 联动", "2.2 GB" }, { "Compressed", "0.1 GB" } }));
    // Only the total changes, and the subtitle follows it as a whole number of GB without
    // decimals.
    input.memory.totalBytes = 24 * kSystemCardsGiB;
    EXPECT_EQ(cardOf(input, memory).subtitle, QStringLiteral("In use of 24 GB"));
}

TEST(SystemCards, GpuAndChipCardSaysWhatThisMachineIs)
{
    SystemCardsInput input;
    input.hardware.chipName = QStringLiteral("AMD Ryzen 7 7840U");
    input.hardware.logicalCoreCount = 16;
    input.hardware.osVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    input.hardware.architecture = QStringLiteral("x86_64");
    // Three points, one for each outcome of the fallback: 0 * 0.75 = 0 is lifted to 4, 10 becomes
    // 7.5 and 100 becomes 75.
    input.cpu.history = { 0, 10, 100 };
    // Neither a GPU name nor a thermal level is set yet, so both of those rows must say "不可用"
    // rather than stay empty. The card is not const because the second half builds it again.
    SystemMetricCard card = cardOf(input, gpu);
    EXPECT_EQ(card.subtitle, QStringLiteral("AMD Ryzen 7 7840U"));
    EXPECT_EQ(card.mainValue, QStringLiteral("16"));
    EXPECT_EQ(card.mainUnit, QStringLiteral("Cores"));
    EXPECT_EQ(card.tagText, QStringLiteral("x86_64"));
    EXPECT_EQ(card.tagColor, QStringLiteral("D32F2F"));
    EXPECT_EQ(card.subItems,
        (QList<MetricSubItem> { { "图形处理器", "不可用" },
            { "系统版本", "Debian GNU/Linux 12 (bookworm)" }, { "硬件状态", "不可用" } }));
    // Without a GPU history: the CPU's curve at three quarters, never below 4.
    EXPECT_EQ(card.history, (QList<double> { 4, 7.5, 75 }));

    input.hardware.gpuName = QStringLiteral("AMD Radeon 780M");
    // Once there is a GPU history it is shown as it is, neither scaled nor floored. The CPU
    // history set above is still there and must no longer have any effect.
    input.cpu.gpuHistory = { 12, 30 };
    input.cpu.thermalLevel = ThermalLevel::fair;
    card = cardOf(input, gpu);
    EXPECT_EQ(subValue(card, 0), QStringLiteral("AMD Radeon 780M"));
    EXPECT_EQ(subValue(card, 2), QStringLiteral("温热"));
    EXPECT_EQ(card.history, (QList<double> { 12, 30 }));

    // Serious and critical share one text, so a level cannot be recovered from its label.
    const std::pair<ThermalLevel, const char *> levels[] = { { ThermalLevel::nominal, "良好" },
        { ThermalLevel::fair, "温热" }, { ThermalLevel::serious, "过热" },
        { ThermalLevel::critical, "过热" }, { ThermalLevel::unavailable, "不可用" } };
    for (const auto &[level, text] : levels)
        EXPECT_EQ(EnumText::label(level), QString::fromUtf8(text));
}

TEST(SystemCards, DiskCardSplitsTheFreeSpaceIntoValueAndUnit)
{
    // The unit changes at 1000 GB but the division is by 1024. So 999 stays in GB, 1536 / 1024
    // gives "1.5" TB, and 1000 / 1024 = 0.977 is shown as "1.0" TB.
    const struct
    {
        quint64 free;
        const char *value, *unit;
    } cases[] = {
        { 999 * kSystemCardsGiB, "999", "GB" },
        { 1536 * kSystemCardsGiB, "1.5", "TB" },
        { 1000 * kSystemCardsGiB, "1.0", "TB" },
    };
    for (const auto &c : cases) {
        SystemCardsInput input;
        input.disk.totalBytes = 2000 * kSystemCardsGiB;
        input.disk.freeBytes = c.free;
        const SystemMetricCard card = cardOf(input, disk);
        EXPECT_EQ(card.mainValue, QString::fromUtf8(c.value)) << c.free / kSystemCardsGiB;
        EXPECT_EQ(card.mainUnit, QString::fromUtf8(c.unit)) << c.free / kSystemCardsGiB;
    }
    // The capacity in the subtitle is rounded to a whole number, unlike the main value: 1862 /
    // 1024 = 1.82 becomes 2 TB.
    const std::pair<quint64, const char *> capacities[]
        = { { 1862 * kSystemCardsGiB, "Free of 2 TB" },
              { 500 * kSystemCardsGiB, "Free of 500 GB" } };
    for (const auto &[total, subtitle] : capacities) {
        SystemCardsInput input;
        input.disk.totalBytes = total;
        EXPECT_EQ(cardOf(input, disk).subtitle, QString::fromUtf8(subtitle));
    }
    SystemCardsInput input;
    // Free space is exactly half of the total, 931 / 1862 = 50 %, and 931 is below 1000, so the
    // used space stays in GB. The input names no mount point, yet the last row says "/".
    input.disk.totalBytes = 1862 * kSystemCardsGiB;
    input.disk.freeBytes = 931 * kSystemCardsGiB;
    input.disk.usedBytes = 931 * kSystemCardsGiB;
    const SystemMetricCard card = cardOf(input, disk);
    EXPECT_EQ(card.subItems,
        (QList<MetricSubItem> {
            { "空闲占比", "50%" }, { "已用空间", "931 GB" }, { "主卷挂载", "/" } }));
}

TEST(SystemCards, NetworkCardSpeedsAndTotals)
{
    // The decimals grow with the unit: none for B/s, one for KB/s, two for MB/s. Each step comes
    // at exactly 1024 of the unit before it, so 1023 is still plain bytes and 1048576 = 1024 *
    // 1024 is 1.00 MB/s.
    const struct
    {
        double speed;
        const char *value, *unit;
    } cases[] = { { 1023, "1023", "B/s" }, { 1024, "1.0", "KB/s" }, { 1048576, "1.00", "MB/s" } };
    for (const auto &c : cases) {
        SystemCardsInput input;
        input.network.downloadSpeedBytes = c.speed;
        const SystemMetricCard card = cardOf(input, network);
        EXPECT_EQ(card.mainValue, QString::fromUtf8(c.value)) << c.speed;
        EXPECT_EQ(card.mainUnit, QString::fromUtf8(c.unit)) << c.speed;
    }
    SystemCardsInput input;
    // The upload speed is one joined text, 2048 / 1024 = "2.0 KB/s", where the download speed is
    // split into value and unit. Totals have KB as their smallest unit, so 500 bytes read "0 KB".
    input.network.uploadSpeedBytes = 2048;
    input.network.totalReceivedBytes = kSystemCardsGiB;
    input.network.totalSentBytes = 500;
    const SystemMetricCard card = cardOf(input, network);
    EXPECT_EQ(card.subtitle, QStringLiteral("Downloading 实时下行"));
    EXPECT_EQ(card.subItems,
        (QList<MetricSubItem> {
            { "上行速率", "2.0 KB/s" }, { "下行总流量", "1.0 GB" }, { "上行总流量", "0 KB" } }));
}

TEST(SystemCards, PowerCardWithAndWithoutABattery)
{
    SystemCardsInput input;
    input.power.hasBattery = true;
    input.power.batteryPercent = 87;
    input.power.isCharging = true;
    input.power.powerSourceDescription = QStringLiteral("交流电源");
    // The first two rows hold the 5 and 15 minute loads with two decimals, so 1.234 shows as
    // "1.23" and 0.5 as "0.50".
    input.power.loadAverage5m = 1.234;
    input.power.loadAverage15m = 0.5;
    SystemMetricCard card = cardOf(input, power);
    EXPECT_EQ(card.title, QStringLiteral("Battery"));
    EXPECT_EQ(card.iconName, QStringLiteral("battery.100.bolt"));
    EXPECT_EQ(card.mainValue, QStringLiteral("87"));
    EXPECT_EQ(card.mainUnit, QStringLiteral("%"));
    EXPECT_EQ(card.tagText, QStringLiteral("充电中"));
    EXPECT_EQ(subValue(card, 0), QStringLiteral("1.23"));
    EXPECT_EQ(subValue(card, 1), QStringLiteral("0.50"));
    // Only the charging flag changes, so the tag must follow it and not the percentage.
    input.power.isCharging = false;
    EXPECT_EQ(cardOf(input, power).tagText, QStringLiteral("放电中"));

    // The battery's percentage is still 87 in the record, but without hasBattery it is ignored:
    // the one-minute load takes its place as main value, and 2.345 reads "2.35".
    input.power.hasBattery = false;
    input.power.loadAverage1m = 2.345;
    card = cardOf(input, power);
    EXPECT_EQ(card.title, QStringLiteral("Power & Load"));
    EXPECT_EQ(card.mainValue, QStringLiteral("2.35"));
    EXPECT_EQ(card.mainUnit, QStringLiteral("Load"));
    EXPECT_EQ(card.tagText, QStringLiteral("正常"));
    EXPECT_EQ(card.tagColor, QStringLiteral("2E7D32"));
}

TEST(SystemCards, HistoriesPassThroughUnchanged)
{
    SystemCardsInput input;
    // Each record gets values of its own, so a history handed to the wrong card would show. The
    // GPU card is left out because it derives its curve from the CPU history when it has none
    // itself.
    input.cpu.history = { 1, 2 };
    input.memory.history = { 3 };
    input.disk.history = { 4 };
    input.network.history = { 5 };
    input.power.history = { 6 };
    const QList<SystemMetricCard> cards = systemCards(input);
    EXPECT_EQ(cards[cpu].history, (QList<double> { 1, 2 }));
    // With braces this is a list holding the single value 3; parentheses would make a list of
    // three zeros.
    EXPECT_EQ(cards[memory].history, QList<double> { 3 });
    EXPECT_EQ(cards[disk].history, QList<double> { 4 });
    EXPECT_EQ(cards[network].history, QList<double> { 5 });
    EXPECT_EQ(cards[power].history, QList<double> { 6 });
}
