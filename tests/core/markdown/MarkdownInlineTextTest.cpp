/*
 * Checks MarkdownInlineText through two static calls: parse, which turns Markdown into plain text
 * plus styled runs over it, and isOpenableLink, which accepts or refuses a URL. Expected values
 * are built with run() and compared whole, and PrintTo spells out both sides when they differ.
 * Very long, deeply nested or random markup is judged by sizes and by general rules about runs
 * where no full expected value is written out.
 */
#include "core/markdown/MarkdownInlineText.h"
#include "support/TextPrinting.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>

// GoogleTest finds this overload through the type of the argument, so it has to stay outside the
// unnamed namespace, where that lookup would miss it. The text "a" with run(0, 1, 0, "x") prints
// as "a" [0+1 s0 x].
void PrintTo(const MarkdownInlineText &value, std::ostream *out)
{
    *out << '"' << value.text.toStdString() << '"';
    for (const auto &run : value.runs)
        *out << " [" << run.start << "+" << run.length << " s" << run.styles << " "
             << run.link.toStdString() << "]";
}

namespace {

// Start and length count UTF-16 units of the text left once markers are removed, not of the
// Markdown. Without a link the field is a null QString, which compares equal to an empty one.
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
    // Nested styles cut the text into neighbouring runs instead of overlapping ones. "*a **b** c*"
    // reads as "a b c": emphasis covers 0 and 1, both styles cover 2, and emphasis alone resumes
    // at 3 for two characters. A line break counts as a character, which puts "two" at 9 after
    // "line one\n".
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
    // Thousands of unmatched openers must not make every closer search all of them. This checks
    // what such text reads as; how the time grows with it is measured by bench/MarkdownInlineBench.
    QString markdown;
    for (int i = 0; i < 20000; ++i)
        markdown += QStringLiteral("*a _b ");
    markdown += QStringLiteral("c*");
    const MarkdownInlineText result = MarkdownInlineText::parse(markdown);
    // The last star pairs with one opener only, so exactly two characters go: 120,002 in, 120,000
    // out.
    EXPECT_EQ(result.text.size(), markdown.size() - 2);
}

// Runs work on a thread with a small stack: reading must not need stack for each level of
// nesting (twelve thousand levels of links once crashed the window).
template<typename Work> void onSmallStack(Work work)
{
    // The work may hold references to the caller's locals; waiting below before returning keeps
    // them alive while it runs.
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    // A stack size only takes effect if it is set before the thread starts.
    thread->setStackSize(256 * 1024);
    thread->start();
    // A failed ASSERT leaves this helper only, not the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(thread->wait(QDeadlineTimer(120000)));
}

TEST(MarkdownInlineTextTest, ReadsDeeplyNestedLinksWithoutRecursing)
{
    constexpr int kDepth = 12000;
    MarkdownInlineText nested;
    MarkdownInlineText words;
    MarkdownInlineText stars;
    MarkdownInlineText open;
    onSmallStack([&] {
        // The first closer after "a" belongs to the innermost bracket and carries x. Only the
        // outermost bracket has outer, so finding it in the result would mean the wrong level won.
        nested = MarkdownInlineText::parse(QString(kDepth, QLatin1Char('[')) + QStringLiteral("a")
            + QStringLiteral("](x)").repeated(kDepth - 1) + QStringLiteral("](outer)"));
        words = MarkdownInlineText::parse(QStringLiteral("[w ").repeated(kDepth)
            + QStringLiteral("a") + QStringLiteral("](x)").repeated(kDepth));
        stars = MarkdownInlineText::parse(QString(kDepth, QLatin1Char('*')) + QStringLiteral("a")
            + QString(kDepth, QLatin1Char('*')));
        open = MarkdownInlineText::parse(QString(kDepth, QLatin1Char('[')));
    });
    // The innermost destination wins; words at every level keep the one they stand in.
    EXPECT_EQ(nested, (MarkdownInlineText { "a", { run(0, 1, 0, "x") } }));
    EXPECT_EQ(words.text, QStringLiteral("w ").repeated(kDepth) + QStringLiteral("a"));
    // 12,000 times "w " plus "a" makes 24,001 characters under a single run: pieces with equal
    // styles and link must come out joined, not one per level.
    EXPECT_EQ(words.runs, (QList { run(0, words.text.size(), 0, "x") }));
    EXPECT_EQ(stars.text, QStringLiteral("a"));
    EXPECT_EQ(open, (MarkdownInlineText { QString(kDepth, QLatin1Char('[')), {} }));
}

TEST(MarkdownInlineTextTest, ReadsLongRunsOfMarkupAsText)
{
    // Each of these once made every marker scan to the end of the text.
    constexpr int kLength = 100000;
    // None of these forms complete markup, so the same length and no runs is the expected result.
    // The last is 20,000 openers, then 20,000 destinations whose parentheses never close.
    const QStringList runs = {
        QString(kLength, QLatin1Char('[')),
        QString(kLength, QLatin1Char('<')),
        QString(kLength, QLatin1Char('&')),
        QStringLiteral("[](").repeated(kLength / 3),
        QStringLiteral("[").repeated(kLength / 5) + QStringLiteral("](x (").repeated(kLength / 5),
    };
    for (const QString &markdown : runs) {
        const MarkdownInlineText result = MarkdownInlineText::parse(markdown);
        EXPECT_TRUE(result.runs.isEmpty()) << markdown.left(12).toStdString();
        EXPECT_EQ(result.text.size(), markdown.size()) << markdown.left(12).toStdString();
    }
    // Backtick runs of every length up to 400, none closed: all of them stay text.
    QString ticks;
    // Each length occurs once, and the "a" keeps neighbouring runs from merging. A code span needs
    // a closer as long as its opener, so none can form.
    for (int n = 1; n <= 400; ++n)
        ticks += QString(n, QLatin1Char('`')) + QLatin1Char('a');
    EXPECT_EQ(MarkdownInlineText::parse(ticks), (MarkdownInlineText { ticks, {} }));
}

TEST(MarkdownInlineTextTest, AnyMixOfMarkupGivesRunsInsideTheText)
{
    // Fuzz-style: random texts of markup pieces, read without a crash into runs that are
    // ordered, non-empty, inside the text and never of two touching runs that look alike.
    const QStringList pieces
        = { "[", "]", "(", ")", "*", "**", "_", "~~", "`", "``", "\\", "<", ">", "&amp;", "&#", ";",
              " ", "\n", "a", "中", "x y", "https://k.app", "me@k.app", "\"", "'", "!" };
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        QString markdown;
        const int count = int(random() % 40);
        for (int p = 0; p < count; ++p)
            markdown += pieces.at(qsizetype(random() % pieces.size()));
        const MarkdownInlineText result = MarkdownInlineText::parse(markdown);
        // End of the previous run. Comparing the next start with it catches both wrong order and
        // overlap.
        qsizetype end = 0;
        for (qsizetype r = 0; r < result.runs.size(); ++r) {
            const MarkdownInlineText::Run &current = result.runs.at(r);
            ASSERT_GE(current.start, end) << markdown.toStdString();
            ASSERT_GT(current.length, 0) << markdown.toStdString();
            ASSERT_TRUE(current.styles != 0 || !current.link.isEmpty()) << markdown.toStdString();
            end = current.start + current.length;
            ASSERT_LE(end, result.text.size()) << markdown.toStdString();
            if (r > 0) {
                const MarkdownInlineText::Run &previous = result.runs.at(r - 1);
                // Runs 0+2 and 2+1 with equal styles and link should have been one run 0+3; with a
                // gap, as in 0+2 and 3+1, equal values are fine.
                ASSERT_FALSE(previous.start + previous.length == current.start
                    && previous.styles == current.styles && previous.link == current.link)
                    << markdown.toStdString();
            }
        }
    }
}

TEST(MarkdownInlineTextTest, OpensOnlyWebAndMailLinks)
{
    // A scheme alone is not enough: "mailto:" without an address and "http:" without a host are
    // refused. QUrl lowercases schemes while parsing, so HTTPS counts as https.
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
