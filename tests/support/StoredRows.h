#pragma once

#include "support/TextPrinting.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include <QString>
#include <QStringList>

#include <ostream>

// The rows of the application database as store tests set them up and read them back, each
// statement on the database queue.
namespace StoredRows {

// Runs one statement; true when it ran.
bool sql(const QString &statement);
// Runs one statement with values bound to its parameters in order, as another writer would
// write a row; true when it ran.
template<typename... Values> bool write(const char *statement, const Values &...values)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        SqlStatement prepared(database.db(), statement);
        int index = 0;
        (prepared.bind(++index, values), ...);
        return prepared.execute();
    });
}
// Deletes every row of the table.
void clear(const char *table);
// The table's row count; -1 when it cannot be read.
int count(const char *table);
// Every column of the first row the query selects for the id (its one parameter), as SQLite
// holds it as text: select REAL columns as quote(column) to see their exact value, so that a
// comparison shows a row that was written again. Empty without a row.
QStringList row(const char *query, const QString &id);

} // namespace StoredRows
