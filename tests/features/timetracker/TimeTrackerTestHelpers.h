#pragma once

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "features/timetracker/TimeTrackerRecords.h"
#include "features/timetracker/TimeTrackerRepository.h"

#include "support/StoredRows.h"
#include "support/WriteFailures.h"

#include <QDateTime>

#include <time.h>

// Shared set-up of the time tracker tests: empty tables, local times in Berlin (it has
// daylight-saving changes), entries and projects with chosen fields, and writes that fail.
namespace TimeTest {

inline void useBerlinTime()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

// A local wall-clock time in the current time zone, in seconds since 1970.
inline double local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return double(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch());
}

using StoredRows::sql;

inline void dropIdTrigger()
{
    TestSupport::allowWrites("time_entries");
}

inline void reset()
{
    dropIdTrigger();
    for (const char *table : { "time_entries", "time_projects" }) {
        TestSupport::allowWrites(table);
        StoredRows::clear(table);
    }
}

// Makes every INSERT, UPDATE or DELETE on the table fail until the next reset().
using TestSupport::failWrites;

// Makes writing the entry with this id fail (as an insert or an upsert) until the next reset().
inline void failWritesOfEntry(const QString &id)
{
    TestSupport::failWrites("time_entries", "insert", QStringLiteral("NEW.id = '%1'").arg(id));
}

inline TimeEntry finished(const QString &description, double start, double end,
    const std::optional<QString> &projectId = std::nullopt)
{
    TimeEntry entry = TimeEntry::make(start);
    entry.description = description;
    entry.projectId = projectId;
    entry.endTime = end;
    entry.duration = end - start;
    entry.createdAt = end;
    entry.updatedAt = end;
    return entry;
}

inline TimeEntry running(const QString &description, double start)
{
    TimeEntry entry = TimeEntry::make(start);
    entry.description = description;
    return entry;
}

inline TimeProject project(
    const QString &id, const QString &name, int sortOrder = 1, const QString &client = QString())
{
    TimeProject project = TimeProject::make(name, QStringLiteral("1976D2"), 1000);
    project.id = id;
    project.client = client.isNull() ? QStringLiteral("") : client;
    project.sortOrder = sortOrder;
    return project;
}

inline QString rawColumn(const QString &id, const char *column)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        SqlStatement statement(database.db(),
            QStringLiteral("SELECT %1 FROM time_entries WHERE id = ?;").arg(QLatin1String(column)));
        statement.bind(1, id);
        if (!statement.step())
            return QStringLiteral("<no row>");
        return statement.isNull(0) ? QStringLiteral("<null>") : statement.text(0);
    });
}

inline QStringList descriptions(const QList<TimeEntry> &entries)
{
    QStringList list;
    for (const TimeEntry &entry : entries)
        list << entry.description;
    return list;
}

} // namespace TimeTest
