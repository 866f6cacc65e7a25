// The database browser's reader at scale, on files made here: a table of 1,000,000 rows by 8
// columns, and a file of 40 tables. Targets: fetchRows of 500 rows at offset 500,000 within 1.5×
// of the same SELECT stepped with the C API on an open connection without text conversion;
// fetchTables of the 40-table file within 1.3× of a plain COUNT(*) loop on one connection.
// Run: build/bench/DatabaseReaderBench
#include "ScratchHome.h"

#include "features/database/SQLiteReaderService.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

namespace {

// The directory is made on the first call and removed with both database files when the static is
// destroyed at exit; each later call returns the same one.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString bigFile()
{
    return folder().filePath(QStringLiteral("big.db"));
}

QString manyTablesFile()
{
    return folder().filePath(QStringLiteral("many.db"));
}

// Runs every statement in the string. Any SQL error aborts the process, so no figure is taken on a
// partly filled file.
void run(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

void makeFiles()
{
    sqlite3 *db = nullptr;
    sqlite3_open(bigFile().toUtf8().constData(), &db);
    // The recursive n yields 1 to 1,000,000: the last step starts from i = 999,999. Row 4 gets
    // amount 1.0 and flag 0. The columns cover integer, real, text, blob and NULL values.
    run(db,
        "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, note TEXT, "
        "created_at REAL, flag INTEGER, data BLOB, extra TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "INSERT INTO big SELECT i, 'name ' || i, i * 0.25, 'note of row ' || i, 1700000000.5 "
        "+ i, i % 2, randomblob(8), NULL FROM n;");
    sqlite3_close(db);
    sqlite3_open(manyTablesFile().toUtf8().constData(), &db);
    for (int t = 0; t < 40; ++t) {
        // The first arg fills both %1 with the table number, the second fills %2 with its row
        // count: t0 gets 1,000 rows and t39 40,000, 820,000 in all.
        const QByteArray sql = QStringLiteral("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, v TEXT);"
                                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                              "i + 1 FROM n WHERE i < %2) INSERT INTO t%1 SELECT "
                                              "i, 'v' || i FROM n;")
                                   .arg(t)
                                   .arg(1000 * (t + 1))
                                   .toUtf8();
        run(db, sql.constData());
    }
    sqlite3_close(db);
}

void FetchRows(benchmark::State &state)
{
    for (auto _ : state) {
        // The service gets a path, not a connection, so whatever it does to reach the file is
        // inside the measured time.
        const DatabaseRowPage page
            = SQLiteReaderService::fetchRows(bigFile(), QStringLiteral("big"), 500, 500000);
        benchmark::DoNotOptimize(page.rowCount());
    }
}
BENCHMARK(FetchRows)->Unit(benchmark::kMillisecond);

void BareSelect(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    // Opened before the loop, so opening is not timed; preparing the statement is, in every
    // iteration.
    sqlite3_open_v2(bigFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT * FROM \"big\" LIMIT 500 OFFSET 500000;", -1, &statement, nullptr);
        int rows = 0;
        // SQLite walks past the 500,000 skipped rows within the first step. No sqlite3_column call
        // follows, so no value is fetched or converted.
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
        // Each iteration prepares a new statement, and sqlite3_close refuses a connection that
        // still has unfinalized ones.
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BareSelect)->Unit(benchmark::kMillisecond);

void FetchTables(benchmark::State &state)
{
    for (auto _ : state) {
        const DatabaseTableList list = SQLiteReaderService::fetchTables(manyTablesFile());
        benchmark::DoNotOptimize(list.tables.size());
    }
}
BENCHMARK(FetchTables)->Unit(benchmark::kMillisecond);

void CountLoop(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(manyTablesFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        qint64 total = 0;
        // The bound must match the number of tables makeFiles creates, t0 to t39; total then
        // reaches 820,000.
        for (int t = 0; t < 40; ++t) {
            sqlite3_stmt *statement = nullptr;
            const QByteArray sql = QStringLiteral("SELECT COUNT(*) FROM \"t%1\";").arg(t).toUtf8();
            sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
            // COUNT(*) without grouping returns exactly one row, so a single step is enough.
            if (sqlite3_step(statement) == SQLITE_ROW)
                total += sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}
BENCHMARK(CountLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<NoApplication>(argc, argv, makeFiles);
}
