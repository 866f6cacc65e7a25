// A kelo.sqlite with the flowchart and UI design lists' count columns where one of them cannot be
// taken out (another program's view reads it): none is, both tables keep their texts and rows
// (the lists' indexes over the counts go all the same), the failure is logged once, and the
// connection writes and commits as usual afterwards.
#include "core/DatabaseManager.h"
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

std::string g_keptCountsStartupLog;
// Names and SQL texts of the two tables and their indexes, read before the manager first opens the
// file.
std::vector<QStringList> g_keptCountsSchemaBefore;

// tbl_name selects a table together with its indexes; a view carries its own name there and stays
// out. Automatic indexes, such as those of a text primary key, have no SQL and are dropped. The
// fixed order lets the lists from before and after be compared with ==.
const QByteArray kCountsSchema = "SELECT name, sql FROM sqlite_master WHERE tbl_name IN "
                                 "('flowchart_documents', 'ui_design_documents') AND sql IS NOT "
                                 "NULL ORDER BY name;";

class KeptCountsStartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QDir home(QDir::homePath());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Kelo")));
        const QString path = home.filePath(QStringLiteral("Kelo/kelo.sqlite"));
        // The view reads element_count, so SQLite refuses to drop that column while the view
        // exists.
        EarlierListCounts::make(path,
            "CREATE VIEW design_counts AS SELECT id, element_count FROM ui_design_documents;");
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        g_keptCountsSchemaBefore = EarlierListCounts::rows(db, kCountsSchema);
        // The snapshot's connection is closed before the manager opens the same file, so it cannot
        // hold a lock in the manager's way.
        sqlite3_close(db);
        ::testing::internal::CaptureStdout();
        DatabaseManager::shared();
        g_keptCountsStartupLog = ::testing::internal::GetCapturedStdout();
    }
};

[[maybe_unused]] const bool g_keptCountsEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new KeptCountsStartupEnvironment);

std::vector<QStringList> keptRows(const QByteArray &sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] { return EarlierListCounts::rows(manager.db(), sql); });
}

} // namespace

TEST(DatabaseListCountsRollback, NoColumnIsTakenOutWhenOneCannotBe)
{
    ASSERT_NE(DatabaseManager::shared().db(), nullptr);
    // Six objects before the startup; without the two whose names end in _list, four must remain
    // with their texts unchanged.
    ASSERT_EQ(g_keptCountsSchemaBefore.size(), 6u);
    std::vector<QStringList> withoutListIndexes;
    for (const QStringList &object : g_keptCountsSchemaBefore) {
        if (!object.at(0).endsWith(QStringLiteral("_list")))
            withoutListIndexes.push_back(object);
    }
    ASSERT_EQ(withoutListIndexes.size(), 4u);
    EXPECT_EQ(keptRows(kCountsSchema), withoutListIndexes);
    // The flowchart counts must survive too, although the view reads only the design table: the
    // columns of both tables go together or not at all.
    EXPECT_EQ(keptRows("SELECT id, node_count, edge_count FROM flowchart_documents ORDER BY "
                       "created_at;"),
        (std::vector<QStringList> {
            { "whole", "3", "1" }, { "empty", "0", "0" }, { "garbled", "0", "0" } }));
    EXPECT_EQ(keptRows(EarlierListCounts::kStoredFlowcharts), EarlierListCounts::kFlowchartRows);
    EXPECT_EQ(keptRows(EarlierListCounts::kStoredDesigns), EarlierListCounts::kDesignRows);

    const std::string &log = g_keptCountsStartupLog;
    EXPECT_EQ(log.rfind("⚠️ SQL 执行错误: error in view design_counts", 0), 0u) << log;
    // The logged SQL starts with BEGIN IMMEDIATE, so the removal runs as one transaction.
    EXPECT_NE(log.find("\nSQL: BEGIN IMMEDIATE;\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("⚠️", 1), std::string::npos) << log;
}

TEST(DatabaseListCountsRollback, LaterWritesAreCommitted)
{
    DatabaseManager &manager = DatabaseManager::shared();
    // Autocommit is off while a transaction is open. If the failed one had been left open, the
    // update below would join it and not be committed.
    EXPECT_TRUE(manager.dbQueue.sync([&] { return sqlite3_get_autocommit(manager.db()) != 0; }));
    ASSERT_TRUE(manager.dbQueue.sync([&] {
        return manager.execute(QStringLiteral("UPDATE flowchart_documents SET title = 'later' "
                                              "WHERE id = 'empty';"));
    }));
    // A second connection sees only committed data; reading through the manager would show the new
    // title even inside an open transaction.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(manager.databaseURL().toUtf8().constData(), &other), SQLITE_OK);
    {
        // The inner block ends the statement before sqlite3_close(), which refuses a connection
        // that still has unfinished statements.
        SqlStatement read(other, "SELECT title FROM flowchart_documents WHERE id = 'empty';");
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.text(0), QStringLiteral("later"));
    }
    sqlite3_close(other);
}
