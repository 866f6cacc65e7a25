#pragma once

#include "features/requirements/RequirementsRecords.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseManager;

// The store of the requirements board's projects table. It keeps no state besides its
// database: every call binds every value and runs on DatabaseManager::dbQueue. Without an open
// connection reads are empty and writes return false. Writes report only by their result (true
// when the statement ran to completion, also when it matched no row; a failure is logged); the
// caller decides what the user sees. Keys are upper-cased on write and read. A row whose NOT
// NULL text column holds NULL (only another program can write one) is skipped with a warning in
// the log.
class ProjectRepository final
{
public:
    static ProjectRepository &shared();
    explicit ProjectRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_db; }

    // By sort_order, then created_at.
    QList<DevProject> fetchProjects() const;
    std::optional<DevProject> fetchProject(const QString &id) const;
    bool insertProject(const DevProject &project) const;
    // The project's categories and issues go with it (the schema's cascades).
    bool deleteProject(const QString &id) const;
    // Writes positions 1, 2, 3, ... in list order in one transaction: either every position is
    // stored or none. An empty list writes nothing and succeeds.
    bool reorderProjects(const QList<DevProject> &projects) const;

private:
    DatabaseManager &m_db;
};
