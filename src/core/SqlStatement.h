#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, finalized when it goes out of scope. Binding indexes start at 1,
// column indexes at 0, as in SQLite.
class SqlStatement final
{
public:
    SqlStatement(sqlite3 *db, const char *sql);
    SqlStatement(sqlite3 *db, const QString &sql);
    ~SqlStatement();

    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; } // prepared without error
    QString errorMessage() const;

    SqlStatement &bind(int index, const QString &value); // TEXT (a null QString binds NULL)
    SqlStatement &bind(int index, const char *value); // TEXT
    SqlStatement &bind(int index, double value); // REAL
    SqlStatement &bind(int index, qint64 value); // INTEGER
    SqlStatement &bind(int index, int value); // INTEGER
    SqlStatement &bind(int index, bool value); // INTEGER 0 or 1
    SqlStatement &bind(int index, const QByteArray &blob);
    // TEXT from UTF-8 bytes exactly as they are, also bytes that are no valid UTF-8 (a text read
    // with utf8() written back unchanged). A null QByteArray binds NULL.
    SqlStatement &bindUtf8(int index, const QByteArray &utf8);
    SqlStatement &bindNull(int index);
    template<typename T> SqlStatement &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bindNull(index);
    }

    bool step(); // true while a row is available (SQLITE_ROW)
    bool execute(); // runs to completion; true on SQLITE_DONE
    void reset(); // ready to bind and step again (bindings cleared)

    int columnCount() const;
    bool isNull(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    double real(int column) const;
    qint64 integer(int column) const;
    bool boolean(int column) const;
    QByteArray blob(int column) const;
    // The column's UTF-8 text as stored, without conversion; valid until the next step or reset.
    std::string_view utf8(int column) const;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_lastResult = 0;
};
