/*
 * Builds the Chinese texts that the calendar shows and decides when a link or a detail is offered.
 * The functions keep no state: each result follows from the arguments alone. Whatever the user
 * typed is joined by concatenation, while numbers go through placeholders.
 */
#include "features/calendar/CalendarTexts.h"

#include "core/text/Graphemes.h"

#include <QLocale>

namespace CalendarTexts {

QString yearLabel(int year)
{
    // Four digits at least, as "%04d" writes them: 0999, -001.
    return QString::asprintf("%04d", year) + QStringLiteral(" 年");
}

QString summaryTitle(int year)
{
    return QString::number(year) + QStringLiteral(" 年年度排期");
}

QString monthTitle(int month)
{
    return QString::number(month) + QStringLiteral(" 月");
}

QString dayTitle(QDate day)
{
    return QStringLiteral("%1月%2日").arg(day.month()).arg(day.day());
}

QString yearWeekday(QDate day)
{
    // The year as a plain number, like every other year text ("yyyy" would pad it to "0001").
    return QString::number(day.year()) + QStringLiteral("年 ")
        + QLocale(QLocale::Chinese, QLocale::China).dayName(day.dayOfWeek());
}

QString timelineSubtitle(int year, int count)
{
    return QStringLiteral("%1 年 · 共 %2 项").arg(year).arg(count);
}

QString footerText(bool daySelected, int count)
{
    return daySelected ? QStringLiteral("共 %1 项事件").arg(count)
                       : QStringLiteral("共 %1 项时间线事件").arg(count);
}

QString emptyTimelineText(int year)
{
    return QStringLiteral("当前分类在 %1 年暂无事件").arg(year);
}

QString cardTimeText(const CalendarEvent &event)
{
    // The flag comes before the times: an all-day event that still carries a start shows no clock
    // time.
    if (event.isAllDay)
        return QStringLiteral("全天");
    // An end without a start is not shown.
    if (!event.startTime)
        return {};
    if (event.endTime)
        return *event.startTime + QLatin1Char('-') + *event.endTime;
    return *event.startTime;
}

QString timelineTimeText(const CalendarEvent &event)
{
    if (event.isAllDay || !event.startTime)
        return {};
    return *event.startTime;
}

std::optional<QUrl> eventLink(const CalendarEvent &event)
{
    if (!event.url || event.url->isEmpty())
        return std::nullopt;
    // Strict mode rejects malformed text, such as a bare space, where the default mode would
    // repair it.
    const QUrl url(*event.url, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool showsDetail(const QString &detail)
{
    return !detail.trimmed().isEmpty();
}

bool canExpandDetail(const QString &detail)
{
    // The line feed is looked for first, which spares the count. A single line of exactly 50
    // characters cannot be expanded, one of 51 can.
    return detail.contains(QLatin1Char('\n')) || Graphemes::count(detail) > 50;
}

QString deleteEventMessage(const QString &title)
{
    return QStringLiteral("确定要删除事件“") + title + QStringLiteral("”吗？该操作不可撤销。");
}

QString deleteCategoryMessage(const QString &name, int eventCount)
{
    if (eventCount > 0) {
        // Concatenated because chained arg() calls would also replace markers inside the name: a
        // category called "%2" would show the event count instead.
        return QStringLiteral("确定要删除分类“") + name + QStringLiteral("”吗？该分类下的 ")
            + QString::number(eventCount)
            + QStringLiteral(" 个事件也将被同步移除，此操作不可撤销。");
    }
    return QStringLiteral("确定要删除分类“") + name + QStringLiteral("”吗？");
}

} // namespace CalendarTexts
