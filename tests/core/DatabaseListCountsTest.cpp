// A kelo.sqlite made before the document lists had count columns and their indexes: the counts
// are added and filled once from the stored JSON, a text that is no JSON list counting 0, and a
// migration that fails part-way leaves nothing of itself, not even an open transaction.
#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "support/FileEnvironment.h"
#include "support/TextPrinting.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

std::string g_listCountsStartupLog;

void execOnEarlierDatabase(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

// The three document tables as earlier versions made them, with rows of every kind of list
// text; designs cannot be updated (a trigger of another program), so their migration fails.
void makeDatabaseWithoutListCounts(const QString &path)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    execOnEarlierDatabase(db,
        "CREATE TABLE mindmap_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    root_node_json TEXT NOT NULL,\n"
        "    theme_id TEXT NOT NULL DEFAULT 'warmOrange',\n"
        "    node_count INTEGER DEFAULT 1,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ");\n"
        "CREATE TABLE flowchart_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    nodes_json TEXT NOT NULL DEFAULT '[]',\n"
        "    edges_json TEXT NOT NULL DEFAULT '[]',\n"
        "    theme_id TEXT NOT NULL DEFAULT 'classicLight',\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ");\n"
        "CREATE TABLE ui_design_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    elements_json TEXT NOT NULL DEFAULT '[]',\n"
        "    canvas_config_json TEXT NOT NULL DEFAULT '{}',\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ");\n"
        "INSERT INTO flowchart_documents (id, title, nodes_json, edges_json, created_at, "
        "updated_at) VALUES\n"
        "    ('whole', 'w', '[{\"id\":\"a\"},{\"id\":\"b\"},{\"id\":\"c\"}]', '[{\"id\":\"e\"}]', "
        "1, 1),\n"
        "    ('empty', 'e', '[]', '[]', 2, 2),\n"
        "    ('garbled', 'g', '[{', '{\"id\":\"e\"}', 3, 3),\n"
        "    ('scalar', 's', '7', 'null', 4, 4);\n"
        "INSERT INTO ui_design_documents (id, title, elements_json, created_at, updated_at) "
        "VALUES ('design', 'd', '[{\"id\":\"x\"},{\"id\":\"y\"}]', 1, 1);\n"
        "CREATE TRIGGER designs_are_kept BEFORE UPDATE ON ui_design_documents\n"
        "BEGIN SELECT RAISE(ABORT, 'designs are kept'); END;");
    sqlite3_close(db);
}

class ListCountsStartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QDir home(QDir::homePath());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Kelo")));
        makeDatabaseWithoutListCounts(home.filePath(QStringLiteral("Kelo/kelo.sqlite")));
        ::testing::internal::CaptureStdout();
        DatabaseManager::shared();
        g_listCountsStartupLog = ::testing::internal::GetCapturedStdout();
    }
};

[[maybe_unused]] const bool g_listCountsEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new ListCountsStartupEnvironment);

std::vector<QStringList> listCountRows(const char *sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] {
        std::vector<QStringList> rows;
        SqlStatement query(manager.db(), sql);
        while (query.step()) {
            QStringList row;
            for (int c = 0; c < query.columnCount(); ++c)
                row.append(query.isNull(c) ? QStringLiteral("NULL") : query.text(c));
            rows.push_back(row);
        }
        return rows;
    });
}

} // namespace

TEST(DatabaseListCounts, CountsAreAddedAndFilledFromTheStoredListsOnce)
{
    ASSERT_NE(DatabaseManager::shared().db(), nullptr);
    EXPECT_EQ(listCountRows("SELECT id, node_count, edge_count FROM flowchart_documents ORDER BY "
                            "created_at;"),
        (std::vector<QStringList> { { "whole", "3", "1" }, { "empty", "0", "0" },
            { "garbled", "0", "0" }, { "scalar", "0", "0" } }));
    // The lists' indexes are made over the added columns.
    EXPECT_EQ(listCountRows("SELECT name FROM sqlite_master WHERE name IN ('idx_mindmaps_list', "
                            "'idx_flowcharts_list', 'idx_uidesign_list') ORDER BY name;"),
        (std::vector<QStringList> { { "idx_flowcharts_list" }, { "idx_mindmaps_list" } }));
}

TEST(DatabaseListCounts, AFailedMigrationLeavesItsTableAsItWasAndLaterWritesAreCommitted)
{
    EXPECT_TRUE(
        listCountRows("SELECT name FROM pragma_table_info('ui_design_documents') WHERE name = "
                      "'element_count';")
            .empty());
    EXPECT_EQ(listCountRows("SELECT id, elements_json FROM ui_design_documents;"),
        (std::vector<QStringList> { { "design", R"([{"id":"x"},{"id":"y"}])" } }));
    // The failing statement and the index that needs the column are logged, nothing else.
    const std::string log = g_listCountsStartupLog;
    EXPECT_EQ(
        log.rfind("⚠️ SQL 执行错误: designs are kept\nSQL: BEGIN IMMEDIATE;\n", 0), 0u)
        << log;
    EXPECT_NE(log.find("⚠️ SQL 执行错误: no such column: element_count\nSQL: CREATE INDEX"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("⚠️", log.find("⚠️", 1) + 1), std::string::npos) << log;

    DatabaseManager &manager = DatabaseManager::shared();
    EXPECT_TRUE(manager.dbQueue.sync([&] { return sqlite3_get_autocommit(manager.db()) != 0; }));
    ASSERT_TRUE(manager.dbQueue.sync([&] {
        return manager.execute(QStringLiteral("UPDATE flowchart_documents SET title = 'later' "
                                              "WHERE id = 'empty';"));
    }));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(manager.databaseURL().toUtf8().constData(), &other), SQLITE_OK);
    {
        SqlStatement read(other, "SELECT title FROM flowchart_documents WHERE id = 'empty';");
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.text(0), QStringLiteral("later"));
    }
    sqlite3_close(other);
}
