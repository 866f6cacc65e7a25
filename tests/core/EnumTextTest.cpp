#include "core/EnumText.h"

#include <gtest/gtest.h>

namespace {

enum class EnumTextShade { light, dark, system };

// A stored text, its label, and an old spelling of dark that reading still accepts.
constexpr EnumTextRow<EnumTextShade, 2> kEnumTextShades[] = {
    { EnumTextShade::light, u"light", u"日间模式" },
    { EnumTextShade::dark, u"dark", u"夜间模式" },
    { EnumTextShade::system, u"system" },
    { EnumTextShade::dark, u"night" },
};

} // namespace

TEST(EnumText, EveryCaseReadsBackFromTheTextItIsWrittenAs)
{
    ASSERT_EQ(EnumText::values(kEnumTextShades),
        (QList<EnumTextShade> {
            EnumTextShade::light, EnumTextShade::dark, EnumTextShade::system }));
    for (EnumTextShade enumTextShade : EnumText::values(kEnumTextShades))
        EXPECT_EQ(EnumText::value(kEnumTextShades, EnumText::text(kEnumTextShades, enumTextShade)),
            enumTextShade);
    EXPECT_EQ(EnumText::text(kEnumTextShades, EnumTextShade::dark), QStringLiteral("dark"));
    EXPECT_EQ(EnumText::text(kEnumTextShades, EnumTextShade::dark, EnumText::label),
        QStringLiteral("夜间模式"));
    // A column a row leaves out is empty.
    EXPECT_TRUE(EnumText::text(kEnumTextShades, EnumTextShade::system, EnumText::label).isEmpty());
    // The table is read at compile time too.
    static_assert(EnumText::view(kEnumTextShades, EnumTextShade::light).size() == 5);
}

TEST(EnumText, ReadingTakesTheExactStoredTextOrAnAlias)
{
    struct Case
    {
        const char16_t *text;
        std::optional<EnumTextShade> expected;
    };
    const Case cases[] = {
        { u"dark", EnumTextShade::dark },
        { u"night", EnumTextShade::dark }, // the alias row
        { u"Dark", std::nullopt }, // letter case counts
        { u"DARK", std::nullopt },
        { u" dark", std::nullopt }, // and so does white space
        { u"dark\n", std::nullopt },
        { u"", std::nullopt },
        { u"夜间模式", std::nullopt }, // labels are not read
        { u"dusk", std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EnumText::value(kEnumTextShades, QStringView(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    }
    // The alias reads back, but the case is written as its first row says.
    EXPECT_EQ(EnumText::text(kEnumTextShades, *EnumText::value(kEnumTextShades, u"night")),
        QStringLiteral("dark"));
}

TEST(EnumText, AnotherColumnIsReadExactlyAndALeftOutColumnMatchesNothing)
{
    EXPECT_EQ(EnumText::value(kEnumTextShades, u"夜间模式", EnumText::label), EnumTextShade::dark);
    EXPECT_EQ(EnumText::value(kEnumTextShades, u"dark", EnumText::label), std::nullopt);
    // The system row leaves its label out; an empty text still finds no case there.
    EXPECT_EQ(EnumText::value(kEnumTextShades, u"", EnumText::label), std::nullopt);
    // A column the table lacks.
    EXPECT_EQ(EnumText::value(kEnumTextShades, u"dark", EnumText::icon), std::nullopt);
}

TEST(EnumText, AnUnknownTextFallsBackToTheGivenCase)
{
    EXPECT_EQ(
        EnumText::valueOr(kEnumTextShades, u"dusk", EnumTextShade::system), EnumTextShade::system);
    EXPECT_EQ(
        EnumText::valueOr(kEnumTextShades, QString(), EnumTextShade::light), EnumTextShade::light);
    EXPECT_EQ(
        EnumText::valueOr(kEnumTextShades, u"dark", EnumTextShade::system), EnumTextShade::dark);
}
