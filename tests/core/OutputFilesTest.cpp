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
        // No output is a hidden file.
        { ".hidden", "hidden" },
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
    // A missing folder is made.
    EXPECT_TRUE(OutputFiles::writeNewFile(home.filePath(u"new/sub"_qs), u"a.txt"_qs, "a").ok());
}

// Every name an output asks for gets one within 255 bytes, shortened at the end of a whole
// character of its stem, its tail (a tool's words and time, a free name's counter, the extension)
// kept whole; none starts with a dot.
TEST(OutputFiles, EveryOutputNameFitsCutOnAWholeCharacterWithItsTailKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto repeated = [](const QString &unit, int count) { return unit.repeated(count); };
    const QString han = u"图"_qs;
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs; // 18 bytes
    const QString edited = u"_已编辑_20240305_142501.png"_qs; // 30 bytes
    const struct
    {
        const char *what;
        OutputFiles::OutputName name;
        QString written;
    } cases[] = {
        { "ASCII", u"photo.png"_qs, u"photo.png"_qs },
        { "long ASCII", repeated(u"a"_qs, 300) + u".png"_qs, repeated(u"a"_qs, 251) + u".png"_qs },
        // 80 Chinese characters and 10 letters (250 bytes) with the editor's tail: the letters
        // and five characters go.
        { "80 CJK + editor tail", { repeated(han, 80) + u"0123456789"_qs, edited },
            repeated(han, 75) + edited },
        { "254 bytes", repeated(han, 83) + u".jpeg"_qs, repeated(han, 83) + u".jpeg"_qs },
        // The same again: the counter takes the room of one character.
        { "254 bytes taken", repeated(han, 83) + u".jpeg"_qs, repeated(han, 82) + u"_1.jpeg"_qs },
        { "family emoji", repeated(family, 20) + u".png"_qs, repeated(family, 13) + u".png"_qs },
        // A tail that does not fit alone: the stem goes, then the tail's words are shortened.
        { "long tail", { u"x"_qs, u"_"_qs + repeated(han, 100) + u".png"_qs },
            u"_"_qs + repeated(han, 83) + u".png"_qs },
        { "typed ../escape", { u".._escape"_qs, u"_20240305_142501.pdf"_qs },
            u"_escape_20240305_142501.pdf"_qs },
        { "dot file", u".hidden"_qs, u"hidden"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const WholeFile::Result written = OutputFiles::writeNewFile(folder.path(), c.name, "x");
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
        const QString name = QFileInfo(written.path).fileName();
        EXPECT_EQ(name, c.written);
        EXPECT_LE(name.toUtf8().size(), OutputFiles::kMostNameBytes);
        EXPECT_TRUE(QFileInfo::exists(written.path));
    }
    // A name of nothing but dots, or one that leaves the folder, is refused.
    for (const QString &refused : { u"..."_qs, u"../a.txt"_qs, QString() })
        EXPECT_FALSE(OutputFiles::writeNewFile(folder.path(), refused, "a").ok())
            << refused.toStdString();

    // A folder's name: the same, with room left for a counter.
    EXPECT_EQ(OutputFiles::fittedName(u"..x"_qs, u"_页面图片"_qs), u"x_页面图片"_qs);
    EXPECT_EQ(OutputFiles::fittedName(repeated(han, 90), u"_页面图片"_qs),
        repeated(han, 78) + u"_页面图片"_qs);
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
