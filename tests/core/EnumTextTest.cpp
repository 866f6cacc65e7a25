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

TEST(EnumText, ReadingMatchesTheRuleItIsAskedFor)
{
    using EnumText::Match;
    struct Case
    {
        const char16_t *text;
        Match match;
        std::optional<EnumTextShade> expected;
    };
    const Case cases[] = {
        { u"dark", Match::exact, EnumTextShade::dark },
        { u"night", Match::exact, EnumTextShade::dark }, // the alias row
        { u"Dark", Match::exact, std::nullopt },
        { u" dark", Match::exact, std::nullopt },
        { u"DARK", Match::ignoringCase, EnumTextShade::dark },
        { u" dark ", Match::ignoringCase, std::nullopt },
        { u" dark\n", Match::trimmed, EnumTextShade::dark },
        { u" Dark ", Match::trimmed, std::nullopt },
        { u"\tNIGHT ", Match::trimmedIgnoringCase, EnumTextShade::dark },
        { u"", Match::exact, std::nullopt },
        { u"夜间模式", Match::exact, std::nullopt }, // labels are not read
        { u"dusk", Match::trimmedIgnoringCase, std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EnumText::value(kEnumTextShades, QStringView(c.text), c.match), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    }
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
