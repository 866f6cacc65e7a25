#include "core/OutputFiles.h"

#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(OutputFiles, FreeNamesCountBeforeTheLastExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *taken : { "a.png", "a_1.png", "README", ".hidden", "x.tar.gz" })
        touch(folder.filePath(QString::fromUtf8(taken)));
    const struct
    {
        const char *name;
        const char *free;
    } cases[] = {
        { "new.png", "new.png" },
        { "a.png", "a_2.png" },
        { "README", "README_1" },
        { ".hidden", ".hidden_1" },
        { "x.tar.gz", "x.tar_1.gz" },
        { "照片.jpg", "照片.jpg" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(OutputFiles::freeFileName(folder.path(), QString::fromUtf8(c.name)),
            QString::fromUtf8(c.free))
            << c.name;
}

TEST(OutputFiles, AnOutputTakesAFreeNameOnlyOnceWholeAndNothingOnFailure)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("Downloads"));
    ASSERT_TRUE(QDir().mkpath(folder));
    touch(QDir(folder).filePath(QStringLiteral("shot.png")));
    QStringList duringWrite;
    const WholeFile::Result written
        = OutputFiles::writeNewFile(folder, QStringLiteral("shot.png"), [&](QIODevice &device) {
              device.write(QByteArray(64 * 1024, 'a'));
              duringWrite = TestSupport::namesIn(folder);
              return true;
          });
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    EXPECT_EQ(QFileInfo(written.path).fileName(), u"shot_1.png"_qs);
    EXPECT_EQ(QFileInfo(written.path).size(), 64 * 1024);
    ASSERT_EQ(duringWrite.size(), 2);
    EXPECT_EQ(duringWrite.last(), u"shot.png"_qs); // the other is the hidden partial file

    {
        const TestSupport::FileSizeLimit limit(16);
        const WholeFile::Result failed
            = OutputFiles::writeNewFile(folder, QStringLiteral("shot.png"), QByteArray(100, 'b'));
        EXPECT_EQ(failed.error, u"文件超出大小限制"_qs);
    }
    EXPECT_EQ(TestSupport::namesIn(folder), (QStringList { u"shot.png"_qs, u"shot_1.png"_qs }));
    // A missing folder is made; a name that is no file name is refused.
    EXPECT_TRUE(OutputFiles::writeNewFile(home.filePath(u"new/sub"_qs), u"a.txt"_qs, "a").ok());
    EXPECT_FALSE(OutputFiles::writeNewFile(folder, u"../a.txt"_qs, "a").ok());
}

TEST(OutputFiles, TimestampsAreLocalTimeWithLatinDigits)
{
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(OutputFiles::timestampText(when), u"20260307_090502"_qs);
    const QDateTime utc = when.toUTC();
    EXPECT_EQ(OutputFiles::timestampText(utc), u"20260307_090502"_qs);
    EXPECT_EQ(OutputFiles::timestampText().size(), 15);
}

} // namespace
