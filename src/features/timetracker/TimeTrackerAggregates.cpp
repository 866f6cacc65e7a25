#include "features/timetracker/TimeTrackerAggregates.h"

#include "features/timetracker/TimeTrackerFormat.h"

#include "platform/CalendarDays.h"

#include <QHash>

#include <algorithm>

namespace TimeTrackerAggregates {

namespace {

QString trimmedLower(const QString &text)
{
    return text.trimmed().toLower();
}

bool contains(const std::optional<QString> &text, const QString &query)
{
    return text && text->toLower().contains(query);
}

} // namespace

Interval dayInterval(QDate day)
{
    return { CalendarDays::startOfDay(day).secondsSince1970,
        CalendarDays::startOfDay(day.addDays(1)).secondsSince1970 };
}

Interval weekInterval(double now, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate today = CalendarDays::day(Date { now });
    const int back = (today.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    const QDate first = today.addDays(-back);
    return { CalendarDays::startOfDay(first).secondsSince1970,
        CalendarDays::startOfDay(first.addDays(7)).secondsSince1970 };
}

Interval monthInterval(double now)
{
    const QDate today = CalendarDays::day(Date { now });
    const QDate first(today.year(), today.month(), 1);
    return { CalendarDays::startOfDay(first).secondsSince1970,
        CalendarDays::startOfDay(first.addMonths(1)).secondsSince1970 };
}

double countedSeconds(const TimeEntry &entry, const Running &running)
{
    if (!entry.endTime && running.id && *running.id == entry.id)
        return running.seconds;
    return entry.duration;
}

bool matchesSearch(const TimeEntry &entry, const QString &query)
{
    if (entry.description.toLower().contains(query) || contains(entry.projectName, query)
        || contains(entry.clientName, query))
        return true;
    return std::any_of(entry.tags.begin(), entry.tags.end(),
        [&](const QString &tag) { return tag.toLower().contains(query); });
}

QList<TimeEntry> filteredEntries(const QList<TimeEntry> &entries,
    const std::optional<QString> &projectFilterId, const QString &searchText)
{
    const QString query = trimmedLower(searchText);
    QList<TimeEntry> result;
    for (const TimeEntry &entry : entries) {
        if (!entry.endTime)
            continue;
        if (projectFilterId && entry.projectId != projectFilterId)
            continue;
        if (!query.isEmpty() && !matchesSearch(entry, query))
            continue;
        result.append(entry);
    }
    return result;
}

QList<TimeEntryDateGroup> groupedEntries(const QList<TimeEntry> &filtered)
{
    QHash<QDate, qsizetype> indexOfDay;
    QList<TimeEntryDateGroup> groups;
    for (const TimeEntry &entry : filtered) {
        const QDate day = CalendarDays::day(Date { entry.startTime });
        auto found = indexOfDay.find(day);
        if (found == indexOfDay.end()) {
            TimeEntryDateGroup group;
            group.dateKey = TimeTrackerFormat::dayKey(day);
            group.date = CalendarDays::startOfDay(day).secondsSince1970;
            found = indexOfDay.insert(day, groups.size());
            groups.append(group);
        }
        groups[*found].entries.append(entry);
    }
    std::sort(
        groups.begin(), groups.end(), [](const TimeEntryDateGroup &a, const TimeEntryDateGroup &b) {
            return a.dateKey > b.dateKey;
        });
    for (TimeEntryDateGroup &group : groups) {
        std::stable_sort(group.entries.begin(), group.entries.end(),
            [](const TimeEntry &a, const TimeEntry &b) { return a.startTime > b.startTime; });
    }
    return groups;
}

QList<TimeEntry> todayEntries(const QList<TimeEntry> &entries, double now)
{
    const Interval today = dayInterval(CalendarDays::day(Date { now }));
    QList<TimeEntry> result;
    for (const TimeEntry &entry : entries) {
        if (today.contains(entry.startTime))
            result.append(entry);
    }
    return result;
}

double totalIn(
    const QList<TimeEntry> &entries, const Running &running, Interval interval, double now)
{
    double total = running.id && interval.contains(now) ? running.seconds : 0;
    for (const TimeEntry &entry : entries) {
        if (entry.endTime && interval.contains(entry.startTime))
            total += entry.duration;
    }
    return total;
}

double todayTotal(const QList<TimeEntry> &entries, const Running &running, double now)
{
    return totalIn(entries, running, dayInterval(CalendarDays::day(Date { now })), now);
}

QList<DailyDurationBarItem> lastSevenDaysBars(
    const QList<TimeEntry> &entries, const Running &running, double now)
{
    const QDate today = CalendarDays::day(Date { now });
    QList<DailyDurationBarItem> bars;
    for (int k = 6; k >= 0; --k) {
        const QDate day = today.addDays(-k);
        const Interval interval = dayInterval(day);
        DailyDurationBarItem bar;
        bar.date = interval.start;
        bar.isToday = k == 0;
        bar.dayString = bar.isToday ? QStringLiteral("今天") : TimeTrackerFormat::shortWeekday(day);
        bar.duration = totalIn(entries, running, interval, now);
        bars.append(bar);
    }
    return bars;
}

QList<ProjectDurationItem> projectDurationItems(
    const QList<TimeEntry> &entries, const QList<TimeProject> &projects, const Running &running)
{
    const QString unassigned = QStringLiteral("unassigned");
    QList<QString> order;
    QHash<QString, std::pair<double, int>> sums;
    double total = 0;
    for (const TimeEntry &entry : entries) {
        const double seconds = countedSeconds(entry, running);
        const QString key = entry.projectId ? *entry.projectId : unassigned;
        auto found = sums.find(key);
        if (found == sums.end()) {
            found = sums.insert(key, { 0.0, 0 });
            order.append(key);
        }
        found->first += seconds;
        found->second += 1;
        total += seconds;
    }
    if (!(total > 0))
        return {};
    QList<ProjectDurationItem> items;
    for (const QString &key : order) {
        const auto [duration, count] = sums.value(key);
        ProjectDurationItem item;
        item.duration = duration;
        item.percentage = duration / total;
        item.entryCount = count;
        if (key == unassigned) {
            item.projectName = QStringLiteral("未指定项目");
            item.clientName = QStringLiteral("独立事项");
            item.colorHex = QStringLiteral("A89E94");
        } else {
            const auto project = std::find_if(projects.begin(), projects.end(),
                [&](const TimeProject &candidate) { return candidate.id == key; });
            if (project == projects.end())
                continue;
            item.projectId = key;
            item.projectName = project->name;
            item.clientName
                = project->client.isEmpty() ? QStringLiteral("未设客户") : project->client;
            item.colorHex = project->colorHex;
        }
        items.append(item);
    }
    std::stable_sort(
        items.begin(), items.end(), [](const ProjectDurationItem &a, const ProjectDurationItem &b) {
            return a.duration > b.duration;
        });
    return items;
}

ProjectFigures projectFigures(
    const QList<TimeEntry> &entries, const QString &projectId, const Running &running)
{
    ProjectFigures figures;
    for (const TimeEntry &entry : entries) {
        if (!entry.projectId || *entry.projectId != projectId)
            continue;
        figures.entryCount += 1;
        figures.total += countedSeconds(entry, running);
        if (entry.isBillable)
            figures.billable += entry.duration;
    }
    return figures;
}

QList<TimeProject> filteredProjects(const QList<TimeProject> &projects, const QString &query)
{
    const QString q = trimmedLower(query);
    if (q.isEmpty())
        return projects;
    QList<TimeProject> result;
    for (const TimeProject &project : projects) {
        if (project.name.toLower().contains(q) || project.client.toLower().contains(q))
            result.append(project);
    }
    return result;
}

} // namespace TimeTrackerAggregates
