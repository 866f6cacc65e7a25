#pragma once

#include "schema/StoredSchema.h"

#include <QStringList>

// The schema of kelo.sqlite: fifteen texts that run in order at every start (every statement
// "IF NOT EXISTS", so a second run changes nothing), then the migrations of databases made by
// earlier versions: columns added, and what some kept for the document lists (indexes, count
// columns) taken out. The database browser shows the stored CREATE texts to the user,
// so their exact layout (four-space indents, one line per column) is part of the file format.
namespace DatabaseSchema {

// The memos table, its index and its source address column, which kelo_host also runs (see
// schema/StoredSchema.h).
using StoredSchema::ColumnMigration;
using StoredSchema::kMemosIndex;
using StoredSchema::kMemosSourceUrl;
using StoredSchema::kMemosTable;

inline constexpr ColumnMigration kTimeEntriesNotes { "PRAGMA table_info(time_entries);", "notes",
    "ALTER TABLE time_entries ADD COLUMN notes TEXT DEFAULT '';" };

// The indexes that earlier versions made for the lists of mind maps, flowcharts and UI designs,
// beside the schema's own (two of them over expressions of the stored JSON, which a connection
// that does not trust a file's schema refuses to read). Those stored are taken out at start, in
// one transaction; the lists read the documents' columns.
inline constexpr const char *kRetiredListIndexes[]
    = { "idx_mindmaps_list", "idx_flowcharts_list", "idx_uidesign_list" };

// Columns that databases of earlier versions keep beside the diagrams' documents, with the
// statement that takes one out (after the list indexes that named them went). Every one stored is
// taken out in one transaction, so the tables read as their texts here again, their rows kept.
struct RetiredColumn
{
    const char *tableInfo; // the table-information statement
    const char *column; // the column name, compared exactly
    const char *removal; // run when the column is there
};
inline constexpr RetiredColumn kRetiredListCounts[] = {
    { "PRAGMA table_info(flowchart_documents);", "node_count",
        "ALTER TABLE flowchart_documents DROP COLUMN node_count;" },
    { "PRAGMA table_info(flowchart_documents);", "edge_count",
        "ALTER TABLE flowchart_documents DROP COLUMN edge_count;" },
    { "PRAGMA table_info(ui_design_documents);", "element_count",
        "ALTER TABLE ui_design_documents DROP COLUMN element_count;" },
};

// The fifteen texts in the order in which they run; statements of one text are joined by a
// single line feed and a text does not end with one.
const QStringList &texts();

} // namespace DatabaseSchema
