#include "core/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Fonts, InterfaceFontIsNotoSansCjkWithEmojiFallback)
{
    const QFont app = QApplication::font();
    ASSERT_FALSE(app.families().isEmpty());
    EXPECT_EQ(app.families().first(), u"Noto Sans CJK SC"_qs);
    EXPECT_TRUE(app.families().contains(u"Noto Color Emoji"_qs));
    EXPECT_EQ(QFontInfo(app).family(), u"Noto Sans CJK SC"_qs) << "fonts-noto-cjk installed?";

    const QFont title = Fonts::font(15, QFont::DemiBold);
    EXPECT_EQ(title.pixelSize(), 15);
    EXPECT_TRUE(QFontInfo(title).bold());
    // Chinese text is drawn from the interface font itself, not a fallback.
    EXPECT_TRUE(QFontMetrics(title).inFontUcs4(U'暖'));
}

// The families each character of text is drawn from, in order.
QStringList drawnFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families.append(run.rawFont().familyName());
    return families;
}

// A key hint's "↩" is a grey text glyph like its words, not a colour emoji, while the interface
// font draws it as the emoji; the Chinese words stay in the interface family.
TEST(Fonts, KeyHintArrowsAreTextGlyphsNotColourEmoji)
{
    const QString hint = u"↩确认 · Esc取消"_qs;
    // The interface font of the same size drawn first, as in the window.
    EXPECT_TRUE(drawnFamilies(hint, Fonts::font(10)).contains(u"Noto Color Emoji"_qs))
        << "the case this guards against";
    const QFont font = Fonts::withTextSymbols(Fonts::font(10));
    const QStringList families = drawnFamilies(hint, font);
    EXPECT_FALSE(families.contains(u"Noto Color Emoji"_qs)) << families.join(u", ").toStdString();
    EXPECT_TRUE(families.contains(u"DejaVu Sans"_qs)) << families.join(u", ").toStdString();
    EXPECT_TRUE(families.contains(u"Noto Sans CJK SC"_qs)) << families.join(u", ").toStdString();
}

TEST(Fonts, MonospacedFontHasFixedPitch)
{
    const QFont code = Fonts::monospaced(12, QFont::Bold);
    EXPECT_EQ(code.pixelSize(), 12);
    EXPECT_EQ(code.weight(), QFont::Bold);
    // Latin letters share one advance (CJK ones take two, so fontconfig does not call the face
    // fixed-pitch).
    const QFontMetrics metrics(code);
    EXPECT_EQ(metrics.horizontalAdvance(u"iiii"_qs), metrics.horizontalAdvance(u"WWWW"_qs));
}

TEST(Fonts, NamedFontsMapToInstalledFamiliesAndFaceWeights)
{
    struct Case
    {
        const char *name;
        const char *family;
        QFont::Weight weight;
    };
    const Case cases[] = {
        { "SF Pro Display", "Noto Sans CJK SC", QFont::Normal },
        // The weight of the face that draws it (Noto Sans CJK SC: Regular and Bold).
        { "PingFangSC-Semibold", "Noto Sans CJK SC", QFont::Bold },
        { "PingFangSC-Heavy", "Noto Sans CJK SC", QFont::Bold },
        { "Menlo-Bold", "Noto Sans Mono CJK SC", QFont::Bold },
        { "SF Mono", "Noto Sans Mono CJK SC", QFont::Normal },
        { "SongtiSC-Bold", "Noto Serif CJK SC", QFont::Bold },
        { "'Songti SC'", "Noto Serif CJK SC", QFont::Normal },
        { "STKaiti", "AR PL UKai CN", QFont::Normal },
        { "Helvetica Neue", "Noto Sans CJK SC", QFont::Normal },
        { "Comic Sans Nowhere", "Noto Sans CJK SC", QFont::Normal },
    };
    const QStringList installed = QFontDatabase::families();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QFont font = Fonts::named(name, 14);
        EXPECT_EQ(Fonts::family(name), QString::fromLatin1(c.family));
        EXPECT_TRUE(installed.contains(Fonts::family(name)));
        EXPECT_EQ(font.families().first(), QString::fromLatin1(c.family));
        EXPECT_EQ(font.weight(), c.weight);
        EXPECT_EQ(font.pixelSize(), 14);
    }
    EXPECT_EQ(Fonts::named(u"Menlo-Bold"_qs, 11, QFont::Normal).weight(), QFont::Normal);
}

QImage drawn(const QFont &font)
{
    QImage image(160, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, u"暖 Kelo 07"_qs);
    return image;
}

// A weight is asked for as the weight of the face that draws it, so weights drawn by one face
// share one font engine; what is drawn is what the weight asked for draws.
TEST(Fonts, WeightsDrawAsAskedAndShareTheirFace)
{
    const QFont::Weight weights[] = { QFont::Thin, QFont::ExtraLight, QFont::Light, QFont::Normal,
        QFont::Medium, QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black };
    for (const char *name : { "PingFang SC", "Menlo", "Songti SC", "STKaiti" }) {
        for (const QFont::Weight weight : weights) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(int(weight)));
            const QFont made = Fonts::named(QString::fromLatin1(name), 14, weight);
            QFont asked = made;
            asked.setWeight(weight);
            EXPECT_EQ(QFontInfo(made).styleName(), QFontInfo(asked).styleName());
            EXPECT_EQ(drawn(made), drawn(asked));
        }
    }
    // Noto Sans CJK SC has a Regular and a Bold face here.
    if (!QFontDatabase::styles(u"Noto Sans CJK SC"_qs).contains(u"Medium"_qs)) {
        EXPECT_EQ(Fonts::font(13, QFont::Medium), Fonts::font(13, QFont::Normal));
        EXPECT_EQ(Fonts::font(13, QFont::DemiBold), Fonts::font(13, QFont::Bold));
    }
    // A bold that no face has is made from the lighter face: it keeps the weight asked for.
    EXPECT_EQ(Fonts::named(u"STKaiti"_qs, 14, QFont::Bold).weight(), QFont::Bold);
}

} // namespace
