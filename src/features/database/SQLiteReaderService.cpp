/*
 * Reads the tables, columns, counts, rows and single cells of an SQLite file through short-lived
 * read-only connections. A fetch function builds a Connection, which checks the path, opens and
 * configures the handle and hands it to the optional cancellation; the function then prepares a
 * Statement, steps it and turns the cells into text. Failures go through errorFor or checkPath,
 * which give a kind and a message for the user. The cancellation is shared between threads, so a
 * handle is attached before the file is read and detached before it is closed. A Statement is
 * declared after its Connection and so is finalized first.
 */
#include "features/database/SQLiteReaderService.h"

#include "core/EnumText.h"
#include "platform/Log.h"
#include "platform/TildePath.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

// May come before, during or after the read. With no connection attached only the flag is set, and
// the reader meets it in Connection's constructor, in attach() or at its next isCancelled().
void SQLiteReadCancellation::cancel()
{
    // Held across sqlite3_interrupt: detach() has to wait for it, so the reader cannot close the
    // handle while it is being interrupted.
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_db)
        sqlite3_interrupt(m_db);
}

// The flag is tested and the handle stored under one lock. A cancel() thus comes either before,
// and is seen here, or after, and finds m_db to interrupt; none falls between the two.
bool SQLiteReadCancellation::attach(sqlite3 *db)
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled)
        return false;
    m_db = db;
    return true;
}

void SQLiteReadCancellation::detach()
{
    std::lock_guard lock(m_mutex);
    m_db = nullptr;
}

namespace {

// These are the kinds that errorFor and checkPath produce below. A kind added there needs a row
// here to have a name.
constexpr EnumTextRow<DatabaseReadError::Kind> kReadErrorKindNames[] = {
    { DatabaseReadError::Kind::fileNotFound, u"fileNotFound" },
    { DatabaseReadError::Kind::notRegularFile, u"notRegularFile" },
    { DatabaseReadError::Kind::notADatabase, u"notADatabase" },
    { DatabaseReadError::Kind::cannotOpen, u"cannotOpen" },
    { DatabaseReadError::Kind::busy, u"busy" },
    { DatabaseReadError::Kind::needsRecovery, u"needsRecovery" },
    { DatabaseReadError::Kind::corrupt, u"corrupt" },
    { DatabaseReadError::Kind::interrupted, u"interrupted" },
    { DatabaseReadError::Kind::readFailed, u"readFailed" },
};

} // namespace

// The argument's value is not used; its type alone picks this overload.
EnumTextTable<DatabaseReadError::Kind> enumTextTable(DatabaseReadError::Kind)
{
    return kReadErrorKindNames;
}

namespace SQLiteReaderService {
namespace {

using Kind = DatabaseReadError::Kind;

// opening: the error of the open itself, else of a statement on an open connection.
DatabaseReadError errorFor(int code, const QString &message, bool opening = true)
{
    // The low byte of an extended code is its primary code, so the variants of an error share one
    // case: SQLITE_READONLY_ROLLBACK is 776 = 8 + 3 * 256, and 776 & 0xff is 8, SQLITE_READONLY.
    // The cases above the default serve both an open and a later statement, because SQLite puts
    // off reading the file: a file that is no database may open well and fail at its first query.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return { Kind::notADatabase, QStringLiteral("该文件不是 SQLite 数据库") };
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return { Kind::busy, QStringLiteral("数据库正被其他程序锁定，请稍后刷新") };
    case SQLITE_READONLY:
        // A hot journal to roll back, a WAL to recover: both need a write Kelo never makes.
        return { Kind::needsRecovery,
            QStringLiteral("该数据库需要写入恢复后才能读取，Kelo 只读打开，不会修改它") };
    case SQLITE_CORRUPT:
        return { Kind::corrupt, QStringLiteral("数据库文件已损坏: ") + message };
    case SQLITE_INTERRUPT:
        return { Kind::interrupted, QStringLiteral("读取已取消") };
    default:
        // Only codes without a case of their own depend on the phase: the same I/O error reads as
        // cannotOpen during the open and as readFailed afterwards.
        if (!opening)
            return { Kind::readFailed, QStringLiteral("读取失败: ") + message };
        return { Kind::cannotOpen, QStringLiteral("无法以只读方式打开该文件: ") + message };
    }
}

// One read-only connection for the length of one read.
class Connection final
{
public:
    // Ends in one of two states: m_db set and no error, or an error and m_db null. Every early
    // return closes what it has opened, since the destructor does nothing while m_db is null.
    // Callers test error() before they use db().
    Connection(const QString &path, SQLiteReadCancellation *cancellation)
        : m_cancellation(cancellation)
    {
        // A read cancelled while it waited for its turn touches neither the path nor SQLite.
        if (m_cancellation && m_cancellation->isCancelled()) {
            m_error = errorFor(SQLITE_INTERRUPT, {});
            return;
        }
        // An assignment, not a comparison: the optional is stored and tested in one go. Going
        // first, it can tell a missing file or a folder apart, which SQLite would report alike as
        // a failed open.
        if ((m_error = checkPath(path)))
            return;
        QString expanded = TildePath::expand(path);
        // SQLite is built to read "file:" names as URIs: a relative path gets "./" in front so
        // that it always names the file.
        if (!expanded.startsWith(QLatin1Char('/')))
            expanded.prepend(QStringLiteral("./"));
        sqlite3 *db = nullptr;
        // NOMUTEX leaves out SQLite's lock on the connection. That holds as long as one thread
        // alone runs statements on it; sqlite3_interrupt is the call SQLite allows from another
        // thread.
        const int result = sqlite3_open_v2(expanded.toUtf8().constData(), &db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (result != SQLITE_OK || !db) {
            // A failed open usually still returns a handle, which holds the detailed message and
            // must be closed. Without a handle, as when memory runs out, only the general text of
            // the code is left. The message is copied before the close frees it.
            const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                       : QString::fromUtf8(sqlite3_errstr(result));
            sqlite3_close_v2(db);
            m_error = errorFor(result == SQLITE_OK ? SQLITE_CANTOPEN : result, message);
            return;
        }
        sqlite3_extended_result_codes(db, 1);
        // A statement that meets a lock retries for up to 3000 ms before SQLITE_BUSY comes back
        // and errorFor makes it busy. Set before the first statement, so that it covers them all.
        sqlite3_busy_timeout(db, 3000);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_enable_load_extension(db, 0);
        // The file's schema is trusted to call SQLite's own functions. Not trusting it would
        // refuse every function not marked innocuous, and SQLite 3.40 marks none of its JSON
        // functions so: a sound file with a JSON generated column or an index on json_extract
        // (kelo.sqlite of earlier versions among them) would read as a malformed schema. What
        // distrust guards against cannot happen on this connection: it registers no function or
        // virtual table of the program's, loads no extension (neither through the C interface
        // nor load_extension()), opens the file read-only with query_only and defensive on, and
        // SQLite still refuses its direct-only functions (load_extension, fts3_tokenizer) in any
        // schema. What a trusted schema may add is SQLite's built-in functions without side
        // effects (JSON, full-text and R-tree helpers) in its views, triggers and expressions,
        // and the reads here evaluate no view and fire no trigger.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
        if (sqlite3_exec(db, "PRAGMA query_only = 1;", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Code and message belong to the handle, so both are taken before it is closed. The
            // default opening = true makes an otherwise unlisted code cannotOpen.
            m_error = errorFor(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_close_v2(db);
            return;
        }
        // Comes last, once the connection is fully set up. A refusal means that cancel() ran after
        // the check at the top; nothing was stored then, so the handle is closed without detach().
        if (m_cancellation && !m_cancellation->attach(db)) {
            m_error = errorFor(SQLITE_INTERRUPT, {});
            sqlite3_close_v2(db);
            return;
        }
        m_db = db;
    }

    ~Connection()
    {
        if (!m_db)
            return;
        // Must come before the close: once detach() returns, cancel() can no longer reach this
        // handle.
        if (m_cancellation)
            m_cancellation->detach();
        sqlite3_close_v2(m_db);
    }

    // A copy would detach and close the same handle a second time.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *db() const { return m_db; }
    const std::optional<DatabaseReadError> &error() const { return m_error; }
    // Describes the latest call on this connection, so it has to be asked for before another
    // SQLite call replaces the code. Needs an open connection. Cancellation wins over whatever
    // SQLite reports, so a cancelled read is called interrupted even if its last statement ended
    // normally.
    DatabaseReadError lastError() const
    {
        if (m_cancellation && m_cancellation->isCancelled())
            return errorFor(SQLITE_INTERRUPT, {});
        return errorFor(
            sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), false);
    }

private:
    SQLiteReadCancellation *m_cancellation = nullptr;
    sqlite3 *m_db = nullptr;
    std::optional<DatabaseReadError> m_error;
};

// A statement finalized when it goes out of scope.
class Statement final
{
public:
    // A failed prepare leaves the object false instead of throwing, and the reason stays on the
    // connection for lastError(). Callers test it before stepping.
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no check here.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// A NULL cell gives an empty string, so callers that must tell the two apart look at the column
// type first.
QString columnText(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its size: this call may convert the value to UTF-8, and
    // sqlite3_column_bytes then counts the converted bytes.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    // Read whole by its byte count (a NUL inside stays); ill-formed UTF-8 becomes U+FFFD.
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// Runs on a connection the caller has already opened, so fetchTables can count all its tables over
// a single one.
DatabaseRead<qint64> countRows(const Connection &connection, const QString &table)
{
    Statement statement(connection.db(),
        QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table) + QLatin1Char(';'));
    // COUNT(*) gives exactly one row, 0 for an empty table, so any other result of the step is a
    // failure. lastError() is evaluated before the statement is finalized.
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
        return { 0, connection.lastError() };
    return { qint64(sqlite3_column_int64(statement.get(), 0)), std::nullopt };
}

// Appends the value's text as the page keeps it.
void appendValue(DatabaseRowPage &page, sqlite3_stmt *statement, int column)
{
    // 64 bytes leave ample room: the longest 64-bit integer, -9223372036854775808, takes 20
    // characters, so to_chars cannot run out of space and its error code is not checked.
    std::array<char, 64> buffer {};
    // The type is asked for before any value is fetched, since a conversion by a column function
    // leaves the type undefined. SQLite types values, not columns, so rows of one column may take
    // different cases.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
            qint64(sqlite3_column_int64(statement, column)));
        page.appendText(buffer.data(), written.ptr - buffer.data());
        return;
    }
    case SQLITE_FLOAT: {
        const std::string text = floatUtf8(sqlite3_column_double(statement, column));
        page.appendText(text.data(), qsizetype(text.size()));
        return;
    }
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        page.appendText(text, sqlite3_column_bytes(statement, column));
        return;
    }
    case SQLITE_BLOB: {
        // Only the size goes into the page, never the content: 2048 bytes become "<BLOB 2048 字节>".
        const QByteArray text = blobText(sqlite3_column_bytes(statement, column)).toUtf8();
        page.appendText(text.constData(), text.size());
        return;
    }
    case SQLITE_NULL:
        page.appendNull();
        return;
    default:
        page.appendText("", 0);
        return;
    }
}

// Has to give the same text as appendValue type by type, so that a cell opened whole agrees with
// what the grid shows; a change to one belongs in the other too.
std::optional<QString> valueText(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QString::number(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return floatText(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return columnText(statement, column);
    case SQLITE_BLOB:
        return blobText(sqlite3_column_bytes(statement, column));
    case SQLITE_NULL:
        return std::nullopt;
    default:
        return QString(QStringLiteral(""));
    }
}

} // namespace

std::optional<DatabaseReadError> checkPath(const QString &path)
{
    const QByteArray expanded = TildePath::expand(path).toLocal8Bit();
    struct stat info
    {
    };
    // An empty path is settled before stat runs; errno then means nothing, and the test below
    // looks at isEmpty() first for that reason.
    if (expanded.isEmpty() || ::stat(expanded.constData(), &info) != 0) {
        // Copied at once, because later library calls may overwrite errno.
        const int error = errno;
        // ENOTDIR counts as missing too: in "/a.db/b" the part "/a.db" is a file, so nothing can
        // exist below it. Other errors, such as a folder without access, keep the system's own
        // text.
        if (expanded.isEmpty() || error == ENOENT || error == ENOTDIR)
            return DatabaseReadError { Kind::fileNotFound, QStringLiteral("文件不存在") };
        return DatabaseReadError { Kind::cannotOpen,
            QStringLiteral("无法以只读方式打开该文件: ")
                + QString::fromLocal8Bit(std::strerror(error)) };
    }
    if (!S_ISREG(info.st_mode))
        return DatabaseReadError { Kind::notRegularFile, QStringLiteral("该路径不是普通文件") };
    return std::nullopt;
}

// SQLite reads a doubled quote inside a quoted name as one quote, so the name a"b becomes "a""b"
// and cannot end the identifier early and run on as SQL.
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString floatText(double value)
{
    return QString::fromStdString(floatUtf8(value));
}

// Takes the shortest digits and the decimal exponent from to_chars, then places the point itself.
// Infinity and NaN leave first, as their text has no exponent to parse.
std::string floatUtf8(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The shortest round-trip digits in scientific form: d[.ddd]e±XX.
    std::array<char, 64> buffer {};
    const auto written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string scientific(buffer.data(), written.ptr);
    const std::size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    // stoi accepts the sign and the leading zero: "+03" gives 3 and "-05" gives -5.
    const int exponent = std::stoi(scientific.substr(e + 1));
    // The sign is set aside so that digits holds digits alone and its size can be compared with
    // the point's position. Negative zero keeps its sign this way and ends as "-0.0".
    std::string sign;
    if (!mantissa.empty() && mantissa.front() == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }
    std::string text;
    // From 0.0001 up to below 1e16 the number is written out; outside that range the exponent
    // stays.
    if (exponent >= -4 && exponent < 16) {
        const int pointAt = exponent + 1; // digits before the point
        // The value is below 1: 0.0001 has exponent -4, so pointAt is -3 and three zeros come
        // before the digit 1.
        if (pointAt <= 0) {
            text = "0." + std::string(std::size_t(-pointAt), '0') + digits;
        } else if (std::size_t(pointAt) >= digits.size()) {
            // All digits stand before the point and zeros fill the gap: 1500 is "1.5e+03", digits
            // "15", pointAt 4, so two zeros and ".0" give "1500.0". The ".0" keeps a REAL apart
            // from an INTEGER.
            text = digits + std::string(std::size_t(pointAt) - digits.size(), '0') + ".0";
        } else {
            // The point falls among the digits: 1234.5 is "1.2345e+03", pointAt 4, so "1234" and
            // "5".
            text = digits.substr(0, std::size_t(pointAt)) + "."
                + digits.substr(std::size_t(pointAt));
        }
    } else {
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "e-" : "e+";
        // The exponent has at least two digits, as in 1e-05; 1e+100 keeps its three.
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    }
    return sign + text;
}

QString blobText(qint64 bytes)
{
    return QStringLiteral("<BLOB ") + QString::number(bytes) + QStringLiteral(" 字节>");
}

DatabaseTableList fetchTables(const QString &path, SQLiteReadCancellation *cancellation)
{
    Connection connection(path, cancellation);
    if (connection.error())
        return { {}, connection.error() };
    sqlite3 *db = connection.db();
    // '_' is a wildcard of LIKE: escaped, so only names beginning "sqlite_" are internal.
    Statement statement(db,
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                       "'sqlite\\_%' ESCAPE '\\' ORDER BY name ASC;"));
    if (!statement) {
        Log::line(QStringLiteral("Kelo SQLiteReader: Failed to prepare sqlite_master: ")
            + QString::fromUtf8(sqlite3_errmsg(db)));
        return { {}, connection.lastError() };
    }
    QList<DatabaseTable> tables;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        DatabaseTable table;
        table.name = columnText(statement.get(), 0);
        // ddlSQL stays unset when the schema holds no SQL for the table, so this differs from an
        // empty text.
        if (sqlite3_column_type(statement.get(), 1) != SQLITE_NULL)
            table.ddlSQL = columnText(statement.get(), 1);
        tables.append(table);
    }
    // Any end but SQLITE_DONE means the list broke off; the tables gathered so far are dropped so
    // that a partial list is not taken for the whole.
    if (result != SQLITE_DONE)
        return { {}, connection.lastError() };
    std::optional<DatabaseReadError> countError;
    for (DatabaseTable &table : tables) {
        const DatabaseRead<qint64> count = countRows(connection, table.name);
        // Asked after each count, because sqlite3_interrupt stops only a running statement: a
        // cancel between two counts would otherwise let the next one start. Unlike a failed count,
        // a cancel discards the entire list.
        if (cancellation && cancellation->isCancelled())
            return { {}, errorFor(SQLITE_INTERRUPT, {}) };
        table.rowCount = count.value;
        // Only the first failure is kept; the counting goes on with the remaining tables.
        if (count.error && !countError)
            countError = count.error;
    }
    return { tables, countError };
}

DatabaseRead<QList<TableColumn>> fetchColumns(
    const QString &path, const QString &table, SQLiteReadCancellation *cancellation)
{
    Connection connection(path, cancellation);
    if (connection.error())
        return { {}, connection.error() };
    // table_xinfo, unlike table_info, lists generated columns too (hidden: 2 virtual, 3 stored);
    // the hidden columns of virtual tables (hidden: 1) stay out, as SELECT * leaves them out.
    Statement statement(connection.db(),
        QStringLiteral("PRAGMA table_xinfo(") + quoteIdentifier(table) + QStringLiteral(");"));
    if (!statement)
        return { {}, connection.lastError() };
    QList<TableColumn> columns;
    sqlite3_stmt *row = statement.get();
    int result = SQLITE_OK;
    while ((result = sqlite3_step(row)) == SQLITE_ROW) {
        const int hidden = sqlite3_column_int(row, 6);
        if (hidden == 1)
            continue;
        TableColumn column;
        // The number SQLite gave the column. Skipped hidden columns leave gaps, so it need not
        // equal the index in the list.
        column.cid = sqlite3_column_int(row, 0);
        column.name = columnText(row, 1);
        column.type = sqlite3_column_type(row, 2) == SQLITE_NULL ? QStringLiteral("TEXT")
                                                                 : columnText(row, 2).toUpper();
        column.notNull = sqlite3_column_int64(row, 3) != 0;
        // The default arrives as SQL source, so a text default keeps its quotes: 'abc'. NULL here
        // means that none was declared.
        if (sqlite3_column_type(row, 4) != SQLITE_NULL)
            column.defaultValue = columnText(row, 4);
        // pk is the column's place within the primary key, counted from 1, and 0 outside it; in a
        // key of two columns the second has 2, hence the test against 0.
        column.isPrimaryKey = sqlite3_column_int64(row, 5) != 0;
        columns.append(column);
    }
    if (result != SQLITE_DONE)
        return { {}, connection.lastError() };
    return { columns, std::nullopt };
}

DatabaseRead<qint64> fetchRowCount(
    const QString &path, const QString &table, SQLiteReadCancellation *cancellation)
{
    Connection connection(path, cancellation);
    if (connection.error())
        return { 0, connection.error() };
    return countRows(connection, table);
}

namespace {

// Shared by fetchRows and fetchValue: with no ORDER BY, row n of one is row n of the other only
// because both run the same SELECT. A negative offset counts as 0, so limit 100 and offset -5 give
// LIMIT 100 OFFSET 0.
QString selectRows(const QString &table, qint64 limit, qint64 offset)
{
    QString sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(table);
    if (limit >= 1) {
        sql += QStringLiteral(" LIMIT ") + QString::number(limit) + QStringLiteral(" OFFSET ")
            + QString::number(std::max<qint64>(0, offset));
    }
    return sql + QLatin1Char(';');
}

} // namespace

DatabaseRowPage fetchRows(const QString &path, const QString &table, qint64 limit, qint64 offset,
    SQLiteReadCancellation *cancellation, qint64 expectedRows)
{
    // Rows enough to judge their size by before making room for the rest.
    constexpr qint64 kSampleRows = 256;
    // A paged read knows its upper bound already, so the caller's expectation matters only when
    // every row is read. At the default of -1 nothing is reserved ahead.
    if (limit >= 1)
        expectedRows = limit;
    DatabaseRowPage page;
    Connection connection(path, cancellation);
    if (connection.error()) {
        page.error = connection.error();
        return page;
    }
    Statement statement(connection.db(), selectRows(table, limit, offset));
    if (!statement) {
        page.error = connection.lastError();
        return page;
    }
    sqlite3_stmt *row = statement.get();
    // Known from the prepared statement before the first step, so an empty table still gets its
    // column names.
    const int columnCount = sqlite3_column_count(row);
    page.columns.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i)
        page.columns.append(QString::fromUtf8(sqlite3_column_name(row, i)));
    int result = SQLITE_OK;
    qint64 rows = 0;
    while ((result = sqlite3_step(row)) == SQLITE_ROW) {
        for (int i = 0; i < columnCount; ++i)
            appendValue(page, row, i);
        page.endRow();
        // Equality makes this happen once, at row 256, when the page has real rows to estimate
        // from. A limit of 1000 reserves there for 1000; a limit of 100 never gets this far.
        if (++rows == kSampleRows && expectedRows > kSampleRows)
            page.reserveLike(qsizetype(expectedRows));
        // True at every 1024th row, so the shared counter is not written for each one. A read of
        // 2500 rows reports 1024 and 2048 here, and the rest after the loop.
        if (cancellation && (rows & 0x3ff) == 0)
            cancellation->setRowsRead(rows);
    }
    // The flag is checked as well as the result: a cancel that came just before the first step had
    // no statement to interrupt, and the loop may then have run to its normal end.
    if (result != SQLITE_DONE || (cancellation && cancellation->isCancelled())) {
        page.clearRows();
        page.error = connection.lastError();
        return page;
    }
    if (cancellation)
        cancellation->setRowsRead(page.rowCount());
    page.squeeze();
    return page;
}

DatabaseRead<std::optional<QString>> fetchValue(const QString &path, const QString &table,
    qint64 offset, int column, SQLiteReadCancellation *cancellation)
{
    Connection connection(path, cancellation);
    if (connection.error())
        return { std::nullopt, connection.error() };
    Statement statement(connection.db(), selectRows(table, 1, offset));
    if (!statement)
        return { std::nullopt, connection.lastError() };
    sqlite3_stmt *row = statement.get();
    const int result = sqlite3_step(row);
    // Both ROW and DONE are good outcomes here; DONE means that offset lies past the last row.
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        return { std::nullopt, connection.lastError() };
    // A cell that does not exist gives no value and no error, the same answer as a NULL cell. The
    // DONE test comes first, as there is no row to read from then.
    if (result == SQLITE_DONE || column < 0 || column >= sqlite3_column_count(row))
        return { std::nullopt, std::nullopt };
    return { valueText(row, column), std::nullopt };
}

} // namespace SQLiteReaderService
