#pragma once

// The memos table as kelo_host creates it on its own connection. These texts are the
// application's own (its schema creates the same table, index and column), copied here because
// the host links nothing of the application; a test keeps the two copies identical.
namespace HostSchema {

// clang-format off
inline constexpr char kMemosTable[] =
    "CREATE TABLE IF NOT EXISTS memos (\n"
    "    id TEXT PRIMARY KEY,\n"
    "    content TEXT NOT NULL,\n"
    "    images_json TEXT DEFAULT '[]',\n"
    "    tags_json TEXT DEFAULT '[]',\n"
    "    is_pinned INTEGER DEFAULT 0,\n"
    "    source_url TEXT,\n"
    "    created_at REAL NOT NULL,\n"
    "    updated_at REAL NOT NULL\n"
    ");";
inline constexpr char kMemosIndex[] =
    "CREATE INDEX IF NOT EXISTS idx_memos_pinned_created ON memos(is_pinned DESC, created_at DESC);";
// clang-format on

// Databases made before memos had a source address get the column added.
inline constexpr char kMemosTableInfo[] = "PRAGMA table_info(memos);";
inline constexpr char kSourceUrlColumn[] = "source_url";
inline constexpr char kAddSourceUrl[] = "ALTER TABLE memos ADD COLUMN source_url TEXT;";

} // namespace HostSchema
