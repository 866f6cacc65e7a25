#pragma once

#include "core/SqlStatement.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string_view>
#include <type_traits>

struct sqlite3;

// The steps every repository takes over SqlStatement, each failure logged under the repository's
// name with what the user was doing in their words ("保存日历事件失败: " and SQLite's message). Run
// them on the database queue.
class SqlSteps final
{
public:
    explicit constexpr SqlSteps(const char *component)
        : m_component(component)
    { }

    // Whether the statement was prepared; logs why not.
    bool prepared(const SqlStatement &statement, const char *what) const;
    // Runs the statement to completion; logs why it failed.
    bool executed(SqlStatement &statement, const char *what) const;
    // Prepares and runs one statement with at most one text parameter (none when it is null).
    bool run(sqlite3 *db, const char *sql, const QString &parameter, const char *what) const;
    // Runs body between BEGIN IMMEDIATE and COMMIT, rolling back when any of it failed.
    template<typename Body> bool inTransaction(sqlite3 *db, const char *what, Body &&body) const
    {
        if (!run(db, "BEGIN IMMEDIATE;", QString(), what))
            return false;
        if (body() && run(db, "COMMIT;", QString(), what))
            return true;
        run(db, "ROLLBACK;", QString(), what);
        return false;
    }
    // The records of a listing: every row of sql with a value in each key column (rows without
    // one are skipped), each made by fromRow. Empty, and logged, when sql cannot be prepared.
    template<typename FromRow>
    auto rows(sqlite3 *db, const char *sql, const QList<int> &keyColumns, FromRow fromRow,
        const char *what) const -> QList<std::invoke_result_t<FromRow, const SqlStatement &>>
    {
        QList<std::invoke_result_t<FromRow, const SqlStatement &>> records;
        SqlStatement statement(db, sql);
        if (!prepared(statement, what))
            return records;
        while (statement.step()) {
            if (std::none_of(keyColumns.begin(), keyColumns.end(),
                    [&](int column) { return statement.isNull(column); }))
                records.append(fromRow(statement));
        }
        return records;
    }
    // The records of a listing of a table (an SqlTable, see core/SqlTable.h): every row of sql
    // (the table's select, its parameters bound to values in order) with a value in each
    // required column, each read as the table reads it.
    template<typename Table>
    auto rows(sqlite3 *db, const QByteArray &sql, const Table &table, const char *what,
        const QStringList &values = {}) const;
    // Binds a record to an INSERT of its table (sql, or a statement prepared once for many
    // records), runs it and resets the statement for the next. The stored texts of the list
    // columns are read for keptListColumns, a failure there logged as listsWhat (null: what).
    template<typename Table>
    bool save(sqlite3 *db, const QByteArray &sql, const Table &table,
        const typename Table::Record &record, const char *what,
        const char *listsWhat = nullptr) const;
    template<typename Table>
    bool save(sqlite3 *db, SqlStatement &statement, const Table &table,
        const typename Table::Record &record, const char *what,
        const char *listsWhat = nullptr) const;
    // A JSON list column about to be saved: the list's text, whether the list is empty, and
    // whether a stored text can be read as such a list.
    struct ListColumn
    {
        QString text;
        bool isEmpty = false;
        bool (*readable)(std::string_view storedText) = nullptr;
    };
    // The texts to save in a row's list columns, as UTF-8 to bind with bindUtf8. A column
    // another writer left unreadable was read as an empty list; saving that empty list back
    // keeps the stored text byte for byte (also bytes that are no valid UTF-8) instead of
    // erasing what could not be read. selectStored reads the columns, in order, of the row with
    // the id it binds.
    QList<QByteArray> keptListColumns(sqlite3 *db, const char *selectStored, const QString &id,
        const QList<ListColumn> &columns, const char *what) const;
    // A list of texts about to be saved in a column as JsonStringList writes it.
    static ListColumn stringListColumn(const QStringList &list);
    // The list of texts a JsonStringList column holds: empty for NULL, and empty with a warning
    // when another writer left text that is no such list (see unreadableList).
    QStringList storedStringList(const SqlStatement &statement, int column, const QString &owner,
        const char *columnName) const;
    // Logs that a list column of owner (the record in the user's words, "待办 <id>") could not be
    // read and is taken as empty.
    void unreadableList(const QString &owner, const char *columnName) const;
    void logFailure(const SqlStatement &statement, const char *what) const;
    // Logs that a row of the table was left out of a listing for a missing required value.
    void skippedRow(const char *table, const QString &key) const;

    // A null QString binds NULL, which NOT NULL columns refuse: bind this instead.
    static QString nonNull(const QString &text);
    // A column's text, empty (not null) for NULL.
    static QString textOrEmpty(const SqlStatement &statement, int column);

private:
    const char *m_component;
};
