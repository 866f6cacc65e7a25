#pragma once

#include <QString>

namespace TestSupport {

// Makes every INSERT, UPDATE or DELETE (the operation) on the table of the shared database fail,
// as a full disk or a locked file would, until allowWrites(table).
void failWrites(const char *table, const char *operation);
// The same for the rows of which the SQL condition holds ("old.id = 'C'", "NEW.id = '…'"): a
// write of many rows that fails part way.
void failWrites(const char *table, const char *operation, const QString &condition);

// Ends every failure failWrites set on the table.
void allowWrites(const char *table);

} // namespace TestSupport
