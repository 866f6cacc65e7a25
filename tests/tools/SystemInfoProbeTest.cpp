// kelo-probe's system information page verbs run as a person would from a shell: the cards of a
// metrics file, the sparkline's arithmetic and a process row's look, from the same functions as
// the page.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace { } // namespace

// Feeds the probe metrics, sparkline values and a process row, and compares the JSON it prints
// with worked results. The metrics travel through a file in a temporary home, which is rewritten
// for the refused input. The sparkline and the process row take their input from the command line
// alone.
TEST(SystemInfoProbe, CardsOfAMetricsFileWithMissingFieldsAtTheirInitialValues)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("metrics.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"cpuMetrics": {"totalUsage": 45.5, "history": [0, 100]},
                   "memory": {"totalBytes": 100, "usedBytes": 81},
                   "hardwareSummary": {"architecture": "x86_64"},
                   "powerMetrics": {"hasBattery": true, "batteryPercent": 87, "isCharging": true}})");
    // The probe is another process, so the text must leave QFile's buffer before it starts.
    file.close();
    const nlohmann::json cards = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("cards"), QStringLiteral("--metrics"), path });
    ASSERT_EQ(cards.size(), 6u);
    // 45.5 is shown as a whole number, 46.
    EXPECT_EQ(cards[0]["mainValue"], "46");
    EXPECT_EQ(cards[0]["category"], "cpu");
    // 81 of 100 bytes is 81%, enough for the warning tag.
    EXPECT_EQ(cards[1]["tagText"], "! 偏高");
    EXPECT_EQ(cards[1]["tagColor"], "warning");
    EXPECT_EQ(cards[2]["tagText"], "x86_64");
    // The file's only history is 0 and 100; this card shows it as 4 and 75, not as the raw values.
    EXPECT_EQ(cards[2]["history"], nlohmann::json({ 4.0, 75.0 }));
    EXPECT_EQ(cards[2]["subItems"][0]["value"], "不可用");
    EXPECT_EQ(cards[3]["tagText"], nullptr);
    // The file holds no transfer rates, so this unit comes from the initial values.
    EXPECT_EQ(cards[4]["mainUnit"], "B/s");
    EXPECT_EQ(cards[5]["title"], "Battery");
    EXPECT_EQ(cards[5]["tagText"], "充电中");

    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(R"({"cpu": {"totalUsage": "high"}})");
    file.close();
    // runProbe hands back the exit code, which is what counts for refused input.
    const TestSupport::ProbeOutput bad = TestSupport::runProbe(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("cards"), QStringLiteral("--metrics"), path });
    EXPECT_EQ(bad.exitCode, 1);
}

TEST(SystemInfoProbe, SparklineAndProcessRow)
{
    QTemporaryDir home;
    const nlohmann::json narrow = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("sparkline"), QStringLiteral("--width"),
            QStringLiteral("50"), QStringLiteral("37.5"), QStringLiteral("250"),
            QStringLiteral("-1") });
    EXPECT_EQ(narrow["height"], 23.0);
    EXPECT_EQ(narrow["columns"], 10);
    // Values sit at the right end and the seven unused columns stay dark. 37.5% of four rows is
    // 1.5 and lights 2, 250 stops at all 4, and -1 lights none.
    EXPECT_EQ(narrow["lit"], nlohmann::json({ 0, 0, 0, 0, 0, 0, 0, 2, 4, 0 }));
    const nlohmann::json single = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("sparkline"), QStringLiteral("--width"),
            QStringLiteral("300"), QStringLiteral("--rows"), QStringLiteral("1"),
            QStringLiteral("--max-columns"), QStringLiteral("12"), QStringLiteral("0.1") });
    // The width of 300 has room for more columns than the narrow case's ten, but the given maximum
    // of 12 holds.
    EXPECT_EQ(single["columns"], 12);
    EXPECT_EQ(single["height"], 3.5);
    // Even 0.1 lights the single row, so a tiny load is still visible.
    EXPECT_EQ(single["lit"].back(), 1);
    EXPECT_EQ(single["litOpacities"], nlohmann::json({ 0.85 }));

    const nlohmann::json row = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("process-row"), QStringLiteral("chrome-golang"),
            QStringLiteral("20") });
    EXPECT_EQ(row["icon"], "globe");
    EXPECT_EQ(row["cpuText"], "20.0%");
    EXPECT_EQ(row["cpuTextColor"], "textSecondary");
    // The bar is the share of 100, so 20 gives 0.2.
    EXPECT_EQ(row["barFraction"], 0.2);
    EXPECT_EQ(row["barColor"], "info");
}
