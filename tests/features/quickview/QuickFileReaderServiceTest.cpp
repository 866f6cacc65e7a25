#include "features/quickview/QuickFileReaderService.h"

#include "core/text/TextEncodingOption.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace Reader = QuickFileReaderService;

class QuickFileReaderServiceTest : public ::testing::Test
{
protected:
    QString file(const QByteArray &bytes, const QString &name = QString())
    {
        const QString path
            = folder.filePath(name.isEmpty() ? QStringLiteral("f%1.log").arg(++count) : name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QTemporaryDir folder;
    int count = 0;
};

} // namespace

TEST_F(QuickFileReaderServiceTest, MissingFoldersAndPipesGiveTheirErrors)
{
    const auto missing = Reader::readFile(folder.filePath(QStringLiteral("nothing")), 100);
    EXPECT_EQ(missing.error, QStringLiteral("指定文件不存在或路径无效"));
    EXPECT_EQ(missing.totalSizeBytes, 0);
    EXPECT_EQ(missing.encodingName, QStringLiteral("UTF-8"));
    EXPECT_TRUE(missing.content.isEmpty());

    // A folder, a FIFO nobody writes into (waiting for a writer would hang the test) and
    // /dev/zero, which never ends, are refused at once and never read.
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const QString &special : { folder.path(), pipe, QStringLiteral("/dev/zero") }) {
        const auto refused = Reader::readFile(special, 100);
        EXPECT_EQ(refused.error, QStringLiteral("读取文件失败: 不是普通文件"))
            << special.toStdString();
        EXPECT_EQ(refused.lineCount, 0);
        EXPECT_EQ(refused.totalSizeBytes, 0);
    }
}

TEST_F(QuickFileReaderServiceTest, CountsTheLinesOfTheBytesRead)
{
    const struct
    {
        QByteArray bytes;
        qint64 lines;
    } cases[] = {
        { QByteArray(), 0 }, { "a\nb", 2 }, { "a\nb\n", 2 }, { "\n", 1 }, { "a", 1 },
        { QByteArray("\xFF\xFE\x61\x00\x0A\x00", 6), 2 }, // UTF-16 LE "a\n": the bytes count
    };
    for (const auto &c : cases) {
        const auto result = Reader::readFile(file(c.bytes), 100);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.lineCount, c.lines) << c.bytes.toStdString();
        EXPECT_EQ(result.totalSizeBytes, c.bytes.size());
    }
    EXPECT_EQ(Reader::readFile(file("a\nb\n"), 100).content, QStringLiteral("a\nb\n"));
}

TEST_F(QuickFileReaderServiceTest, ReadsAtMostTheLimitAndCutsBeforeTheLastLineFeed)
{
    const QByteArray exact = "line one\nline two\n"; // 18 bytes
    const auto whole = Reader::readFile(file(exact), exact.size());
    EXPECT_FALSE(whole.isTruncated);
    EXPECT_EQ(whole.content, QString::fromLatin1(exact));

    const auto oneMore = Reader::readFile(file(exact + "x"), exact.size());
    EXPECT_TRUE(oneMore.isTruncated);
    EXPECT_EQ(oneMore.totalSizeBytes, exact.size() + 1);
    EXPECT_EQ(oneMore.content, QStringLiteral("line one\nline two"));
    EXPECT_EQ(oneMore.lineCount, 2);

    // No line feed in the block: the whole block stays.
    const auto noLineFeed = Reader::readFile(file(QByteArray(300, 'z')), 200);
    EXPECT_TRUE(noLineFeed.isTruncated);
    EXPECT_EQ(noLineFeed.content, QString(200, QLatin1Char('z')));
    EXPECT_EQ(noLineFeed.lineCount, 1);

    // Cut twice: the reader before the last line feed of the block, then decoding drops the
    // short line that is left last, detected or in a chosen encoding; the count is of the bytes
    // read.
    QByteArray log;
    for (int i = 0; i < 50; ++i)
        log += "entry " + QByteArray::number(i) + "\n";
    const QString shown = QString::fromLatin1(log.left(log.indexOf("entry 49") - 1));
    const QString path = file(log + log);
    const auto cut = Reader::readFile(path, log.size() + 3);
    EXPECT_TRUE(cut.isTruncated);
    EXPECT_EQ(cut.content, shown);
    EXPECT_EQ(cut.lineCount, 50);
    const auto chosen = Reader::readFile(path, log.size() + 3, TextEncodingOption::utf8().encoding);
    EXPECT_EQ(chosen.content, shown);
    EXPECT_EQ(chosen.lineCount, 50);
}

TEST_F(QuickFileReaderServiceTest, AChosenEncodingAlwaysDecodes)
{
    const QByteArray latin = "caf\xE9 cr\xE8me\n";
    const auto chosen
        = Reader::readFile(file(latin), 100, TextEncodingOption::isoLatin1().encoding);
    EXPECT_EQ(chosen.content, QStringLiteral("café crème\n"));
    EXPECT_EQ(chosen.encodingName, QStringLiteral("西欧"));
    EXPECT_EQ(chosen.encoding, TextEncodingOption::isoLatin1().encoding);
    EXPECT_EQ(chosen.replacements, 0);

    // UTF-8 cannot read two of these bytes: they show as U+FFFD, the choice stays.
    const auto replaced = Reader::readFile(file(latin), 100, TextEncodingOption::utf8().encoding);
    EXPECT_FALSE(replaced.error);
    EXPECT_EQ(replaced.encodingName, QStringLiteral("Unicode"));
    EXPECT_EQ(replaced.encoding, TextEncodingOption::utf8().encoding);
    EXPECT_EQ(replaced.content, QStringLiteral("caf\uFFFD cr\uFFFDme\n"));
    EXPECT_EQ(replaced.replacements, 2);

    // A mark is skipped.
    const auto marked = Reader::readFile(
        file(QByteArray("\xEF\xBB\xBFok")), 100, TextEncodingOption::utf8().encoding);
    EXPECT_EQ(marked.content, QStringLiteral("ok"));
    EXPECT_EQ(marked.encodingName, QStringLiteral("Unicode"));
}

TEST_F(QuickFileReaderServiceTest, OneStrayByteKeepsALongUtf8LogUtf8)
{
    // A Chinese log of about 1.8 MB with one byte on its last line that is no UTF-8.
    const QByteArray line
        = QStringLiteral("2026-12-17 10:00:00 INFO [工作线程-3] 订单已提交，等待支付回调\n")
              .toUtf8();
    QByteArray bytes;
    while (bytes.size() < 1800 * 1000)
        bytes += line;
    bytes += QByteArray("last line \xFF done\n");
    const QString path = file(bytes);
    const QString lastLine = QStringLiteral("last line \uFFFD done\n");

    const auto detected = Reader::readFile(path, 20 * 1024 * 1024);
    EXPECT_EQ(detected.encodingName, QStringLiteral("UTF-8"));
    EXPECT_EQ(detected.encoding, TextEncodingOption::utf8().encoding);
    EXPECT_EQ(detected.replacements, 1);
    EXPECT_TRUE(detected.content.startsWith(QString::fromUtf8(line)));
    EXPECT_TRUE(detected.content.endsWith(lastLine));

    const auto chosen
        = Reader::readFile(path, 20 * 1024 * 1024, TextEncodingOption::utf8().encoding);
    EXPECT_EQ(chosen.encodingName, QStringLiteral("Unicode"));
    EXPECT_EQ(chosen.replacements, 1);
    EXPECT_EQ(chosen.content, detected.content);

    // Many bad bytes are not a stray: a short Latin-1 text stays Windows-1252.
    const auto latin = Reader::readFile(file("caf\xE9 cr\xE8me\n"), 100);
    EXPECT_EQ(latin.encodingName, QStringLiteral("Windows-1252"));
    EXPECT_EQ(latin.replacements, 0);
}

// The quick view reads a file that ends inside what would be a character whole; only a read cut
// at the limit may leave a character out. A file tagged UTF-16LE reads as the tag says.
TEST_F(QuickFileReaderServiceTest, AWholeFileKeepsItsLastBytesAndItsTag)
{
    const auto whole = Reader::readFile(file("caf\xE9"), 100);
    EXPECT_EQ(whole.content, QStringLiteral("café"));
    EXPECT_EQ(whole.encodingName, QStringLiteral("Windows-1252"));
    EXPECT_FALSE(whole.isTruncated);
    const auto cut = Reader::readFile(file("caf\xE9 au lait"), 4);
    EXPECT_TRUE(cut.isTruncated);
    EXPECT_EQ(cut.content, QStringLiteral("caf"));

    QStringEncoder toUtf16(QStringEncoder::Utf16LE);
    const QString chinese = QStringLiteral("中文日志第一行");
    const QString tagged = file(toUtf16(chinese));
    const QByteArray tag = "UTF-16LE";
    ASSERT_EQ(setxattr(tagged.toLocal8Bit().constData(), "user.charset", tag.constData(),
                  size_t(tag.size()), 0),
        0);
    const auto read = Reader::readFile(tagged, 100);
    EXPECT_EQ(read.content, chinese);
    EXPECT_EQ(read.encoding, TextEncodingOption::utf16le().encoding);
    EXPECT_EQ(read.encodingName, QStringLiteral("Unicode"));
}

TEST_F(QuickFileReaderServiceTest, ALinkIsMeasuredAndReadThroughItsTarget)
{
    QByteArray big;
    for (int i = 0; i < 100; ++i)
        big += "row " + QByteArray::number(i) + "\n";
    const QString target = file(big);
    const QString link = folder.filePath(QStringLiteral("link.log"));
    ASSERT_EQ(symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    const auto result = Reader::readFile(link, 64);
    EXPECT_EQ(result.totalSizeBytes, big.size());
    EXPECT_TRUE(result.isTruncated);
    EXPECT_TRUE(result.content.startsWith(QStringLiteral("row 0\nrow 1\n")));
    EXPECT_LE(result.content.size(), 64);
}
