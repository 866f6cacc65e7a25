// The rules behind the whiteboard's panels: which boards the sidebar lists, the card detail's
// panel size, its counter and its Markdown snippets.
#include "features/whiteboard/WhiteboardPanelRules.h"

#include "WhiteboardTestHelpers.h"
#include "core/text/Graphemes.h"

#include <gtest/gtest.h>

namespace {

using namespace WhiteboardPanelRules;

// Characters are grapheme clusters, so a ZWJ family or a letter with its combining accent counts
// once. Lines are the line breaks plus one: empty text is 0 characters on 1 line, and "\n\n  \n"
// has three breaks, so 4 lines. The last row mixes \v, \f, U+0085, U+2028 and U+2029 between six
// letters: 6 + 5 = 11 characters, 5 + 1 = 6 lines.
TEST(WhiteboardPanelRules, CounterCountsGraphemesAndEveryLineBreak)
{
    const struct
    {
        const char *text;
        int characters;
        int lines;
    } cases[] = {
        { "", 0, 1 },
        { "\n\n  \n", 5, 4 },
        { "ab\r\ncd", 5, 3 }, // CR LF is one character and two cuts
        { "a\nb\n", 4, 3 },
        { "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1, 1 }, // thumbs up, skin tone
        { "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1,
            1 }, // ZWJ family
        { "\xF0\x9F\x91\xA7\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", 2,
            1 }, // girl, then the flag of China
        { "e\xCC\x81", 1, 1 }, // e and a combining acute accent
        { "a\vb\fc\xC2\x85"
          "d\xE2\x80\xA8"
          "e\xE2\x80\xA9"
          "f",
            11, 6 },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Graphemes::count(text), c.characters) << c.text;
        EXPECT_EQ(lineCount(text), c.lines) << c.text;
    }
    EXPECT_EQ(counterText(QStringLiteral("ab\ncd")), QStringLiteral("5 字符 · 2 行"));
}

// A snippet that has to start a line gets a line feed before it only when the content is neither
// empty nor already ends in one; inline snippets such as button 4 are joined directly. Pressing
// button 10 twice on "a" therefore gives "a\n1. " and then "a\n1. \n1. ".
TEST(WhiteboardPanelRules, FormatButtonsAddTheirSnippetsAtTheEnd)
{
    ASSERT_EQ(formatButtons().size(), 13);
    const struct
    {
        const char *content;
        QList<int> buttons; // 1-13, in row order
        const char *expected;
    } cases[] = {
        { "", { 9 }, "- " },
        { "abc", { 2 }, "abc\n## " },
        { "abc\n", { 12 }, "abc\n> " },
        { "abc", { 4 }, "abc**文字**" },
        { "abc", { 8 }, "abc\n```\n\n```\n" },
        { "", { 13 }, "\n---\n" },
        { "abc\n", { 13 }, "abc\n\n---\n" }, // an append brings its own line feed
        { "a", { 10, 10 }, "a\n1. \n1. " },
        { "x\n", { 11, 11 }, "x\n- [ ] \n- [ ] " },
        { "", { 1, 5, 6, 7 }, "# *文字*~~文字~~`文字`" },
        { "t", { 3 }, "t\n### " },
    };
    for (const auto &c : cases) {
        QString content = QString::fromUtf8(c.content);
        // The table counts buttons from 1 while the function takes an index from 0, and each press
        // works on the result of the one before.
        for (const int button : c.buttons)
            content = applyFormatButton(content, button - 1);
        EXPECT_EQ(content, QString::fromUtf8(c.expected)) << c.content;
    }
    // Ten characters: the leading line feed, three backticks, two line feeds, three backticks and
    // a last line feed.
    EXPECT_EQ(formatButtons()[7].snippet.size(), 10);
    EXPECT_EQ(formatButtons()[6].tooltip, QStringLiteral("行内代码 (`代码`)"));
    // Index 13 is one past the last button, and the content comes back unchanged.
    EXPECT_EQ(applyFormatButton(QStringLiteral("a"), 13), QStringLiteral("a"));
}

// Each side is the area less 64, held between 760 and 960 in width and between 560 and 700 in
// height. For 900 x 700 that is 836 x 636; for 800 x 600 it would be 736 x 536, so the minimum
// applies to both sides.
TEST(WhiteboardPanelRules, PanelSizeStaysWithinItsBounds)
{
    const struct
    {
        QSizeF area;
        QSizeF panel;
    } cases[] = {
        { { 800, 600 }, { 760, 560 } },
        { { 2000, 1200 }, { 960, 700 } },
        { { 900, 700 }, { 836, 636 } },
        { { 300, 200 }, { 760, 560 } }, // a small page still gets the smallest panel
        { { 1024, 764 }, { 960, 700 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(modalPanelSize(c.area), c.panel) << c.area.width() << "x" << c.area.height();
}

// The search text is trimmed before matching, so blanks alone list every board and " AI " finds
// the same two as "ai", one by its name and one by its description. The boards keep their order.
TEST(WhiteboardPanelRules, FilterMatchesNameOrDescriptionIgnoringCase)
{
    const auto board = [](const char *id, const char *name, const char *description) {
        WhiteboardProjectMeta meta;
        meta.id = QString::fromUtf8(id);
        meta.name = QString::fromUtf8(name);
        meta.description = QString::fromUtf8(description);
        return meta;
    };
    const QList<WhiteboardProjectMeta> boards { board("a", "AI 拓扑", ""),
        board("b", "读书", "关于 ai 的笔记"), board("c", "产品规划", "季度目标") };
    const struct
    {
        const char *search;
        QStringList ids;
    } cases[] = {
        { "", { "a", "b", "c" } },
        { "   ", { "a", "b", "c" } },
        { "ai", { "a", "b" } },
        { " AI ", { "a", "b" } },
        { "季度", { "c" } },
        { "没有", {} },
    };
    for (const auto &c : cases) {
        QStringList ids;
        for (const WhiteboardProjectMeta &meta :
            filteredProjects(boards, QString::fromUtf8(c.search)))
            ids << meta.id;
        EXPECT_EQ(ids, c.ids) << c.search;
    }
}

} // namespace
