// Another program holds the database while Kelo starts, before the quick view, the service monitor
// and the database browser made their own tables: once the lock is gone and the window opened the
// database by itself, the tables are there and the three features store and list, without a
// second start.
#include "DatabaseProblemWindow.h"

#include "core/SqlStatement.h"

#include "features/database/DatabaseSourceRepository.h"
#include "features/database/DatabaseViewModel.h"
#include "features/quickview/QuickFileSourceRepository.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"

#include <memory>

namespace {

std::unique_ptr<BadDatabases::LockHolder> g_lock;

class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_lock = std::make_unique<BadDatabases::LockHolder>(QDir::homePath());
        ASSERT_TRUE(g_lock->isHolding());
        DatabaseManager::shared();
        // Made while the database cannot be used: none of them makes its table.
        EXPECT_TRUE(ServiceMonitorRepository::shared().fetchAll().isEmpty());
        EXPECT_TRUE(QuickFileSourceRepository::shared().fetchAll().isEmpty());
        EXPECT_TRUE(DatabaseSourceRepository::shared().fetchAll().isEmpty());
    }
    void TearDown() override { g_lock.reset(); }
};

[[maybe_unused]] const bool g_lockedFirstStartTablesEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);

// The tables of the three features that are in the database.
QStringList tables()
{
    return DatabaseManager::shared().withDatabase([](sqlite3 *db) {
        QStringList names;
        SqlStatement statement(db,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('quick_view_files', "
            "'monitored_services', 'monitored_service_runs', 'database_sources') ORDER BY name;");
        while (statement.step())
            names.append(statement.text(0));
        return names;
    });
}

} // namespace

TEST(LockedFirstStartTables, AreMadeOnceTheLockIsGoneAndTheFeaturesStoreWithoutARestart)
{
    DatabaseProblemWindow::OpenedWindow window;
    ASSERT_NO_FATAL_FAILURE(
        DatabaseProblemWindow::expectShown(window.root, DatabaseProblem::Kind::busy));
    RootView &root = window.root;

    g_lock->release();
    ASSERT_TRUE(
        QTest::qWaitFor([&root] { return !root.databaseProblemView()->isVisible(); }, 15000));
    EXPECT_EQ(tables().join(QStringLiteral(", ")).toStdString(),
        "database_sources, monitored_service_runs, monitored_services, quick_view_files");

    ServiceMonitorViewModel &services = root.state().viewModel<ServiceMonitorViewModel>();
    MonitoredService service;
    service.name = QStringLiteral("本地服务");
    service.workingDirectory = QDir::homePath();
    service.launchCommand = QStringLiteral("sleep 30");
    service.category = QStringLiteral("开发环境");
    service.colorHex = QStringLiteral("D97B29");
    EXPECT_TRUE(services.addService(service));
    ASSERT_EQ(services.monitoredServices().size(), 1);
    EXPECT_EQ(services.monitoredServices().first().name, service.name);

    QuickViewViewModel &quickView = root.state().viewModel<QuickViewViewModel>();
    const QString notes = QDir::home().filePath(QStringLiteral("notes.txt"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("笔记\n");
    file.close();
    EXPECT_EQ(quickView.addQuickFile({ QStringLiteral("笔记"), notes, QStringLiteral("文档"),
                  QStringLiteral("1976D2") }),
        QuickFileWriteResult::saved);
    ASSERT_EQ(quickView.quickFiles().size(), 1);
    EXPECT_EQ(quickView.quickFiles().first().filePath, notes);

    DatabaseViewModel &databases = root.state().viewModel<DatabaseViewModel>();
    EXPECT_TRUE(
        databases.addDatabaseSource(QStringLiteral("Kelo"), window.path, QStringLiteral("1976D2")));
    ASSERT_EQ(databases.databaseSources().size(), 1);
    EXPECT_EQ(databases.databaseSources().first().filePath, window.path);
}
