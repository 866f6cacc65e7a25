// A kelo.sqlite made by the versions that gave the lists of mind maps, flowcharts and UI designs
// indexes of their own (two over expressions of the stored JSON): the first start takes the three
// out in one transaction, so the file holds the schema of a new database again, every document
// kept.
#include "core/DatabaseManager.h"
#include "core/DatabaseSchema.h"
#include "core/SqlStatement.h"
#include "support/FileEnvironment.h"

#include "core/EarlierListCounts.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// What the manager printed while it was first constructed, filled by the environment below and
// read by the test.
std::string g_listIndexesStartupLog;
std::vector<QStringList> g_indexesBefore;

// The indexes as those versions made them, after the schema's texts.
constexpr char kEarlierListIndexes[]
    = "CREATE INDEX IF NOT EXISTS idx_mindmaps_list ON mindmap_documents(updated_at DESC, id, "
      "title, theme_id, node_count);\n"
      "CREATE INDEX IF NOT EXISTS idx_flowcharts_list ON flowchart_documents(updated_at DESC, id, "
      "title, theme_id, CASE WHEN json_valid(nodes_json) THEN json_array_length(nodes_json) ELSE 0 "
      "END, CASE WHEN json_valid(edges_json) THEN json_array_length(edges_json) ELSE 0 END);\n"
      "CREATE INDEX IF NOT EXISTS idx_uidesign_list ON ui_design_documents(updated_at DESC, id, "
      "title, CASE WHEN json_valid(elements_json) THEN json_array_length(elements_json) ELSE 0 "
      "END);";

// Five rows across the three tables. The INSERTs name no columns, so the values must follow the
// column order of the schema's texts. 'garbled' covers both branches of the flowchart index: its
// nodes '[{' are not valid JSON, so the CASE gives 0, while its edges are a valid object, for
// which json_array_length also gives 0.
constexpr char kDocuments[]
    = "INSERT INTO mindmap_documents VALUES\n"
      "    ('map', 'm', '{\"id\":\"r\",\"title\":\"m\",\"children\":[]}', 'warmOrange', 1, 1, "
      "10),\n"
      "    ('broken map', 'b', '{', 'classicBlue', 0, 2, 20);\n"
      "INSERT INTO flowchart_documents VALUES\n"
      "    ('whole', 'w', '[{\"id\":\"a\"},{\"id\":\"b\"}]', '[{\"id\":\"e\"}]', 'oceanBlue', 1, "
      "10),\n"
      "    ('garbled', 'g', '[{', '{\"id\":\"e\"}', 'classicLight', 3, 30);\n"
      "INSERT INTO ui_design_documents VALUES\n"
      "    ('design', 'd', '[{\"id\":\"x\"}]', '{\"width\":390}', 1, 10);";

// SQLite stores NULL as the sql of the indexes it makes itself for PRIMARY KEY and UNIQUE, so only
// those with a CREATE INDEX text are listed.
const QByteArray kIndexes
    = "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name;";
// UNION ALL needs the same number of columns in each part. A design has one stored column fewer,
// so a trailing NULL brings it to eight. Ordering by table label and then id makes two snapshots
// comparable row by row.
const QByteArray kStoredDocuments
    = "SELECT 'mindmap', id, title, root_node_json, theme_id, node_count, created_at, updated_at "
      "FROM mindmap_documents UNION ALL SELECT 'flowchart', id, title, nodes_json, edges_json, "
      "theme_id, created_at, updated_at FROM flowchart_documents UNION ALL SELECT 'design', id, "
      "title, elements_json, canvas_config_json, created_at, updated_at, NULL FROM "
      "ui_design_documents ORDER BY 1, 2;";

std::vector<QStringList> g_documentsBefore;

// Builds the older database before anything touches the shared manager, since its first
// construction is the start under test.
class ListIndexesStartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QDir home(QDir::homePath());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Kelo")));
        const QString path = home.filePath(QStringLiteral("Kelo/kelo.sqlite"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // The tables have to exist before the indexes over them and the rows can be added.
        for (const QString &text : DatabaseSchema::texts())
            EarlierListCounts::exec(db, text.toUtf8().constData());
        // Made ahead of the rows, so each INSERT also has to pass through the index expressions.
        EarlierListCounts::exec(db, kEarlierListIndexes);
        EarlierListCounts::exec(db, kDocuments);
        // Both snapshots are taken before the manager opens the file and give the test its state
        // to compare with.
        g_indexesBefore = EarlierListCounts::rows(db, kIndexes);
        g_documentsBefore = EarlierListCounts::rows(db, kStoredDocuments);
        sqlite3_close(db);
        ::testing::internal::CaptureStdout();
        DatabaseManager::shared();
        g_listIndexesStartupLog = ::testing::internal::GetCapturedStdout();
    }
};

// The variable exists for its initializer, which registers the environment during static
// initialization, before main runs the tests.
[[maybe_unused]] const bool g_listIndexesEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new ListIndexesStartupEnvironment);

std::vector<QStringList> rowsAfterStart(const QByteArray &sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] { return EarlierListCounts::rows(manager.db(), sql); });
}

// What the schema's texts store in a new database.
std::vector<QStringList> schemaOfANewDatabase()
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const QString &text : DatabaseSchema::texts())
        sqlite3_exec(db, text.toUtf8().constData(), nullptr, nullptr, nullptr);
    // No filter here, so tables and SQLite's automatic indexes are compared as well.
    std::vector<QStringList> schema = EarlierListCounts::rows(
        db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name;");
    sqlite3_close(db);
    return schema;
}

} // namespace

TEST(DatabaseListIndexes, TheFirstStartTakesTheListsIndexesOutAndKeepsEveryDocument)
{
    ASSERT_NE(DatabaseManager::shared().db(), nullptr);
    EXPECT_EQ(g_listIndexesStartupLog, "");
    // 18 + 3 = 21 proves the old indexes were really there before the start.
    ASSERT_EQ(g_indexesBefore.size(), 21u) << "the eighteen of the schema and the lists' three";

    const std::vector<QStringList> indexes = rowsAfterStart(kIndexes);
    EXPECT_EQ(indexes.size(), 18u);
    for (const QStringList &index : indexes) {
        for (const char *retired : DatabaseSchema::kRetiredListIndexes)
            EXPECT_NE(index.at(0), QLatin1String(retired));
    }
    EXPECT_EQ(rowsAfterStart("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name;"),
        schemaOfANewDatabase());

    // Two mind maps, two flowcharts and one design; the size check keeps two empty snapshots from
    // passing as equal.
    ASSERT_EQ(g_documentsBefore.size(), 5u);
    EXPECT_EQ(rowsAfterStart(kStoredDocuments), g_documentsBefore);
    DatabaseManager &manager = DatabaseManager::shared();
    // Autocommit is on only outside a transaction, so the removal has left none open.
    EXPECT_TRUE(manager.dbQueue.sync([&] { return sqlite3_get_autocommit(manager.db()) != 0; }));
}
