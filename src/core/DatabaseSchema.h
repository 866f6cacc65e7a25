#pragma once

#include "schema/StoredSchema.h"

#include <QStringList>

// The schema of kelo.sqlite: fifteen texts that run in order at every start (every statement
// "IF NOT EXISTS", so a second run changes nothing), column migrations for databases made by
// earlier versions, then the indexes of the document lists. The database browser shows the stored
// CREATE texts to the user, so their exact layout (four-space indents, one line per column) is part
// of the file format.
namespace DatabaseSchema {

// The memos table, its index and its source address column, which kelo_host also runs (see
// schema/StoredSchema.h).
using StoredSchema::ColumnMigration;
using StoredSchema::kMemosIndex;
using StoredSchema::kMemosSourceUrl;
using StoredSchema::kMemosTable;

inline constexpr ColumnMigration kTimeEntriesNotes { "PRAGMA table_info(time_entries);", "notes",
    "ALTER TABLE time_entries ADD COLUMN notes TEXT DEFAULT '';" };

// The lists of flowcharts and UI designs show counts of their documents' JSON lists, kept in
// columns beside them so that a listing reads no document. A table made before a column gets it,
// filled once from the stored list (a text that is no JSON list counts 0), in one transaction.
inline constexpr ColumnMigration kListCounts[] = {
    { "PRAGMA table_info(flowchart_documents);", "node_count",
        "BEGIN IMMEDIATE;\n"
        "ALTER TABLE flowchart_documents ADD COLUMN node_count INTEGER DEFAULT 0;\n"
        "UPDATE flowchart_documents SET node_count = CASE WHEN json_valid(nodes_json) THEN "
        "json_array_length(nodes_json) ELSE 0 END;\n"
        "COMMIT;" },
    { "PRAGMA table_info(flowchart_documents);", "edge_count",
        "BEGIN IMMEDIATE;\n"
        "ALTER TABLE flowchart_documents ADD COLUMN edge_count INTEGER DEFAULT 0;\n"
        "UPDATE flowchart_documents SET edge_count = CASE WHEN json_valid(edges_json) THEN "
        "json_array_length(edges_json) ELSE 0 END;\n"
        "COMMIT;" },
    { "PRAGMA table_info(ui_design_documents);", "element_count",
        "BEGIN IMMEDIATE;\n"
        "ALTER TABLE ui_design_documents ADD COLUMN element_count INTEGER DEFAULT 0;\n"
        "UPDATE ui_design_documents SET element_count = CASE WHEN json_valid(elements_json) "
        "THEN json_array_length(elements_json) ELSE 0 END;\n"
        "COMMIT;" },
};

// The indexes the three document lists read alone, newest first: every column a list row
// shows, so a listing never reaches the rows with their documents. Run after kListCounts.
inline constexpr char kListIndexes[]
    = "CREATE INDEX IF NOT EXISTS idx_mindmaps_list ON mindmap_documents(updated_at DESC, id, "
      "title, theme_id, node_count);\n"
      "CREATE INDEX IF NOT EXISTS idx_flowcharts_list ON flowchart_documents(updated_at DESC, "
      "id, title, theme_id, node_count, edge_count);\n"
      "CREATE INDEX IF NOT EXISTS idx_uidesign_list ON ui_design_documents(updated_at DESC, id, "
      "title, element_count);";

// The fifteen texts in the order in which they run; statements of one text are joined by a
// single line feed and a text does not end with one.
const QStringList &texts();

} // namespace DatabaseSchema
