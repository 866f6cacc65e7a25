#pragma once

// The service table as an earlier Kelo left it: the runs of the services kept in run_ columns of
// monitored_services itself, added to the table one ALTER TABLE each, and no table of runs.
#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include <QString>
#include <QStringList>

namespace EarlierServiceTable {

// What the earlier Kelo ran on a table made from the CREATE text that is still the table's.
inline constexpr const char *kAddedRunColumns[] = {
    "ALTER TABLE monitored_services ADD COLUMN run_pid INTEGER;",
    "ALTER TABLE monitored_services ADD COLUMN run_group INTEGER;",
    "ALTER TABLE monitored_services ADD COLUMN run_start_ticks INTEGER;",
    "ALTER TABLE monitored_services ADD COLUMN run_boot_id TEXT;",
    "ALTER TABLE monitored_services ADD COLUMN run_scope TEXT;",
};

// The CREATE text of monitored_services as SQLite keeps it, made from the repository's text.
inline const QString kStoredCreateText
    = QStringLiteral("CREATE TABLE monitored_services (\n"
                     "    id TEXT PRIMARY KEY,\n"
                     "    name TEXT NOT NULL,\n"
                     "    description TEXT,\n"
                     "    working_directory TEXT NOT NULL,\n"
                     "    launch_command TEXT NOT NULL,\n"
                     "    port INTEGER,\n"
                     "    category TEXT NOT NULL,\n"
                     "    color_hex TEXT NOT NULL,\n"
                     "    sort_order INTEGER NOT NULL DEFAULT 0,\n"
                     "    created_at REAL NOT NULL,\n"
                     "    updated_at REAL NOT NULL\n"
                     ")");

// Turns the shared database's tables into the earlier shape, every stored run moved into its
// service's row. keepRunsTable leaves monitored_service_runs standing, emptied (for a test that
// makes writing into it fail). False when a statement failed.
inline bool make(bool keepRunsTable = false)
{
    DatabaseManager &database = DatabaseManager::shared();
    return database.withDatabase([&](sqlite3 *) {
        bool ok = true;
        for (const char *added : kAddedRunColumns)
            ok = database.execute(QString::fromUtf8(added)) && ok;
        ok = database.execute(QStringLiteral(
                 "UPDATE monitored_services SET\n"
                 "    run_pid = (SELECT pid FROM monitored_service_runs WHERE service_id = id),\n"
                 "    run_group = (SELECT process_group FROM monitored_service_runs\n"
                 "        WHERE service_id = id),\n"
                 "    run_start_ticks = (SELECT start_ticks FROM monitored_service_runs\n"
                 "        WHERE service_id = id),\n"
                 "    run_boot_id = (SELECT boot_id FROM monitored_service_runs\n"
                 "        WHERE service_id = id),\n"
                 "    run_scope = (SELECT scope_unit FROM monitored_service_runs\n"
                 "        WHERE service_id = id);"))
            && ok;
        return database.execute(keepRunsTable
                       ? QStringLiteral("DELETE FROM monitored_service_runs;")
                       : QStringLiteral("DROP TABLE monitored_service_runs;"))
            && ok;
    });
}

// The CREATE text SQLite keeps for monitored_services.
inline QString storedCreateText()
{
    DatabaseManager &database = DatabaseManager::shared();
    return database.withDatabase([](sqlite3 *db) {
        SqlStatement statement(db,
            "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'monitored_services';");
        return statement.step() ? statement.text(0) : QString();
    });
}

// The columns of monitored_services, in order.
inline QStringList columns()
{
    return DatabaseManager::shared().withDatabase([](sqlite3 *db) {
        QStringList names;
        SqlStatement info(db, "PRAGMA table_info(monitored_services);");
        while (info.step())
            names.append(info.text(1));
        return names;
    });
}

} // namespace EarlierServiceTable
