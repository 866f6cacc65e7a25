// The image preview of a picture the decoder could not read whole: it shows what was read, with
// a warning, and a whole picture shows none; one it cannot read at all says why.
#include "features/previews/ImagePreviewSession.h"

#include "support/Pictures.h"
#include "support/Waiting.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(ImagePreviewWarning, APhotoCutShortShowsWhatWasReadWithAWarning)
{
    QTemporaryDir folder;
    QImage photo(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    }
    const QString whole = folder.filePath(QStringLiteral("whole.jpg"));
    const QString cut = folder.filePath(QStringLiteral("cut.jpg"));
    ASSERT_TRUE(photo.save(whole, "JPEG", 90));
    ASSERT_TRUE(QFile::copy(whole, cut));
    ASSERT_TRUE(QFile::resize(cut, QFile(whole).size() / 3));

    ImagePreviewSession session;
    session.open(cut);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !session.warningMessage().isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !session.isLoading(); }));
    EXPECT_EQ(session.warningMessage(), QStringLiteral("图片文件不完整，只显示了读到的部分"));
    EXPECT_EQ(session.resolutionText(), QStringLiteral("1200 × 800"));
    EXPECT_TRUE(session.errorMessage().isEmpty());

    // Another file forgets the warning; a whole one never gets one.
    session.open(whole);
    EXPECT_TRUE(session.warningMessage().isEmpty());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !session.isLoading(); }));
    TestSupport::settle(300);
    EXPECT_TRUE(session.warningMessage().isEmpty());
}

// A PNG whose header declares 40000 × 100 pixels, past the image tools' bound: the preview names
// the bound, as the batch does, instead of a bare 无法读取此图片; a FIFO says what it is.
TEST(ImagePreviewWarning, APicturePastTheBoundNamesItAndAFifoSaysWhatItIs)
{
    QTemporaryDir folder;
    const QString wide = folder.filePath(QStringLiteral("wide.png"));
    QFile file(wide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TestSupport::pngDeclaring(QSize(40000, 100)));
    file.close();
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case
    {
        QString path;
        QString error;
    };
    for (const Case &test :
        { Case {
              wide, QStringLiteral("无法读取此图片：图片单边超过 32767 像素上限（40000 × 100）") },
            Case { pipe, QStringLiteral("不是普通文件") } }) {
        ImagePreviewSession session;
        session.open(test.path);
        ASSERT_TRUE(TestSupport::waitFor([&] { return !session.isLoading(); }));
        EXPECT_EQ(session.errorMessage(), test.error);
        EXPECT_TRUE(session.image().isNull());
    }
}
