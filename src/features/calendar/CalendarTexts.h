#pragma once

#include "features/calendar/CalendarRecords.h"

#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>

// The calendar's texts, shared by its views and kelo-probe.
namespace CalendarTexts {

// Every year a person reads is a plain number ("999 年"); only the day keys pad it to four digits.
QString yearLabel(int year); // "2026 年", padded to four digits: "0999 年"
QString summaryTitle(int year); // "2026 年年度排期"
QString monthTitle(int month); // "3 月"

// The day inspector's heading: "3月5日" and "2026年 星期四".
QString dayTitle(QDate day);
QString yearWeekday(QDate day);
// "2026 年 · 共 12 项"
QString timelineSubtitle(int year, int count);
// "共 3 项时间线事件" (no day selected) or "共 3 项事件" (a day).
QString footerText(bool daySelected, int count);
// "当前分类在 2026 年暂无事件"
QString emptyTimelineText(int year);

// A day card's time: "全天", "09:00-10:00", a start alone "09:00", else nothing (empty).
QString cardTimeText(const CalendarEvent &event);
// A timeline entry's time: the start of a timed event, else nothing (empty).
QString timelineTimeText(const CalendarEvent &event);

// The link of an event: its text when it parses as a URL unchanged, else nothing.
std::optional<QUrl> eventLink(const CalendarEvent &event);

// Whether a detail text is shown at all: something but white space.
bool showsDetail(const QString &detail);
// Whether a detail text can be expanded: more than 50 characters as a person counts them
// (grapheme clusters), or a line feed.
bool canExpandDetail(const QString &detail);

// The delete confirmations.
QString deleteEventMessage(const QString &title);
QString deleteCategoryMessage(const QString &name, int eventCount);

} // namespace CalendarTexts
