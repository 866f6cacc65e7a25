// The pieces the benches of the document stores share: how they fill their data (kept in a
// ScratchHome) and the floor their listing is measured against.
#pragma once

#include "ScratchHome.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <initializer_list>

namespace StoreBench {

// Runs fill (the store's saves) in one transaction: thousands of rows in a moment.
template<typename Fill> void fillInOneTransaction(Fill &&fill)
{
    auto &database = DatabaseManager::shared();
    database.dbQueue.sync([&] { database.execute(QStringLiteral("BEGIN;")); });
    fill();
    database.dbQueue.sync([&] { database.execute(QStringLiteral("COMMIT;")); });
}

// The floor of a listing: the rows of select stepped inside dbQueue.sync as the store does, each
// JSON column parsed with nlohmann (no records made) and the id and title (columns 0 and 1) read.
// The number of rows.
inline qsizetype parseRows(const char *select, std::initializer_list<int> jsonColumns)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        qsizetype rows = 0;
        SqlStatement statement(database.db(), select);
        while (statement.step()) {
            sqlite3_stmt *row = statement.handle();
            for (int column : jsonColumns) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
                const nlohmann::json parsed = nlohmann::json::parse(
                    text, text + sqlite3_column_bytes(row, column), nullptr, false);
                benchmark::DoNotOptimize(parsed.size());
            }
            benchmark::DoNotOptimize(statement.text(0));
            benchmark::DoNotOptimize(statement.text(1));
            ++rows;
        }
        return rows;
    });
}

} // namespace StoreBench
