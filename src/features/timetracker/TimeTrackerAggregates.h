#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The figures the time tracker's pages read, as pure functions of the entries, the projects, the
// running entry with its live seconds, the moment "now" and the first day of the week. Days,
// weeks and months are local calendar periods taken as half-open intervals [start, end): a
// finished entry counts with its stored duration in the period of its start, so the first instant
// of next week is next week's; the running entry counts with all its live seconds in the periods
// that hold now, whenever it started (a timer started yesterday at 23:50 counts wholly today, in
// this week and in this month), and in no other.
namespace TimeTrackerAggregates {

struct Interval
{
    double start = 0;
    double end = 0;
    bool contains(double moment) const { return start <= moment && moment < end; }
    bool operator==(const Interval &) const = default;
};

Interval dayInterval(QDate day);
Interval weekInterval(double now, Qt::DayOfWeek firstDayOfWeek);
Interval monthInterval(double now);

// What the running entry stands for: its id and the seconds it has run.
struct Running
{
    std::optional<QString> id;
    double seconds = 0;
};

// The seconds an entry counts with: the live seconds for the running entry, else its stored
// duration.
double countedSeconds(const TimeEntry &entry, const Running &running);

// The log: finished entries, limited to the project (entries without project dropped) and to the
// trimmed, lower-cased search text found in the description, project name, client or a tag.
QList<TimeEntry> filteredEntries(const QList<TimeEntry> &entries,
    const std::optional<QString> &projectFilterId, const QString &searchText);
bool matchesSearch(const TimeEntry &entry, const QString &query); // query trimmed, lower-cased
// The log by local day, newest day first, each day's entries by start, latest first (stable).
QList<TimeEntryDateGroup> groupedEntries(const QList<TimeEntry> &filtered);

// Every entry starting today, the running one included, in list order.
QList<TimeEntry> todayEntries(const QList<TimeEntry> &entries, double now);
// The seconds counted in interval at now: the stored durations of the finished entries that
// start in it, and the running entry's live seconds when the interval holds now.
double totalIn(
    const QList<TimeEntry> &entries, const Running &running, Interval interval, double now);
double todayTotal(const QList<TimeEntry> &entries, const Running &running, double now);

// Six days ago first, today ("今天") last.
QList<DailyDurationBarItem> lastSevenDaysBars(
    const QList<TimeEntry> &entries, const Running &running, double now);

// Each project's share of every entry's time, largest first; entries without project make the
// "未指定项目" row; entries of an unknown project id count in the total only. Empty while the
// total is 0.
QList<ProjectDurationItem> projectDurationItems(
    const QList<TimeEntry> &entries, const QList<TimeProject> &projects, const Running &running);

// The projects page.
struct ProjectFigures
{
    int entryCount = 0; // the running entry included
    double total = 0; // stored durations, the running entry with its live seconds
    double billable = 0; // stored durations of billable entries
    bool operator==(const ProjectFigures &) const = default;
};
ProjectFigures projectFigures(
    const QList<TimeEntry> &entries, const QString &projectId, const Running &running);
// Projects whose lower-cased name or client holds the trimmed, lower-cased query.
QList<TimeProject> filteredProjects(const QList<TimeProject> &projects, const QString &query);

} // namespace TimeTrackerAggregates
