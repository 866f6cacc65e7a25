// A kelo.sqlite made while the flowchart and UI design lists kept their counts in columns of the
// documents' tables: the first start takes the indexes over them out, then the columns, each in
// one transaction, so the tables read as a new database's do, every document kept.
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

std::string g_retiredCountsStartupLog;

class RetiredCountsStartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QDir home(QDir::homePath());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Kelo")));
        EarlierListCounts::make(home.filePath(QStringLiteral("Kelo/kelo.sqlite")));
        ::testing::internal::CaptureStdout();
        DatabaseManager::shared();
        g_retiredCountsStartupLog = ::testing::internal::GetCapturedStdout();
    }
};

[[maybe_unused]] const bool g_retiredCountsEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new RetiredCountsStartupEnvironment);

const QByteArray kDiagramSchema = "SELECT name, sql FROM sqlite_master WHERE tbl_name IN "
                                  "('flowchart_documents', 'ui_design_documents') AND sql IS NOT "
                                  "NULL ORDER BY name;";

std::vector<QStringList> storedRows(const QByteArray &sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] { return EarlierListCounts::rows(manager.db(), sql); });
}

// What the schema's texts store for the two tables and their indexes in a new database.
std::vector<QStringList> freshSchema()
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const QString &text : DatabaseSchema::texts())
        sqlite3_exec(db, text.toUtf8().constData(), nullptr, nullptr, nullptr);
    std::vector<QStringList> schema = EarlierListCounts::rows(db, kDiagramSchema);
    sqlite3_close(db);
    return schema;
}

} // namespace

TEST(DatabaseListCounts, TheTablesReadAsANewDatabasesWithEveryDocumentKept)
{
    ASSERT_NE(DatabaseManager::shared().db(), nullptr);
    EXPECT_EQ(g_retiredCountsStartupLog, "");
    const std::vector<QStringList> schema = storedRows(kDiagramSchema);
    EXPECT_EQ(schema, freshSchema());
    ASSERT_EQ(schema.size(), 4u) << "two tables, each with its updated_at index";
    for (const QStringList &object : schema)
        EXPECT_FALSE(object.at(1).contains(QStringLiteral("_count"))) << object.at(1).toStdString();

    EXPECT_EQ(storedRows(EarlierListCounts::kStoredFlowcharts), EarlierListCounts::kFlowchartRows);
    EXPECT_EQ(storedRows(EarlierListCounts::kStoredDesigns), EarlierListCounts::kDesignRows);

    DatabaseManager &manager = DatabaseManager::shared();
    EXPECT_TRUE(manager.dbQueue.sync([&] { return sqlite3_get_autocommit(manager.db()) != 0; }));
}
