// What writers killed part way left behind is swept after the start, off the main thread, from
// every folder the program writes into, and nothing else is.
#include "app/ApplicationSetup.h"

#include "core/DatabaseManager.h"
#include "platform/Preferences.h"
#include "platform/UserFolders.h"
#include "platform/WorkerPool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// A file as a killed writer leaves it: written, then untouched for ten minutes.
void leave(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("half"), 4);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
}

TEST(LeftoverSweep, EveryFolderTheProgramWritesIntoIsSweptAtStart)
{
    const QString data = DatabaseManager::shared().baseDirectory();
    const QString config = QFileInfo(Preferences::shared().filePath()).absolutePath();
    const QString downloads = UserFolders::downloadsFolder();
    const QString chosen = QDir::homePath() + QStringLiteral("/其他下载");
    ASSERT_TRUE(Preferences::shared()
                    .set(QStringLiteral("kelo_custom_downloads_folder_path"), chosen)
                    .ok());
    const QStringList swept = { data + QStringLiteral("/.kelo-a1B2c3.part"),
        data + QStringLiteral("/base/proj_12345678/.kelo-b1B2c3.part"),
        data + QStringLiteral("/base/proj_12345678/assets/.kelo-c1B2c3.part"),
        config + QStringLiteral("/.kelo-d1B2c3.part"),
        QDir::homePath() + QStringLiteral("/.cache/Kelo/documents/.kelo-e1B2c3.part"),
        downloads + QStringLiteral("/.kelo-f1B2c3.part"),
        downloads + QStringLiteral("/报告_单页拆分_1/.kelo-g1B2c3.part"),
        chosen + QStringLiteral("/.kelo-h1B2c3.part") };
    const QStringList kept = { downloads + QStringLiteral("/movie.part"),
        downloads + QStringLiteral("/.kelo-short.part"),
        downloads + QStringLiteral("/a/b/.kelo-i1B2c3.part"), // not made by the tools
        QDir::homePath() + QStringLiteral("/.kelo-j1B2c3.part") }; // not a folder we write to
    for (const QString &path : swept + kept)
        leave(path);

    ApplicationSetup::sweepLeftovers();
    ASSERT_TRUE(WorkerPool::shared()->waitForDone(30000));
    for (const QString &path : swept)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
