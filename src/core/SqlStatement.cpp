/*
 * Wraps a SQLite prepared statement: values go in through chained binds, rows come out through
 * typed column reads, and the destructor finalizes the handle. When preparation fails the handle
 * stays null, and binds, steps and reads then do nothing or give an empty value. A caller
 * therefore learns of the failure from isValid() or from execute() returning false. To reuse a
 * statement, call reset() before binding again.
 */
#include "core/SqlStatement.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3 *db, const char *sql)
    : m_db(db)
{
    // sqlite3_prepare_v2 on a null handle is undefined without API armour, so refuse it here.
    if (!m_db || !sql)
        return;
    // The length -1 reads sql up to its NUL. With no tail pointer, anything after the first
    // statement is ignored.
    m_lastResult = sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr);
    if (m_lastResult != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

// The UTF-8 temporary lives until the delegated constructor returns, which is long enough because
// SQLite keeps its own copy of the SQL.
SqlStatement::SqlStatement(sqlite3 *db, const QString &sql)
    : SqlStatement(db, sql.toUtf8().constData())
{ }

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

QString SqlStatement::errorMessage() const
{
    if (!m_db)
        return QStringLiteral("no database connection");
    // The message belongs to the connection, not to this statement, so a later call on the same
    // connection can replace it.
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

SqlStatement &SqlStatement::bind(int index, const QString &value)
{
    if (value.isNull())
        return bindNull(index);
    if (m_stmt) {
        const QByteArray bytes = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which are freed at the end of this block.
        // The length counts bytes, not characters.
        sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

SqlStatement &SqlStatement::bind(int index, const char *value)
{
    if (!value)
        return bindNull(index);
    if (m_stmt)
        sqlite3_bind_text(m_stmt, index, value, -1, SQLITE_TRANSIENT);
    return *this;
}

SqlStatement &SqlStatement::bind(int index, double value)
{
    if (m_stmt)
        sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

SqlStatement &SqlStatement::bind(int index, qint64 value)
{
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

SqlStatement &SqlStatement::bind(int index, int value)
{
    return bind(index, qint64(value));
}

SqlStatement &SqlStatement::bind(int index, bool value)
{
    return bind(index, qint64(value ? 1 : 0));
}

SqlStatement &SqlStatement::bind(int index, const QByteArray &blob)
{
    if (blob.isNull())
        return bindNull(index);
    if (m_stmt)
        sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement &SqlStatement::bindUtf8(int index, const QByteArray &utf8)
{
    if (utf8.isNull())
        return bindNull(index);
    if (m_stmt)
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement &SqlStatement::bindNull(int index)
{
    if (m_stmt)
        sqlite3_bind_null(m_stmt, index);
    return *this;
}

bool SqlStatement::step()
{
    if (!m_stmt)
        return false;
    m_lastResult = sqlite3_step(m_stmt);
    // False means either that no row is left or that the step failed.
    return m_lastResult == SQLITE_ROW;
}

bool SqlStatement::execute()
{
    if (!m_stmt)
        return false;
    do {
        m_lastResult = sqlite3_step(m_stmt);
    } while (m_lastResult == SQLITE_ROW);
    return m_lastResult == SQLITE_DONE;
}

void SqlStatement::reset()
{
    if (!m_stmt)
        return;
    // sqlite3_reset keeps the bindings. Clearing them makes a parameter left unbound in the next
    // round NULL instead of the previous value.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_lastResult = SQLITE_OK;
}

int SqlStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

bool SqlStatement::isNull(int column) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqlStatement::text(int column) const
{
    if (!m_stmt)
        return {};
    // Fetched before the byte count, because this call may convert the value and change its
    // length.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

std::optional<QString> SqlStatement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

double SqlStatement::real(int column) const
{
    // NULL reads as 0.0 too; isNull() tells it from a stored zero.
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}

qint64 SqlStatement::integer(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

bool SqlStatement::boolean(int column) const
{
    return integer(column) != 0;
}

std::string_view SqlStatement::utf8(int column) const
{
    if (!m_stmt)
        return {};
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    // Points into SQLite's memory, so reading the same column as another type can also invalidate
    // it.
    return std::string_view(data, std::size_t(sqlite3_column_bytes(m_stmt, column)));
}

QByteArray SqlStatement::blob(int column) const
{
    if (!m_stmt)
        return {};
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so the column type
    // decides between an empty and a null array.
    if (!data)
        return sqlite3_column_type(m_stmt, column) == SQLITE_NULL ? QByteArray() : QByteArray("");
    return QByteArray(data, size);
}
