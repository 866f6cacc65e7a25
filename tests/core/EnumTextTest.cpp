#include "core/EnumText.h"

#include <gtest/gtest.h>

namespace {

enum class Shade { light, dark, system };

// A stored text, its label, and an old spelling of dark that reading still accepts.
constexpr EnumTextRow<Shade, 2> kShades[] = {
    { Shade::light, u"light", u"日间模式" },
    { Shade::dark, u"dark", u"夜间模式" },
    { Shade::system, u"system" },
    { Shade::dark, u"night" },
};

} // namespace

TEST(EnumText, EveryCaseReadsBackFromTheTextItIsWrittenAs)
{
    ASSERT_EQ(
        EnumText::values(kShades), (QList<Shade> { Shade::light, Shade::dark, Shade::system }));
    for (Shade shade : EnumText::values(kShades))
        EXPECT_EQ(EnumText::value(kShades, EnumText::text(kShades, shade)), shade);
    EXPECT_EQ(EnumText::text(kShades, Shade::dark), QStringLiteral("dark"));
    EXPECT_EQ(EnumText::text(kShades, Shade::dark, EnumText::label), QStringLiteral("夜间模式"));
    // A column a row leaves out is empty.
    EXPECT_TRUE(EnumText::text(kShades, Shade::system, EnumText::label).isEmpty());
    // The table is read at compile time too.
    static_assert(EnumText::view(kShades, Shade::light).size() == 5);
}

TEST(EnumText, ReadingMatchesTheRuleItIsAskedFor)
{
    using EnumText::Match;
    struct Case
    {
        const char16_t *text;
        Match match;
        std::optional<Shade> expected;
    };
    const Case cases[] = {
        { u"dark", Match::exact, Shade::dark },
        { u"night", Match::exact, Shade::dark }, // the alias row
        { u"Dark", Match::exact, std::nullopt },
        { u" dark", Match::exact, std::nullopt },
        { u"DARK", Match::ignoringCase, Shade::dark },
        { u" dark ", Match::ignoringCase, std::nullopt },
        { u" dark\n", Match::trimmed, Shade::dark },
        { u" Dark ", Match::trimmed, std::nullopt },
        { u"\tNIGHT ", Match::trimmedIgnoringCase, Shade::dark },
        { u"", Match::exact, std::nullopt },
        { u"夜间模式", Match::exact, std::nullopt }, // labels are not read
        { u"dusk", Match::trimmedIgnoringCase, std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EnumText::value(kShades, QStringView(c.text), c.match), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(EnumText, AnUnknownTextFallsBackToTheGivenCase)
{
    EXPECT_EQ(EnumText::valueOr(kShades, u"dusk", Shade::system), Shade::system);
    EXPECT_EQ(EnumText::valueOr(kShades, QString(), Shade::light), Shade::light);
    EXPECT_EQ(EnumText::valueOr(kShades, u"dark", Shade::system), Shade::dark);
}
