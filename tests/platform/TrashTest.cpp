// Trashing keeps to the user's trash: it makes the trash where it is missing, never lands
// anywhere else (another account's folder, a link), takes names as long as the file system
// allows, and leaves the file in place with a reason when it cannot.
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUtf8StringView>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <ftw.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in folder by their bytes.
QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    return names;
}

// By the bytes: names that are no UTF-8 do not survive QFile.
QByteArray readAll(const QByteArray &path)
{
    FILE *file = std::fopen(path.constData(), "rb");
    if (!file)
        return {};
    char text[4096] = {};
    const size_t count = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    return QByteArray(text, qsizetype(count));
}

// Removes a tree by the bytes of its names, which QDir cannot do for names that are no UTF-8.
void removeTree(const QByteArray &path)
{
    ::nftw(
        path.constData(),
        [](const char *entry, const struct stat *, int, FTW *) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

class TrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(workingFolder.isValid());
        // A fresh account: no ~/.local/share at all.
        removeTree(QFile::encodeName(QDir::homePath()) + "/.local");
        // A relative trash would land here.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(workingFolder.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        removeTree(QFile::encodeName(QDir::homePath()) + "/.local");
    }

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

TEST_F(TrashTest, NamesTooLongForTheirRecordAreShortenedInTheTrashAndKeptWholeInTheRecord)
{
    QByteArray chinese;
    for (int i = 0; i < 82; ++i)
        chinese += "\xe4\xb8\xad"; // 中
    const struct
    {
        const char *what;
        QByteArray name;
        QByteArray extension;
    } cases[] {
        { "255 bytes", QByteArray(251, 'a') + ".txt", ".txt" },
        { "246 bytes", QByteArray(242, 'b') + ".txt", ".txt" },
        { "Chinese, cut between characters", chinese + ".txt", ".txt" },
        { "no UTF-8, no extension", QByteArray(255, '\x80'), "" },
        { "an extension longer than the room", "c." + QByteArray(253, 'x'), "" },
    };
    const QByteArray trashFiles = QFile::encodeName(trash()) + "/files";
    const QByteArray trashInfo = QFile::encodeName(trash()) + "/info";
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        QList<QByteArray> trashed;
        // Twice the same name: the second lands beside the first.
        for (int round = 0; round < 2; ++round) {
            const QByteArray path = QFile::encodeName(files.path()) + '/' + each.name;
            const int descriptor = ::creat(path.constData(), 0600);
            ASSERT_GE(descriptor, 0) << std::strerror(errno);
            ::close(descriptor);
            const QList<QByteArray> before = namesIn(trashFiles);
            ASSERT_EQ(Trash::moveToTrash(path), std::nullopt);
            struct stat status
            {
            };
            EXPECT_NE(::lstat(path.constData(), &status), 0);
            QList<QByteArray> added;
            for (const QByteArray &name : namesIn(trashFiles)) {
                if (!before.contains(name))
                    added.append(name);
            }
            ASSERT_EQ(added.size(), 1);
            const QByteArray name = added.first();
            EXPECT_LE(name.size() + 10, 255);
            EXPECT_TRUE(name.endsWith(each.extension));
            if (QUtf8StringView(each.name).isValidUtf8()) {
                EXPECT_TRUE(QUtf8StringView(name).isValidUtf8()) << name.toStdString();
            }
            const QByteArray record = readAll(trashInfo + '/' + name + ".trashinfo");
            EXPECT_TRUE(record.contains("\nPath=" + path.toPercentEncoding("/") + '\n'))
                << record.toStdString();
            trashed.append(name);
        }
        EXPECT_NE(trashed.at(0), trashed.at(1));
    }
}

TEST_F(TrashTest, ATrashWhoseFilesFolderIsALinkReceivesNothing)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(trash() + QStringLiteral("/info")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), trash() + QStringLiteral("/files")));
    const QString path = write(QStringLiteral("keep.txt"));
    const std::optional<QString> failure = Trash::moveToTrash(path);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("链接"))) << failure->toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(QDir(trash() + QStringLiteral("/info")).isEmpty());
}

// The trash at a file system's top, with a folder standing in for that top.
TEST(TopTrash, TheSharedTrashOrTheUsersOwnIsUsedOnlyWhenItPassesItsChecks)
{
    const QByteArray uid = QByteArray::number(::getuid());
    const bool root = ::geteuid() == 0;
    enum class Setup {
        nothing,
        ownOpenToOthers,
        ownIsALink,
        ownIsAnotherAccounts,
        sharedSticky,
        sharedNotSticky,
        sharedIsALink,
        sharedWithAnotherAccountsFolder,
    };
    const struct
    {
        const char *what;
        Setup setup;
        QByteArray folder; // under the top; empty when refused
        QString reason;
    } cases[] {
        { "nothing yet: the user's own is made", Setup::nothing, "/.Trash-" + uid, {} },
        { "the user's own open to others", Setup::ownOpenToOthers, {}, QStringLiteral("0700") },
        { "the user's own is a link", Setup::ownIsALink, {}, QStringLiteral("链接") },
        { "the user's own made by another account", Setup::ownIsAnotherAccounts, {},
            QStringLiteral("不属于当前用户") },
        { "a sticky shared trash", Setup::sharedSticky, "/.Trash/" + uid, {} },
        { "a shared trash without the sticky bit", Setup::sharedNotSticky, "/.Trash-" + uid, {} },
        { "a shared trash that is a link", Setup::sharedIsALink, "/.Trash-" + uid, {} },
        { "another account's folder in the shared trash", Setup::sharedWithAnotherAccountsFolder,
            "/.Trash-" + uid, {} },
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        const bool needsRoot = each.setup == Setup::ownIsAnotherAccounts
            || each.setup == Setup::sharedWithAnotherAccountsFolder;
        if (needsRoot && !root)
            continue; // only root can make a folder of another account's
        QTemporaryDir topFolder;
        ASSERT_TRUE(topFolder.isValid());
        const QByteArray top = QFile::encodeName(topFolder.path());
        const QByteArray own = top + "/.Trash-" + uid;
        const QByteArray shared = top + "/.Trash";
        QTemporaryDir target;
        switch (each.setup) {
        case Setup::nothing:
            break;
        case Setup::ownOpenToOthers:
            ASSERT_EQ(::mkdir(own.constData(), 0700), 0);
            ASSERT_EQ(::chmod(own.constData(), 0755), 0);
            break;
        case Setup::ownIsALink:
            ASSERT_EQ(::chmod(QFile::encodeName(target.path()).constData(), 0700), 0);
            ASSERT_EQ(::symlink(QFile::encodeName(target.path()).constData(), own.constData()), 0);
            break;
        case Setup::ownIsAnotherAccounts:
            ASSERT_EQ(::mkdir(own.constData(), 0700), 0);
            ASSERT_EQ(::chown(own.constData(), 65534, 65534), 0);
            break;
        case Setup::sharedSticky:
        case Setup::sharedNotSticky:
        case Setup::sharedWithAnotherAccountsFolder:
            ASSERT_EQ(::mkdir(shared.constData(), 0700), 0);
            ASSERT_EQ(::chmod(shared.constData(),
                          each.setup == Setup::sharedNotSticky ? 0777 : (S_ISVTX | 0777)),
                0);
            if (each.setup == Setup::sharedWithAnotherAccountsFolder) {
                ASSERT_EQ(::mkdir((shared + '/' + uid).constData(), 0700), 0);
                ASSERT_EQ(::chown((shared + '/' + uid).constData(), 65534, 65534), 0);
            }
            break;
        case Setup::sharedIsALink:
            ASSERT_EQ(::chmod(QFile::encodeName(target.path()).constData(), S_ISVTX | 0777), 0);
            ASSERT_EQ(
                ::symlink(QFile::encodeName(target.path()).constData(), shared.constData()), 0);
            break;
        }
        QByteArray trash;
        const std::optional<QString> failure = Trash::topTrashFolder(top, trash);
        if (each.folder.isEmpty()) {
            ASSERT_TRUE(failure);
            EXPECT_TRUE(failure->contains(each.reason)) << failure->toStdString();
            EXPECT_TRUE(QDir(target.path()).isEmpty());
            continue;
        }
        ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
        EXPECT_EQ(trash, top + each.folder);
        struct stat status
        {
        };
        ASSERT_EQ(::lstat(trash.constData(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_TRUE(QDir(target.path()).isEmpty()) << "nothing made through a link";
    }
}

} // namespace
