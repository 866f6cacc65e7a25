// The database browser's "全部加载" and its pages of long texts against the sqlite3 tool, on files
// made here, with the peer measured in the same run:
//
// - LoadAll: every row of a 1,000,000-row table read as the browser reads it when "全部加载" is
//   clicked on the table shown (the view model's read with page size -1) and handed to the grid.
//   Targets: time within 1.5x of `sqlite3 -readonly FILE "SELECT * FROM t;"` printing to /dev/null
//   ("ratio", and "cpu_ratio" in processor time, steadier on a busy machine); what the page and
//   the grid hold within 2x of the table's text, the bytes sqlite3 prints ("memory_ratio").
// - LongCellsPage: the first page (50 rows) of a table whose every row holds 10,000,000
//   characters. Target: the page holds at most 100 MB ("held_mb"); beside it sqlite3's time for
//   the same 50 rows, and the time to read one whole value as the detail sheet does.
//
// Run: build/bench/DatabaseLoadAllBench
#include "ScratchHome.h"

#include "features/database/DatabaseViewModel.h"
#include "features/database/SQLiteReaderService.h"
#include "features/database/views/DatabaseDataTableView.h"

#include "core/table/UniversalTableModel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>

namespace {

constexpr int kMillion = 1000000;
constexpr int kLongRows = 50;
constexpr int kLongCharacters = 10000000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString manyRowsFile()
{
    return folder().filePath(QStringLiteral("rows.db"));
}

QString longCellsFile()
{
    return folder().filePath(QStringLiteral("long.db"));
}

bool run(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    fprintf(stderr, "%s\n", message ? message : "sqlite3_exec failed");
    sqlite3_free(message);
    return false;
}

bool makeFiles()
{
    sqlite3 *db = nullptr;
    sqlite3_open(manyRowsFile().toUtf8().constData(), &db);
    // One column: the most rows "全部加载" takes (DatabaseViewModel::loadAllCellLimit cells).
    const bool rows = run(db,
        "CREATE TABLE t (note TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "INSERT INTO t SELECT 'note of row ' || i FROM n;");
    sqlite3_close(db);
    sqlite3_open(longCellsFile().toUtf8().constData(), &db);
    const bool cells = run(db,
        "CREATE TABLE t (id INTEGER PRIMARY KEY, body TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO t SELECT i, printf('%.*c', 10000000, 'x') FROM n;");
    sqlite3_close(db);
    return rows && cells;
}

// Bytes on the heap now (small blocks and mapped ones).
qint64 heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

double cpuMs(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The sqlite3 tool printing the query's rows to /dev/null: wall milliseconds (and its processor
// time in *cpu), and how many bytes it printed when asked (the table's text).
double sqlite3Ms(
    const QString &file, const QString &query, qint64 *printed = nullptr, double *cpu = nullptr)
{
    const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
    QProcess process;
    if (!printed)
        process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-readonly"), file, query });
    qint64 bytes = 0;
    if (printed) {
        while (process.waitForReadyRead(-1))
            bytes += process.readAllStandardOutput().size();
    }
    process.waitForFinished(-1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (printed)
        *printed = bytes + process.readAllStandardOutput().size();
    if (cpu)
        *cpu = cpuMs(RUSAGE_CHILDREN) - cpuBefore;
    return ms;
}

DatabaseViewModel::ReadRequest readRequest(const QString &file, int pageSize)
{
    DatabaseViewModel::ReadRequest request;
    request.path = file;
    request.readTable = true;
    request.readRows = true;
    request.preferredTable = QStringLiteral("t");
    request.pageSize = pageSize;
    return request;
}

void LoadAll(benchmark::State &state)
{
    qint64 textBytes = 0;
    sqlite3Ms(manyRowsFile(), QStringLiteral("SELECT * FROM t;"), &textBytes);
    double browser = 1e300;
    double peer = 1e300;
    double browserCpu = 1e300;
    double peerCpu = 1e300;
    double held = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const qint64 before = heapBytes();
        const double cpuBefore = cpuMs(RUSAGE_THREAD);
        QElapsedTimer timer;
        timer.start();
        // "全部加载" of the table on screen: its columns and count are known.
        DatabaseViewModel::ReadRequest request = readRequest(manyRowsFile(), -1);
        request.readTable = false;
        request.knownColumnCount = 1;
        request.knownRowCount = kMillion;
        DatabaseViewModel::ReadResult result = DatabaseViewModel::performRead(request, nullptr);
        UniversalTableModel grid;
        grid.setColumns(result.rows->columns);
        grid.setRowSource(DatabaseDataTableView::gridRows(result.rows));
        benchmark::DoNotOptimize(grid.filteredRows().size());
        browser = std::min(browser, double(timer.nsecsElapsed()) / 1e6);
        browserCpu = std::min(browserCpu, cpuMs(RUSAGE_THREAD) - cpuBefore);
        held = double(heapBytes() - before);
        rows = result.rows->rowCount();
        double cpu = 0;
        peer = std::min(
            peer, sqlite3Ms(manyRowsFile(), QStringLiteral("SELECT * FROM t;"), nullptr, &cpu));
        peerCpu = std::min(peerCpu, cpu);
    }
    if (rows != kMillion)
        state.SkipWithError("not every row was read");
    state.counters["rows"] = double(rows);
    state.counters["browser_ms"] = browser;
    state.counters["sqlite3_ms"] = peer;
    state.counters["ratio"] = browser / peer; // target <= 1.5
    // The same in processor time, which other work on the machine disturbs less.
    state.counters["browser_cpu_ms"] = browserCpu;
    state.counters["sqlite3_cpu_ms"] = peerCpu;
    state.counters["cpu_ratio"] = browserCpu / peerCpu;
    state.counters["held_mib"] = held / (1 << 20);
    state.counters["text_mib"] = double(textBytes) / (1 << 20);
    state.counters["memory_ratio"] = held / double(textBytes); // target <= 2
}
BENCHMARK(LoadAll)->Iterations(5)->Unit(benchmark::kMillisecond);

void LongCellsPage(benchmark::State &state)
{
    double browser = 1e300;
    double peer = 1e300;
    double held = 0;
    double whole = 1e300;
    for (auto _ : state) {
        const qint64 before = heapBytes();
        QElapsedTimer timer;
        timer.start();
        DatabaseViewModel::ReadResult result
            = DatabaseViewModel::performRead(readRequest(longCellsFile(), 50), nullptr);
        browser = std::min(browser, double(timer.nsecsElapsed()) / 1e6);
        held = double(heapBytes() - before);
        if (result.rows->rowCount() != kLongRows || !result.rows->isCut(0, 1))
            state.SkipWithError("the page is not the 50 long rows");
        timer.restart();
        const auto value
            = SQLiteReaderService::fetchValue(longCellsFile(), QStringLiteral("t"), 7, 1);
        whole = std::min(whole, double(timer.nsecsElapsed()) / 1e6);
        if (!value.value || value.value->size() != kLongCharacters)
            state.SkipWithError("the whole value was not read");
        peer = std::min(
            peer, sqlite3Ms(longCellsFile(), QStringLiteral("SELECT * FROM t LIMIT 50;")));
    }
    state.counters["browser_ms"] = browser;
    state.counters["sqlite3_ms"] = peer;
    state.counters["held_mb"] = held / 1e6; // target <= 100
    state.counters["whole_value_ms"] = whole;
}
BENCHMARK(LongCellsPage)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<NoApplication>(argc, argv, makeFiles);
}
