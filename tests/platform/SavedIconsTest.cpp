// Tinted symbols kept on disk between runs: read back pixel for pixel, never from a file that
// does not match what the program would draw now.
#include "platform/Symbols.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Drawn
{
    QString name;
    int size;
    QColor color;
    QFont::Weight weight;
};

const Drawn kDrawn[] = {
    { QStringLiteral("xmark"), 16, QColor(0x33, 0x66, 0x99), QFont::Normal },
    { QStringLiteral("checkmark.circle.fill"), 22, QColor(0xE8, 0x59, 0x0C), QFont::Normal },
    { QStringLiteral("gearshape.fill"), 13, QColor(255, 255, 255, 128), QFont::Normal },
    { QStringLiteral("xmark"), 16, QColor(0x33, 0x66, 0x99), QFont::Bold },
};

QImage paintAll()
{
    QImage canvas(200, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    int x = 0;
    for (const Drawn &drawn : kDrawn) {
        Symbols::paint(
            &painter, QRectF(x, 4, drawn.size, drawn.size), drawn.name, drawn.color, drawn.weight);
        x += drawn.size + 4;
    }
    return canvas;
}

class SavedIcons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Symbols::forgetDrawnIcons();
    }
    void TearDown() override { Symbols::forgetDrawnIcons(); }

    QString file() const { return m_folder.filePath(QStringLiteral("cache/symbols.cache")); }

    QTemporaryDir m_folder;
};

TEST_F(SavedIcons, ComeBackPixelForPixelWithoutBeingDrawnAgain)
{
    const QImage drawn = paintAll();
    ASSERT_TRUE(Symbols::saveDrawnIcons(file())); // its folder is made
    EXPECT_FALSE(Symbols::saveDrawnIcons(file())); // nothing new drawn since

    Symbols::forgetDrawnIcons();
    EXPECT_EQ(Symbols::loadSavedIcons(file()), int(std::size(kDrawn)));
    EXPECT_EQ(paintAll(), drawn);
    // Every icon came from the file: none was drawn from its SVG, so there is nothing to save.
    EXPECT_FALSE(Symbols::saveDrawnIcons(file()));
}

TEST_F(SavedIcons, AMissingForeignOrDamagedFileReadsNothing)
{
    const QImage drawn = paintAll();
    ASSERT_TRUE(Symbols::saveDrawnIcons(file()));
    QFile saved(file());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray good = saved.readAll();
    saved.close();

    QByteArray otherQt;
    {
        QDataStream out(&otherQt, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << quint32(0x4B53594D) << quint32(1) << QStringLiteral("5.15.2") << qint32(0);
    }
    QByteArray flipped = good;
    flipped[flipped.size() - 5] = char(flipped[flipped.size() - 5] ^ 0x5A); // pixels, not sizes
    const std::pair<const char *, QByteArray> cases[] = {
        { "empty", QByteArray() },
        { "not ours", QByteArray("GIF89a and then some more bytes than a header") },
        { "cut short", good.left(good.size() / 2) },
        { "one byte short", good.left(good.size() - 1) },
        { "another Qt", otherQt },
    };
    EXPECT_EQ(Symbols::loadSavedIcons(m_folder.filePath(QStringLiteral("none"))), 0);
    for (const auto &[what, bytes] : cases) {
        Symbols::forgetDrawnIcons();
        QFile damaged(file());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(bytes);
        damaged.close();
        EXPECT_EQ(Symbols::loadSavedIcons(file()), 0) << what;
        EXPECT_EQ(paintAll(), drawn) << what;
    }
    // A changed pixel is not detected (the file is the program's own), but its frame is intact.
    Symbols::forgetDrawnIcons();
    QFile changed(file());
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write(flipped);
    changed.close();
    EXPECT_EQ(Symbols::loadSavedIcons(file()), int(std::size(kDrawn)));
}

TEST_F(SavedIcons, AnIconWhoseSourceChangedIsDrawnAgain)
{
    paintAll();
    ASSERT_TRUE(Symbols::saveDrawnIcons(file()));
    QFile saved(file());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    saved.close();
    // The plain "xmark" icon's file, renamed as another build's table might name it. QDataStream
    // writes texts as UTF-16, big-endian.
    const auto utf16 = [](QStringView text) {
        QByteArray bytes;
        for (const QChar c : text)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return bytes;
    };
    const QByteArray utf16Source = utf16(u":/icons/x.svg");
    const QByteArray utf16Renamed = utf16(u":/icons/y.svg");
    const qsizetype found = bytes.indexOf(utf16Source);
    ASSERT_GE(found, 0);
    bytes.replace(found, utf16Source.size(), utf16Renamed);
    QFile edited(file());
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write(bytes);
    edited.close();

    Symbols::forgetDrawnIcons();
    EXPECT_EQ(Symbols::loadSavedIcons(file()), int(std::size(kDrawn)) - 1);
    paintAll();
    EXPECT_TRUE(Symbols::saveDrawnIcons(file())); // the changed one was drawn from its SVG
}

} // namespace
