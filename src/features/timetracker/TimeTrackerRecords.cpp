/*
 * Converts the time tracker's records to and from JSON, compares them and words their times for
 * display. One constexpr field table per record serves both writing and reading, so a key has a
 * single spelling for the two directions. Equality does not use those tables: a new field has to
 * be added to the record's table and to its operator== separately. The day group works out its
 * total and title from a "now" passed in by the caller, so it reads no clock itself.
 */
#include "features/timetracker/TimeTrackerRecords.h"

#include "features/timetracker/TimeTrackerFormat.h"

#include "core/EnumText.h"
#include "core/JsonRecordList.h"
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
    // NaN never equals itself with ==, so without the second test a record holding one would
    // differ from its own copy.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameNumber(const std::optional<double> &a, const std::optional<double> &b)
{
    // Two absent values match and an absent one never matches a number, so a running entry differs
    // from one whose end is 0. This has to come before the dereference below.
    if (!a || !b)
        return !a && !b;
    return sameNumber(*a, *b);
}

constexpr JsonField<TimeProject> kProjectFields[] = {
    JsonFields::text<&TimeProject::id>("id"),
    JsonFields::text<&TimeProject::name>("name"),
    JsonFields::text<&TimeProject::client>("client"),
    JsonFields::text<&TimeProject::colorHex>("colorHex"),
    JsonFields::integer<&TimeProject::sortOrder>("sortOrder"),
    JsonFields::number<&TimeProject::createdAt>("createdAt"),
    JsonFields::number<&TimeProject::updatedAt>("updatedAt"),
};

// The project's name, colour and client belong to the JSON form, although the database derives
// them by a join.
constexpr JsonField<TimeEntry> kEntryFields[] = {
    JsonFields::text<&TimeEntry::id>("id"),
    JsonFields::optionalText<&TimeEntry::projectId>("projectId"),
    JsonFields::optionalText<&TimeEntry::projectName>("projectName"),
    JsonFields::optionalText<&TimeEntry::projectColorHex>("projectColorHex"),
    JsonFields::optionalText<&TimeEntry::clientName>("clientName"),
    JsonFields::text<&TimeEntry::description>("description"),
    JsonFields::text<&TimeEntry::notes>("notes"),
    JsonFields::strings<&TimeEntry::tags>("tags"),
    JsonFields::boolean<&TimeEntry::isBillable>("isBillable"),
    JsonFields::number<&TimeEntry::startTime>("startTime"),
    JsonFields::optionalNumber<&TimeEntry::endTime>("endTime"),
    JsonFields::number<&TimeEntry::duration>("duration"),
    JsonFields::number<&TimeEntry::createdAt>("createdAt"),
    JsonFields::number<&TimeEntry::updatedAt>("updatedAt"),
};

constexpr EnumTextRow<TimeTrackerViewMode> kViewModeTexts[] = {
    { TimeTrackerViewMode::log, u"log" },
    { TimeTrackerViewMode::reports, u"reports" },
    { TimeTrackerViewMode::projects, u"projects" },
};

} // namespace

// The unnamed parameter carries no value to use; its type alone selects this overload.
EnumTextTable<TimeTrackerViewMode> enumTextTable(TimeTrackerViewMode)
{
    return kViewModeTexts;
}

// TimeProject

TimeProject TimeProject::make(const QString &name, const QString &colorHex, double now)
{
    // client stays empty and sortOrder stays 0, so a caller that wants a place in the list sets it
    // afterwards, as the demo data does.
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
    return writeJsonRecord<TimeProject>(*this, kProjectFields);
}

std::optional<TimeProject> TimeProject::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<TimeProject>(json, kProjectFields);
}

// TimeEntry

QString TimeEntry::newId()
{
    return Uuid::upperCase();
}

TimeEntry TimeEntry::make(double now)
{
    // endTime is left absent, which is what makes the entry a running one, and duration stays 0.
    TimeEntry entry;
    entry.id = newId();
    entry.startTime = now;
    entry.createdAt = now;
    entry.updatedAt = now;
    return entry;
}

QString TimeEntry::timeRangeText() const
{
    // The text carries no day: an entry from 23:30 to 00:15 reads "23:30 - 00:15".
    const QString start = TimeTrackerFormat::clockTime(startTime);
    if (!endTime)
        return start + QStringLiteral(" - 计时中");
    return start + QStringLiteral(" - ") + TimeTrackerFormat::clockTime(*endTime);
}

// The joined project fields count as well, so after a project is renamed its reloaded entries
// differ from copies taken earlier.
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
    return writeJsonRecord<TimeEntry>(*this, kEntryFields);
}

std::optional<TimeEntry> TimeEntry::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<TimeEntry>(json, kEntryFields);
}

// TimeEntryDateGroup

double TimeEntryDateGroup::totalDuration(double now) const
{
    double total = 0;
    for (const TimeEntry &entry : entries) {
        const double end = entry.endTime ? *entry.endTime : now;
        // An end before the start adds 0 instead of reducing the other entries' sum. With now =
        // 230, a finished entry from 100 to 160 and a running one from 200 give 60 + 30 = 90.
        total += std::max(0.0, end - entry.startTime);
    }
    return total;
}

QString TimeEntryDateGroup::dayTitle(double now) const
{
    // The locale is fixed, so weekday names stay Chinese whatever the system language is.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QDate day = CalendarDays::day(Date { date });
    const QString monthDay = chinese.toString(day, QStringLiteral("M月d日 dddd"));
    if (CalendarDays::isToday(Date { date }, Date { now }))
        return QStringLiteral("今天 · ") + monthDay;
    if (CalendarDays::isYesterday(Date { date }, Date { now }))
        return QStringLiteral("昨天 · ") + monthDay;
    // Reached by days before yesterday and also by future days; here the year is part of the text.
    return chinese.toString(day, QStringLiteral("yyyy年M月d日 dddd"));
}

// ProjectDurationItem

QString ProjectDurationItem::identity() const
{
    return projectId ? *projectId : QStringLiteral("unassigned");
}
