#include "features/timetracker/TimeTrackerRecords.h"

#include "features/timetracker/TimeTrackerFormat.h"

#include "core/JsonRecordReader.h"
#include "core/SameText.h"
#include "platform/CalendarDays.h"
#include "platform/Uuid.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Same double, NaN included (a record equals itself).
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameNumber(const std::optional<double> &a, const std::optional<double> &b)
{
    if (!a || !b)
        return !a && !b;
    return sameNumber(*a, *b);
}

} // namespace

QString rawValue(TimeTrackerViewMode mode)
{
    switch (mode) {
    case TimeTrackerViewMode::log:
        return QStringLiteral("log");
    case TimeTrackerViewMode::reports:
        return QStringLiteral("reports");
    case TimeTrackerViewMode::projects:
        return QStringLiteral("projects");
    }
    return QStringLiteral("log");
}

std::optional<TimeTrackerViewMode> timeTrackerViewModeFromRaw(const QString &raw)
{
    for (TimeTrackerViewMode mode : allTimeTrackerViewModes()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

const QList<TimeTrackerViewMode> &allTimeTrackerViewModes()
{
    static const QList<TimeTrackerViewMode> modes { TimeTrackerViewMode::log,
        TimeTrackerViewMode::reports, TimeTrackerViewMode::projects };
    return modes;
}

// TimeProject

TimeProject TimeProject::make(const QString &name, const QString &colorHex, double now)
{
    TimeProject project;
    project.id = TimeEntry::newId();
    project.name = name;
    project.colorHex = colorHex;
    project.createdAt = now;
    project.updatedAt = now;
    return project;
}

bool TimeProject::operator==(const TimeProject &other) const
{
    return sameText(id, other.id) && sameText(name, other.name) && sameText(client, other.client)
        && sameText(colorHex, other.colorHex) && sortOrder == other.sortOrder
        && sameNumber(createdAt, other.createdAt) && sameNumber(updatedAt, other.updatedAt);
}

nlohmann::ordered_json TimeProject::toJson() const
{
    return {
        { "id", jsonText(id) },
        { "name", jsonText(name) },
        { "client", jsonText(client) },
        { "colorHex", jsonText(colorHex) },
        { "sortOrder", sortOrder },
        { "createdAt", createdAt },
        { "updatedAt", updatedAt },
    };
}

std::optional<TimeProject> TimeProject::fromJson(const nlohmann::json &json)
{
    JsonRecordReader read(json);
    TimeProject project;
    project.id = read.string("id");
    project.name = read.string("name");
    project.client = read.string("client");
    project.colorHex = read.string("colorHex");
    project.sortOrder = read.integer("sortOrder");
    project.createdAt = read.number("createdAt");
    project.updatedAt = read.number("updatedAt");
    if (!read.ok())
        return std::nullopt;
    return project;
}

// TimeEntry

QString TimeEntry::newId()
{
    return Uuid::upperCase();
}

TimeEntry TimeEntry::make(double now)
{
    TimeEntry entry;
    entry.id = newId();
    entry.startTime = now;
    entry.createdAt = now;
    entry.updatedAt = now;
    return entry;
}

QString TimeEntry::timeRangeText() const
{
    const QString start = TimeTrackerFormat::clockTime(startTime);
    if (!endTime)
        return start + QStringLiteral(" - 计时中");
    return start + QStringLiteral(" - ") + TimeTrackerFormat::clockTime(*endTime);
}

bool TimeEntry::operator==(const TimeEntry &other) const
{
    return sameText(id, other.id) && sameText(projectId, other.projectId)
        && sameText(projectName, other.projectName)
        && sameText(projectColorHex, other.projectColorHex)
        && sameText(clientName, other.clientName) && sameText(description, other.description)
        && sameText(notes, other.notes) && sameTexts(tags, other.tags)
        && isBillable == other.isBillable && sameNumber(startTime, other.startTime)
        && sameNumber(endTime, other.endTime) && sameNumber(duration, other.duration)
        && sameNumber(createdAt, other.createdAt) && sameNumber(updatedAt, other.updatedAt);
}

nlohmann::ordered_json TimeEntry::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = jsonText(id);
    if (projectId)
        json["projectId"] = jsonText(*projectId);
    if (projectName)
        json["projectName"] = jsonText(*projectName);
    if (projectColorHex)
        json["projectColorHex"] = jsonText(*projectColorHex);
    if (clientName)
        json["clientName"] = jsonText(*clientName);
    json["description"] = jsonText(description);
    json["notes"] = jsonText(notes);
    auto tagArray = nlohmann::ordered_json::array();
    for (const QString &tag : tags)
        tagArray.push_back(jsonText(tag));
    json["tags"] = tagArray;
    json["isBillable"] = isBillable;
    json["startTime"] = startTime;
    if (endTime)
        json["endTime"] = *endTime;
    json["duration"] = duration;
    json["createdAt"] = createdAt;
    json["updatedAt"] = updatedAt;
    return json;
}

std::optional<TimeEntry> TimeEntry::fromJson(const nlohmann::json &json)
{
    JsonRecordReader read(json);
    TimeEntry entry;
    entry.id = read.string("id");
    entry.projectId = read.optionalString("projectId");
    entry.projectName = read.optionalString("projectName");
    entry.projectColorHex = read.optionalString("projectColorHex");
    entry.clientName = read.optionalString("clientName");
    entry.description = read.string("description");
    entry.notes = read.string("notes");
    entry.tags = read.strings("tags");
    entry.isBillable = read.boolean("isBillable");
    entry.startTime = read.number("startTime");
    entry.endTime = read.optionalNumber("endTime");
    entry.duration = read.number("duration");
    entry.createdAt = read.number("createdAt");
    entry.updatedAt = read.number("updatedAt");
    if (!read.ok())
        return std::nullopt;
    return entry;
}

// TimeEntryDateGroup

double TimeEntryDateGroup::totalDuration(double now) const
{
    double total = 0;
    for (const TimeEntry &entry : entries) {
        const double end = entry.endTime ? *entry.endTime : now;
        total += std::max(0.0, end - entry.startTime);
    }
    return total;
}

QString TimeEntryDateGroup::dayTitle(double now) const
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QDate day = CalendarDays::day(Date { date });
    const QString monthDay = chinese.toString(day, QStringLiteral("M月d日 dddd"));
    if (CalendarDays::isToday(Date { date }, Date { now }))
        return QStringLiteral("今天 · ") + monthDay;
    if (CalendarDays::isYesterday(Date { date }, Date { now }))
        return QStringLiteral("昨天 · ") + monthDay;
    return chinese.toString(day, QStringLiteral("yyyy年M月d日 dddd"));
}

// ProjectDurationItem

QString ProjectDurationItem::identity() const
{
    return projectId ? *projectId : QStringLiteral("unassigned");
}
