#pragma once

namespace TestSupport {

// Makes every INSERT, UPDATE or DELETE (the operation) on the table of the shared database fail,
// as a full disk or a locked file would, until allowWrites(table).
void failWrites(const char *table, const char *operation);

// Ends every failure failWrites set on the table.
void allowWrites(const char *table);

} // namespace TestSupport
