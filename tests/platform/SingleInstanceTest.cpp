// One start of an account runs: a later one hands its request over, and a socket left by a run
// that crashed is taken over. The lock lives only in a folder no other account can reach: the
// runtime folder when it is the user's own, else a private folder in the cache folder, and a start
// that can have neither says so.
#include "platform/SingleInstance.h"

#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

QString freshKey()
{
    return QUuid::createUuid().toString();
}

TEST(SingleInstance, ALaterStartHandsItsRequestToTheRunningOne)
{
    const QString key = freshKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    QList<QByteArray> received;
    QObject::connect(&first, &SingleInstance::messageReceived, &first,
        [&received](const QByteArray &message) { received.append(message); });

    {
        SingleInstance second(key);
        EXPECT_FALSE(second.isPrimary());
        EXPECT_TRUE(second.problem().isEmpty());
        // Handed over before the running one looks: it waits in the backlog.
        EXPECT_TRUE(second.handOver(QByteArray("text\0/tmp/a b.txt", 17)));
        EXPECT_TRUE(second.handOver(QByteArray()));
    }
    first.acceptRequests();
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 2; }));
    EXPECT_EQ(received.at(0), QByteArray("text\0/tmp/a b.txt", 17));
    EXPECT_EQ(received.at(1), QByteArray());

    SingleInstance other(freshKey());
    EXPECT_TRUE(other.isPrimary()) << "another account runs apart";
}

TEST(SingleInstance, ASocketLeftByACrashedRunIsTakenOver)
{
    const QString key = freshKey();
    QByteArray socketPath;
    {
        SingleInstance crashed(key);
        ASSERT_TRUE(crashed.isPrimary());
        socketPath = crashed.socketPath();
    }
    // What a run killed with -9 leaves: the socket file, bound once, nobody listening.
    ASSERT_FALSE(socketPath.isEmpty());
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(stale);

    SingleInstance next(key);
    EXPECT_TRUE(next.isPrimary()) << next.problem().toStdString();
    next.acceptRequests();
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    SingleInstance later(key);
    EXPECT_FALSE(later.isPrimary());
    EXPECT_TRUE(later.handOver("raise"));
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
}

// Restores the folders' variables a test changes.
class SingleInstanceFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        ::chmod(QFile::encodeName(scratch.path()).constData(), 0700);
    }
    void TearDown() override
    {
        restore("XDG_RUNTIME_DIR", m_runtime);
        restore("XDG_CACHE_HOME", m_cache);
    }
    static void restore(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    static std::optional<QByteArray> saved(const char *name)
    {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }
    QString folder(const QString &name, QFile::Permissions permissions) const
    {
        const QString path = scratch.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        QFile::setPermissions(path, permissions);
        return path;
    }

    QTemporaryDir scratch;
    QString fallback() const { return QDir::homePath() + QStringLiteral("/.cache/Kelo/instance"); }

private:
    std::optional<QByteArray> m_runtime = saved("XDG_RUNTIME_DIR");
    std::optional<QByteArray> m_cache = saved("XDG_CACHE_HOME");
};

TEST_F(SingleInstanceFolders, TheLockStaysInAFolderOfTheUsersOwnAndTheGuardHolds)
{
    constexpr auto kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString own = folder(QStringLiteral("own"), kPrivate);
    const QString open = folder(QStringLiteral("open"),
        kPrivate | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString linked = scratch.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(own, linked));
    // What another account made first: its own folder, 0700.
    const QString others = folder(QStringLiteral("others"), kPrivate);
    const bool canGiveAway
        = ::chown(QFile::encodeName(others).constData(), 65534, 65534) == 0 && ::geteuid() != 65534;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache")));

    struct Case
    {
        const char *what;
        std::optional<QString> runtime;
        QString lockFolder;
    };
    const std::vector<Case> cases {
        { "the user's runtime folder", own, own },
        { "no runtime folder", std::nullopt, fallback() },
        { "a relative runtime folder", QStringLiteral("run/user"), fallback() },
        { "a runtime folder others may enter", open, fallback() },
        { "a runtime folder that is a link", linked, fallback() },
        { "another account's runtime folder", canGiveAway ? others : QString(), fallback() },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        if (each.runtime && each.runtime->isEmpty())
            continue; // only root can give a folder away
        if (each.runtime)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*each.runtime));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        const QString key = freshKey();
        SingleInstance first(key);
        ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
        EXPECT_TRUE(first.problem().isEmpty()) << first.problem().toStdString();
        EXPECT_EQ(QFileInfo(QFile::decodeName(first.socketPath())).path(), each.lockFolder);
        SingleInstance second(key);
        EXPECT_FALSE(second.isPrimary());
        EXPECT_TRUE(second.problem().isEmpty()) << second.problem().toStdString();
        EXPECT_TRUE(second.handOver("raise", 2000));
    }
    struct stat made
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(fallback()).constData(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_TRUE(QDir(QStringLiteral("/")).entryList({ QStringLiteral("kelo-*") }).isEmpty())
        << "nothing at the root of the file system";
}

TEST_F(SingleInstanceFolders, AFolderAtTheLocksNameMovesTheLockToThePrivateFolder)
{
    const QString own
        = folder(QStringLiteral("own"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    const QString key = freshKey();
    QString lockPath;
    {
        SingleInstance probe(key);
        ASSERT_TRUE(probe.isPrimary());
        lockPath = QFile::decodeName(probe.socketPath())
                       .replace(QStringLiteral(".socket"), QStringLiteral(".lock"));
    }
    ASSERT_TRUE(QFile::exists(lockPath));
    ASSERT_TRUE(QFile::remove(lockPath));
    ASSERT_TRUE(QDir().mkdir(lockPath));

    SingleInstance first(key);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    EXPECT_EQ(QFileInfo(QFile::decodeName(first.socketPath())).path(), fallback());
    SingleInstance second(key);
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(second.problem().isEmpty());
    EXPECT_TRUE(second.handOver("raise", 2000));
}

TEST_F(SingleInstanceFolders, ARequestReachesTheRunningStartInAFolderDeeperThanASocketAddress)
{
    // A socket's address holds 108 bytes: a deep home folder's cache lies beyond.
    QString deep = scratch.path();
    while (deep.size() < 160)
        deep += QStringLiteral("/a-rather-long-folder-name");
    ASSERT_TRUE(QDir().mkpath(deep));
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(deep));
    const QString key = freshKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    ASSERT_GT(first.socketPath().size(), 108);
    QList<QByteArray> received;
    QObject::connect(&first, &SingleInstance::messageReceived, &first,
        [&received](const QByteArray &message) { received.append(message); });
    first.acceptRequests();

    SingleInstance second(key);
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(second.handOver("raise", 2000));
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
    EXPECT_EQ(received.first(), QByteArray("raise"));
}

TEST_F(SingleInstanceFolders, AStartThatCanHaveNoLockSaysWhy)
{
    qunsetenv("XDG_RUNTIME_DIR");
    // The cache folder's place is taken by a file: no private folder can be made.
    const QString blocked = scratch.filePath(QStringLiteral("cache"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocked));

    SingleInstance start(freshKey());
    EXPECT_FALSE(start.isGuarded());
    EXPECT_FALSE(start.isPrimary());
    EXPECT_TRUE(start.problem().contains(QStringLiteral("无法确保只运行一个 Kelo")))
        << start.problem().toStdString();
    EXPECT_TRUE(start.problem().contains(QStringLiteral("XDG_RUNTIME_DIR")));
    EXPECT_TRUE(start.problem().contains(blocked)) << start.problem().toStdString();
}

} // namespace
