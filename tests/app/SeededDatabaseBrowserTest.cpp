// The database browser on its default source, the program's own kelo.sqlite, once the laboratory
// has seeded every feature: the file's tables are listed and counted and their schema shown,
// nothing of it called damaged, and nothing logged.
#include "app/FeatureList.h"
#include "state/DemoData.h"

#include "features/database/DatabaseViewModel.h"

#include "core/DatabaseSchema.h"

#include "support/Waiting.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

TEST(SeededDatabaseBrowser, TheDefaultSourceShowsEveryTableOfTheSeededDatabase)
{
    ASSERT_TRUE(DemoData::seedAll(FeatureList::models()));

    ::testing::internal::CaptureStdout();
    DatabaseViewModel viewModel;
    viewModel.loadDatabaseSources();
    ASSERT_EQ(viewModel.selectedSourceId(), QStringLiteral("src-kelo-default"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel.isReading(); }));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return !viewModel.tables().isEmpty() || viewModel.tablesError(); }));
    EXPECT_FALSE(viewModel.tablesError()) << viewModel.tablesError()->message.toStdString();

    QStringList names;
    qint64 rows = 0;
    for (const DatabaseTable &table : viewModel.tables()) {
        names.append(table.name);
        rows += table.rowCount;
    }
    for (const char *table : { "projects", "memos", "mindmap_documents", "flowchart_documents",
             "ui_design_documents", "database_sources" })
        EXPECT_TRUE(names.contains(QLatin1String(table))) << table;
    EXPECT_GT(rows, 0);

    viewModel.selectTable(QStringLiteral("flowchart_documents"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel.isReading(); }));
    EXPECT_FALSE(viewModel.selectedTableError());
    EXPECT_EQ(viewModel.selectedTableColumns().size(), 7);
    // What the schema's text stores: the text without "IF NOT EXISTS" and its index.
    QString stored = DatabaseSchema::texts().at(13).section(QLatin1Char(';'), 0, 0);
    stored.replace(QStringLiteral("IF NOT EXISTS "), QString());
    EXPECT_EQ(viewModel.selectedTableDDL(), stored);
    EXPECT_FALSE(viewModel.selectedTableRows().isEmpty());

    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("数据库文件已损坏"), std::string::npos) << log;
    EXPECT_EQ(log.find("SQLiteReader"), std::string::npos) << log;
}
