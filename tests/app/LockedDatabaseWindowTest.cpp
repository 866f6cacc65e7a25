// Another program holds an exclusive lock on the database (a rollback journal): start-up waits
// one busy timeout, not one per set-up statement; the window says the data is busy and retries
// by itself, then shows what is stored once the lock is gone.
#include "DatabaseProblemWindow.h"

#include "features/memos/MemosViewModel.h"

#include <QElapsedTimer>

#include <memory>

namespace {

std::unique_ptr<BadDatabases::LockHolder> g_lock;
QString g_startupLog;
qint64 g_startupMs = 0;

class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_lock = std::make_unique<BadDatabases::LockHolder>(QDir::homePath());
        ASSERT_TRUE(g_lock->isHolding());
        ::testing::internal::CaptureStdout();
        QElapsedTimer timer;
        timer.start();
        DatabaseManager::shared();
        g_startupMs = timer.elapsed();
        g_startupLog = QString::fromStdString(::testing::internal::GetCapturedStdout());
    }
    void TearDown() override { g_lock.reset(); }
};

[[maybe_unused]] const bool g_environment
    = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);

} // namespace

TEST(LockedDatabaseWindow, SaysTheDataIsBusyThenLoadsItWhenTheLockIsGone)
{
    // One busy timeout of 3 s for the whole set-up (each statement waited one: 60-70 s).
    EXPECT_LT(g_startupMs, 10000);
    // One statement waited; the rest of the set-up did not run.
    EXPECT_EQ(g_startupLog.count(QStringLiteral("❌ ")), 1) << g_startupLog.toStdString();
    EXPECT_FALSE(g_startupLog.contains(QStringLiteral("SQL 执行错误")))
        << g_startupLog.toStdString();

    DatabaseProblemWindow::OpenedWindow window;
    DatabaseProblemWindow::expectProblemShownWritingNothing(
        window, DatabaseProblem::Kind::busy, QStringLiteral("database_busy"));
    RootView &root = window.root;

    g_lock->release();
    ASSERT_TRUE(
        QTest::qWaitFor([&root] { return !root.databaseProblemView()->isVisible(); }, 15000));
    EXPECT_TRUE(root.sidebar()->isVisible());
    const MemosViewModel &viewModel = root.state().viewModel<MemosViewModel>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewModel.allMemos().isEmpty(); }, 15000));
    const QList<KeloMemo> memos = viewModel.allMemos();
    ASSERT_EQ(memos.size(), 1);
    EXPECT_EQ(memos.first().id, QString::fromLatin1(BadDatabases::kLockedMemoId));
}
