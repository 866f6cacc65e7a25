// The image preview of a picture the decoder could not read whole: it shows what was read, with
// a warning, and a whole picture shows none.
#include "features/previews/ImagePreviewSession.h"

#include "support/Waiting.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
