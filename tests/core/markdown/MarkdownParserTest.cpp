/*
 * Checks how MarkdownParser splits text into MarkdownBlock values, first against exact expected
 * blocks and then against Markdown found on the machine. The exact tests build their blocks with
 * small helpers such as heading() and table(), and PrintTo makes a mismatch readable. For found
 * files no expected blocks exist, so firstUnrepresentedLine walks source lines and blocks side by
 * side, asking represents whether a line fits a block and lineCapacity how many lines that block
 * may take. Its result is an empty string when the two agree, otherwise a description of the first
 * disagreement.
 */
#include "core/markdown/MarkdownParser.h"
#include "support/TextPrinting.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <ostream>

using Block = MarkdownBlock;

// Prints the kind and then the fields of whichever alternative the block holds, with table cells
// joined by "|". The last else serves alternatives that have just a text, such as a paragraph or a
// quote; a new alternative without a text member will not compile until it gets a branch of its
// own.
void PrintTo(const MarkdownBlock &block, std::ostream *out)
{
    *out << EnumText::text(block.kind()).toStdString();
    std::visit(
        [out](const auto &b) {
            using T = std::decay_t<decltype(b)>;
            // The quotes make leading and trailing spaces visible, which matters because many
            // cases differ only in trimming.
            auto q = [](const QString &s) { return "\"" + s.toStdString() + "\""; };
            if constexpr (std::is_same_v<T, Block::Heading>)
                *out << "(" << b.level << ", " << q(b.text) << ")";
            else if constexpr (std::is_same_v<T, Block::CodeBlock>)
                *out << "(" << q(b.language) << ", " << q(b.code) << ")";
            else if constexpr (std::is_same_v<T, Block::Table>) {
                *out << "(" << q(b.headers.join(u'|'));
                for (const QStringList &row : b.rows)
                    *out << ", " << q(row.join(u'|'));
                *out << ")";
            } else if constexpr (std::is_same_v<T, Block::BulletItem>)
                *out << "(" << b.indent << ", " << q(b.text) << ")";
            else if constexpr (std::is_same_v<T, Block::OrderedItem>)
                *out << "(" << q(b.index) << ", " << q(b.text) << ")";
            else if constexpr (std::is_same_v<T, Block::TodoItem>)
                *out << "(" << b.isDone << ", " << q(b.text) << ")";
            else if constexpr (std::is_same_v<T, Block::Divider>)
                *out << "";
            else
                *out << "(" << q(b.text) << ")";
        },
        block.value);
}

namespace {

struct ParseCase
{
    const char *name;
    QString markdown;
    QList<MarkdownBlock> expected;
};

Block heading(qint64 level, const QString &text)
{
    return { Block::Heading { level, text } };
}
Block paragraph(const QString &text)
{
    return { Block::Paragraph { text } };
}
Block code(const QString &language, const QString &body)
{
    return { Block::CodeBlock { language, body } };
}
Block table(const QStringList &headers, const QList<QStringList> &rows)
{
    return { Block::Table { headers, rows } };
}
// Indent is a nesting level, not a number of spaces. In the cases below it is half the leading
// spaces, rounded down, with tabs left out: three spaces give 1, four give 2, a lone tab gives 0,
// and space, tab, space gives 1.
Block bullet(qint64 indent, const QString &text)
{
    return { Block::BulletItem { indent, text } };
}
// The index is the source text with its period, not a number, so "007." and "+4." keep their zeros
// and sign.
Block ordered(const QString &index, const QString &text)
{
    return { Block::OrderedItem { index, text } };
}
Block todo(bool done, const QString &text)
{
    return { Block::TodoItem { done, text } };
}
Block quote(const QString &text)
{
    return { Block::Blockquote { text } };
}
Block divider()
{
    return { Block::Divider {} };
}

TEST(MarkdownParserTest, ParsesEachRuleAndItsEdges)
{
    // Several results depend on which rule is tried where. "####### x" has too many hashes for a
    // heading, yet its first hash still ends the paragraph before it, so it becomes a second
    // paragraph. "+ plus", "2. two" and "***" do not end a running paragraph, although each starts
    // its own block elsewhere. A number of twenty nines is beyond 64 bits and stays text. In a
    // table the first row is the header even if it looks like a separator, later separator and
    // empty rows are dropped, and surplus cells are kept. A carriage return is not trimmed, so
    // "---\r" is no divider.
    const QList<ParseCase> cases = {
        { "empty text", QString(), {} },
        { "blank lines only", QStringLiteral("\n  \n\t\n\u3000\n"), {} },
        { "level-2 heading", QStringLiteral("## Word"), { heading(2, "Word") } },
        { "hash glued to a word", QStringLiteral("#tag"), { heading(1, "tag") } },
        { "lone hash", QStringLiteral("#"), { heading(1, "") } },
        { "trailing hashes stay", QStringLiteral("### Title ##"), { heading(3, "Title ##") } },
        { "six hashes", QStringLiteral("###### six"), { heading(6, "six") } },
        { "seven hashes are text", QStringLiteral("####### seven"),
            { paragraph("####### seven") } },
        { "indented heading", QStringLiteral("   # Title  "), { heading(1, "Title") } },
        { "divider kinds", QStringLiteral("---\n***\n___"), { divider(), divider(), divider() } },
        { "four dashes are text", QStringLiteral("----"), { paragraph("----") } },
        { "spaced dashes are a bullet", QStringLiteral("- - -"), { bullet(0, "- -") } },
        { "open and done to-dos", QStringLiteral("- [ ] open\n- [x] done\n- [X] Done"),
            { todo(false, "open"), todo(true, "done"), todo(true, "Done") } },
        { "empty box is a bullet", QStringLiteral("- [ ]"), { bullet(0, "[ ]") } },
        { "box after a star is a bullet", QStringLiteral("* [ ] task"), { bullet(0, "[ ] task") } },
        { "bullet markers and indents",
            QStringLiteral("- a\n  * b\n   + c\n    - d\n\t- e\n \t - f"),
            { bullet(0, "a"), bullet(1, "b"), bullet(1, "c"), bullet(2, "d"), bullet(0, "e"),
                bullet(1, "f") } },
        { "ordered items", QStringLiteral("10. word\n007. x\n-3. neg\n+4.plus\n1.\n3.14 pi"),
            { ordered("10.", "word"), ordered("007.", "x"), ordered("-3.", "neg"),
                ordered("+4.", "plus"), ordered("1.", ""), ordered("3.", "14 pi") } },
        { "text before the first period stays a paragraph",
            QStringLiteral("Step 1. go\n\n1 2. no\n\n99999999999999999999. big"),
            { paragraph("Step 1. go"), paragraph("1 2. no"),
                paragraph("99999999999999999999. big") } },
        { "code fence with language and indentation",
            QStringLiteral("```swift\n  let a = 1\n\n# not a heading\n```trailing\nafter"),
            { code("swift", "  let a = 1\n\n# not a heading"), paragraph("after") } },
        { "unclosed fence takes the rest", QStringLiteral("``` ``js \nline\n\n    indented\n"),
            { code("``js", "line\n\n    indented\n") } },
        { "empty fence", QStringLiteral("```\n```"), { code("", "") } },
        { "table with alignment and empty rows",
            QStringLiteral(
                "| Name | Type |\n|:---|---:|\n| a | int |\n|  |  |\n| b | str | extra |"),
            { table({ "Name", "Type" }, { { "a", "int" }, { "b", "str", "extra" } }) } },
        { "spaced dashes are content, header may look like a separator",
            QStringLiteral("|---|\n| - - |\n|:-:|"), { table({ "---" }, { { "- -" } }) } },
        { "lone table line joins a paragraph", QStringLiteral("| lone\nplain"),
            { paragraph("| lone\nplain") } },
        { "paragraph absorbs plus, numbers and other rules",
            QStringLiteral("first\n+ plus\n2. two\n***\n___\n####### x"),
            { paragraph("first\n+ plus\n2. two\n***\n___"), paragraph("####### x") } },
        { "paragraph stops at a dash bullet", QStringLiteral("text\n- item"),
            { paragraph("text"), bullet(0, "item") } },
        { "paragraph stops at the other markers",
            QStringLiteral("a\n# h\nb\n```\nc\n```\nd\n| x\ne\n> q\nf\n---\ng\n* s"),
            { paragraph("a"), heading(1, "h"), paragraph("b"), code("", "c"), paragraph("d"),
                paragraph("| x\ne"), quote("q"), paragraph("f"), divider(), paragraph("g"),
                bullet(0, "s") } },
        { "paragraph lines are trimmed", QStringLiteral("  one  \n\ttwo"),
            { paragraph("one\ntwo") } },
        { "quote lines join, blank line splits",
            QStringLiteral("> one\n>two\n>> nested\n\n> three"),
            { quote("one\ntwo\n> nested"), quote("three") } },
        { "carriage returns stay at line ends", QStringLiteral("---\r\ntext\r\n# H\r\n"),
            { paragraph("---\r\ntext\r"), heading(1, "H\r") } },
        { "unicode spaces are trimmed", QStringLiteral("\u00a0## 标题\u3000\n\u3000- 项目"),
            { heading(2, "标题"), bullet(0, "项目") } },
    };
    for (const ParseCase &c : cases)
        EXPECT_EQ(MarkdownParser::parseBlocks(c.markdown), c.expected) << c.name;
}

TEST(MarkdownParserTest, SplitsTableRowsIntoTrimmedCells)
{
    // One outer pipe is taken off each end, and what is left is split at each pipe, so an empty
    // remainder still gives one empty cell: "|" and "||" both yield { "" }. Empty cells in the
    // middle stay. Neither a backslash nor backticks protect a pipe, hence the two cells of the
    // last case.
    const QList<std::pair<QString, QStringList>> cases = {
        { "| a | b |", { "a", "b" } },
        { "|a|b", { "a", "b" } },
        { "  | a |  ", { "a" } },
        { "|", { "" } },
        { "||", { "" } },
        { "| a || c |", { "a", "", "c" } },
        { "| `a\\|b` |", { "`a\\", "b`" } },
    };
    for (const auto &[line, cells] : cases)
        EXPECT_EQ(MarkdownParser::parseTableRow(line), cells) << line.toStdString();
}

TEST(MarkdownParserTest, IdentityNamesKindAndContent)
{
    const auto blocks = MarkdownParser::parseBlocks(
        QStringLiteral("## T\n\n| A | B |\n|---|---|\n| 1 | 2 |\n\n- [x] d\n\n2. two\n\n---"));
    // ASSERT, because the lines below index five blocks and must not run on a shorter list.
    ASSERT_EQ(blocks.size(), 5);
    EXPECT_TRUE(blocks[0].id().startsWith("h-2-"));
    // Built from the joined headers and the number of body rows, so the cells "1" and "2" do not
    // show in it.
    EXPECT_EQ(blocks[1].id(), "table-AB-1");
    EXPECT_TRUE(blocks[2].id().startsWith("todo-true-"));
    EXPECT_TRUE(blocks[3].id().startsWith("ordered-2.-"));
    // The divider has no content to build an identity from; its id ends in an upper-case UUID
    // without braces.
    const QRegularExpression dividerId(
        "^divider-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    EXPECT_TRUE(dividerId.match(blocks[4].id()).hasMatch()) << blocks[4].id().toStdString();
    // Two calls on the same divider give different ids, so code that needs a stable one has to
    // store the first result.
    EXPECT_NE(blocks[4].id(), blocks[4].id());

    // Separately built blocks with equal content share an id, so it cannot tell two identical
    // paragraphs of a document apart.
    EXPECT_EQ(paragraph("same").id(), paragraph("same").id());
    EXPECT_NE(paragraph("same").id(), paragraph("other").id());
    // section() keeps the first two fields between dashes, leaving the rest of the id unchecked.
    EXPECT_EQ(code("js", "x").id().section('-', 0, 1), "code-js");
}

// The parser over Markdown files that this project did not write

// Whether a non-blank source line is accounted for by block: its content is in the block, or it
// is one of the lines the rules consume without keeping (fence lines, table separator rows).
bool represents(const MarkdownBlock &block, QStringView raw)
{
    // Blocks other than code hold trimmed text, so they are compared with the trimmed line. Code
    // keeps its indentation and is compared with raw.
    const QStringView line = MarkdownParser::trimmed(raw);
    // Matches a whole line of a multi-line text; a plain substring search would accept a line of
    // which only a fragment was kept.
    const auto lineIn = [](const QString &text, QStringView l) {
        return text.split(u'\n').contains(l.toString());
    };
    // Each case reads the pointer from as<>() without checking it, so the type named there must
    // match the kind of its case.
    switch (block.kind()) {
    case Block::Kind::heading: {
        const auto *b = block.as<Block::Heading>();
        // Only the two ends are compared, leaving the space between them free: "## Word" and a
        // glued "#tag" both fit their headings.
        return line.startsWith(QString(b->level, u'#')) && line.endsWith(b->text);
    }
    case Block::Kind::paragraph:
        return lineIn(block.as<Block::Paragraph>()->text, line);
    case Block::Kind::codeBlock:
        // A line that starts with a fence is accepted without looking at the code, since neither
        // the opening nor the closing fence is kept in it.
        return line.startsWith(u"```") || lineIn(block.as<Block::CodeBlock>()->code, raw);
    case Block::Kind::table: {
        const auto *b = block.as<Block::Table>();
        const QStringList cells = MarkdownParser::parseTableRow(line);
        // Cells are compared after splitting, so spacing around the pipes does not matter.
        // Separator rows are accepted by their form because the block keeps no trace of them.
        return line.startsWith(u'|')
            && (cells == b->headers || b->rows.contains(cells)
                || MarkdownParser::isSeparatorRow(cells));
    }
    case Block::Kind::bulletItem:
        return line.endsWith(block.as<Block::BulletItem>()->text);
    case Block::Kind::orderedItem: {
        const auto *b = block.as<Block::OrderedItem>();
        // The period is cut from the index first: "10." is looked for as "10" at the start, and
        // "word" at the end.
        return line.startsWith(b->index.chopped(1)) && line.endsWith(b->text);
    }
    case Block::Kind::todoItem:
        return line.endsWith(block.as<Block::TodoItem>()->text);
    case Block::Kind::blockquote:
        // Only one ">" is removed, as the parser does: ">> nested" is looked up as "> nested".
        return line.startsWith(u'>')
            && lineIn(block.as<Block::Blockquote>()->text, MarkdownParser::trimmed(line.mid(1)));
    case Block::Kind::divider:
        return line == u"---" || line == u"***" || line == u"___";
    }
    return false;
}

// How many non-blank source lines a block can account for at most.
qsizetype lineCapacity(const MarkdownBlock &block)
{
    const auto nonBlankLines = [](const QString &text) {
        qsizetype n = 0;
        // Blank lines inside code are not counted because the walk over the source skips them as
        // well.
        for (const QStringView line : QStringView(text).split(u'\n'))
            n += MarkdownParser::trimmed(line).isEmpty() ? 0 : 1;
        return n;
    };
    switch (block.kind()) {
    case Block::Kind::paragraph:
        // A paragraph ends at a blank line, so its line breaks give the exact count: "one\ntwo"
        // has one break and stands for two lines.
        return block.as<Block::Paragraph>()->text.count(u'\n') + 1;
    case Block::Kind::blockquote: // a lone ">" keeps an empty line
        return block.as<Block::Blockquote>()->text.count(u'\n') + 1;
    case Block::Kind::codeBlock:
        // Code with two non-blank lines may take four. An unclosed fence uses one fewer, which is
        // fine since this is an upper limit.
        return nonBlankLines(block.as<Block::CodeBlock>()->code) + 2; // with both fence lines
    case Block::Kind::table:
        // With no limit, the walk leaves a table only when a line no longer fits it.
        return std::numeric_limits<qsizetype>::max(); // separator rows are not kept
    default:
        return 1;
    }
}

// Walks the source lines and the blocks together: every non-blank line must be accounted for
// by the current block or a later one, in order, no block takes more lines than it holds, and
// every block accounts for some line. Returns the first fault (empty when there is none).
QString firstUnrepresentedLine(const QString &text, const QList<MarkdownBlock> &blocks)
{
    // Index of the block that took the last line. It never moves back, which is what enforces the
    // order.
    qsizetype current = 0;
    qsizetype usedOfCurrent = 0;
    qsizetype usedBlocks = 0;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &raw = lines.at(n);
        if (MarkdownParser::trimmed(raw).isEmpty())
            continue;
        qsizetype k = current;
        // Without this step "- a\n- a" would match its first bullet twice and leave the second
        // unused. The capacity of 1 is spent after the first line, so the search for the second
        // starts one block on.
        if (k < blocks.size() && usedOfCurrent >= lineCapacity(blocks.at(k)))
            ++k;
        // Blocks passed over here are not reported at once; they show up as a shortfall in the
        // count at the end.
        while (k < blocks.size() && !represents(blocks.at(k), raw))
            ++k;
        // No remaining block holds the line, so its content was lost or moved. The raw text is the
        // last argument, so a "%1" inside it is not replaced.
        if (k == blocks.size())
            return QStringLiteral("line %1: %2").arg(n + 1).arg(raw);
        // The second condition counts the very first block, where k equals current although
        // nothing has been taken yet.
        if (k != current || usedOfCurrent == 0) {
            usedOfCurrent = 0;
            ++usedBlocks;
        }
        current = k;
        ++usedOfCurrent;
    }
    // If lines matched the first and third of three blocks, two were used and one stands for no
    // line. This catches content that was invented or split off.
    if (usedBlocks != blocks.size())
        return QStringLiteral("%1 blocks stand for no line").arg(blocks.size() - usedBlocks);
    return QString();
}

QString readMaybeGzipped(const QString &path)
{
    // An unreadable file, a missing gzip, a timeout of ten seconds and a failed exit all give an
    // empty string, the same as an empty file. The caller skips these instead of failing.
    if (!path.endsWith(QStringLiteral(".gz"))) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QProcess gzip;
    // With -dc the unpacked text goes to standard output and the file on disk stays as it is.
    gzip.start(QStringLiteral("gzip"), { QStringLiteral("-dc"), path });
    if (!gzip.waitForFinished(10000) || gzip.exitCode() != 0)
        return QString();
    return QString::fromUtf8(gzip.readAllStandardOutput());
}

QStringList machineMarkdownFiles()
{
    QStringList files;
    for (const QString &root : { QStringLiteral("/usr/share/doc"), QStringLiteral("/usr/src"),
             QStringLiteral("/usr/share/gtk-doc"),
             QStringLiteral("/usr/lib/python3/dist-packages") }) {
        // Searches all subdirectories; a root that does not exist simply yields nothing.
        QDirIterator it(root,
            { QStringLiteral("*.md"), QStringLiteral("*.md.gz"), QStringLiteral("*.markdown"),
                QStringLiteral("README*") },
            QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            // The README* pattern also finds plain text such as README or README.txt; those are
            // dropped, while README.md.gz stays.
            if (name.startsWith(QStringLiteral("README")) && !name.contains(QStringLiteral(".md")))
                continue;
            files.append(path);
        }
    }
    return files;
}

TEST(MarkdownParserTest, KeepsEveryLineOfRealMarkdownFiles)
{
    const QStringList files = machineMarkdownFiles();
    // Skipping returns from the test here, so a machine without such files does not reach the
    // final check on parsed.
    if (files.isEmpty())
        GTEST_SKIP() << "no Markdown files on this machine";

    int parsed = 0;
    for (const QString &path : files) {
        const QString text = readMaybeGzipped(path);
        if (text.isEmpty())
            continue;
        const QList<MarkdownBlock> blocks = MarkdownParser::parseBlocks(text);
        ++parsed;
        EXPECT_EQ(firstUnrepresentedLine(text, blocks), QString()) << path.toStdString();
        // Windows line ends leave a carriage return at each line's end; the same file with
        // plain line feeds must still keep every line.
        if (text.contains(u'\r')) {
            // The text without carriage returns is parsed anew, because its blocks differ: "---"
            // becomes a divider only once the trailing "\r" is gone.
            QString unix = text;
            unix.remove(u'\r');
            EXPECT_EQ(firstUnrepresentedLine(unix, MarkdownParser::parseBlocks(unix)), QString())
                << path.toStdString();
        }
    }
    std::cout << "parsed " << parsed << " Markdown files of this machine\n";
    // Guards against passing with nothing checked, when files were listed but none could be read.
    EXPECT_GT(parsed, 0);
}

} // namespace
