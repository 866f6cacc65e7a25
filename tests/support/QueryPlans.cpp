/*
 * Records the SQL that a piece of code runs on the shared connection, then asks SQLite how it
 * would run each statement. statementsRun collects the texts through a trace hook; tablesRead and
 * queryPlans prepare them again behind EXPLAIN or EXPLAIN QUERY PLAN. Work on the connection goes
 * through dbQueue, while reads itself is called outside those sync blocks.
 */
#include "support/QueryPlans.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <utility>

#include <sqlite3.h>

namespace StoredRows {

namespace {

// SQLite calls this as a traced statement starts, with the prepared statement as third argument.
// sqlite3_sql gives the text with its parameters unexpanded, so it can be prepared again as it
// stands.
int noteQueryPlanStatement(unsigned, void *context, void *statement, void *)
{
    static_cast<QList<QByteArray> *>(context)->append(
        sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    return 0;
}

} // namespace

QList<QByteArray> statementsRun(const std::function<void()> &reads)
{
    auto &database = DatabaseManager::shared();
    QList<QByteArray> statements;
    database.dbQueue.sync([&] {
        // SQLite keeps the address of the local list, so the hook has to be removed before this
        // function returns.
        sqlite3_trace_v2(database.db(), SQLITE_TRACE_STMT, noteQueryPlanStatement, &statements);
    });
    reads();
    database.dbQueue.sync([&] { sqlite3_trace_v2(database.db(), 0, nullptr, nullptr); });
    return statements;
}

namespace {

// The instructions that move a cursor to a row or read from it (on a table's cursor: its rows).
bool readsItsCursor(const QString &opcode)
{
    // Opening a cursor or deferring its seek is not listed, so a table that is merely opened does
    // not count as read.
    static const QSet<QString> readers { QStringLiteral("Column"), QStringLiteral("Rowid"),
        QStringLiteral("RowData"), QStringLiteral("SeekRowid"), QStringLiteral("NotExists"),
        QStringLiteral("Rewind"), QStringLiteral("Last"), QStringLiteral("Next"),
        QStringLiteral("Prev"), QStringLiteral("SeekGE"), QStringLiteral("SeekGT"),
        QStringLiteral("SeekLE"), QStringLiteral("SeekLT"), QStringLiteral("Found"),
        QStringLiteral("NotFound") };
    return readers.contains(opcode);
}

} // namespace

QList<QStringList> tablesRead(const std::function<void()> &reads)
{
    // Tracing is off again by the time this returns, so the EXPLAIN statements below are not
    // recorded.
    const QList<QByteArray> statements = statementsRun(reads);
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        QList<QStringList> tables;
        for (const QByteArray &sql : statements) {
            // EXPLAIN's columns: addr, opcode, p1, p2, p3, p4, p5, comment. A table's cursor is
            // opened with its column count in p4, an index's with its key description "k(...)".
            QHash<qint64, qint64> tableRootOfCursor;
            // For example, OpenRead with p1 = 0, p2 = 5, p4 = "3" maps cursor 0 to root page 5,
            // and a later Column with p1 = 0 adds 5 here. A cursor opened with p4 = "k(2,,)" is
            // never mapped, so reads through it are ignored.
            QSet<qint64> rootsRead;
            SqlStatement program(database.db(), QString::fromUtf8("EXPLAIN " + sql));
            while (program.step()) {
                const QString opcode = program.text(1);
                const qint64 cursor = program.integer(2);
                if (opcode == QLatin1String("OpenRead")
                    && !program.text(5).startsWith(QLatin1String("k(")))
                    tableRootOfCursor.insert(cursor, program.integer(3));
                else if (readsItsCursor(opcode) && tableRootOfCursor.contains(cursor))
                    rootsRead.insert(tableRootOfCursor.value(cursor));
            }
            QStringList names;
            // A root page without a row in sqlite_master, such as page 1 of that table itself, is
            // shown by its number.
            for (const qint64 root : std::as_const(rootsRead)) {
                SqlStatement name(
                    database.db(), "SELECT name FROM sqlite_master WHERE rootpage = ?;");
                name.bind(1, root);
                names.append(name.step() ? name.text(0) : QString::number(root));
            }
            // QSet has no fixed order; sorting gives tests a stable list to compare.
            names.sort();
            tables.append(names);
        }
        return tables;
    });
}

QStringList queryPlans(const std::function<void()> &reads)
{
    const QList<QByteArray> statements = statementsRun(reads);
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        QStringList plans;
        for (const QByteArray &sql : std::as_const(statements)) {
            SqlStatement plan(database.db(), QString::fromUtf8("EXPLAIN QUERY PLAN " + sql));
            // Column 3 is the detail text. A statement without plan rows adds nothing, so entries
            // do not pair up with statements by index.
            while (plan.step())
                plans.append(plan.text(3));
        }
        return plans;
    });
}

} // namespace StoredRows
