// One start of a home runs, whatever path names the home and whatever became of its cache: a later
// one hands its request over, and a socket left by a run that crashed is taken over. The lock lives
// in the home itself (its .cache/Kelo/instance, 0700) and the running start answers on an abstract
// socket named from the home, so a start finds it whatever runtime or cache folder its environment
// names, also when the cache takes no write; the runtime folder holds the lock only when the home
// cannot, and the abstract name where neither can. Whatever stands at the socket's name beside the
// lock is cleared or stepped around.
#include "platform/SingleInstance.h"

#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <optional>

namespace {

// Mode 0700 in Qt's flags. Adding read and enter for group and others, as one test below does,
// gives 0755.
constexpr auto kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Restores the folders' variables a test changes, and gives each test homes of its own.
class SingleInstanceHomes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        ::chmod(QFile::encodeName(scratch.path()).constData(), 0700);
    }
    // Runs after a failed ASSERT too, so a folder named by one test does not leak into the next
    // one in the same process.
    void TearDown() override
    {
        restore("XDG_RUNTIME_DIR", m_runtime);
        restore("XDG_CACHE_HOME", m_cache);
    }
    // An empty optional stands for a variable that was not set, which is not the same as one set
    // to an empty text, so it is unset again instead of being put back empty.
    static void restore(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    static std::optional<QByteArray> saved(const char *name)
    {
        // qgetenv() gives an empty array for an unset variable as well, so the question has to be
        // asked first to keep the two cases apart.
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }
    static void setRuntime(const std::optional<QString> &folder)
    {
        if (folder)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*folder));
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    // An existing folder is accepted, so asking twice for one name gives the same path, which a
    // later check on home "1" relies on. The permissions go to the last part of the path alone:
    // for "homes/one" the folder "homes" keeps what mkpath() gave it.
    QString folder(const QString &name, QFile::Permissions permissions = kPrivate) const
    {
        const QString path = scratch.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        QFile::setPermissions(path, permissions);
        return path;
    }
    QString home(const QString &name) const { return folder(QStringLiteral("homes/") + name); }
    static QString lockFolderOf(const QString &home)
    {
        return home + QStringLiteral("/.cache/Kelo/instance");
    }

    QTemporaryDir scratch;

private:
    // These initialisers run while the fixture is constructed, before SetUp() and the test body,
    // so they hold the environment as it was before any change by the test.
    std::optional<QByteArray> m_runtime = saved("XDG_RUNTIME_DIR");
    std::optional<QByteArray> m_cache = saved("XDG_CACHE_HOME");
};

TEST_F(SingleInstanceHomes, ALaterStartHandsItsRequestToTheRunningOne)
{
    const QString key = home(QStringLiteral("one"));
    SingleInstance first(key);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    QList<QByteArray> received;
    QObject::connect(&first, &SingleInstance::messageReceived, &first,
        [&received](const QByteArray &message) { received.append(message); });

    {
        // Both starts live in this one process, so the lock has to conflict between two openings
        // of the file within a process. flock() locks do that; classic fcntl() record locks, which
        // belong to the process, would let both in.
        SingleInstance second(key);
        EXPECT_FALSE(second.isPrimary());
        EXPECT_TRUE(second.problem().isEmpty());
        EXPECT_EQ(second.socketPath(), first.socketPath()) << "the lock says where it listens";
        // Handed over before the running one looks: it waits in the backlog.
        EXPECT_TRUE(second.handOver(QByteArray("text\0/tmp/a b.txt", 17)));
        // An empty request is still a request: it has to arrive as a message of its own, which is
        // why two are expected below.
        EXPECT_TRUE(second.handOver(QByteArray()));
    }
    // The second start is already destroyed here, so both requests have to outlast the one that
    // sent them.
    first.acceptRequests();
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 2; }));
    // The length 17 is 4 for "text", 1 for the zero byte and 12 for the path. Without it the array
    // would end at the zero byte and the path would drop out of the comparison.
    EXPECT_EQ(received.at(0), QByteArray("text\0/tmp/a b.txt", 17));
    EXPECT_EQ(received.at(1), QByteArray());

    SingleInstance other(home(QStringLiteral("two")));
    EXPECT_TRUE(other.isPrimary()) << "another home runs apart";
}

TEST_F(SingleInstanceHomes, ASocketLeftByACrashedRunIsTakenOver)
{
    const QString key = home(QStringLiteral("crashed"));
    QByteArray socketPath;
    QByteArray lockPath;
    {
        // This one ends in the ordinary way and only supplies the two paths; copies of them
        // outlive it, and what a crash leaves is then built by hand.
        SingleInstance crashed(key);
        ASSERT_TRUE(crashed.isPrimary());
        socketPath = crashed.socketPath();
        lockPath = crashed.lockPath();
    }
    // What a run killed with -9 leaves: the socket file, bound once, nobody listening, and the
    // lock file still naming it.
    ASSERT_FALSE(socketPath.isEmpty());
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the file and refuses a name that is already taken, so this also shows that
    // the ended start left nothing there. Closing the descriptor does not remove the file, which
    // gives the stale socket the test needs.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(stale);
    QFile lock(QFile::decodeName(lockPath));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Only the content is put back, the path and a line break. No lock is held on the file, just
    // as the kernel drops the locks of a killed process.
    lock.write(socketPath + '\n');
    lock.close();

    SingleInstance next(key);
    EXPECT_TRUE(next.isPrimary()) << next.problem().toStdString();
    next.acceptRequests();
    // Attaching the spy after acceptRequests() loses nothing, because no other start has been made
    // yet that could send a request.
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    SingleInstance later(key);
    EXPECT_FALSE(later.isPrimary());
    EXPECT_TRUE(later.handOver("raise"));
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
}

TEST_F(SingleInstanceHomes, StartsOfOneHomeFindEachOtherWhateverFoldersTheirEnvironmentsName)
{
    const QString session = folder(QStringLiteral("session"));
    const QString open = folder(QStringLiteral("open"),
        kPrivate | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString linked = scratch.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(session, linked));
    // What another account made: its own folder, 0700.
    const QString others = folder(QStringLiteral("others"));
    // Giving a folder away needs privileges, and it proves nothing if the test itself runs as
    // 65534, since the folder would still be its own. When this is false the last case falls back
    // to no runtime folder and repeats the first.
    const bool canGiveAway
        = ::chown(QFile::encodeName(others).constData(), 65534, 65534) == 0 && ::geteuid() != 65534;

    struct Case
    {
        const char *what;
        std::optional<QString> first; // the runtime folder of the running start
        std::optional<QString> later; // that of the later one
    };
    const std::vector<Case> cases {
        { "the session's, then none (cron, su -)", session, std::nullopt },
        { "none, then the session's", std::nullopt, session },
        { "the session's, then a relative one", session, QStringLiteral("run/user") },
        { "the session's, then one others may enter", session, open },
        { "the session's, then a link to it", session, linked },
        { "the session's, then another account's", session,
            canGiveAway ? std::optional<QString>(others) : std::nullopt },
    };
    int round = 0;
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // Each case gets a home of its own, "1" to "6", so no lock file of an earlier round can
        // influence the next.
        const QString key = home(QString::number(++round));
        setRuntime(each.first);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache-a"))));
        SingleInstance first(key);
        ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
        EXPECT_TRUE(first.problem().isEmpty()) << first.problem().toStdString();
        EXPECT_EQ(QFileInfo(QFile::decodeName(first.lockPath())).path(), lockFolderOf(key));
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        // The environment changes between the two constructions, which lets one process play two
        // starts from different sessions. The first start has to stay reachable although both of
        // its variables now name other folders.
        setRuntime(each.later);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache-b"))));
        SingleInstance later(key);
        EXPECT_FALSE(later.isPrimary()) << "one home, one running start";
        EXPECT_TRUE(later.problem().isEmpty()) << later.problem().toStdString();
        EXPECT_TRUE(later.handOver("raise", 5000));
        EXPECT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
    }
    struct stat made
    {
    };
    // home() finds the folder of the first round again and leaves its content alone, so this looks
    // at the lock folder as the starts made it.
    ASSERT_EQ(
        ::stat(QFile::encodeName(lockFolderOf(home(QStringLiteral("1")))).constData(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    // The mask drops the file type, checked just above, along with the set-id and sticky bits.
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_TRUE(QDir(session).entryList({ QStringLiteral("kelo-*") }).isEmpty())
        << "nothing of the lock in the runtime folder while the home holds it";
    // Every first start ran with XDG_CACHE_HOME naming cache-a; the lock must not have followed
    // the variable there.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("cache-a/Kelo"))));
}

TEST_F(SingleInstanceHomes, WhatStandsAtTheSocketsNameIsClearedOrSteppedAround)
{
    setRuntime(std::nullopt);
    const QString outside = scratch.filePath(QStringLiteral("outside.txt"));
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();

    enum class Entry { emptyFolder, fullFolder, file, link, danglingLink };
    struct Case
    {
        const char *what;
        Entry entry;
    };
    const std::vector<Case> cases {
        { "an empty folder", Entry::emptyFolder },
        { "a folder with a file in it", Entry::fullFolder },
        { "a regular file", Entry::file },
        { "a link to a file elsewhere", Entry::link },
        { "a link to nothing", Entry::danglingLink },
    };
    int round = 0;
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const QString key = home(QStringLiteral("entry-") + QString::number(++round));
        QString socketName;
        {
            // The probe tells which name this home's socket gets and then ends, so the name is
            // free for the obstacle. The case works because the next start of the same home tries
            // the same name first.
            SingleInstance probe(key);
            ASSERT_TRUE(probe.isPrimary());
            socketName = QFile::decodeName(probe.socketPath());
        }
        switch (each.entry) {
        case Entry::emptyFolder:
            // mkdir() fails when anything stands at the name, so this assertion also requires the
            // probe to have removed its socket.
            ASSERT_TRUE(QDir().mkdir(socketName));
            break;
        // rmdir() refuses a folder that is not empty, and deleting the content would destroy
        // someone's file. This is the one case where the start has to listen under another name.
        case Entry::fullFolder: {
            ASSERT_TRUE(QDir().mkdir(socketName));
            QFile inside(socketName + QStringLiteral("/inside"));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
            break;
        }
        case Entry::file: {
            QFile file(socketName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        }
        case Entry::link:
            ASSERT_TRUE(QFile::link(outside, socketName));
            break;
        case Entry::danglingLink:
            // A check that follows links finds nothing here, yet the name is taken and bind() on
            // it would fail.
            ASSERT_TRUE(QFile::link(scratch.filePath(QStringLiteral("nothing")), socketName));
            break;
        }

        SingleInstance first(key);
        ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        SingleInstance later(key);
        EXPECT_FALSE(later.isPrimary());
        EXPECT_TRUE(later.handOver("raise", 5000)) << "answered at once, not after a wait";
        EXPECT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
        // Both halves matter: the socket moved to another name, and the file in the folder is
        // still there.
        if (each.entry == Entry::fullFolder) {
            EXPECT_NE(QFile::decodeName(first.socketPath()), socketName);
            EXPECT_TRUE(QFileInfo::exists(socketName + QStringLiteral("/inside")));
        }
    }
    EXPECT_TRUE(QFileInfo::exists(outside)) << "a link's target is never touched";
}

TEST_F(SingleInstanceHomes, AHomeThatCannotHoldTheLockLeavesItToTheRuntimeFolder)
{
    const QString runtime = folder(QStringLiteral("runtime"));
    setRuntime(runtime);
    const QString key = home(QStringLiteral("blocked"));
    // The cache folder's place is taken by a file: the home can hold no lock.
    QFile blocker(key + QStringLiteral("/.cache"));
    // Opening for writing creates the file. A file in the way stops root as well, because nothing
    // can be made beneath it, whereas permission bits alone would not hold root back.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    SingleInstance first(key);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    EXPECT_EQ(QFileInfo(QFile::decodeName(first.lockPath())).path(), runtime);
    SingleInstance later(key);
    EXPECT_FALSE(later.isPrimary());
    EXPECT_TRUE(later.problem().isEmpty());
    // The first start never calls acceptRequests() in this test, so handOver() has to succeed on a
    // connection that is merely waiting to be accepted.
    EXPECT_TRUE(later.handOver("raise", 2000));

    // Neither the home nor a runtime folder: the running start is found by its abstract name.
    setRuntime(std::nullopt);
    SingleInstance unfolded(key);
    EXPECT_FALSE(unfolded.isPrimary());
    EXPECT_TRUE(unfolded.problem().isEmpty()) << unfolded.problem().toStdString();
    EXPECT_TRUE(unfolded.handOver("raise", 2000));
}

TEST_F(SingleInstanceHomes, WhereNoFolderHoldsALockTheAbstractNameIsTheLock)
{
    setRuntime(std::nullopt);
    const QString key = home(QStringLiteral("nowhere"));
    QFile blocker(key + QStringLiteral("/.cache"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    SingleInstance first(key);
    EXPECT_TRUE(first.isGuarded());
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    // A start can be guarded without any lock file: the path is empty here while isGuarded() is
    // true, so code that uses lockPath() has to expect an empty one.
    EXPECT_TRUE(first.lockPath().isEmpty());
    first.acceptRequests();
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    SingleInstance later(key);
    EXPECT_FALSE(later.isPrimary());
    EXPECT_TRUE(later.problem().isEmpty()) << later.problem().toStdString();
    EXPECT_TRUE(later.handOver("raise", 2000));
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
}

TEST_F(SingleInstanceHomes, AHomeNamedThroughALinkOrWithATrailingSlashIsTheSameHome)
{
    const QString key = home(QStringLiteral("real"));
    const QString linked = scratch.filePath(QStringLiteral("linked-home"));
    ASSERT_TRUE(QFile::link(key, linked));
    // The name has to depend on the folder itself and not on how its path is spelled; otherwise a
    // start through the link would look for the running one under another name.
    EXPECT_EQ(SingleInstance::abstractName(linked), SingleInstance::abstractName(key));
    EXPECT_NE(SingleInstance::abstractName(home(QStringLiteral("other"))),
        SingleInstance::abstractName(key));

    SingleInstance first(key);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    first.acceptRequests();
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    for (const QString &named : { linked, key + QLatin1Char('/'), linked + QLatin1Char('/') }) {
        SCOPED_TRACE(named.toStdString());
        SingleInstance later(named);
        EXPECT_FALSE(later.isPrimary()) << "one home, one running start";
        EXPECT_TRUE(later.handOver("raise", 2000));
    }
    // The requests are counted together after the loop: one through the link, one with a trailing
    // slash and one with both, each from a start that has ended by now.
    EXPECT_TRUE(TestSupport::waitFor([&received] { return received.size() == 3; }));
}

// The running start's lock is out of a later start's sight: the cache emptied by a cleaner, a
// file system put over it, or (where the home holds no lock) the lock in another runtime folder.
// The later one takes a lock of its own, yet finds the running one by the home's abstract name
// and hands over to it.
TEST_F(SingleInstanceHomes, ALaterStartWithALockOfItsOwnHandsOverThroughTheAbstractName)
{
    enum class Way { cacheRemoved, cacheCovered, otherRuntime };
    for (const Way way : { Way::cacheRemoved, Way::cacheCovered, Way::otherRuntime }) {
        // Indexed by the value of way, so the order has to follow the enumerators. The same texts
        // name the homes, which keeps the three rounds apart.
        const char *names[] = { "cache-removed", "cache-covered", "other-runtime" };
        SCOPED_TRACE(names[int(way)]);
        const QString key = home(QString::fromLatin1(names[int(way)]));
        const QString cache = key + QStringLiteral("/.cache");
        setRuntime(std::nullopt);
        if (way == Way::otherRuntime) {
            // With a file at .cache the home cannot hold the lock, so it goes to the runtime
            // folder set next, and changing that folder later hides it.
            QFile blocker(cache);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            setRuntime(folder(QStringLiteral("runtime-desktop")));
        }
        SingleInstance first(key);
        ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        // Declared before the later start and so destroyed after it: whatever that start opened on
        // the covering file system is closed before the file system goes away.
        std::optional<TestSupport::SmallFileSystem> covering;
        if (way == Way::cacheRemoved) {
            // The running start may keep its lock on the deleted file, but that says nothing about
            // a new file made at the same path, so a later start can lock the new one without
            // conflict.
            ASSERT_TRUE(QDir(cache + QStringLiteral("/Kelo")).removeRecursively());
        }
        if (way == Way::cacheCovered) {
            covering.emplace(cache, 256 * 1024);
            if (!covering->isMounted())
                GTEST_SKIP() << "no file system can be mounted here";
        }
        if (way == Way::otherRuntime)
            setRuntime(folder(QStringLiteral("runtime-ssh")));

        SingleInstance later(key);
        EXPECT_FALSE(later.isPrimary());
        // Having found the running start, the later one counts as neither primary nor guarded, and
        // problem() stays empty because this is an ordinary outcome.
        EXPECT_FALSE(later.isGuarded());
        EXPECT_TRUE(later.problem().isEmpty()) << later.problem().toStdString();
        EXPECT_TRUE(later.handOver("raise", 2000));
        ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
        // Empty messages are valid requests, so a connection opened just to see whether someone
        // answers could be taken for one. The content is therefore checked as well as the count.
        EXPECT_EQ(received.first().first().toByteArray(), QByteArray("raise"))
            << "the request alone, no empty one before it";
    }
}

// The home's cache on a file system of its own: read-only once the lock file is made, or full.
TEST_F(SingleInstanceHomes, AHomeWhoseCacheTakesNoWriteStillGuardsAndAnswers)
{
    setRuntime(std::nullopt);
    for (const bool readOnly : { true, false }) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        const QString key = home(readOnly ? QStringLiteral("ro") : QStringLiteral("full"));
        const QString cache = key + QStringLiteral("/.cache");
        ASSERT_TRUE(QDir().mkpath(cache));
        TestSupport::SmallFileSystem system(cache, 64 * 1024);
        if (!system.isMounted())
            GTEST_SKIP() << "no file system can be mounted here";
        {
            // Creates the lock file while the file system still takes writes, since neither a
            // read-only nor a full one can be relied on for that. It has to end before the
            // remount, which the kernel refuses while a file is open for writing.
            SingleInstance earlier(key);
            ASSERT_TRUE(earlier.isPrimary());
        }
        const QByteArray folder = QFile::encodeName(cache);
        if (readOnly) {
            // MS_REMOUNT changes the flags of the file system already mounted at this folder, so
            // no source or type is needed.
            ASSERT_EQ(
                ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
        } else {
            QFile filler(cache + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // flush() is part of the condition because QFile buffers: write() alone can report
            // success for bytes that never reached the full file system.
            while (filler.write(block) == block.size() && filler.flush()) { }
        }

        SingleInstance first(key);
        EXPECT_TRUE(first.isGuarded());
        ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
        EXPECT_TRUE(first.problem().isEmpty()) << first.problem().toStdString();
        EXPECT_TRUE(first.lockPath().startsWith(folder)) << "the home's own lock";
        // An empty socketPath() does not mean that nobody listens. The request below still
        // arrives, so callers must not read the empty path as a failure.
        EXPECT_TRUE(first.socketPath().isEmpty()) << "no path could be written";
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        SingleInstance later(key);
        EXPECT_FALSE(later.isPrimary());
        EXPECT_TRUE(later.problem().isEmpty()) << later.problem().toStdString();
        EXPECT_TRUE(later.handOver("raise", 2000));
        EXPECT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
    }
}

// Another account bound the home's abstract name first (it can read the home's device and inode):
// the socket beside the lock answers, and nothing is handed to the other account.
TEST_F(SingleInstanceHomes, AnAbstractNameTakenByAnotherAccountLeavesTheSocketBesideTheLock)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can listen as another account";
    setRuntime(std::nullopt);
    const QString key = home(QStringLiteral("squatted"));
    const QByteArray name = SingleInstance::abstractName(key);
    // The child reports through this pipe once it listens or has failed to. Without the wait, the
    // first start below could bind the abstract name before the child does, and the test would
    // check nothing.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t squatter = ::fork();
    ASSERT_GE(squatter, 0);
    if (squatter == 0) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // An abstract address begins with a zero byte, left by the initialiser at sun_path[0], so
        // the name starts one byte further on.
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // setuid() comes first so that bind() and listen() run as the other account. The length is
        // exact because every byte counts in an abstract name: for one of 20 bytes it is 2 + 1 +
        // 20 = 23, while sizeof address would add trailing zeros and bind a different name.
        const bool listening = ::setuid(65534) == 0
            && ::bind(listener, reinterpret_cast<sockaddr *>(&address),
                   socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size())))
                == 0
            && ::listen(listener, 4) == 0;
        const char said = listening ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &said, 1);
        // The child must never return from here, or it would go on to run the remaining tests a
        // second time. It waits until the parent kills it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    // The parent's write end is already closed, so a child that died early gives an end of file
    // and a failed assertion instead of an endless wait.
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    // Set up before the answer is checked, so the child is also killed and reaped when that
    // assertion or a later one leaves the test early.
    const auto stopSquatter = qScopeGuard([squatter] {
        ::kill(squatter, SIGKILL);
        ::waitpid(squatter, nullptr, 0);
    });
    ASSERT_EQ(said, 'y');

    {
        SingleInstance first(key);
        ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
        // Unlike the case of a cache that takes no write, the path is needed here: with the
        // abstract name taken, this socket is the one way to reach the start.
        EXPECT_FALSE(first.socketPath().isEmpty());
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        SingleInstance later(key);
        EXPECT_FALSE(later.isPrimary());
        EXPECT_TRUE(later.handOver("raise", 2000));
        EXPECT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
    }

    // Nowhere to hold a lock either: the name is held, but by nobody to hand anything to.
    QFile blocker(key + QStringLiteral("/.cache"));
    // The order matters: .cache is a folder from the starts above, and opening the blocker for
    // writing would fail until it is gone.
    ASSERT_TRUE(QDir(key + QStringLiteral("/.cache")).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance alone(key);
    // Not being primary does not imply that a running start exists. Here handOver() has to report
    // false, so that the caller does not take the request for delivered.
    EXPECT_FALSE(alone.isPrimary());
    EXPECT_FALSE(alone.handOver("raise", 200)) << "never to the other account";
}

TEST_F(SingleInstanceHomes, ARequestReachesTheRunningStartInAFolderDeeperThanASocketAddress)
{
    // A socket's address holds 108 bytes: a deep home folder lies beyond.
    QString deep = scratch.path();
    // Each part adds 26 characters. From a scratch path of 20, five parts give 150 and the sixth
    // gives 176, which ends the loop.
    while (deep.size() < 160)
        deep += QStringLiteral("/a-rather-long-folder-name");
    ASSERT_TRUE(QDir().mkpath(deep));
    setRuntime(std::nullopt);
    SingleInstance first(deep);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    // Makes sure that the case is the intended one: a path this long cannot be copied into
    // sun_path, so the request has to arrive without using it directly as an address.
    ASSERT_GT(first.socketPath().size(), 108);
    QList<QByteArray> received;
    QObject::connect(&first, &SingleInstance::messageReceived, &first,
        [&received](const QByteArray &message) { received.append(message); });
    first.acceptRequests();

    SingleInstance second(deep);
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(second.handOver("raise", 2000));
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
    EXPECT_EQ(received.first(), QByteArray("raise"));
}

} // namespace
