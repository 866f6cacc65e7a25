// The readers of a user's files take only regular files: a FIFO named like a document is refused
// at once with its reason instead of holding the reader for ever.
#include "platform/RegularFile.h"

#include "core/images/ImageDecoder.h"
#include "core/pdf/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RegularFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString fifo(const QString &name)
    {
        const QString path = folder.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(RegularFileTest, OnlyARegularFileOpensAndEverythingElseSaysWhy)
{
    const QString plain = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();

    const RegularFile::Opened opened = RegularFile::open(plain);
    ASSERT_TRUE(opened.file);
    EXPECT_EQ(opened.file->readAll(), QByteArray("hello"));
    EXPECT_TRUE(RegularFile::check(plain).isEmpty());

    const struct
    {
        QString path;
        QString reason;
    } refused[] = {
        { fifo(QStringLiteral("x.pdf")), QStringLiteral("不是普通文件") },
        { folder.path(), QStringLiteral("不是普通文件") },
        { QStringLiteral("/dev/null"), QStringLiteral("不是普通文件") },
        { folder.filePath(QStringLiteral("missing.png")), QStringLiteral("文件不存在") },
    };
    for (const auto &[path, reason] : refused) {
        const RegularFile::Opened none = RegularFile::open(path);
        EXPECT_FALSE(none.file) << path.toStdString();
        EXPECT_EQ(none.error, reason) << path.toStdString();
        EXPECT_EQ(RegularFile::check(path), reason) << path.toStdString();
    }
}

TEST_F(RegularFileTest, ImageAndPdfReadersPassOverAFifoNamedLikeTheirFiles)
{
    const QString picture = fifo(QStringLiteral("x.png"));
    EXPECT_TRUE(ImageDecoder::decode(picture).isNull());
    EXPECT_FALSE(ImageDecoder::readSize(picture).isValid());
    EXPECT_FALSE(ImageDecoder::isHeif(picture));

    const QString document = fifo(QStringLiteral("x.pdf"));
    const PdfPages::Document pdf(document);
    EXPECT_FALSE(pdf.isOpen());
    EXPECT_EQ(pdf.pageCount(), 0);
    EXPECT_TRUE(PdfPages::readGeometry(document).isEmpty());
}

// Names in Latin-1, GBK or broken UTF-8 keep their bytes through the QString path, and only the
// bytes that are no UTF-8 show as U+FFFD.
TEST(RegularFileNames, EveryByteSurvivesTheRoundTripAndOnlyBrokenBytesShowAsReplacements)
{
    const struct
    {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        { "notes.txt", QStringLiteral("notes.txt") },
        { "\xe6\x8a\xa5\xe5\x91\x8a.pdf", QStringLiteral("报告.pdf") },
        { "\xf0\x9f\x98\x80.mp3", QStringLiteral("😀.mp3") },
        { "caf\xe9.txt", QStringLiteral("caf\uFFFD.txt") }, // Latin-1
        { "\xd6\xd0\xce\xc4.pdf", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.pdf") }, // GBK
        { "\xe6\x8a", QStringLiteral("\uFFFD\uFFFD") }, // cut short
        { "\xc0\xaf", QStringLiteral("\uFFFD\uFFFD") }, // an overlong slash
        { "\xed\xb2\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD") }, // an encoded surrogate
        { "\xf4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD") }, // past U+10FFFF
    };
    for (const auto &[bytes, shown] : cases) {
        const QString path = RegularFile::decodeName(bytes);
        EXPECT_EQ(RegularFile::encodeName(path), bytes) << bytes.toHex().toStdString();
        EXPECT_EQ(RegularFile::displayText(path), shown) << bytes.toHex().toStdString();
        if (path == shown) { // valid UTF-8: exactly what Qt makes of it
            EXPECT_EQ(path, QFile::decodeName(bytes));
        }
    }
}

TEST_F(RegularFileTest, AFileNamedInLatin1OrGbkOpensByItsPathAndItsUrl)
{
    for (const QByteArray &name :
        { QByteArray("caf\xe9.txt"), QByteArray("\xd6\xd0\xce\xc4.pdf") }) {
        const QByteArray native = QFile::encodeName(folder.path()) + '/' + name;
        const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::write(descriptor, "bytes", 5), 5);
        ::close(descriptor);

        const QString path = RegularFile::decodeName(native);
        EXPECT_FALSE(QFile::exists(QFile::decodeName(native))); // Qt's own name misses it
        const RegularFile::Opened opened = RegularFile::open(path);
        ASSERT_TRUE(opened.file) << opened.error.toStdString();
        EXPECT_EQ(opened.file->readAll(), QByteArray("bytes"));
        EXPECT_EQ(RegularFile::status(path).size, 5);
        EXPECT_TRUE(RegularFile::status(path).modified.isValid());

        // The URL the downloads listing makes of the bytes, and the one made of the path.
        const QUrl listed = QUrl::fromEncoded("file://" + native.toPercentEncoding("/"));
        EXPECT_EQ(RegularFile::localPath(listed), path);
        EXPECT_EQ(RegularFile::fileUrl(path), listed);
        EXPECT_TRUE(RegularFile::localPath(listed).endsWith(RegularFile::decodeName(name)));
        ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
    }
    // Names in UTF-8 stay what Qt makes of them.
    const QString plain = folder.filePath(QStringLiteral("报告 #1.pdf"));
    EXPECT_EQ(RegularFile::fileUrl(plain), QUrl::fromLocalFile(plain));
    EXPECT_EQ(RegularFile::localPath(QUrl::fromLocalFile(plain)), plain);
}

} // namespace
