// Characters as the reader counts them, for every counter shown to the user.
#include "core/text/Graphemes.h"

#include <QString>

#include <gtest/gtest.h>

TEST(Graphemes, CountsWhatTheReaderSees)
{
    const struct
    {
        const char *text;
        qsizetype characters;
    } cases[] = {
        { "", 0 },
        { "你好", 2 },
        { "中文 ok\n", 6 },
        { "ab\r\ncd", 5 }, // CR LF is one character
        { "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1 }, // thumbs up, skin tone
        { "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
            1 }, // ZWJ family
        { "\xF0\x9F\x91\xA7\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", 2 }, // girl, then the flag of China
        { "e\xCC\x81", 1 }, // e and a combining acute accent
        { "\xF0\xA0\x80\x8B", 1 }, // one code point outside the basic plane: two UTF-16 units
        { "a\vb\fc\xC2\x85"
          "d\xE2\x80\xA8"
          "e\xE2\x80\xA9"
          "f",
            11 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Graphemes::count(QString::fromUtf8(c.text)), c.characters) << c.text;
}

// The quick count (one character per code point where nothing joins) agrees with the full
// boundary rules on every kind of text, the joining kinds included.
TEST(Graphemes, QuickCountAgreesWithTheBoundaryRules)
{
    const QString texts[] = { QStringLiteral(
                                  "今天整理了项目的架构设计 deep work, 记录取舍。\n- [ ] 跟进"),
        QStringLiteral("𠀋𡈽 surrogate pairs 𩸽"), QStringLiteral("e\u0301 combining"),
        QStringLiteral("🇨🇳🇺🇸 flags"), QStringLiteral("1\uFE0F\u20E3 keycap"),
        QStringLiteral("❤\uFE0F variation"), QStringLiteral("👩🏻‍💻 skin and joiner"),
        QStringLiteral("\u1100\u1161\u11A8 한글 jamo"), QStringLiteral("क्षत्रिय Devanagari"),
        QStringLiteral("ﾊﾟ halfwidth"), QStringLiteral("line\r\nbreaks\r"),
        QStringLiteral("tab\tand\u00ADsoft"), QString() };
    for (const QString &text : texts)
        EXPECT_EQ(Graphemes::count(text), Graphemes::countByRules(text)) << text.toStdString();
}
