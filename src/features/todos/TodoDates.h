#pragma once

#include "platform/Date.h"

#include <QDate>
#include <QString>

#include <optional>

// Calendar questions of the to-do feature, in the local time zone and answered for a given
// moment "now", so that callers (and tests) choose the clock. Days are whole calendar days:
// adding days keeps the start of a day across daylight-saving changes.
namespace TodoDates {

QDate day(Date moment); // the local calendar day of a moment
// The start of the local day (00:00, or the first moment of a day without a midnight).
Date startOfDay(QDate day);
Date startOfToday(Date now);
// The start of the day that lies days calendar days after today.
Date startOfDayFromToday(Date now, int days);

bool isInDay(Date moment, QDate day);
bool isToday(Date moment, Date now);
bool isTomorrow(Date moment, Date now);
bool isYesterday(Date moment, Date now);
// Before the start of today.
bool isBeforeToday(Date moment, Date now);
// From the start of today up to and including the start of the day seven days later.
bool isWithinNext7Days(Date moment, Date now);

// "今天", "明天", "昨天", else "M月d日" in the current year and "yyyy年M月d日" in another.
QString dueDateLabel(Date dueDate, Date now);
// The detail drawer's due-date face: "未设置截止日期", "今天截止", "明天截止", else "M月d日".
QString dueDateText(const std::optional<Date> &dueDate, Date now);
// "yyyy-MM-dd HH:mm" in local time.
QString createdAtText(Date moment);

} // namespace TodoDates
