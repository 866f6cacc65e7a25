/*
 * Checks that encode and decode undo each other for lists of strings, and that decode returns
 * nullopt, not a partial list, unless the whole text is one JSON array of strings.
 */
#include "core/JsonStringList.h"

#include <gtest/gtest.h>

#include <string>

TEST(JsonStringList, WritesACompactArrayThatReadsBackTheSame)
{
    // A null QString equals an empty one under ==, so the round trip passes whichever of the two
    // decode returns.
    const QStringList lists[] = {
        {},
        { QStringLiteral("工作"), QStringLiteral("Kelo") },
        { QString(), QStringLiteral("say \"hi\"\\ now"), QStringLiteral("line\nbreak\ttab"),
            QStringLiteral("emoji 🚀 and \u0001") },
    };
    for (const QStringList &list : lists) {
        const QString text = JsonStringList::encode(list);
        const std::string utf8 = text.toStdString();
        EXPECT_EQ(JsonStringList::decode(utf8), list) << utf8;
    }
    EXPECT_EQ(JsonStringList::encode({}), QStringLiteral("[]"));
    EXPECT_EQ(JsonStringList::encode({ QStringLiteral("a"), QStringLiteral("标签") }),
        QStringLiteral("[\"a\",\"标签\"]"));
}

TEST(JsonStringList, ReadsAnyLayoutOfAnArrayOfStringsAndNothingElse)
{
    EXPECT_EQ(JsonStringList::decode(" [ \"a\" ,\n\"b\" ] "),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(JsonStringList::decode("[\"\\u6807\"]"), QStringList { QStringLiteral("标") });
    // One bad part refuses the whole text, even after a good "a". The byte 0xFF cannot occur in
    // UTF-8.
    for (const char *text : { "", "[", "[\"a\",]", "{}", "\"a\"", "null", "[1]", "[\"a\",null]",
             "[[\"a\"]]", "[\"a\"] x", "[\"\xff\"]" })
        EXPECT_EQ(JsonStringList::decode(text), std::nullopt) << text;
}
