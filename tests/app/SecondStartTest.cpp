// A second start of the program for the same home opens no second window over the same data: it
// hands its request to the running window and ends with 0, whatever path names the home, whatever
// runtime folder each start's environment names, whatever stands at the socket's name, whatever
// became of the cache while the window ran, and also when the home's cache is full or read-only. A
// file named in bytes that are no UTF-8 is the very file opened, from the command line and from the
// hand-over, and a name that no longer names a file is said so, never taken for a look-alike.
#include "support/Paths.h"
#include "support/ProbeProcess.h"
#include "support/WriteFailures.h"

#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::waitForLine;

QProcessEnvironment traced()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELO_STARTUP_TRACE"), QStringLiteral("1"));
    return environment;
}

// A start of the program from a shell in folder, its words given with printf(1)'s backslash escapes
// so that they can hold any byte (a name that is no UTF-8 cannot pass through a QString).
void startFromShell(QProcess &process, const QProcessEnvironment &environment,
    const QString &folder, const QStringList &escapedWords)
{
    QString script = QStringLiteral("exec \"$0\"");
    for (const QString &word : escapedWords)
        script += QStringLiteral(" \"$(printf '%b' '%1')\"").arg(word);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), script, TestSupport::buildPath(QStringLiteral("kelo")) });
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
}

// A later start that must hand over and end with 0 (one that finds no answer ends with 1).
void handsOver(QProcess &second)
{
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_FALSE(second.readAllStandardOutput().contains("first-paint")) << "no second window";
}

// A later start with no file in environment: it hands over, and the window comes forward.
void bringsTheWindowForward(QProcess &window, const QProcessEnvironment &environment)
{
    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(later.waitForStarted());
    handsOver(later);
    EXPECT_TRUE(waitForLine(window, "request: front"));
}

void writeBytes(const QByteArray &path, const QByteArray &bytes)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0) << path.toStdString();
    EXPECT_EQ(::write(file, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(file);
}

TEST(SecondStart, HandsItsPreviewToTheRunningWindowAndEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile note(folder.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("hello\n");
    note.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELO_STARTUP_TRACE"), QStringLiteral("1"));
    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
    ASSERT_TRUE(waitForLine(window, "first-paint")) << window.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    // A relative file, as typed in another folder: the running window is told its whole path.
    second.setWorkingDirectory(folder.path());
    second.start(TestSupport::buildPath(QStringLiteral("kelo")),
        { QStringLiteral("--preview"), QStringLiteral("text"), QStringLiteral("note.txt") });
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_FALSE(second.readAllStandardOutput().contains("first-paint")) << "no second window";
    EXPECT_TRUE(waitForLine(window, "request: preview text " + QFile::encodeName(note.fileName())));

    window.write("close\n");
    EXPECT_TRUE(window.waitForFinished(120000));
}

TEST(SecondStart, AFileNamedInBytesThatAreNoUtf8IsTheFileOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray here = QFile::encodeName(folder.path());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("picture.png"))));
    QFile source(folder.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray png = source.readAll();
    // A GBK name, the look-alike its lossy decoding gives, and a Latin-1 name.
    const QByteArray gbk = here + "/gbk\326\320.png";
    const QByteArray lookAlike = here + "/gbk\xEF\xBF\xBD\xEF\xBF\xBD.png";
    const QByteArray latin1 = here + "/caf\351.png";
    for (const QByteArray &name : { gbk, lookAlike, latin1 })
        writeBytes(name, png);

    QProcess window;
    startFromShell(window, traced(), folder.path(),
        { QStringLiteral("--preview"), QStringLiteral("image"),
            QStringLiteral("gbk\\326\\320.png") });
    // Said as the window opens it, before its first frame.
    ASSERT_TRUE(waitForLine(window, "request: preview image " + gbk))
        << window.readAllStandardError().toStdString();
    ASSERT_TRUE(waitForLine(window, "first-paint"));

    QProcess second;
    startFromShell(second, traced(), folder.path(),
        { QStringLiteral("--preview"), QStringLiteral("image"), QStringLiteral("caf\\351.png") });
    handsOver(second);
    EXPECT_TRUE(waitForLine(window, "request: preview image " + latin1));

    // Gone since it was named: said so; the look-alike beside it is not opened.
    ASSERT_EQ(::unlink(gbk.constData()), 0);
    QProcess third;
    startFromShell(third, traced(), folder.path(),
        { QStringLiteral("--preview"), QStringLiteral("image"),
            QStringLiteral("gbk\\326\\320.png") });
    handsOver(third);
    EXPECT_TRUE(waitForLine(window, "request: not found " + gbk));

    window.write("close\n");
    EXPECT_TRUE(window.waitForFinished(120000));
    ::unlink(latin1.constData()); // QTemporaryDir cannot reach it by a QString
}

TEST(SecondStart, FindsTheWindowWhateverRuntimeFolderItWasGivenAndWhateverStandsAtTheSocket)
{
    // Before the window starts, a folder with a file in it where its socket beside the lock would
    // go (named from the home's device and inode).
    struct stat home
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(QDir::homePath()).constData(), &home), 0);
    const QByteArray name = "kelo-" + QByteArray::number(quint64(home.st_dev), 16) + '-'
        + QByteArray::number(quint64(home.st_ino), 16);
    const QString lockFolder = QDir::homePath() + QStringLiteral("/.cache/Kelo/instance");
    ASSERT_TRUE(QDir().mkpath(lockFolder));
    ::chmod(QFile::encodeName(lockFolder).constData(), 0700);
    const QString blocking = lockFolder + QLatin1Char('/') + QFile::decodeName(name) + ".socket";
    ASSERT_TRUE(QDir().mkpath(blocking + QStringLiteral("/inside")));

    QProcess window;
    window.setProcessEnvironment(traced());
    window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
    ASSERT_TRUE(waitForLine(window, "first-paint")) << window.readAllStandardError().toStdString();

    // As from cron or su -: no runtime folder; and another account's (only root can make one).
    QTemporaryDir others;
    ASSERT_TRUE(others.isValid());
    const bool canGiveAway
        = ::chown(QFile::encodeName(others.path()).constData(), 65534, 65534) == 0
        && ::geteuid() != 65534;
    QList<std::optional<QString>> runtimes { std::nullopt };
    if (canGiveAway)
        runtimes.append(others.path());
    for (const std::optional<QString> &runtime : runtimes) {
        SCOPED_TRACE(runtime ? "another account's runtime folder" : "no runtime folder");
        QProcessEnvironment environment = traced();
        if (runtime)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), *runtime);
        else
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        ASSERT_NO_FATAL_FAILURE(bringsTheWindowForward(window, environment));
    }
    EXPECT_TRUE(QFile::exists(blocking + QStringLiteral("/inside"))) << "stepped around, untouched";

    window.write("close\n");
    EXPECT_TRUE(window.waitForFinished(120000));
}

TEST(SecondStart, FindsTheWindowThroughALinkToTheHome)
{
    QProcess window;
    window.setProcessEnvironment(traced());
    window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
    ASSERT_TRUE(waitForLine(window, "first-paint")) << window.readAllStandardError().toStdString();

    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString linked = links.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QFile::link(QDir::homePath(), linked));
    for (const QString &home : { linked, QDir::homePath() + QLatin1Char('/') }) {
        SCOPED_TRACE(home.toStdString());
        QProcessEnvironment environment = traced();
        environment.insert(QStringLiteral("HOME"), home);
        ASSERT_NO_FATAL_FAILURE(bringsTheWindowForward(window, environment));
    }

    window.write("close\n");
    EXPECT_TRUE(window.waitForFinished(120000));
}

// Whatever becomes of the cache while the window runs, or when it takes nothing and each start
// names another runtime folder (a desktop start, then one from ssh or cron), a later start finds
// the window: it may take a lock the window does not hold, but the home's abstract name, held by
// the window, is the same for every start.
TEST(SecondStart, FindsTheWindowWhateverBecameOfTheCache)
{
    const QString cache = QDir::homePath() + QStringLiteral("/.cache");
    enum class Way { removed, covered, unwritableOtherRuntime };
    for (const Way way : { Way::removed, Way::covered, Way::unwritableOtherRuntime }) {
        const char *names[] = { "removed while running", "covered by a tmpfs while running",
            "not writable, another runtime folder" };
        SCOPED_TRACE(names[int(way)]);
        ASSERT_TRUE(QDir().mkpath(cache));
        QProcessEnvironment environment = traced();
        QTemporaryDir desktopRuntime;
        QTemporaryDir sshRuntime;
        std::optional<TestSupport::SmallFileSystem> system;
        if (way == Way::unwritableOtherRuntime) {
            // Mode 0555; the account that can write there all the same (root) gets a read-only
            // file system in its place.
            ::chmod(QFile::encodeName(cache).constData(), 0555);
            if (::geteuid() == 0) {
                system.emplace(cache, 256 * 1024);
                if (!system->isMounted())
                    GTEST_SKIP() << "no file system can be mounted here";
                ASSERT_EQ(::mount(nullptr, QFile::encodeName(cache).constData(), nullptr,
                              MS_REMOUNT | MS_RDONLY, nullptr),
                    0);
            }
            for (const QTemporaryDir *runtime : { &desktopRuntime, &sshRuntime })
                ::chmod(QFile::encodeName(runtime->path()).constData(), 0700);
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), desktopRuntime.path());
        }
        QProcess window;
        window.setProcessEnvironment(environment);
        window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
        ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
        ASSERT_TRUE(waitForLine(window, "first-paint"))
            << window.readAllStandardError().toStdString();

        if (way == Way::removed) {
            ASSERT_TRUE(QDir(cache + QStringLiteral("/Kelo")).removeRecursively());
        }
        if (way == Way::covered) {
            system.emplace(cache, 256 * 1024);
            if (!system->isMounted()) {
                window.write("close\n");
                window.waitForFinished(120000);
                GTEST_SKIP() << "no file system can be mounted here";
            }
        }
        if (way == Way::unwritableOtherRuntime)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), sshRuntime.path());
        ASSERT_NO_FATAL_FAILURE(bringsTheWindowForward(window, environment));
        window.write("close\n");
        EXPECT_TRUE(window.waitForFinished(120000));

        system.reset();
        ::chmod(QFile::encodeName(cache).constData(), 0755);
    }
}

// The home's cache on a file system of its own, read-only once the lock file is there or full: the
// window holds the lock but can write no socket's path into it; a later start, given no runtime
// folder (from cron, after su), finds the window all the same.
TEST(SecondStart, FindsTheWindowWhenTheHomesCacheIsFullOrReadOnly)
{
    const QString cache = QDir::homePath() + QStringLiteral("/.cache");
    ASSERT_TRUE(QDir().mkpath(cache));
    // Seen by this thread and the programs it starts alone.
    TestSupport::SmallFileSystem system(cache, 256 * 1024);
    if (!system.isMounted())
        GTEST_SKIP() << "no file system can be mounted here";
    for (const bool readOnly : { true, false }) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        {
            // The lock file of an earlier start.
            SingleInstance earlier(QDir::homePath());
            ASSERT_TRUE(earlier.isPrimary()) << earlier.problem().toStdString();
        }
        const QByteArray folder = QFile::encodeName(cache);
        QFile filler(cache + QStringLiteral("/filler"));
        if (readOnly) {
            ASSERT_EQ(
                ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) { }
        }

        QProcessEnvironment environment = traced();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        QProcess window;
        window.setProcessEnvironment(environment);
        window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
        ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
        ASSERT_TRUE(waitForLine(window, "first-paint"))
            << window.readAllStandardError().toStdString();
        ASSERT_NO_FATAL_FAILURE(bringsTheWindowForward(window, environment));
        window.write("close\n");
        EXPECT_TRUE(window.waitForFinished(120000));

        if (readOnly) {
            ASSERT_EQ(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT, nullptr), 0);
        } else {
            filler.close();
            ASSERT_TRUE(filler.remove());
        }
    }
}

} // namespace
