#include "core/Theme.h"

#include <gtest/gtest.h>

namespace {

struct HexCase
{
    const char16_t *text;
    HexColorChannels expected; // red, green, blue, alpha
};

void PrintTo(const HexCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.text).toStdString();
}

class HexColorCases : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(HexColorCases, ReadsChannelsAsTheSharedRuleDoes)
{
    const HexCase &c = GetParam();
    const HexColorChannels channels = parseHexColor(QString::fromUtf16(c.text));
    EXPECT_EQ(channels.red, c.expected.red);
    EXPECT_EQ(channels.green, c.expected.green);
    EXPECT_EQ(channels.blue, c.expected.blue);
    EXPECT_EQ(channels.alpha, c.expected.alpha);
}

INSTANTIATE_TEST_SUITE_P(Texts, HexColorCases,
    ::testing::Values(HexCase { u"D97B29", { 217, 123, 41, 255 } },
        HexCase { u"#D97B29", { 217, 123, 41, 255 } }, HexCase { u"d97b29", { 217, 123, 41, 255 } },
        HexCase { u"  #abc \n", { 170, 187, 204, 255 } },
        HexCase { u"FFF", { 255, 255, 255, 255 } }, HexCase { u"80FF0000", { 255, 0, 0, 128 } },
        HexCase { u"FF0000", { 255, 0, 0, 255 } },
        HexCase { u"FF000080", { 0, 0, 128, 255 } }, // alpha always from the first two of eight
        HexCase { u"", { 0, 0, 0, 255 } }, HexCase { u"#", { 0, 0, 0, 255 } },
        HexCase { u"12345", { 0, 0, 0, 255 } }, HexCase { u"1234", { 0, 0, 0, 255 } },
        HexCase { u"123456789", { 0, 0, 0, 255 } }, HexCase { u"GGGGGG", { 0, 0, 0, 255 } },
        HexCase { u"GGGGGGGG", { 0, 0, 0, 0 } }, HexCase { u"12ZZ56", { 0, 0, 18, 255 } },
        HexCase { u"0x123456", { 18, 52, 86, 0 } }, // eight characters: read as AARRGGBB
        HexCase { u"#D97B29#", { 217, 123, 41, 255 } },
        HexCase { u"D97 B29", { 0, 0, 0, 255 } }, // the inner space stays: seven characters
        HexCase {
            u"（D97B29）", { 217, 123, 41, 255 } }, // full-width brackets are not alphanumeric
        HexCase { u"0x", { 0, 0, 0, 255 } }, HexCase { u"FFFFFFFFFFFFFFFFFFFF", { 0, 0, 0, 255 } }
        // overflowing the scanner: still black
        ));

TEST(HexColor, ColourIsOpaqueSrgbOfTheChannels)
{
    const QColor color = colorFromHex(QStringLiteral("#D97B29"));
    // QColor's equality compares the colour model too: plain RGB, not HSV, HSL or CMYK.
    EXPECT_EQ(color, QColor(217, 123, 41));

    const QColor translucent = colorFromHex(QStringLiteral("80FF0000"));
    EXPECT_NEAR(translucent.alphaF(), 128.0 / 255.0, 1e-4);
    EXPECT_EQ(translucent.red(), 255);
}

TEST(HexColor, CountsUserPerceivedCharactersNotCodeUnits)
{
    // e + combining accent is one character: five characters in six code points, no colour.
    const QString decomposed = QStringLiteral("AB\u00E9e\u0301F");
    EXPECT_EQ(parseHexColor(decomposed), (HexColorChannels { 0, 0, 0, 255 }));
    // Six characters, one of them beyond the basic plane: the leading ABC is scanned.
    const QString wide
        = QStringLiteral("ABC") + QString::fromUcs4(U"\U00020000") + QStringLiteral("12");
    EXPECT_EQ(parseHexColor(wide), (HexColorChannels { 0, 10, 188, 255 }));
}

} // namespace
