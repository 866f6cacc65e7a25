#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Test output shows a QString as its text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The rows of the application database as store tests set them up and read them back, each
// statement on the database queue.
namespace StoredRows {

// Runs one statement; true when it ran.
bool sql(const QString &statement);
// Deletes every row of the table.
void clear(const char *table);
// The table's row count; -1 when it cannot be read.
int count(const char *table);
// Every column of the first row the query selects for the id (its one parameter), as SQLite
// holds it as text: select REAL columns as quote(column) to see their exact value, so that a
// comparison shows a row that was written again. Empty without a row.
QStringList row(const char *query, const QString &id);

} // namespace StoredRows
