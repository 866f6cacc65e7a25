#pragma once

#include "features/database/DatabaseRowPage.h"
#include "features/database/DatabaseTable.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <string>

struct sqlite3;

// Lets another thread stop a read: cancel() interrupts the statement that runs on the read's
// connection (sqlite3_interrupt) and makes the rest of the read give up at once. One per read; it
// also counts the rows the read has stepped through so far, for a progress display.
class SQLiteReadCancellation final
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    qint64 rowsRead() const { return m_rowsRead; }
    void setRowsRead(qint64 rows) { m_rowsRead = rows; }

    // The reader hands over its connection while it reads; false when the read was cancelled
    // already (the reader then closes it without reading).
    bool attach(sqlite3 *db);
    void detach();

private:
    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
    std::atomic<bool> m_cancelled = false;
    std::atomic<qint64> m_rowsRead = 0;
};

// Reads a user's SQLite file for the browser, and never changes it. Every function takes the
// path as a source stores it (a leading "~" is expanded), opens a connection of its own (read-only,
// with a 3 s busy timeout, defensive, query_only, no extensions, the file's schema free to use
// SQLite's own functions such as the JSON ones), reads and closes it before returning, so the
// functions are safe on any thread at the same time. Only regular files are opened (links
// followed); a missing file is never created. Table names from the file enter SQL text only as
// quoted identifiers; nothing else of the file does.
//
// Every read that fails says why (a damaged file, a table that went, a lock, a cancelled read):
// its value is then empty and its error set.
namespace SQLiteReaderService {

// The tables by name, each counted; internal sqlite_… tables, views and indexes left out.
// A file that cannot be read gives no tables and the reason; a table that cannot be counted
// stays listed (count 0) and the list carries the reason.
DatabaseTableList fetchTables(const QString &path, SQLiteReadCancellation *cancellation = nullptr);
// The table's columns in pragma order.
DatabaseRead<QList<TableColumn>> fetchColumns(
    const QString &path, const QString &table, SQLiteReadCancellation *cancellation = nullptr);
// The table's row count.
DatabaseRead<qint64> fetchRowCount(
    const QString &path, const QString &table, SQLiteReadCancellation *cancellation = nullptr);
// limit rows from offset (every row when limit < 1, the offset then ignored), as text; long texts
// only as their beginning (DatabaseRowPage). A read that stops on an error keeps no rows.
// expectedRows (every row: the table's count when known) lets the page make room at once.
DatabaseRowPage fetchRows(const QString &path, const QString &table, qint64 limit, qint64 offset,
    SQLiteReadCancellation *cancellation = nullptr, qint64 expectedRows = -1);
// The whole value of one cell: the row at offset (from 0) in the order fetchRows reads them, the
// column by its position; nothing for NULL.
DatabaseRead<std::optional<QString>> fetchValue(const QString &path, const QString &table,
    qint64 offset, int column, SQLiteReadCancellation *cancellation = nullptr);

// Why a path cannot be read before SQLite sees it (missing, not a regular file); nothing when it
// names a regular file. Only stat: safe on the main thread.
std::optional<DatabaseReadError> checkPath(const QString &path);

// "name" with every '"' doubled, enclosed in '"'.
QString quoteIdentifier(const QString &name);
// The text of a REAL value: the shortest digits that read back to the same double, laid out as
// Python's repr (3.0, 0.25, 1e+16, 1e-05, inf, -0.0).
QString floatText(double value);
std::string floatUtf8(double value); // the same as UTF-8
// The text of a BLOB value of that size.
QString blobText(qint64 bytes);

} // namespace SQLiteReaderService
