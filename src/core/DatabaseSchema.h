#pragma once

#include <QStringList>

// The schema of kelo.sqlite: fifteen texts that run in order at every start (every statement
// "IF NOT EXISTS", so a second run changes nothing) and two column migrations for databases made
// by earlier versions. The database browser shows the stored CREATE texts to the user, so their
// exact layout (four-space indents, one line per column) is part of the file format.
namespace DatabaseSchema {

// The memos table and its index. kelo_host creates them on its own connection with these very
// two statements (two separate calls) and applies kMemosSourceUrl: keep its copy identical.
inline constexpr char kMemosTable[] = "CREATE TABLE IF NOT EXISTS memos (\n"
                                      "    id TEXT PRIMARY KEY,\n"
                                      "    content TEXT NOT NULL,\n"
                                      "    images_json TEXT DEFAULT '[]',\n"
                                      "    tags_json TEXT DEFAULT '[]',\n"
                                      "    is_pinned INTEGER DEFAULT 0,\n"
                                      "    source_url TEXT,\n"
                                      "    created_at REAL NOT NULL,\n"
                                      "    updated_at REAL NOT NULL\n"
                                      ");";
inline constexpr char kMemosIndex[] = "CREATE INDEX IF NOT EXISTS idx_memos_pinned_created ON "
                                      "memos(is_pinned DESC, created_at DESC);";

// A column added to an existing table when PRAGMA table_info does not list it.
struct ColumnMigration
{
    const char *tableInfo; // the table-information statement
    const char *column; // the wanted column name, compared exactly
    const char *addColumn; // run when the column is missing
};

inline constexpr ColumnMigration kMemosSourceUrl { "PRAGMA table_info(memos);", "source_url",
    "ALTER TABLE memos ADD COLUMN source_url TEXT;" };
inline constexpr ColumnMigration kTimeEntriesNotes { "PRAGMA table_info(time_entries);", "notes",
    "ALTER TABLE time_entries ADD COLUMN notes TEXT DEFAULT '';" };

// The fifteen texts in the order in which they run; statements of one text are joined by a
// single line feed and a text does not end with one.
const QStringList &texts();

} // namespace DatabaseSchema
