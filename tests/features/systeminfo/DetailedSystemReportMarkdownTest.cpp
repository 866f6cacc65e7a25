// The report as Markdown: headings, tables and cells that never break a row.
#include "features/systeminfo/DetailedSystemReport.h"

#include "support/StoredRows.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A fixed export time lets the test spell out the clock text it expects, 05:06:07, instead of
// depending on when it runs.
const QDateTime kExported(QDate(2026, 3, 4), QTime(5, 6, 7));

// Empty parts are kept, so an index in the list is the line's position in the text and blank lines
// can be checked by index.
QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

} // namespace

TEST(DetailedSystemReportMarkdown, TitleTimeAndEveryCategoryHeadingInOrder)
{
    const DetailedSystemReport report;
    const QString text = report.markdownReport(kExported);
    EXPECT_TRUE(text.startsWith(QStringLiteral("# Linux 完整系统详细报告\n> 报告导出时间：")));
    EXPECT_TRUE(lines(text).at(1).endsWith(QStringLiteral(" 05:06:07")));
    EXPECT_EQ(lines(text).at(2), QString());

    // Starting at -1 lets a heading at offset 0 pass, while a missing heading, for which indexOf
    // gives -1, fails the strict comparison below.
    qsizetype previous = -1;
    for (ReportCategory category : EnumText::values<ReportCategory>()) {
        const qsizetype at = text.indexOf(
            QStringLiteral("## ") + EnumText::label(category) + QStringLiteral("\n\n"));
        EXPECT_GT(at, previous) << EnumText::text(category).toStdString();
        previous = at;
    }
    // No interfaces: the network heading and its blank line, then the next heading at once.
    EXPECT_TRUE(text.contains(QStringLiteral("## 网络与接口配置\n\n## 音频与外设设备\n\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" |\n\n")));

    // Two equal reports differ only in the export time.
    QStringList first = lines(text);
    QStringList second = lines(report.markdownReport(kExported.addSecs(3600)));
    EXPECT_NE(first.at(1), second.at(1));
    first.removeAt(1);
    second.removeAt(1);
    EXPECT_EQ(first, second);
}

TEST(DetailedSystemReportMarkdown, RowsCarryBadgesAndEscapeBarsAndLineBreaks)
{
    DetailedSystemReport report;
    report.bluetoothState = QStringLiteral("已开启");
    report.networkInterfaces = { { .name = QStringLiteral("Wired | LAN"),
        .bsdInterface = QStringLiteral("eth0"),
        .ipv6Addresses = { QStringLiteral("fe80::1"), QStringLiteral("2001:db8::1") },
        .proxySummary = QStringLiteral("a|b") } };
    const QStringList text = lines(report.markdownReport(kExported));

    EXPECT_TRUE(text.contains(QStringLiteral("| 蓝牙控制器状态 | 已开启 `[就绪]` |  |")));
    EXPECT_TRUE(text.contains(QStringLiteral("| 引导 ROM 版本 (Boot ROM) | 不可用 |  |")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("| IPv6 全局 / 本地地址 | fe80::1<br>2001:db8::1 |  |")));
    EXPECT_TRUE(text.contains(QStringLiteral("| 网络代理配置 | a\\|b |  |")));
    // Outside a table a bar splits nothing, so the heading keeps it bare, while the proxy cell
    // above needs the backslash.
    EXPECT_TRUE(text.contains(QStringLiteral("### Wired | LAN (eth0)")));
    const qsizetype table = text.indexOf(QStringLiteral("### 基本硬件规格"));
    // Stops here when the heading is missing, because the next two checks index relative to it.
    ASSERT_GE(table, 0);
    EXPECT_EQ(text.at(table + 1), QStringLiteral("| 参数项 | 详细数值 / 状态 | 说明 |"));
    EXPECT_EQ(text.at(table + 2), QStringLiteral("| :--- | :--- | :--- |"));
    // Every table line has its four bars.
    for (const QString &line : text) {
        // Headings start with # and are skipped, so the bare bar in "### Wired | LAN (eth0)" is
        // not counted.
        if (line.startsWith(QLatin1String("| "))) {
            // The lookbehind skips bars that follow a backslash. The proxy row holding a\|b
            // therefore still counts four: one before each of its three cells and one at the end.
            EXPECT_EQ(line.count(QRegularExpression(QStringLiteral("(?<!\\\\)\\|"))), 4)
                << line.toStdString();
        }
    }
    // A second line goes in the third cell.
    report.devTools = { { QStringLiteral("Git"), QStringLiteral("/usr/bin/git"),
        QStringLiteral("git version 2"), {} } };
    // The version fills the value cell together with the badge, and the path moves to the cell
    // that stays blank in rows without a second line.
    EXPECT_TRUE(report.markdownReport(kExported).contains(
        QStringLiteral("| Git | git version 2 `[已安装]` | 安装路径: /usr/bin/git |\n")));
}
