// kelo-probe init: opens the data folder and the database as the program does at start-up and
// reports where they are and what the database holds.
#include "Probe.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

namespace InitVerbs {

// Prints one JSON object about the data folder and the database, and exits with 0 only when the
// manager has a database handle. Queries run inside the manager's dbQueue. With a null handle they
// are skipped and give an empty list or string, so the report still comes out with all its usual
// keys. The name lists leave out schema rows without SQL text, such as the indexes SQLite creates
// by itself for UNIQUE constraints.
nlohmann::ordered_json names(DatabaseManager &manager, const char *type)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (!manager.db())
        return list;
    manager.dbQueue.sync([&] {
        SqlStatement query(manager.db(),
            "SELECT name FROM sqlite_master WHERE type = ? AND sql IS NOT NULL "
            "ORDER BY name;");
        query.bind(1, type);
        while (query.step())
            list.push_back(Probe::utf8(query.text(0)));
    });
    return list;
}

// Gives the first column of the first row as text, or an empty string when there is no handle or
// no row.
QString pragma(DatabaseManager &manager, const char *sql)
{
    if (!manager.db())
        return {};
    return manager.dbQueue.sync([&] {
        SqlStatement query(manager.db(), sql);
        return query.step() ? query.text(0) : QString();
    });
}

const ProbeVerb kInit { "init", "init",
    [](const QStringList &) {
        DatabaseManager &manager = DatabaseManager::shared();
        nlohmann::ordered_json out;
        out["baseDirectory"] = Probe::utf8(manager.baseDirectory());
        out["databaseURL"] = Probe::utf8(manager.databaseURL());
        out["attachmentsDirectory"] = Probe::utf8(manager.attachmentsDirectory());
        out["opened"] = manager.db() != nullptr;
        out["journalMode"] = Probe::utf8(pragma(manager, "PRAGMA journal_mode;"));
        // SQLite answers 0 or 1 here; the empty string of a null handle therefore prints as false.
        out["foreignKeys"] = pragma(manager, "PRAGMA foreign_keys;") == QLatin1String("1");
        out["tables"] = names(manager, "table");
        out["indexes"] = names(manager, "index");
        out["storageSize"] = manager.storageSize();
        if (const auto problem = manager.problem())
            out["error"] = Probe::utf8(problem->summary());
        Probe::print(out);
        return manager.db() ? 0 : 1;
    } };

} // namespace InitVerbs
