/*
 * Checks that names become searchable Pinyin spellings and that a typed query is found in them.
 * Names go in as a list and come back as one key set each, in the same order, so results are
 * paired with names by index. A key set holds a full spelling, the initials and further spellings
 * for characters with several readings.
 */
#include "core/text/PinyinKeys.h"

#include <gtest/gtest.h>

TEST(PinyinKeys, SpellsHanNamesInFullAndByInitials)
{
    const struct
    {
        const char *name;
        const char *full;
        const char *initials;
    } cases[] = {
        { "测试应用四", "ceshiyingyongsi", "csyys" },
        { "火狐 Firefox", "huohufirefox", "hhf" },
        { "GIMP 图像编辑器 2", "gimptuxiangbianjiqi2", "gtxbjq2" },
        // No Han character: the name itself is searched, no keys are made.
        { "Firefox", "", "" },
        { "", "", "" },
    };
    QStringList names;
    for (const auto &c : cases)
        names.append(QString::fromUtf8(c.name));
    const QList<PinyinKeys> keys = Pinyin::keys(names);
    // Stops the test on a wrong count, because the loop uses one index for both lists.
    ASSERT_EQ(keys.size(), names.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys.at(i).full, QString::fromUtf8(cases[i].full)) << cases[i].name;
        EXPECT_EQ(keys.at(i).initials, QString::fromUtf8(cases[i].initials)) << cases[i].name;
    }
}

TEST(PinyinKeys, MatchesPartsOfEitherSpelling)
{
    const PinyinKeys keys = Pinyin::keys({ QStringLiteral("测试应用四") }).first();
    for (const char *query : { "ceshi", "CeShi", "ce shi", "yingyong", "csy", "yys", "si" })
        EXPECT_TRUE(Pinyin::matches(keys, QString::fromLatin1(query))) << query;
    // A query has to lie within one spelling: "cs yingyong" mixes initials with syllables, and
    // "shice" swaps two syllables. A blank query matches nothing.
    for (const char *query : { "cs yingyong", "shice", "x", " ", "" })
        EXPECT_FALSE(Pinyin::matches(keys, QString::fromLatin1(query))) << query;
    EXPECT_FALSE(Pinyin::matches({}, QStringLiteral("a")));
}

TEST(PinyinKeys, APolyphonicCharacterIsFoundByEachReading)
{
    const QList<PinyinKeys> keys
        = Pinyin::keys({ QStringLiteral("长城浏览器"), QStringLiteral("音乐播放器") });
    for (const char *query : { "changcheng", "zhangcheng", "cc", "zc", "changchengliulanqi" })
        EXPECT_TRUE(Pinyin::matches(keys.at(0), QString::fromLatin1(query))) << query;
    for (const char *query : { "yinyue", "yinle", "yybfq" })
        EXPECT_TRUE(Pinyin::matches(keys.at(1), QString::fromLatin1(query))) << query;
    EXPECT_FALSE(Pinyin::matches(keys.at(0), QStringLiteral("chongcheng")));

    // Many polyphonic characters: a bounded number of spellings.
    const PinyinKeys many = Pinyin::keys({ QStringLiteral("长长长长长长长长长长") }).first();
    // With two readings each, ten characters would give 1024 combinations, so the list has to stop
    // early.
    EXPECT_LE(many.otherFull.size(), 16);
    EXPECT_EQ(many.otherFull.size(), many.otherInitials.size());
}
