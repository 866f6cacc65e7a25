#pragma once

#include <QString>

class SqlStatement;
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
    void logFailure(const SqlStatement &statement, const char *what) const;

    // A null QString binds NULL, which NOT NULL columns refuse: bind this instead.
    static QString nonNull(const QString &text);
    // A column's text, empty (not null) for NULL.
    static QString textOrEmpty(const SqlStatement &statement, int column);

private:
    const char *m_component;
};
