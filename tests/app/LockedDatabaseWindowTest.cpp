// Another program holds an exclusive lock on the database (a rollback journal): start-up waits
// one busy timeout, not one per set-up statement; the window says the data is busy and retries
// by itself, then shows what is stored once the lock is gone.
#include "DatabaseProblemWindow.h"

#include "features/memos/MemosViewModel.h"

#include <memory>

namespace {

std::unique_ptr<BadDatabases::LockHolder> g_lock;
QString g_startupLog;

class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_lock = std::make_unique<BadDatabases::LockHolder>(QDir::homePath());
        ASSERT_TRUE(g_lock->isHolding());
        ::testing::internal::CaptureStdout();
        DatabaseManager::shared();
        g_startupLog = QString::fromStdString(::testing::internal::GetCapturedStdout());
    }
    void TearDown() override { g_lock.reset(); }
};

[[maybe_unused]] const bool g_lockedDatabaseWindowEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);

} // namespace

TEST(LockedDatabaseWindow, SaysTheDataIsBusyThenLoadsItWhenTheLockIsGone)
{
    // One busy timeout of 3 s for the whole set-up, not one for each statement (60-70 s): one
    // statement waited; the rest of the set-up did not run.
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
