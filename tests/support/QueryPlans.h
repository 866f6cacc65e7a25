#pragma once

#include <QStringList>

#include <functional>

namespace StoredRows {

// How SQLite reads for the statements that run on the application's connection while reads
// runs: the detail lines of each one's EXPLAIN QUERY PLAN ("SCAN t USING COVERING INDEX i"),
// statement after statement.
QStringList queryPlans(const std::function<void()> &reads);

} // namespace StoredRows
