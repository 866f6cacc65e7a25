#pragma once

#include <QDate>
#include <QString>

// The texts of times and durations that the time tracker, the top bar and the sidebar show.
namespace TimeTrackerFormat {

// Whole seconds (negative or not a number: 0) as "%02d:%02d:%02d"; hours grow past two digits.
QString formatClockDuration(double seconds);
// "59秒", "1分钟", "1小时", "1小时 30分" from the whole seconds (negative: 0).
QString formatDurationText(double seconds);
// "1.5h" from one hour on, else the whole minutes truncated toward zero and "m" (−90 s: "-1m").
QString formatDurationShort(double seconds);

// "HH:mm" of a moment in local time.
QString clockTime(double moment);
// "yyyy-MM-dd" of a moment's local day: the key of a day of the log.
QString dayKey(double moment);
QString dayKey(QDate day);
// "yyyy-MM-dd HH:mm" in local time.
QString dateTimeText(double moment);
// The Chinese short weekday name of a day, as "周四".
QString shortWeekday(QDate day);

} // namespace TimeTrackerFormat
