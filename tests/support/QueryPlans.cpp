#include "support/QueryPlans.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include <QByteArray>
#include <QList>

#include <utility>

#include <sqlite3.h>

namespace StoredRows {

namespace {

int noteQueryPlanStatement(unsigned, void *context, void *statement, void *)
{
    static_cast<QList<QByteArray> *>(context)->append(
        sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    return 0;
}

} // namespace

QStringList queryPlans(const std::function<void()> &reads)
{
    auto &database = DatabaseManager::shared();
    QList<QByteArray> statements;
    database.dbQueue.sync([&] {
        sqlite3_trace_v2(database.db(), SQLITE_TRACE_STMT, noteQueryPlanStatement, &statements);
    });
    reads();
    return database.dbQueue.sync([&] {
        sqlite3_trace_v2(database.db(), 0, nullptr, nullptr);
        QStringList plans;
        for (const QByteArray &sql : std::as_const(statements)) {
            SqlStatement plan(database.db(), QString::fromUtf8("EXPLAIN QUERY PLAN " + sql));
            while (plan.step())
                plans.append(plan.text(3));
        }
        return plans;
    });
}

} // namespace StoredRows
