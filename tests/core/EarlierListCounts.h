// A kelo.sqlite as the versions made it that kept the diagram lists' counts in columns of their
// own: the flowchart table made with node_count and edge_count in its CREATE text, the UI design
// table made without element_count and given it by ALTER TABLE, each with the list index over its
// counts, and rows of every kind of list text.
#pragma once

#include "core/SqlStatement.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <vector>

namespace EarlierListCounts {

inline void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error << "\n" << sql;
}

// more: statements run last (another program's additions).
inline void make(const QString &path, const char *more = "")
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    exec(db,
        "CREATE TABLE IF NOT EXISTS flowchart_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    nodes_json TEXT NOT NULL DEFAULT '[]',\n"
        "    edges_json TEXT NOT NULL DEFAULT '[]',\n"
        "    theme_id TEXT NOT NULL DEFAULT 'classicLight',\n"
        "    node_count INTEGER DEFAULT 0,\n"
        "    edge_count INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ");\n"
        "CREATE INDEX IF NOT EXISTS idx_flowcharts_updated ON flowchart_documents(updated_at "
        "DESC);\n"
        "CREATE TABLE IF NOT EXISTS ui_design_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    elements_json TEXT NOT NULL DEFAULT '[]',\n"
        "    canvas_config_json TEXT NOT NULL DEFAULT '{}',\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ");\n"
        "CREATE INDEX IF NOT EXISTS idx_uidesign_updated ON ui_design_documents(updated_at DESC);\n"
        "ALTER TABLE ui_design_documents ADD COLUMN element_count INTEGER DEFAULT 0;\n"
        "CREATE INDEX IF NOT EXISTS idx_flowcharts_list ON flowchart_documents(updated_at DESC, "
        "id, title, theme_id, node_count, edge_count);\n"
        "CREATE INDEX IF NOT EXISTS idx_uidesign_list ON ui_design_documents(updated_at DESC, id, "
        "title, element_count);\n"
        "INSERT INTO flowchart_documents VALUES\n"
        "    ('whole', 'w', '[{\"id\":\"a\"},{\"id\":\"b\"},{\"id\":\"c\"}]', '[{\"id\":\"e\"}]', "
        "'oceanBlue', 3, 1, 1, 10),\n"
        "    ('empty', 'e', '[]', '[]', 'classicLight', 0, 0, 2, 20),\n"
        "    ('garbled', 'g', '[{', '{\"id\":\"e\"}', 'classicLight', 0, 0, 3, 30);\n"
        "INSERT INTO ui_design_documents VALUES\n"
        "    ('design', 'd', '[{\"id\":\"x\"},{\"id\":\"y\"}]', '{\"width\":390}', 1, 10, 2),\n"
        "    ('blank', 'b', '[]', '{}', 2, 20, 0);");
    exec(db, more);
    sqlite3_close(db);
}

// Every row of the query, each value as text ("NULL" for null).
inline std::vector<QStringList> rows(sqlite3 *db, const QByteArray &sql)
{
    std::vector<QStringList> result;
    SqlStatement query(db, sql.constData());
    while (query.step()) {
        QStringList row;
        for (int c = 0; c < query.columnCount(); ++c)
            row.append(query.isNull(c) ? QStringLiteral("NULL") : query.text(c));
        result.push_back(row);
    }
    return result;
}

// The stored documents as the schema's columns hold them, oldest first.
inline const QByteArray kStoredFlowcharts = "SELECT id, title, nodes_json, edges_json, theme_id, "
                                            "created_at, updated_at FROM flowchart_documents "
                                            "ORDER BY created_at;";
inline const QByteArray kStoredDesigns = "SELECT id, title, elements_json, canvas_config_json, "
                                         "created_at, updated_at FROM ui_design_documents ORDER "
                                         "BY created_at;";
inline const std::vector<QStringList> kFlowchartRows {
    { "whole", "w", R"([{"id":"a"},{"id":"b"},{"id":"c"}])", R"([{"id":"e"}])", "oceanBlue", "1.0",
        "10.0" },
    { "empty", "e", "[]", "[]", "classicLight", "2.0", "20.0" },
    { "garbled", "g", "[{", R"({"id":"e"})", "classicLight", "3.0", "30.0" },
};
inline const std::vector<QStringList> kDesignRows {
    { "design", "d", R"([{"id":"x"},{"id":"y"}])", R"({"width":390})", "1.0", "10.0" },
    { "blank", "b", "[]", "{}", "2.0", "20.0" },
};

} // namespace EarlierListCounts
