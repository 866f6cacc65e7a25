// Another program holds the database while Kelo starts, before the quick view and the database
// browser made their own tables, and while the services table is still as an earlier Kelo left it,
// with a service it started that still runs: once the lock is gone and the window opened the
// database by itself, the tables are there, that service is found again, and the three features
// store and list, without a second start.
#include "DatabaseProblemWindow.h"

#include "core/SqlStatement.h"

#include "features/database/DatabaseSourceRepository.h"
#include "features/database/DatabaseViewModel.h"
#include "features/quickview/QuickFileSourceRepository.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceLauncher.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "platform/ProcessSignals.h"
#include "platform/SpawnSetup.h"

// The earlier services table, from the service monitor's tests.
#include "features/servicemonitor/EarlierServiceTable.h"

#include <sqlite3.h>

#include <csignal>
#include <memory>
#include <sys/wait.h>

namespace {

std::unique_ptr<BadDatabases::LockHolder> g_heldAtStart;
constexpr char kEarlierService[] = "EARLIER-SERVICE";
pid_t g_earlierService = -1;

// What an earlier Kelo left: a service it started that runs on (in a process group of its own,
// with the service's mark), kept in a run_ column of its row.
void leaveARunningServiceOfAnEarlierKelo(const QString &databasePath)
{
    const QString id = QString::fromLatin1(kEarlierService);
    QList<QByteArray> environment;
    for (const QString &entry : ServiceLauncher::environment(id))
        environment.append(entry.toLocal8Bit());
    const SpawnStrings envp(environment);
    SpawnSetup setup(POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    char sleep[] = "/bin/sleep";
    char seconds[] = "300";
    char *arguments[] = { sleep, seconds, nullptr };
    ASSERT_EQ(setup.spawn(&g_earlierService, sleep, arguments, envp.data()), 0);
    ASSERT_TRUE(
        TestSupport::waitFor([] { return ::getpgid(g_earlierService) == g_earlierService; }));
    const std::optional<ProcessSignals::ProcessInfo> process
        = ProcessSignals::read(g_earlierService);
    ASSERT_TRUE(process.has_value());

    QString script = EarlierServiceTable::kStoredCreateText + QStringLiteral(";\n");
    for (const char *added : EarlierServiceTable::kAddedRunColumns)
        script += QString::fromUtf8(added) + QLatin1Char('\n');
    script += QStringLiteral(
        "INSERT INTO monitored_services (id, name, description, working_directory, "
        "launch_command, port, category, color_hex, sort_order, created_at, updated_at, run_pid, "
        "run_group, run_start_ticks, run_boot_id, run_scope) VALUES ('%1', '早先的服务', '', "
        "'~', 'sleep 300', NULL, '开发环境', 'D97B29', 1, 1700000000, 1700000000, %2, %2, %3, "
        "'%4', '');")
                  .arg(id)
                  .arg(g_earlierService)
                  .arg(process->startTime)
                  .arg(ProcessSignals::bootId());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class LockedFirstStartEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        QDir().mkpath(QDir::homePath() + QStringLiteral("/Kelo"));
        leaveARunningServiceOfAnEarlierKelo(BadDatabases::databasePath(QDir::homePath()));
        g_heldAtStart = std::make_unique<BadDatabases::LockHolder>(QDir::homePath());
        ASSERT_TRUE(g_heldAtStart->isHolding());
        DatabaseManager::shared();
        // Made while the database cannot be used: none of them makes its table.
        EXPECT_TRUE(ServiceMonitorRepository::shared().fetchAll().isEmpty());
        EXPECT_TRUE(QuickFileSourceRepository::shared().fetchAll().isEmpty());
        EXPECT_TRUE(DatabaseSourceRepository::shared().fetchAll().isEmpty());
    }
    void TearDown() override
    {
        g_heldAtStart.reset();
        if (g_earlierService > 0) {
            ::kill(-g_earlierService, SIGKILL);
            ::waitpid(g_earlierService, nullptr, 0);
        }
    }
};

[[maybe_unused]] const bool g_lockedFirstStartTablesEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new LockedFirstStartEnvironment);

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

    g_heldAtStart->release();
    ASSERT_TRUE(
        QTest::qWaitFor([&root] { return !root.databaseProblemView()->isVisible(); }, 15000));
    EXPECT_EQ(tables().join(QStringLiteral(", ")).toStdString(),
        "database_sources, monitored_service_runs, monitored_services, quick_view_files");

    EXPECT_EQ(EarlierServiceTable::storedCreateText(), EarlierServiceTable::kStoredCreateText);

    // The service the earlier Kelo started is found again as the one it started.
    ServiceMonitorViewModel &services = root.state().viewModel<ServiceMonitorViewModel>();
    const QString earlier = QString::fromLatin1(kEarlierService);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        const std::optional<MonitoredService> found = services.service(earlier);
        return found && found->status == ServiceRunStatus::running;
    }));
    EXPECT_EQ(services.service(earlier)->pid, g_earlierService);
    EXPECT_EQ(services.processControl().ownRunningPid(earlier), g_earlierService);

    MonitoredService service;
    service.name = QStringLiteral("本地服务");
    service.workingDirectory = QDir::homePath();
    service.launchCommand = QStringLiteral("sleep 30");
    service.category = QStringLiteral("开发环境");
    service.colorHex = QStringLiteral("D97B29");
    EXPECT_TRUE(services.addService(service));
    ASSERT_EQ(services.monitoredServices().size(), 2);
    EXPECT_EQ(services.monitoredServices().last().name, service.name);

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
