/*
 * Checks that texts are compared by canonical equivalence, alone, in optionals and in lists.
 */
#include "core/SameText.h"

#include <gtest/gtest.h>

namespace {

const QString kComposed = QStringLiteral("Café 한");
// Here é is e plus U+0301 and 한 is its three jamo: other code units, the same characters.
const QString kDecomposed = QString::fromUtf16(u"Cafe\u0301 \u1112\u1161\u11AB");

} // namespace

TEST(SameText, CanonicallyEquivalentSpellingsAreTheSame)
{
    // QString's own comparison must tell the two apart, or the checks below would prove nothing.
    ASSERT_NE(kComposed, kDecomposed);
    EXPECT_TRUE(sameText(kComposed, kDecomposed));
    EXPECT_TRUE(sameText(QString(), QStringLiteral("")));
    // Compatibility forms and case stay apart.
    EXPECT_FALSE(sameText(QStringLiteral("ﬁ"), QStringLiteral("fi")));
    EXPECT_FALSE(sameText(QStringLiteral("Café"), QStringLiteral("café")));
}

TEST(SameText, OptionalTextsAndListsCompareEachText)
{
    EXPECT_TRUE(sameText(std::optional<QString>(), std::optional<QString>()));
    // A null text equals an empty one, but a text that is present, even null, differs from no
    // text.
    EXPECT_FALSE(sameText(std::optional<QString>(QString()), std::optional<QString>()));
    EXPECT_TRUE(sameText(std::optional<QString>(kComposed), std::optional<QString>(kDecomposed)));

    EXPECT_TRUE(
        sameTexts({ kComposed, QStringLiteral("a") }, { kDecomposed, QStringLiteral("a") }));
    EXPECT_FALSE(sameTexts({ kComposed }, { kDecomposed, QStringLiteral("a") }));
    // Lists are compared position by position, so the same texts in another order differ.
    EXPECT_FALSE(
        sameTexts({ QStringLiteral("a"), kComposed }, { kDecomposed, QStringLiteral("a") }));
}
