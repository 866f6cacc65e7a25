#pragma once

// Texts of kelo.sqlite's schema that two programs run: the application (DatabaseSchema) and
// kelo_host, the browser extension's host, which creates the memos table on its own connection
// and links nothing of the application. Plain constants that include nothing, so each program
// compiles the one copy in.
namespace StoredSchema {

// A column added to an existing table when PRAGMA table_info does not list it.
struct ColumnMigration
{
    const char *tableInfo; // the table-information statement
    const char *column; // the wanted column name, compared exactly
    const char *addColumn; // run when the column is missing
};

// The memos table and its index, run as two separate statements.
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

// Databases made before memos had a source address get the column added.
inline constexpr ColumnMigration kMemosSourceUrl { "PRAGMA table_info(memos);", "source_url",
    "ALTER TABLE memos ADD COLUMN source_url TEXT;" };

} // namespace StoredSchema
