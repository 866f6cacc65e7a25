/*
 * Unpacks small archives built on the spot and checks both the result and what is left on disk. An
 * unpack returns an optional failure, so an empty result means success and a true one means
 * refusal. Files are gathered in a partial folder beside the target, so after a failure neither
 * the target nor such a folder may remain, and after a success only the target.
 */
#include "core/archive/SafeUnpack.h"

#include "features/extension/ZipBuilder.h"
#include "platform/RegularFile.h"
#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stop_token>
#include <thread>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SafeUnpackTest : public ::testing::Test
{
protected:
    // A further call in the same test replaces the file, as the path is fixed. The check is an
    // EXPECT because ASSERT macros need a function that returns void.
    QString archive(const std::vector<ZipEntry> &entries)
    {
        const QString path = folder.filePath("archive.zip");
        EXPECT_TRUE(writeZip(path, entries));
        return path;
    }

    QString target() const { return folder.filePath("out"); }
    // Lists everything beside the target whose name starts with out.partial, hidden entries
    // included.
    QStringList partialFolders() const
    {
        return QDir(folder.path())
            .entryList({ QStringLiteral("out.partial*") },
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir folder;
};

TEST_F(SafeUnpackTest, RefusesOrSkipsUnsafeEntriesAsAsked)
{
    // One ordinary file, one name that climbs out of the target, one absolute name and one
    // symbolic link, marked as such by the file type bits in mode 0120777.
    const QString path = archive({
        { "ok/a.txt", "a" },
        { "ok/../../up.txt", "up" },
        { "/abs.txt", "abs" },
        { "ok/link", "/etc/passwd", 0120777 },
    });
    const auto refused = SafeUnpack::unpack(path, target());
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message.startsWith("解压失败: "));
    EXPECT_FALSE(QFileInfo::exists(target())) << "nothing is written before the names pass";

    SafeUnpack::Options options;
    options.unsafeEntries = SafeUnpack::UnsafeEntries::skip;
    QStringList skipped;
    EXPECT_FALSE(SafeUnpack::unpack(path, target(), options, &skipped));
    // The list names the two skipped paths. The link is not unpacked either, yet is not listed.
    EXPECT_EQ(skipped, QStringList({ "ok/../../up.txt", "/abs.txt" }));
    EXPECT_TRUE(QFileInfo(target() + "/ok/a.txt").isFile());
    EXPECT_FALSE(QFileInfo(target() + "/ok/link").exists());
    // From out/ok, two steps up lead to the folder that holds the target, so this is where the
    // climbing entry would have landed.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("up.txt")));
    EXPECT_EQ(partialFolders(), QStringList());
}

TEST_F(SafeUnpackTest, BoundsTheEntriesAndTheInflatedBytes)
{
    // The entries are empty, so only their number, 10001, can be the reason for the refusal.
    std::vector<ZipEntry> many;
    for (int i = 0; i < 10001; ++i)
        many.push_back({ "f" + QByteArray::number(i), {} });
    const auto tooMany = SafeUnpack::unpack(archive(many), target());
    ASSERT_TRUE(tooMany);
    EXPECT_FALSE(QFileInfo::exists(target()));

    // A small bound stands for the real one: the bytes are counted as they inflate.
    SafeUnpack::Options options;
    options.limits.maxBytes = 1024 * 1024;
    // The first entry fits within the 1 MiB bound and the second, 3 MiB of zeros, goes past it, so
    // clearing up has to cover entries already handled.
    const auto bomb = SafeUnpack::unpack(
        archive({ { "small.txt", "x" }, { "zeros.bin", QByteArray(3 * 1024 * 1024, '\0') } }),
        target(), options);
    ASSERT_TRUE(bomb);
    EXPECT_FALSE(QFileInfo::exists(target())) << "a refused archive leaves no folder";
    EXPECT_EQ(partialFolders(), QStringList());
}

TEST_F(SafeUnpackTest, ReplacesAnEmptyTargetAndRemovesAnOldLeftoverPartialFolder)
{
    // A target that exists but is empty must not make the unpack fail.
    ASSERT_TRUE(QDir().mkpath(target()));
    const QString leftover = SafeUnpack::partialFolderPrefix(target()) + "kill9X";
    ASSERT_TRUE(QDir().mkpath(leftover + "/stale"));
    // Sets access and modification time to two hours ago, 7200 seconds. This has to follow the
    // creation of stale, because adding an entry renews the folder's modification time.
    const timespec hoursAgo[2] = { { ::time(nullptr) - 7200, 0 }, { ::time(nullptr) - 7200, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), hoursAgo, 0), 0);
    EXPECT_FALSE(SafeUnpack::unpack(archive({ { "bin/run", "#!/bin/sh\n", 0755 } }), target()));
    EXPECT_TRUE(QFileInfo(target() + "/bin/run").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(target() + "/stale"));
    EXPECT_EQ(partialFolders(), QStringList());
}

TEST_F(SafeUnpackTest, TwoUnpacksIntoOneTargetAtOnceBothGiveTheWholeArchive)
{
    std::vector<ZipEntry> entries;
    // Thousands of files make each unpack last long enough for the two to overlap.
    for (int i = 0; i < 3000; ++i)
        entries.push_back(
            { "OEBPS/page" + QByteArray::number(i) + ".xhtml", QByteArray(200, 'x') });
    const QString path = archive(entries);
    std::optional<SafeUnpack::Failure> first, second;
    std::thread other([&] { second = SafeUnpack::unpack(path, target()); });
    first = SafeUnpack::unpack(path, target());
    // Each thread writes its own result, and the join makes the other one's readable here.
    other.join();
    // The message is only evaluated when the check fails, which is when first holds a value.
    EXPECT_FALSE(first) << first->message.toStdString();
    EXPECT_FALSE(second) << second->message.toStdString();
    EXPECT_EQ(QDir(target() + "/OEBPS").entryList(QDir::Files).size(), 3000);
    EXPECT_EQ(partialFolders(), QStringList());
}

TEST_F(SafeUnpackTest, AnUnpackAskedToStopEndsWithoutLeavingAnything)
{
    std::stop_source stop;
    stop.request_stop(); // the reader closed before the unpack came to read
    SafeUnpack::Options options;
    options.stop = stop.get_token();
    const auto stopped = SafeUnpack::unpack(archive({ { "a.txt", "a" } }), target(), options);
    ASSERT_TRUE(stopped);
    // The code tells a cancelled unpack from one that failed for another reason.
    EXPECT_EQ(stopped->code, SafeUnpack::cancelledCode);
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_EQ(partialFolders(), QStringList());
}

// A small entry reaches the disk only at the final flush: a full disk then fails the unpack too.
TEST_F(SafeUnpackTest, AFullDiskFailsTheUnpackAndLeavesNothing)
{
    // The archive is built before the limit applies. Its one entry of 600 bytes is larger than the
    // 512 allowed below.
    const QString path = archive({ { "manifest.json", QByteArray(600, 'm') } });
    std::optional<SafeUnpack::Failure> failed;
    {
        // The inner block ends the limit before the checks run.
        const TestSupport::FileSizeLimit full(512);
        failed = SafeUnpack::unpack(path, target());
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_EQ(partialFolders(), QStringList());
}

// libzip reads the archive opened and checked once: a FIFO named like an archive is refused at
// once, and an archive named in GBK bytes unpacks.
TEST_F(SafeUnpackTest, AFifoIsRefusedAndAnArchiveNamedInGbkUnpacks)
{
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so an ordinary open would hang the test.
    const QString pipe = folder.filePath("book.epub");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto refused = SafeUnpack::unpack(pipe, target());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, QStringLiteral("解压失败: 不是普通文件"));
    EXPECT_FALSE(QFileInfo::exists(target()));

    // These bytes are not valid UTF-8, so the path is built as raw bytes and the file renamed with
    // the C function; decodeName() then gives a QString that the unpack can use to find it.
    const QByteArray native = QFile::encodeName(folder.path()) + "/\xca\xe9.epub";
    ASSERT_EQ(
        ::rename(QFile::encodeName(archive({ { "a.txt", "a" } })).constData(), native.constData()),
        0);
    EXPECT_FALSE(SafeUnpack::unpack(RegularFile::decodeName(native), target()));
    EXPECT_TRUE(QFileInfo(target() + "/a.txt").isFile());
    ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

TEST_F(SafeUnpackTest, TellsWhetherAPathLiesInsideAFolder)
{
    // Links are judged by where they lead: inner-link stays within book, while out-link leads to
    // /etc. A path that does not exist is not inside, and neither is the folder itself.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("book/inner")));
    QFile::link(folder.filePath("book/inner"), folder.filePath("book/inner-link"));
    QFile::link("/etc", folder.filePath("book/out-link"));
    EXPECT_TRUE(SafeUnpack::isInsideFolder(folder.filePath("book/inner"), folder.filePath("book")));
    EXPECT_TRUE(
        SafeUnpack::isInsideFolder(folder.filePath("book/inner-link"), folder.filePath("book")));
    EXPECT_FALSE(
        SafeUnpack::isInsideFolder(folder.filePath("book/out-link"), folder.filePath("book")));
    EXPECT_FALSE(
        SafeUnpack::isInsideFolder(folder.filePath("book/missing"), folder.filePath("book")));
    EXPECT_FALSE(SafeUnpack::isInsideFolder(folder.filePath("book"), folder.filePath("book")));
}

} // namespace
