#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

class DatabaseManager;

// The one store of the time_projects and time_entries tables. It keeps no cache: every read goes
// to the database, every write is an upsert or a delete, each inside DatabaseManager::dbQueue.
// Without an open connection reads are empty and writes return false; a write that fails logs a
// line and returns false.
class TimeTrackerRepository final
{
public:
    static TimeTrackerRepository &shared();
    explicit TimeTrackerRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_databaseManager; }

    // By sort_order, then created_at.
    QList<TimeProject> fetchProjects() const;
    // Latest start first, with each entry's project name, colour and client joined in.
    QList<TimeEntry> fetchEntries() const;

    // Upserts: a stored row with the same id keeps its created_at and takes every other column.
    bool saveProject(const TimeProject &project) const;
    // The project's name, colour and client are not stored. A projectId that names no stored
    // project is stored as NULL (the foreign key would refuse the whole row).
    bool saveEntry(const TimeEntry &entry) const;
    // Every entry in one transaction: all are stored or none.
    bool saveEntries(const QList<TimeEntry> &entries) const;

    // Deleting a project keeps its entries; the foreign key clears their project_id.
    bool deleteProject(const QString &id) const;
    bool deleteEntry(const QString &id) const;
    // Every entry of ids in one transaction: all are deleted or none.
    bool deleteEntries(const QStringList &ids) const;

    // Four sample projects and four finished entries, all with new ids, relative to now.
    bool seedDemoData(double now) const;
    // Every entry, then every project, in one transaction.
    bool deleteAll() const;

private:
    DatabaseManager &m_databaseManager;
};
