#pragma once

#include "schema/StoredSchema.h"

#include <QStringList>

// The schema of kelo.sqlite: fifteen texts that run in order at every start (every statement
// "IF NOT EXISTS", so a second run changes nothing) and two column migrations for databases made
// by earlier versions. The database browser shows the stored CREATE texts to the user, so their
// exact layout (four-space indents, one line per column) is part of the file format.
namespace DatabaseSchema {

// The memos table, its index and its source address column, which kelo_host also runs (see
// schema/StoredSchema.h).
using StoredSchema::ColumnMigration;
using StoredSchema::kMemosIndex;
using StoredSchema::kMemosSourceUrl;
using StoredSchema::kMemosTable;

inline constexpr ColumnMigration kTimeEntriesNotes { "PRAGMA table_info(time_entries);", "notes",
    "ALTER TABLE time_entries ADD COLUMN notes TEXT DEFAULT '';" };

// The fifteen texts in the order in which they run; statements of one text are joined by a
// single line feed and a text does not end with one.
const QStringList &texts();

} // namespace DatabaseSchema
