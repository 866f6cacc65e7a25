// The report sheet's derived values: the navigation rows, the notice rule and its texts.
#include "features/systeminfo/SystemReportSheetState.h"

#include "support/StoredRows.h"

#include <gtest/gtest.h>

using namespace SystemReportSheetState;

// Checks the values behind the report sheet without building a widget. One test runs a table of
// navigation row states, one follows a single notice through show and expire, and one compares the
// composed Chinese texts. Each test makes its own inputs, so none depends on another having run
// first.
TEST(SystemReportSheetState, NavigationRowsSelectionHoverAndCounts)
{
    const auto cpu = ReportCategory::cpu;
    const auto network = ReportCategory::network;
    // The loop passes cpu as the selected category for each case, so a row counts as the selected
    // one just when its category is cpu.
    struct Case
    {
        ReportCategory category;
        std::optional<ReportCategory> hovered;
        const char *search;
        int count;
        NavigationRow row;
    };
    // Selection outranks hover: the hovered cpu row keeps 0.2 and does not drop to the 0.15 of a
    // hovered row. A single blank already counts as a search, so " " shows the count 5, while an
    // empty search hides the count 3.
    const Case cases[] = {
        // No search: the selected row with its dot; a hovered one lighter.
        { cpu, std::nullopt, "", 0, { true, false, std::nullopt, true, 0.2 } },
        { cpu, cpu, "", 0, { true, true, std::nullopt, true, 0.2 } },
        { network, network, "", 0, { false, true, std::nullopt, false, 0.15 } },
        { network, std::nullopt, "", 3, { false, false, std::nullopt, false, 0.08 } },
        // A search: nothing selected, counts of 1 or more in a capsule, the selected row's too.
        { cpu, std::nullopt, "ssd", 2, { false, false, 2, false, 0.08 } },
        { cpu, std::nullopt, "ssd", 0, { false, false, std::nullopt, false, 0.08 } },
        { network, network, " ", 5, { false, true, 5, false, 0.15 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(navigationRow(c.category, cpu, c.hovered, QString::fromLatin1(c.search), c.count),
            c.row)
            << EnumText::text(c.category).toStdString() << " '" << c.search << "'";
}

TEST(SystemReportSheetState, ALaterNoticeReplacesAndOnlyItsOwnTimeHidesIt)
{
    Notice notice;
    notice.show(QStringLiteral("A"));
    notice.show(QStringLiteral("B")); // 1 s later
    EXPECT_EQ(notice.text(), QStringLiteral("B"));
    // A notice's time is matched by its text. "A" differs from the shown "B", so expire returns
    // false and leaves B standing.
    EXPECT_FALSE(notice.expire(QStringLiteral("A"))) << "A's time finds B";
    EXPECT_EQ(notice.text(), QStringLiteral("B"));
    EXPECT_TRUE(notice.expire(QStringLiteral("B")));
    EXPECT_FALSE(notice.text());

    // The same text twice: the first showing's time hides it.
    notice.show(QStringLiteral("A"));
    // Two showings of one text cannot be told apart, so the first time to run out clears the
    // notice and the second finds nothing and returns false.
    notice.show(QStringLiteral("A"));
    EXPECT_TRUE(notice.expire(QStringLiteral("A")));
    EXPECT_FALSE(notice.text());
    EXPECT_FALSE(notice.expire(QStringLiteral("A")));
}

TEST(SystemReportSheetState, Texts)
{
    DetailedSystemReport report;
    report.machineName = QStringLiteral("ThinkPad");
    report.chipType = QStringLiteral("Intel i7");
    report.osVersionFull = QStringLiteral("Debian 12");
    EXPECT_EQ(machineLine(report), QStringLiteral("ThinkPad · Intel i7 · Debian 12"));
    report.machineModel = QStringLiteral("20QD");
    report.chipType.clear();
    // The text 不可用 is treated like a missing value. With the chip cleared as well, both parts drop
    // out together with their separators.
    report.osVersionFull = QStringLiteral("不可用");
    EXPECT_EQ(machineLine(report), QStringLiteral("ThinkPad (20QD)"));
    // An empty report still yields a line, the fixed fallback name.
    EXPECT_EQ(machineLine(DetailedSystemReport()), QStringLiteral("Linux 主机"));

    ReportItem item { .id = QStringLiteral("h_serial"),
        .label = QStringLiteral("硬件序列号 (Serial)"),
        .value = QStringLiteral("不可用"),
        .copyableText = QString() };
    // A copyableText that is present but empty wins over the value, so nothing follows the colon.
    // Only after reset() does the value step in.
    EXPECT_EQ(copiedNotice(item), QStringLiteral("已复制 硬件序列号 (Serial): "));
    item.copyableText.reset();
    EXPECT_EQ(copiedNotice(item), QStringLiteral("已复制 硬件序列号 (Serial): 不可用"));

    // The search text is quoted untrimmed, with its outer blanks.
    EXPECT_EQ(searchHeading(QStringLiteral(" cpu ")), QStringLiteral("搜索 “ cpu ” 匹配结果"));
    EXPECT_EQ(matchCountText(0), QStringLiteral("共 0 项匹配"));
    EXPECT_EQ(
        noMatchText(QStringLiteral("  ")), QStringLiteral("未检索到包含 “  ” 的硬件或系统参数"));
}
