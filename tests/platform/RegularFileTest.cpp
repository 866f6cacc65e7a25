// The readers of a user's files take only regular files: a FIFO named like a document is refused
// at once with its reason instead of holding the reader for ever.
#include "platform/RegularFile.h"

#include "core/images/ImageDecoder.h"
#include "core/pdf/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

} // namespace
