/*
 * Turns a Markdown text into a flat list of blocks in one pass over its lines, from top to bottom.
 * At each line parseBlocks tries the block kinds in a fixed order; the first that fits takes one
 * or more lines, and a line that fits none starts a paragraph. The row and item helpers work on a
 * single line, and no state is kept between calls. Inline marks such as "**" stay in the block
 * texts as written.
 */
#include "core/markdown/MarkdownParser.h"

#include <QChar>

namespace MarkdownParser {

namespace {

const QString kFence = QStringLiteral("```");

bool isTrimmable(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Expects a trimmed line. Narrower than the tests in parseBlocks: "+ x", "1. x", "***" and "___"
// right below a paragraph line stay part of that paragraph.
bool beginsParagraphStop(QStringView t)
{
    return t.isEmpty() || t.startsWith(kFence) || t.startsWith(u'#') || t.startsWith(u'|')
        || t.startsWith(u"- ") || t.startsWith(u"* ") || t.startsWith(u'>') || t == u"---";
}

// Leading spaces and tabs of the raw line, each counting one, halved.
qint64 bulletIndent(QStringView raw)
{
    qint64 count = 0;
    for (const QChar c : raw) {
        if (c != u' ' && c != u'\t')
            break;
        ++count;
    }
    // Integer division: two or three leading spaces give 1, a single tab gives 0.
    return count / 2;
}

// The digit loop admits only ASCII digits after an optional sign; the conversion then rejects
// numbers that are too large, such as one of 20 nines.
bool isWholeDecimal(QStringView text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        start = 1;
    if (start >= text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
    }
    bool ok = false;
    (void)text.toLongLong(&ok); // range of a signed 64-bit integer
    return ok;
}

} // namespace

// The result is a view into the caller's text, so it must not outlive it.
QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmable(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Drops at most one bar at each end, so inner empty cells survive: "| a | | b |" gives "a", "",
// "b". A backslash does not protect a bar from splitting.
QStringList parseTableRow(QStringView line)
{
    QStringView rest = trimmed(line);
    if (rest.startsWith(u'|'))
        rest = rest.mid(1);
    if (rest.endsWith(u'|'))
        rest = rest.chopped(1);
    QStringList cells;
    for (const QStringView piece : rest.split(u'|'))
        cells.append(trimmed(piece).toString());
    return cells;
}

// Empty cells pass too, so "| | |" counts as a separator just like "|:--|--:|".
bool isSeparatorRow(const QStringList &cells)
{
    for (const QString &cell : cells) {
        for (const QChar c : cell) {
            if (c != u':' && c != u'-')
                return false;
        }
    }
    return true;
}

// Splits at the first dot and needs no space after it: "3.14 left" gives "3." and "14 left". A
// sign is kept in the index.
std::optional<std::pair<QString, QString>> parseOrderedItem(QStringView line)
{
    const qsizetype dot = line.indexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    const QStringView number = trimmed(line.left(dot));
    if (!isWholeDecimal(number))
        return std::nullopt;
    return std::make_pair(number.toString() + u'.', trimmed(line.mid(dot + 1)).toString());
}

QList<MarkdownBlock> parseBlocks(const QString &markdown)
{
    // Lines end at line feeds only: a carriage return stays at the end of its line.
    const QList<QStringView> lines = QStringView(markdown).split(u'\n');
    const qsizetype count = lines.size();
    QList<MarkdownBlock> blocks;

    qsizetype i = 0;
    // Every branch moves i forward by at least one line, which is what ends the loop.
    while (i < count) {
        const QStringView raw = lines.at(i);
        const QStringView line = trimmed(raw);

        if (line.isEmpty()) {
            ++i;
            continue;
        }

        if (line.startsWith(kFence)) {
            const QString language = trimmed(line.mid(kFence.size())).toString();
            QStringList body;
            qsizetype j = i + 1;
            // Body lines are kept raw, indentation included. Without a closing fence the block
            // runs to the end of the text.
            for (; j < count && !trimmed(lines.at(j)).startsWith(kFence); ++j)
                body.append(lines.at(j).toString());
            ++j; // the closing line (or past the end)
            blocks.append({ MarkdownBlock::CodeBlock { language, body.join(u'\n') } });
            // For an unclosed fence on the first of three lines, j is 4 here and is cut back to 3.
            i = std::min(j, count);
            continue;
        }

        if (line.startsWith(u'|')) {
            qsizetype end = i + 1;
            while (end < count && trimmed(lines.at(end)).startsWith(u'|'))
                ++end;
            if (end - i >= 2) {
                MarkdownBlock::Table table;
                table.headers = parseTableRow(line);
                // The first line is the header whether or not a separator follows; separator rows
                // are dropped wherever they stand.
                for (qsizetype j = i + 1; j < end; ++j) {
                    QStringList cells = parseTableRow(lines.at(j));
                    if (!isSeparatorRow(cells))
                        table.rows.append(std::move(cells));
                }
                blocks.append({ std::move(table) });
                i = end;
                continue;
            }
            // A lone table line falls through and starts a paragraph.
        }

        if (line == u"---" || line == u"***" || line == u"___") {
            blocks.append({ MarkdownBlock::Divider {} });
            ++i;
            continue;
        }

        if (line.startsWith(u'#')) {
            qsizetype marks = 0;
            while (marks < line.size() && line.at(marks) == u'#')
                ++marks;
            // No space is needed after the marks, so "#tag" is a heading. Seven or more marks fall
            // through to a paragraph.
            if (marks <= 6) {
                blocks.append(
                    { MarkdownBlock::Heading { marks, trimmed(line.mid(marks)).toString() } });
                ++i;
                continue;
            }
        }

        // Must come before the bullet test, which would also match "- ". The line is already
        // trimmed, so "- [ ] " without text fails here and becomes a bullet reading "[ ]".
        if (line.startsWith(u"- [ ] ") || line.startsWith(u"- [x] ")
            || line.startsWith(u"- [X] ")) {
            blocks.append({ MarkdownBlock::TodoItem {
                line.at(3) != u' ', trimmed(line.mid(6)).toString() } });
            ++i;
            continue;
        }

        if (line.startsWith(u"- ") || line.startsWith(u"* ") || line.startsWith(u"+ ")) {
            blocks.append({ MarkdownBlock::BulletItem {
                bulletIndent(raw), trimmed(line.mid(2)).toString() } });
            ++i;
            continue;
        }

        if (const auto item = parseOrderedItem(line)) {
            blocks.append({ MarkdownBlock::OrderedItem { item->first, item->second } });
            ++i;
            continue;
        }

        if (line.startsWith(u'>')) {
            QStringList quoted;
            qsizetype j = i;
            for (; j < count; ++j) {
                const QStringView t = trimmed(lines.at(j));
                if (!t.startsWith(u'>'))
                    break;
                // Removes one level of quoting only: ">> a" yields "> a", and a bare ">" yields an
                // empty line.
                quoted.append(trimmed(t.mid(1)).toString());
            }
            blocks.append({ MarkdownBlock::Blockquote { quoted.join(u'\n') } });
            i = j;
            continue;
        }

        // The first line is taken without asking beginsParagraphStop, since a lone "| a" or
        // "####### x" would match it and the loop would never advance.
        QStringList paragraph { line.toString() };
        qsizetype j = i + 1;
        for (; j < count; ++j) {
            const QStringView t = trimmed(lines.at(j));
            if (beginsParagraphStop(t))
                break;
            paragraph.append(t.toString());
        }
        blocks.append({ MarkdownBlock::Paragraph { paragraph.join(u'\n') } });
        i = j;
    }
    return blocks;
}

} // namespace MarkdownParser
