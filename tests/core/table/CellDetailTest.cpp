/*
 * Feeds tables of values to CellDetail and compares what comes back: first whether a value is JSON
 * and how formattedValue lays it out, then the kind, counts and content of whole objects in both
 * view modes. The expected strings pin the layout exactly: two spaces a level, " : " after a key,
 * empty containers on one line, no newline at the end. The memory test differs in kind, since it
 * compares two readings of a peak that belongs to the whole process.
 */
#include "core/table/CellDetail.h"
#include "support/TextPrinting.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>

namespace {

struct DetectionCase
{
    std::optional<QString> value;
    bool isJSON;
    // The other rows leave this empty, because the loop then asks for an empty formatted text
    // instead of comparing.
    QString formatted; // when JSON
};

} // namespace

TEST(CellDetail, DetectsOnlyObjectsAndArraysThatParse)
{
    const DetectionCase cases[] = {
        { std::nullopt, false, {} },
        { QString(""), false, {} },
        { QString(" \n\t "), false, {} },
        { QString("plain words"), false, {} },
        { QString("\"quoted\""), false, {} }, // valid JSON, but no object or array
        { QString("42"), false, {} },
        { QString("null"), false, {} },
        { QString("true"), false, {} },
        { QString("{{name}}"), false, {} }, // a template placeholder
        { QString("{\"a\": 1]"), false, {} }, // braces of two kinds
        { QString("[1, 2}"), false, {} },
        { QString("{} {}"), false, {} }, // two values
        { QString("{\"a\": 1,}"), false, {} }, // trailing comma
        { QString("{// c\n}"), false, {} }, // comments
        { QString("{'a': 1}"), false, {} },
        { QString("[1,2]"), true, "[\n  1,\n  2\n]" },
        { QString("{}"), true, "{}" },
        { QString("[]"), true, "[]" },
        { QString("  {\"b\":1,\"a\":{\"d\":[],\"c\":{}}}\n"), true,
            "{\n  \"a\" : {\n    \"c\" : {},\n    \"d\" : []\n  },\n  \"b\" : 1\n}" },
        { QString("[{\"z\":null,\"y\":true,\"x\":false}]"), true,
            "[\n  {\n    \"x\" : false,\n    \"y\" : true,\n    \"z\" : null\n  }\n]" },
    };
    for (const auto &c : cases) {
        const CellDetail::Format format = CellDetail::formattedValue(c.value);
        // An absent value has no text to convert, so the trace gets a marker that keeps it apart
        // from the empty string.
        SCOPED_TRACE(c.value ? c.value->toStdString() : std::string("<absent>"));
        EXPECT_EQ(format.isJSON, c.isJSON);
        if (c.isJSON)
            EXPECT_EQ(format.formatted, c.formatted);
        else
            EXPECT_TRUE(format.formatted.isEmpty());
    }
}

TEST(CellDetail, PrettyPrintingKeepsTextsAndNumbersAsStored)
{
    const struct
    {
        QString value;
        QString formatted;
    } cases[] = {
        // Numbers keep their spelling, big integers stay exact.
        { "[1.50, -0.0, 1e5, 2E-3, 12345678901234567890123, -9223372036854775808, "
          "18446744073709551615]",
            "[\n  1.50,\n  -0.0,\n  1e5,\n  2E-3,\n  12345678901234567890123,\n  "
            "-9223372036854775808,\n"
            "  18446744073709551615\n]" },
        // Non-ASCII text stays as it is; escapes are written back in their short forms.
        { "{\"名称\":\"数据 ✓ 😀\",\"s\":\"a\\/b\\u0041\\n\\t\\\"\\\\\\u001f\\u00e9\"}",
            "{\n  \"s\" : \"a\\/bA\\n\\t\\\"\\\\\\u001fé\",\n  \"名称\" : \"数据 ✓ 😀\"\n}" },
        // Keys in code point order; a repeated key keeps its last value.
        { "{\"b\":1,\"B\":2,\"a\":3,\"b\":4,\"é\":5,\"z\":6}",
            "{\n  \"B\" : 2,\n  \"a\" : 3,\n  \"b\" : 4,\n  \"z\" : 6,\n  \"é\" : 5\n}" },
        // Objects put in order inside objects put in order, repeated keys at every level.
        { "{\"b\":{\"y\":1,\"x\":{\"q\":[2],\"p\":{}},\"y\":3},\"a\":[{\"d\":1,\"c\":2,\"d\":4}],"
          "\"b\":{\"k\":[]}}",
            "{\n  \"a\" : [\n    {\n      \"c\" : 2,\n      \"d\" : 4\n    }\n  ],\n  \"b\" : {\n"
            "    \"k\" : []\n  }\n}" },
        { "[{\"y\":{\"b\":1,\"a\":2},\"x\":0},{}]",
            "[\n  {\n    \"x\" : 0,\n    \"y\" : {\n      \"a\" : 2,\n      \"b\" : 1\n    }\n  "
            "},\n"
            "  {}\n]" },
    };
    // In the case with repeats at every level, the first "b" gives way entirely to the later
    // {"k":[]}; the two objects are not merged.
    for (const auto &c : cases) {
        const CellDetail::Format format = CellDetail::formattedValue(c.value);
        EXPECT_TRUE(format.isJSON) << c.value.toStdString();
        EXPECT_EQ(format.formatted, c.formatted) << c.value.toStdString();
    }
}

TEST(CellDetail, VeryDeepNestingIsPlainTextInsteadOfACrash)
{
    // The brackets balance, so depth alone makes this plain text. Parsing that recursed once per
    // level could run out of stack here.
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    EXPECT_FALSE(CellDetail::formattedValue(deep).isJSON);
    // Keeps the depth limit from being set too low: 200 levels must still count as JSON.
    const QString fine = QString(200, u'[') + QString(200, u']');
    EXPECT_TRUE(CellDetail::formattedValue(fine).isJSON);
}

// A value of tens of megabytes costs a few copies of its text, not a node per scalar (such a
// value took about 3 GB).
TEST(CellDetail, LargeJSONCostsAFewCopiesOfItsText)
{
    // ru_maxrss is the highest resident size so far, in kilobytes on Linux, hence the 1024. It
    // does not fall when memory is freed, so a difference of two readings shows growth beyond the
    // earlier peak.
    const auto peakBytes = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_maxrss) * 1024;
    };
    QString value;
    {
        std::string text = "[";
        // "b" is written before "a" so that every one of the million objects has to be reordered,
        // not merely indented.
        for (int i = 0; i < 1000000; ++i)
            text += (i ? ",{\"b\":" : "{\"b\":") + std::to_string(i) + ",\"a\":[1.5,null]}";
        text += ']';
        value = QString::fromStdString(text);
    }
    // About 27.9 million characters at two bytes each, some 56 MB, which puts the limit below near
    // 335 MB.
    const qint64 valueBytes = value.size() * qint64(sizeof(QChar));
    // Read after the value is built and before the detail exists, so the cost of making the input
    // is not charged to CellDetail.
    const qint64 before = peakBytes();
    const CellDetail detail(value);
    ASSERT_TRUE(detail.isJSON());
    EXPECT_TRUE(detail.formattedText().startsWith(
        "[\n  {\n    \"a\" : [\n      1.5,\n      null\n    ],\n    \"b\" : 0\n  },"));
    EXPECT_LT(peakBytes() - before, 6 * valueBytes)
        << "the value's text holds " << valueBytes << " bytes";
}

TEST(CellDetail, CountsFollowTheRules)
{
    const struct
    {
        std::optional<QString> value;
        CellDetail::Kind kind;
        // Counts what a reader sees as one character, in the stored text: the thumb with its skin
        // tone, e with a combining accent, the flag and 中 make 4. Surrounding spaces count too, so
        // the JSON case has 2 + 13 + 2 = 17.
        qsizetype characters;
        // Line breaks plus one, so a final newline opens another line and even an absent value has
        // 1.
        qsizetype formattedLines;
        qsizetype rawLines;
    } cases[] = {
        { std::nullopt, CellDetail::Kind::null, 0, 1, 1 },
        { QString(""), CellDetail::Kind::plainText, 0, 1, 1 },
        { QString("word\n"), CellDetail::Kind::plainText, 5, 2, 2 },
        { QString(" \n \n"), CellDetail::Kind::plainText, 4, 3, 3 },
        { QString("a\r\nb"), CellDetail::Kind::plainText, 3, 2, 2 }, // CR LF is one character
        { QString("👍🏽e\u0301🇨🇳中"), CellDetail::Kind::plainText, 4, 1, 1 },
        { QString("  {\"b\":1,\"a\":2}  "), CellDetail::Kind::json, 17, 4, 1 },
    };
    for (const auto &c : cases) {
        const CellDetail detail(c.value);
        SCOPED_TRACE(c.value ? c.value->toStdString() : std::string("<absent>"));
        EXPECT_EQ(detail.kind(), c.kind);
        EXPECT_EQ(detail.characterCount(), c.characters);
        EXPECT_EQ(detail.lineCount(CellDetailViewMode::formatted), c.formattedLines);
        EXPECT_EQ(detail.lineCount(CellDetailViewMode::raw), c.rawLines);
    }
}

TEST(CellDetail, CurrentContentFollowsTheModeOnlyForJSON)
{
    const CellDetail json(QString("  {\"b\":1,\"a\":2}  "));
    EXPECT_EQ(
        json.currentContent(CellDetailViewMode::formatted), "{\n  \"a\" : 2,\n  \"b\" : 1\n}");
    EXPECT_EQ(json.currentContent(CellDetailViewMode::raw), "  {\"b\":1,\"a\":2}  ");
    // The character count stays that of the stored value in both modes, although the formatted
    // text is 24 characters long; the line count follows the mode.
    EXPECT_EQ(json.countsText(CellDetailViewMode::formatted), "共 17 字符 · 4 行");
    EXPECT_EQ(json.countsText(CellDetailViewMode::raw), "共 17 字符 · 1 行");

    // 42 is valid JSON but no container, so both modes return the stored text with its spaces.
    const CellDetail text(QString(" 42 "));
    EXPECT_EQ(text.currentContent(CellDetailViewMode::formatted), " 42 ");
    EXPECT_EQ(text.currentContent(CellDetailViewMode::raw), " 42 ");

    EXPECT_EQ(EnumText::text(CellDetailViewMode::formatted), "formatted");
    EXPECT_EQ(EnumText::text(CellDetailViewMode::raw), "raw");
    EXPECT_EQ(EnumText::label(CellDetailViewMode::formatted), "格式化 JSON");
    EXPECT_EQ(EnumText::label(CellDetailViewMode::raw), "原始文本 (Raw)");
}
