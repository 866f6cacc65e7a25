#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The time tracker's records. Points in time are seconds since 1970 (doubles, kept exactly as
// stored), shown in the local time zone; durations are seconds. Texts compare as Unicode text:
// canonically equivalent spellings (composed or decomposed accents) are equal.

// The three tabs of the time tracker page, in their listed order.
enum class TimeTrackerViewMode { log, reports, projects };

// Stored exactly as "log", "reports" or "projects" (case-sensitive).
EnumTextTable<TimeTrackerViewMode> enumTextTable(TimeTrackerViewMode);

// A project that time is booked on.
struct TimeProject
{
    QString id; // upper-case UUID text
    QString name;
    QString client; // may be empty
    QString colorHex; // six hex digits without "#"
    int sortOrder = 0; // lists order by it, then by createdAt
    double createdAt = 0;
    double updatedAt = 0;

    // A new project: a fresh id, no client, created and updated now.
    static TimeProject make(const QString &name, const QString &colorHex, double now);

    bool operator==(const TimeProject &other) const;

    // The keyed form: the field names as keys. fromJson fails (nothing) when a key is missing or
    // has another type.
    nlohmann::ordered_json toJson() const;
    static std::optional<TimeProject> fromJson(const nlohmann::json &json);
};

// One timed segment of work: finished, or running while endTime is absent.
struct TimeEntry
{
    QString id; // upper-case UUID text
    std::optional<QString> projectId;
    // The project's name, colour and client, filled in when entries are loaded; never stored.
    std::optional<QString> projectName;
    std::optional<QString> projectColorHex;
    std::optional<QString> clientName;
    QString description;
    QString notes; // Markdown
    QStringList tags;
    bool isBillable = false;
    double startTime = 0;
    std::optional<double> endTime; // absent while running
    double duration = 0; // as saved: 0 while running
    double createdAt = 0;
    double updatedAt = 0;

    static QString newId(); // upper-case UUID text
    // A new entry: a fresh id, started, created and updated now, running.
    static TimeEntry make(double now);

    bool isRunning() const { return !endTime; }
    // "HH:mm - HH:mm" in local time, or "HH:mm - 计时中" while running.
    QString timeRangeText() const;

    bool operator==(const TimeEntry &other) const;

    // The keyed form: the field names as keys, absent optionals left out. fromJson takes an
    // absent (or null) optional as absent; any other missing key, or a wrong type, fails.
    nlohmann::ordered_json toJson() const;
    static std::optional<TimeEntry> fromJson(const nlohmann::json &json);
};

// The finished entries of one local calendar day: one section of the log.
struct TimeEntryDateGroup
{
    QString dateKey; // "yyyy-MM-dd", also the group's identity
    double date = 0; // the start of that local day
    QList<TimeEntry> entries;

    // max(0, end − start) of each finished entry and max(0, now − start) of a running one; the
    // stored duration is not used.
    double totalDuration(double now) const;
    // "今天 · M月d日 星期四", "昨天 · …", else "yyyy年M月d日 星期四" (Chinese names, local zone).
    QString dayTitle(double now) const;
};

// One row of the project share.
struct ProjectDurationItem
{
    std::optional<QString> projectId; // absent: the entries without project
    QString projectName;
    QString clientName;
    QString colorHex;
    double duration = 0;
    double percentage = 0; // a fraction from 0 to 1
    int entryCount = 0;

    // The project's id, or "unassigned".
    QString identity() const;
    bool operator==(const ProjectDurationItem &) const = default;
};

// One bar of the seven-day chart.
struct DailyDurationBarItem
{
    double date = 0; // the start of the local day
    QString dayString; // "今天", else the short Chinese weekday ("周四"); the identity
    double duration = 0;
    bool isToday = false;

    bool operator==(const DailyDurationBarItem &) const = default;
};
