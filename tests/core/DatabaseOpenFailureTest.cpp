// A plain file named "Kelo" in the home directory: the data folder cannot exist, the open fails,
// and the program carries on without a connection.
#include "core/DatabaseManager.h"
#include "support/FileEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

std::string g_startupLog;

class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        QFile file(QDir::homePath() + QStringLiteral("/Kelo"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's file");
        file.close();
        ::testing::internal::CaptureStdout();
        DatabaseManager::shared();
        g_startupLog = ::testing::internal::GetCapturedStdout();
    }
};

[[maybe_unused]] const bool g_environment
    = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);

} // namespace

TEST(DatabaseOpenFailure, LeavesNoHandleAndLogsTheOneLine)
{
    DatabaseManager &manager = DatabaseManager::shared();
    EXPECT_EQ(manager.db(), nullptr);
    const QString path = QDir::homePath() + QStringLiteral("/Kelo/kelo.sqlite");
    EXPECT_EQ(g_startupLog, "❌ 无法打开 SQLite 数据库: " + path.toStdString() + "\n");

    // The file stays a file with its content; nothing was created over it.
    const QString kelo = QDir::homePath() + QStringLiteral("/Kelo");
    EXPECT_TRUE(QFileInfo(kelo).isFile());
    QFile file(kelo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "someone else's file");
}

TEST(DatabaseOpenFailure, EveryOperationFailsQuietly)
{
    DatabaseManager &manager = DatabaseManager::shared();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(
        manager.dbQueue.sync([&] { return manager.execute(QStringLiteral("SELECT 1;")); }));
    manager.seedRequirementsDemoData();
    manager.clearRequirementsData();
    EXPECT_EQ(manager.storageSize(), 0);
    EXPECT_EQ(
        manager.attachmentsDirectory(), QDir::homePath() + QStringLiteral("/Kelo/attachments"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(QFileInfo::exists(manager.attachmentsDirectory()));
}
