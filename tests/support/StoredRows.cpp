/*
 * Small helpers that run SQL on the shared connection inside dbQueue.sync, so a statement is
 * prepared, stepped and read in one turn on the queue.
 */
#include "support/StoredRows.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

namespace StoredRows {

bool sql(const QString &statement)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] { return database.execute(statement); });
}

void clear(const char *table)
{
    // The name is pasted into the text because SQL parameters cannot stand for tables.
    sql(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
}

int count(const char *table)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        SqlStatement statement(
            database.db(), QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table)));
        // COUNT(*) gives a row even for an empty table, so 0 and -1 stay distinct.
        return statement.step() ? int(statement.integer(0)) : -1;
    });
}

QStringList row(const char *query, const QString &id)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        QStringList columns;
        SqlStatement statement(database.db(), query);
        // Parameters count from 1, columns from 0.
        statement.bind(1, id);
        if (statement.step()) {
            for (int column = 0; column < statement.columnCount(); ++column)
                columns << statement.text(column);
        }
        return columns;
    });
}

} // namespace StoredRows
