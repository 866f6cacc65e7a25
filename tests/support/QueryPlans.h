#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace StoredRows {

// The SQL text of each statement that runs on the application's connection while reads runs.
QList<QByteArray> statementsRun(const std::function<void()> &reads);

// How SQLite reads for the statements that run on the application's connection while reads
// runs: the detail lines of each one's EXPLAIN QUERY PLAN ("SCAN t USING COVERING INDEX i"),
// statement after statement.
QStringList queryPlans(const std::function<void()> &reads);

// For the same statements, the tables whose rows each one reads, by name; none for a statement
// that takes every value it returns from indexes. Where an index on expressions holds all that
// a statement needs, SQLite 3.40's plan says "USING INDEX", not "COVERING": it opens the table
// and defers the seek to the row, which no instruction then makes.
QList<QStringList> tablesRead(const std::function<void()> &reads);

} // namespace StoredRows
