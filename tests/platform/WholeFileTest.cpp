#include "platform/WholeFile.h"

#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(WholeFile, ReplacesAFileKeepingItsPermissionsAndLeavesNothingElse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("project.json"));
    put(path, "old");
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    const WholeFile::Result result = WholeFile::replace(path, QByteArray("new content"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(contentOf(path), "new content");
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777,
        QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(TestSupport::namesIn(folder.path()), QStringList { u"project.json"_qs });
}

// Small files are where the flush at the end fails (below any buffer); large ones fail part way.
TEST(WholeFile, AWriteThatDoesNotFitLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("projects.json"));
    put(path, "{\"projects\":[]}");
    for (const qsizetype size : { qsizetype(200), qsizetype(3 << 20) }) {
        WholeFile::Result result;
        {
            const TestSupport::FileSizeLimit limit(100);
            result = WholeFile::replace(path, QByteArray(size, 'x'));
        }
        EXPECT_FALSE(result.ok()) << size;
        EXPECT_EQ(result.errorCode, EFBIG) << size;
        EXPECT_EQ(result.error, u"文件超出大小限制"_qs) << size;
        EXPECT_EQ(contentOf(path), "{\"projects\":[]}") << size;
        EXPECT_EQ(TestSupport::namesIn(folder.path()), QStringList { u"projects.json"_qs }) << size;
    }
}

TEST(WholeFile, AFullDiskIsNamedAsSuch)
{
    QTemporaryDir outer;
    ASSERT_TRUE(outer.isValid());
    const QString folder = outer.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const TestSupport::SmallFileSystem disk(folder, 64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString path = folder + QStringLiteral("/project.json");
    put(path, "kept");
    const WholeFile::Result replaced = WholeFile::replace(path, QByteArray(128 * 1024, 'x'));
    EXPECT_EQ(replaced.errorCode, ENOSPC);
    EXPECT_EQ(replaced.error, u"磁盘空间不足"_qs);
    EXPECT_EQ(contentOf(path), "kept");

    const WholeFile::Result created = WholeFile::create(
        folder, [] { return u"new.png"_qs; },
        [](QIODevice &device) { return device.write(QByteArray(128 * 1024, 'x')) > 0; });
    EXPECT_EQ(created.error, u"磁盘空间不足"_qs);
    EXPECT_EQ(TestSupport::namesIn(folder), QStringList { u"project.json"_qs });
}

TEST(WholeFile, ANewFileTakesOnlyAFreeNameAndOnlyOnceWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    put(folder.filePath(QStringLiteral("taken.png")), "someone else's");
    // The first name offered is taken (another writer got there first): the next one is used.
    QStringList offered { u"taken.png"_qs, u"free.png"_qs };
    QStringList seenWhileWriting;
    const WholeFile::Result result = WholeFile::create(
        folder.path(), [&] { return offered.takeFirst(); },
        [&](QIODevice &device) {
            device.write("header");
            seenWhileWriting = TestSupport::namesIn(folder.path());
            return device.write(QByteArray(2 << 20, 'p')) == 2 << 20;
        });
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.path, folder.filePath(QStringLiteral("free.png")));
    EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("taken.png"))), "someone else's");
    EXPECT_EQ(QFileInfo(result.path).size(), 6 + (2 << 20));
    ASSERT_EQ(seenWhileWriting.size(), 2);
    EXPECT_TRUE(seenWhileWriting.first().startsWith(u".kelo-"_qs))
        << seenWhileWriting.first().toStdString();
    EXPECT_EQ(seenWhileWriting.last(), u"taken.png"_qs);
    EXPECT_EQ(
        TestSupport::namesIn(folder.path()), (QStringList { u"free.png"_qs, u"taken.png"_qs }));
}

TEST(WholeFile, AProducerThatFailsOrSeeksBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("out.bin"));

    const WholeFile::Result refused
        = WholeFile::replace(path, [](QIODevice &device) { return device.write("half") < 0; });
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.produced);
    EXPECT_TRUE(TestSupport::namesIn(folder.path()).isEmpty());

    // An encoder that writes a placeholder and fills it in at the end.
    const WholeFile::Result patched = WholeFile::replace(path, [](QIODevice &device) {
        device.write("????body");
        device.seek(0);
        device.write("HEAD");
        return device.seek(device.size()) && device.write("!") == 1;
    });
    ASSERT_TRUE(patched.ok()) << patched.error.toStdString();
    EXPECT_EQ(contentOf(path), "HEADbody!");
}

} // namespace
