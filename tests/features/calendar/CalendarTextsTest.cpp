/*
 * Pins the exact wording the calendar shows: year labels, headings, counts, times, links and the
 * questions asked before a deletion. The functions are called with plain values and with events
 * built in memory, so no table is read or written and the tests do not depend on their order.
 * Where a rule has several cases they stand in a table of inputs and expected results, so a new
 * case is one more row.
 */
#include "features/calendar/CalendarTexts.h"

#include "features/calendar/CalendarTestHelpers.h"

#include <gtest/gtest.h>

TEST(CalendarTexts, YearLabelsAndSummaries)
{
    EXPECT_EQ(CalendarTexts::yearLabel(2026), QStringLiteral("2026 年"));
    EXPECT_EQ(CalendarTexts::summaryTitle(2026), QStringLiteral("2026 年年度排期"));
    EXPECT_EQ(CalendarTexts::dayTitle(QDate(2026, 3, 5)), QStringLiteral("3月5日"));
    EXPECT_EQ(CalendarTexts::yearWeekday(QDate(2026, 3, 5)), QStringLiteral("2026年 星期四"));
    EXPECT_EQ(CalendarTexts::timelineSubtitle(2026, 12), QStringLiteral("2026 年 · 共 12 项"));
    // The flag tells whether a day is selected: with one the footer counts that day's events,
    // without one the events of the timeline.
    EXPECT_EQ(CalendarTexts::footerText(false, 0), QStringLiteral("共 0 项时间线事件"));
    EXPECT_EQ(CalendarTexts::footerText(true, 3), QStringLiteral("共 3 项事件"));
    EXPECT_EQ(CalendarTexts::emptyTimelineText(2026), QStringLiteral("当前分类在 2026 年暂无事件"));
}

// A year below 1000 is padded to four digits in the header's year label alone; the summary, the
// timeline and the day's heading write it plain.
TEST(CalendarTexts, EarlyYearsArePaddedOnlyInTheYearLabel)
{
    const struct
    {
        int year;
        const char *plain;
        const char *label;
    } cases[] { { 1, "1", "0001 年" }, { 999, "999", "0999 年" }, { 1000, "1000", "1000 年" },
        { 12345, "12345", "12345 年" } };
    for (const auto &[year, plain, label] : cases) {
        // The expected texts are put together from the unpadded number, so 999 has to give "999
        // 年年度排期" here while its label reads "0999 年".
        const QString number = QString::fromLatin1(plain);
        SCOPED_TRACE(plain);
        EXPECT_EQ(CalendarTexts::yearLabel(year), QString::fromUtf8(label));
        EXPECT_EQ(CalendarTexts::summaryTitle(year), number + QStringLiteral(" 年年度排期"));
        EXPECT_EQ(
            CalendarTexts::timelineSubtitle(year, 2), number + QStringLiteral(" 年 · 共 2 项"));
        EXPECT_EQ(CalendarTexts::emptyTimelineText(year),
            QStringLiteral("当前分类在 ") + number + QStringLiteral(" 年暂无事件"));
        // The start alone is compared, since the weekday of 1 January changes from year to year.
        EXPECT_TRUE(CalendarTexts::yearWeekday(QDate(year, 1, 1))
                        .startsWith(number + QStringLiteral("年 星期")))
            << CalendarTexts::yearWeekday(QDate(year, 1, 1)).toStdString();
    }
}

TEST(CalendarTexts, TimesOfCardsAndTimelineEntries)
{
    // Sets the all-day flag apart from the times, so that an event can be all day and still hold
    // 09:00. The shared helper never builds that mix: it derives the flag from the start.
    const auto make = [](bool allDay, const char *start, const char *end) {
        CalendarEvent event
            = CalendarTest::event(QStringLiteral("e"), QStringLiteral("2026-03-05"));
        event.isAllDay = allDay;
        event.startTime = start ? std::optional<QString>(QString::fromLatin1(start)) : std::nullopt;
        event.endTime = end ? std::optional<QString>(QString::fromLatin1(end)) : std::nullopt;
        return event;
    };
    // A card shows the whole span and a timeline entry the start alone, so each event carries two
    // expected texts.
    const struct
    {
        CalendarEvent event;
        const char *card;
        const char *timeline;
    } cases[] = {
        { make(true, "09:00", "10:00"), "全天", "" }, // all day wins over stored times
        { make(false, "09:00", "10:00"), "09:00-10:00", "09:00" },
        { make(false, "09:00", nullptr), "09:00", "09:00" },
        { make(false, nullptr, "10:00"), "", "" }, // an end alone says nothing
        { make(false, nullptr, nullptr), "", "" },
        { make(false, "9:5", "8:00"), "9:5-8:00", "9:5" }, // as typed
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CalendarTexts::cardTimeText(c.event), QString::fromUtf8(c.card));
        EXPECT_EQ(CalendarTexts::timelineTimeText(c.event), QString::fromUtf8(c.timeline));
    }
}

TEST(CalendarTexts, DetailsExpandWhenLongOrMultiLine)
{
    const QString family
        = QStringLiteral("👨‍👩‍👧‍👦"); // seven code units, one character
    // The limit is fifty characters as a reader sees them, not code units: fifty joined family
    // emoji still fit, the fifty-first makes the text expandable. A line break is enough at any
    // length.
    const struct
    {
        QString text;
        bool canExpand;
    } cases[] = {
        { QString(50, QLatin1Char('a')), false },
        { QString(51, QLatin1Char('a')), true },
        { QStringLiteral("a\nb"), true },
        { family.repeated(50), false },
        { family.repeated(51), true },
        { QString(50, QChar(0x6587)), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalendarTexts::canExpandDetail(c.text), c.canExpand) << c.text.size();
    // Detail made of white space counts as none; spaces in front of real text do not hide it.
    EXPECT_FALSE(CalendarTexts::showsDetail(QStringLiteral("  \n\t ")));
    EXPECT_TRUE(CalendarTexts::showsDetail(QStringLiteral("  说明")));
}

TEST(CalendarTexts, LinksParseUnchanged)
{
    const struct
    {
        std::optional<QString> url;
        bool shown;
    } cases[] = {
        { std::nullopt, false },
        { QStringLiteral(""), false },
        { QStringLiteral("https://github.com/kelo/releases"), true },
        { QStringLiteral("docs/plan.md"), true }, // a relative link is a URL too: no scheme added
        { QStringLiteral("https://exa mple.com"), false },
        { QStringLiteral("http://[::1"), false },
    };
    for (const auto &c : cases) {
        CalendarEvent event
            = CalendarTest::event(QStringLiteral("e"), QStringLiteral("2026-03-05"));
        event.url = c.url;
        // No link comes back for a missing address, an empty one, or one that does not parse, such
        // as a space in the host or an IPv6 bracket left open.
        const auto link = CalendarTexts::eventLink(event);
        EXPECT_EQ(link.has_value(), c.shown)
            << c.url.value_or(QStringLiteral("<none>")).toStdString();
        if (link) {
            // Compared as text, so an added scheme or any other rewriting of the address would
            // show.
            EXPECT_EQ(link->toString(), *c.url);
        }
    }
}

TEST(CalendarTexts, DeleteQuestions)
{
    EXPECT_EQ(CalendarTexts::deleteEventMessage(QStringLiteral("周会")),
        QStringLiteral("确定要删除事件“周会”吗？该操作不可撤销。"));
    EXPECT_EQ(CalendarTexts::deleteCategoryMessage(QStringLiteral("发版"), 3),
        QStringLiteral(
            "确定要删除分类“发版”吗？该分类下的 3 个事件也将被同步移除，此操作不可撤销。"));
    // Without events the question drops the sentence about them and with it the words that the
    // step cannot be undone.
    EXPECT_EQ(CalendarTexts::deleteCategoryMessage(QStringLiteral("发版"), 0),
        QStringLiteral("确定要删除分类“发版”吗？"));
}
