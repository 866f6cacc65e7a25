#include "core/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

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
    EXPECT_EQ(title.weight(), QFont::DemiBold);
    // Chinese text is drawn from the interface font itself, not a fallback.
    EXPECT_TRUE(QFontMetrics(title).inFontUcs4(U'暖'));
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
        {"SF Pro Display", "Noto Sans CJK SC", QFont::Normal},
        {"PingFangSC-Semibold", "Noto Sans CJK SC", QFont::DemiBold},
        {"PingFangSC-Heavy", "Noto Sans CJK SC", QFont::Black},
        {"Menlo-Bold", "Noto Sans Mono CJK SC", QFont::Bold},
        {"SF Mono", "Noto Sans Mono CJK SC", QFont::Normal},
        {"SongtiSC-Bold", "Noto Serif CJK SC", QFont::Bold},
        {"'Songti SC'", "Noto Serif CJK SC", QFont::Normal},
        {"STKaiti", "AR PL UKai CN", QFont::Normal},
        {"Helvetica Neue", "Noto Sans CJK SC", QFont::Normal},
        {"Comic Sans Nowhere", "Noto Sans CJK SC", QFont::Normal},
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

} // namespace
