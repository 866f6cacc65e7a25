#include "core/markdown/MarkdownInlineText.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

void PrintTo(const MarkdownInlineText &value, std::ostream *out)
{
    *out << '"' << value.text.toStdString() << '"';
    for (const auto &run : value.runs)
        *out << " [" << run.start << "+" << run.length << " s" << run.styles << " "
             << run.link.toStdString() << "]";
}

namespace {

MarkdownInlineText::Run run(
    qsizetype start, qsizetype length, int styles, const QString &link = QString())
{
    return { start, length, styles, link };
}
constexpr int kStrong = MarkdownInlineText::strong;
constexpr int kEmphasis = MarkdownInlineText::emphasis;
constexpr int kCode = MarkdownInlineText::code;
constexpr int kStrike = MarkdownInlineText::strikethrough;

TEST(MarkdownInlineTextTest, ReadsStylesLinksAndKeepsTheRestLiteral)
{
    const QList<std::pair<QString, MarkdownInlineText>> cases = {
        { "plain text", { "plain text", {} } },
        { "**bold** end", { "bold end", { run(0, 4, kStrong) } } },
        { "__bold__", { "bold", { run(0, 4, kStrong) } } },
        { "*i* and _j_", { "i and j", { run(0, 1, kEmphasis), run(6, 1, kEmphasis) } } },
        { "***both***", { "both", { run(0, 4, kStrong | kEmphasis) } } },
        { "*a **b** c*",
            { "a b c",
                { run(0, 2, kEmphasis), run(2, 1, kEmphasis | kStrong), run(3, 2, kEmphasis) } } },
        { "~~gone~~", { "gone", { run(0, 4, kStrike) } } },
        { "~one~ ~~~three~~~", { "~one~ ~~~three~~~", {} } },
        { "`**x**` and `` a`b ``", { "**x** and a`b", { run(0, 5, kCode), run(10, 3, kCode) } } },
        { "`unclosed", { "`unclosed", {} } },
        { "[Kelo](https://kelo.app) end", { "Kelo end", { run(0, 4, 0, "https://kelo.app") } } },
        { "[**b**](u \"title\")", { "b", { run(0, 1, kStrong, "u") } } },
        { "[a](<x y>)", { "a", { run(0, 1, 0, "x y") } } },
        { "[a](b(c)d)", { "a", { run(0, 1, 0, "b(c)d") } } },
        { "[text](url", { "[text](url", {} } },
        { "[text] (url)", { "[text] (url)", {} } },
        { "<https://x.y/a?b=1>", { "https://x.y/a?b=1", { run(0, 17, 0, "https://x.y/a?b=1") } } },
        { "<me@example.com>", { "me@example.com", { run(0, 14, 0, "mailto:me@example.com") } } },
        { "<b>raw</b> <script>alert(1)</script>", { "<b>raw</b> <script>alert(1)</script>", {} } },
        { "a_b_c and 2 * 3 * 4", { "a_b_c and 2 * 3 * 4", {} } },
        { "\\*not\\* \\[x\\] \\q", { "*not* [x] \\q", {} } },
        { "&lt;tag&gt; &amp; &#65;&#x42; &bogus;", { "<tag> & AB &bogus;", {} } },
        { "**unclosed *mixed", { "**unclosed *mixed", {} } },
        { "line one\n**two**", { "line one\ntwo", { run(9, 3, kStrong) } } },
        { "**中文**粗体", { "中文粗体", { run(0, 2, kStrong) } } },
    };
    for (const auto &[markdown, expected] : cases)
        EXPECT_EQ(MarkdownInlineText::parse(markdown), expected) << markdown.toStdString();
}

TEST(MarkdownInlineTextTest, StaysLinearOnPathologicalDelimiters)
{
    // Thousands of unmatched openers must not make every closer search all of them.
    QString markdown;
    for (int i = 0; i < 20000; ++i)
        markdown += QStringLiteral("*a _b ");
    markdown += QStringLiteral("c*");
    const MarkdownInlineText result = MarkdownInlineText::parse(markdown);
    EXPECT_EQ(result.text.size(), markdown.size() - 2);
}

TEST(MarkdownInlineTextTest, OpensOnlyWebAndMailLinks)
{
    const QList<std::pair<QString, bool>> cases = {
        { "http://example.com", true },
        { "https://example.com/a?b#c", true },
        { "HTTPS://EXAMPLE.COM", true },
        { "mailto:me@example.com", true },
        { "mailto:", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com", false },
        { "docs/readme.md", false },
        { "http:", false },
        { "kelo://settings", false },
        { "", false },
    };
    for (const auto &[link, openable] : cases)
        EXPECT_EQ(MarkdownInlineText::isOpenableLink(QUrl(link)), openable) << link.toStdString();
}

} // namespace
