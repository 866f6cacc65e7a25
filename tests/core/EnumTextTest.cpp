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

// A table found from its enumeration in the header's way: the array itself.
constexpr const auto &enumTextTable(EnumTextShade)
{
    return kEnumTextShades;
}

// And in the .cpp's way: a table declared first, with its rows later, an icon beside a label.
enum class EnumTextSide { left, right };
EnumTextTable<EnumTextSide, 3> enumTextTable(EnumTextSide);

constexpr EnumTextRow<EnumTextSide, 3> kEnumTextSides[] = {
    { EnumTextSide::left, u"left", u"左", u"arrow.left" },
    { EnumTextSide::right, u"right", u"右" },
};

EnumTextTable<EnumTextSide, 3> enumTextTable(EnumTextSide)
{
    return kEnumTextSides;
}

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

TEST(EnumText, AnEnumerationIsReadThroughItsOwnTable)
{
    EXPECT_EQ(EnumText::values<EnumTextShade>(),
        (QList<EnumTextShade> {
            EnumTextShade::light, EnumTextShade::dark, EnumTextShade::system }));
    EXPECT_EQ(EnumText::text(EnumTextShade::dark), QStringLiteral("dark"));
    EXPECT_EQ(EnumText::label(EnumTextShade::dark), QStringLiteral("夜间模式"));
    EXPECT_EQ(EnumText::value<EnumTextShade>(u"night"), EnumTextShade::dark);
    EXPECT_EQ(EnumText::value<EnumTextShade>(u"Night"), std::nullopt);
    EXPECT_EQ(EnumText::valueOr(u"dusk", EnumTextShade::system), EnumTextShade::system);
    static_assert(EnumText::view(EnumTextShade::light, EnumText::label).size() == 4);

    EXPECT_EQ(EnumText::values<EnumTextSide>(),
        (QList<EnumTextSide> { EnumTextSide::left, EnumTextSide::right }));
    EXPECT_EQ(EnumText::text(EnumTextSide::right), QStringLiteral("right"));
    EXPECT_EQ(EnumText::label(EnumTextSide::right), QStringLiteral("右"));
    EXPECT_EQ(EnumText::icon(EnumTextSide::left), QStringLiteral("arrow.left"));
    EXPECT_TRUE(EnumText::icon(EnumTextSide::right).isEmpty());
    EXPECT_EQ(EnumText::value<EnumTextSide>(u"左", EnumText::label), EnumTextSide::left);
    EXPECT_EQ(EnumText::value<EnumTextSide>(u"左"), std::nullopt);
    EXPECT_EQ(EnumText::valueOr(u"up", EnumTextSide::right), EnumTextSide::right);
}
