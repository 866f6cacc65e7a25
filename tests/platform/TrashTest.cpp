// Trashing keeps to the user's trash: it makes the trash where it is missing, never lands
// anywhere else, and leaves the file in place with a reason when it cannot.
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(workingFolder.isValid());
        // A fresh account: no ~/.local/share at all.
        QDir(QDir::homePath() + QStringLiteral("/.local")).removeRecursively();
        // A relative trash would land here.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(workingFolder.path());
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    QString write(const QString &name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
        return path;
    }

    static QString trash() { return Trash::homeTrashFolder(); }

    QTemporaryDir files { QDir::homePath() + QStringLiteral("/files-XXXXXX") };
    QTemporaryDir workingFolder;
    QString previousFolder;
};

TEST_F(TrashTest, AFreshAccountGetsItsTrashMadeAndTheFileArrivesThere)
{
    const QString path = write(QStringLiteral("report.txt"));
    EXPECT_EQ(Trash::moveToTrash(path), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(trash(), QDir::homePath() + QStringLiteral("/.local/share/Trash"));
    EXPECT_TRUE(QFileInfo::exists(trash() + QStringLiteral("/files/report.txt")));
    QFile info(trash() + QStringLiteral("/info/report.txt.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray record = info.readAll();
    EXPECT_TRUE(
        record.startsWith("[Trash Info]\nPath=" + QFile::encodeName(path) + "\nDeletionDate="))
        << record.toStdString();
    for (const QString &folder : { QStringLiteral("/files"), QStringLiteral("/info") }) {
        struct stat status
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(trash() + folder).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    EXPECT_TRUE(QDir(workingFolder.path()).isEmpty()) << "nothing trashed beside the program";

    // A second file of that name keeps the first.
    const QString again = write(QStringLiteral("report.txt"));
    EXPECT_EQ(Trash::moveToTrash(again), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(trash() + QStringLiteral("/files/report 2.txt")));
    EXPECT_TRUE(QFileInfo::exists(trash() + QStringLiteral("/info/report 2.txt.trashinfo")));
}

TEST_F(TrashTest, ATrashThatIsNoFolderLeavesTheFileWhereItWasWithAReason)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(trash()).absolutePath()));
    QFile blocker(trash());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = write(QStringLiteral("keep.txt"));
    const std::optional<QString> failure = Trash::moveToTrash(path);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("不是文件夹"))) << failure->toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(workingFolder.path()).isEmpty());
}

TEST_F(TrashTest, AMissingFileFailsAndANameOutsideUtf8IsTrashedByItsBytes)
{
    const std::optional<QString> missing = Trash::moveToTrash(files.filePath("gone.txt"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, QStringLiteral("文件不存在"));

    const QByteArray path = QFile::encodeName(files.path()) + "/caf\xe9.txt";
    const int descriptor = ::creat(path.constData(), 0600);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    EXPECT_EQ(Trash::moveToTrash(path), std::nullopt);
    struct stat status
    {
    };
    EXPECT_NE(::lstat(path.constData(), &status), 0);
    const QByteArray trashed = QFile::encodeName(trash()) + "/files/caf\xe9.txt";
    EXPECT_EQ(::lstat(trashed.constData(), &status), 0);
    const QByteArray infoPath = QFile::encodeName(trash()) + "/info/caf\xe9.txt.trashinfo";
    FILE *record = std::fopen(infoPath.constData(), "r");
    ASSERT_TRUE(record);
    char text[512] = {};
    const size_t count = std::fread(text, 1, sizeof text - 1, record);
    std::fclose(record);
    EXPECT_TRUE(QByteArray(text, qsizetype(count)).contains("/caf%E9.txt\n"));
}

} // namespace
