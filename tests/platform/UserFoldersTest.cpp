#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Each test file runs with a temporary HOME of its own.
TEST(UserFolders, DownloadsFollowTheUserDirsElseTheHomeFolder)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(UserFolders::downloadsFolder(), home + u"/Downloads"_qs);
    EXPECT_FALSE(QDir(home + u"/Downloads"_qs).exists()) << "neither created nor checked";

    QDir(home).mkpath(u".config"_qs);
    QFile dirs(home + u"/.config/user-dirs.dirs"_qs);
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/\xe4\xb8\x8b\xe8\xbd\xbd\"\n");
    dirs.close();
    qputenv("XDG_CONFIG_HOME", (home + u"/.config"_qs).toLocal8Bit());
    EXPECT_EQ(UserFolders::downloadsFolder(), home + u"/下载"_qs);
    EXPECT_EQ(UserFolders::downloadsFolderURL(), QUrl::fromLocalFile(home + u"/下载"_qs));
}

} // namespace
