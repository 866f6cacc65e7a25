// The detailed report as Markdown: the same sections the sheet shows, one table each.
#include "features/systeminfo/DetailedSystemReport.h"

#include <QLocale>

#include <algorithm>

namespace {

// Appends a table cell: a bar or a line break inside it would end the row.
void appendCell(QString &text, const QString &cell)
{
    // Most cells need no change, so they are appended whole; only a cell with one of the three
    // characters is rewritten one character at a time.
    const bool plain = std::none_of(
        cell.begin(), cell.end(), [](QChar c) { return c == u'|' || c == u'\n' || c == u'\r'; });
    if (plain) {
        text += cell;
        return;
    }
    // A carriage return is dropped, so "\r\n" gives one "<br>" and not two.
    for (const QChar c : cell) {
        if (c == u'|')
            text += QLatin1String("\\|");
        else if (c == u'\n')
            text += QLatin1String("<br>");
        else if (c != u'\r')
            text += c;
    }
}

} // namespace

QString DetailedSystemReport::markdownReport(const QDateTime &exportedAt) const
{
    const QLocale locale = QLocale::system();
    QString text;
    text.reserve(64 * 1024);
    text += QStringLiteral("# Linux 完整系统详细报告\n> 报告导出时间：");
    text += locale.toString(exportedAt.date(), QLocale::ShortFormat);
    text += QLatin1Char(' ');
    text += exportedAt.time().toString(QStringLiteral("HH:mm:ss"));
    text += QLatin1String("\n\n");
    for (ReportCategory category : EnumText::values<ReportCategory>()) {
        text += QLatin1String("## ");
        text += EnumText::label(category);
        text += QLatin1String("\n\n");
        // Every call of sections builds new rows; the temporary list lives until the loop over it
        // ends, which keeps the references valid.
        for (const ReportSection &section : sections(category)) {
            text += QLatin1String("### ");
            text += section.title;
            text += QStringLiteral(
                "\n| 参数项 | 详细数值 / 状态 | 说明 |\n| :--- | :--- | :--- |\n");
            for (const ReportItem &item : section.items) {
                text += QLatin1String("| ");
                appendCell(text, item.label);
                text += QLatin1String(" | ");
                appendCell(text, item.value);
                // The badge shares the value's cell as a code span, since the table has three
                // columns. A badge dropped in the row's conversion leaves nothing here.
                if (item.badge) {
                    text += QLatin1String(" `[");
                    appendCell(text, *item.badge);
                    text += QLatin1String("]`");
                }
                text += QLatin1String(" | ");
                // Without a second line the cell stays empty, but its bars are still written, so
                // the row keeps three cells.
                if (item.secondaryValue)
                    appendCell(text, *item.secondaryValue);
                text += QLatin1String(" |\n");
            }
            // The blank line ends the table before the next heading.
            text += QLatin1Char('\n');
        }
    }
    return text;
}
