#pragma once

#include "schema/StoredSchema.h"

#include <QByteArray>
#include <QStringList>

// The schema of kelo.sqlite: fifteen texts that run in order at every start (every statement
// "IF NOT EXISTS", so a second run changes nothing), column migrations for databases made by
// earlier versions (columns added; the list counts some kept as columns taken out), then the
// indexes of the document lists. The database browser shows the stored CREATE texts to the user,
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

// The counts the lists of flowcharts and UI designs show, taken from the stored JSON lists (a
// text that is no JSON list counts 0). listIndexes() holds them, so a listing that selects them as
// written here finds every value it shows in the index and never reaches the documents' rows.
inline constexpr char kFlowchartNodeCount[]
    = "CASE WHEN json_valid(nodes_json) THEN json_array_length(nodes_json) ELSE 0 END";
inline constexpr char kFlowchartEdgeCount[]
    = "CASE WHEN json_valid(edges_json) THEN json_array_length(edges_json) ELSE 0 END";
inline constexpr char kUiDesignElementCount[]
    = "CASE WHEN json_valid(elements_json) THEN json_array_length(elements_json) ELSE 0 END";

// The indexes the three document lists read alone, in their order (updated_at DESC, id): every
// value a list row shows. Run after the texts and the migrations.
const QByteArray &listIndexes();

// Columns that databases of earlier versions keep beside the diagrams' documents, with the
// statements that take one out (first the list index that names it). Every one stored is taken
// out in one transaction, so the tables read as their texts here again, their rows kept.
struct RetiredColumn
{
    const char *tableInfo; // the table-information statement
    const char *column; // the column name, compared exactly
    const char *removal; // run when the column is there
};
inline constexpr RetiredColumn kRetiredListCounts[] = {
    { "PRAGMA table_info(flowchart_documents);", "node_count",
        "DROP INDEX IF EXISTS idx_flowcharts_list;\n"
        "ALTER TABLE flowchart_documents DROP COLUMN node_count;" },
    { "PRAGMA table_info(flowchart_documents);", "edge_count",
        "DROP INDEX IF EXISTS idx_flowcharts_list;\n"
        "ALTER TABLE flowchart_documents DROP COLUMN edge_count;" },
    { "PRAGMA table_info(ui_design_documents);", "element_count",
        "DROP INDEX IF EXISTS idx_uidesign_list;\n"
        "ALTER TABLE ui_design_documents DROP COLUMN element_count;" },
};

// The fifteen texts in the order in which they run; statements of one text are joined by a
// single line feed and a text does not end with one.
const QStringList &texts();

} // namespace DatabaseSchema
