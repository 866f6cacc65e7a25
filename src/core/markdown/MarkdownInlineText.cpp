#include "core/markdown/MarkdownInlineText.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace {

// Deeper parentheses inside a link destination end the destination: without a bound, every
// "](" of a long run of them would scan to the end of the text.
constexpr int kMaxDestinationParens = 32;

// Entity names and numbers are at most this long, "&" and ";" included.
constexpr qsizetype kMaxEntityLength = 33;

bool isAsciiPunctuation(QChar c)
{
    return c.unicode() < 128 && QStringView(u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").contains(c);
}

bool isPunctuation(QChar c)
{
    return c.isPunct() || c.isSymbol();
}

bool isWhite(QChar c)
{
    return c.isSpace();
}

// The number of characters in the run of c starting at i.
qsizetype runLength(QStringView s, qsizetype i, QChar c)
{
    qsizetype end = i;
    while (end < s.size() && s.at(end) == c)
        ++end;
    return end - i;
}

const QHash<QString, QString> &namedEntities()
{
    static const QHash<QString, QString> table = {
        { QStringLiteral("amp"), QStringLiteral("&") },
        { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") },
        { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") },
        { QStringLiteral("nbsp"), QStringLiteral("\u00a0") },
        { QStringLiteral("copy"), QStringLiteral("©") },
        { QStringLiteral("reg"), QStringLiteral("®") },
        { QStringLiteral("trade"), QStringLiteral("™") },
        { QStringLiteral("hellip"), QStringLiteral("…") },
        { QStringLiteral("mdash"), QStringLiteral("—") },
        { QStringLiteral("ndash"), QStringLiteral("–") },
    };
    return table;
}

// The character reference at i ("&amp;", "&#39;", "&#x1F600;"): its text and length, if any.
std::optional<std::pair<QString, qsizetype>> entityAt(QStringView s, qsizetype i)
{
    const qsizetype found = s.mid(i + 1, kMaxEntityLength).indexOf(u';');
    if (found < 0)
        return std::nullopt;
    const qsizetype semicolon = i + 1 + found;
    const QStringView name = s.mid(i + 1, semicolon - i - 1);
    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        const QStringView digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty() || digits.size() > (hex ? 6 : 7))
            return std::nullopt;
        bool ok = false;
        uint code = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok)
            return std::nullopt;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        const char32_t c = code;
        return std::make_pair(QString::fromUcs4(&c, 1), semicolon - i + 1);
    }
    const auto entity = namedEntities().constFind(name.toString());
    if (entity == namedEntities().constEnd())
        return std::nullopt;
    return std::make_pair(entity.value(), semicolon - i + 1);
}

// "<https://...>" or "<name@host>": the destination and the shown text, with the length.
struct Autolink
{
    QString destination;
    QString text;
    qsizetype length = 0;
};

std::optional<Autolink> autolinkAt(QStringView s, qsizetype i)
{
    // Stops at the first character an autolink cannot hold, so a run of "<" stays linear.
    qsizetype close = i + 1;
    for (; close < s.size() && s.at(close) != u'>'; ++close) {
        const QChar c = s.at(close);
        if (c.isSpace() || c == u'<' || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    if (close >= s.size())
        return std::nullopt;
    const QStringView inner = s.mid(i + 1, close - i - 1);
    if (inner.isEmpty())
        return std::nullopt;
    const qsizetype colon = inner.indexOf(u':');
    if (colon >= 2 && colon <= 32 && inner.front().isLetter() && inner.front().unicode() < 128) {
        bool schemeOk = true;
        for (const QChar c : inner.left(colon)) {
            const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'+' || c == u'.'
                || c == u'-';
            schemeOk = schemeOk && ok;
        }
        if (schemeOk)
            return Autolink { inner.toString(), inner.toString(), close - i + 1 };
    }
    const qsizetype at = inner.indexOf(u'@');
    if (at > 0 && at < inner.size() - 1 && inner.indexOf(u'@', at + 1) < 0
        && inner.mid(at + 1).contains(u'.')) {
        return Autolink { QStringLiteral("mailto:") + inner.toString(), inner.toString(),
            close - i + 1 };
    }
    return std::nullopt;
}

QString unescaped(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'\\' && i + 1 < s.size() && isAsciiPunctuation(s.at(i + 1)))
            ++i;
        out.append(s.at(i));
    }
    return out;
}

// Where each backtick run of a text lies, by length, so finding the run that closes a code span
// is a lookup instead of a scan to the end of the text for every unclosed opener.
class BacktickRuns
{
public:
    explicit BacktickRuns(QStringView s)
    {
        for (qsizetype i = 0; i < s.size();) {
            if (s.at(i) != u'`') {
                ++i;
                continue;
            }
            const qsizetype n = runLength(s, i, u'`');
            m_starts[n].push_back(i);
            i += n;
        }
    }

    // Start of the first run of exactly n backticks at or after from, or -1.
    qsizetype find(qsizetype n, qsizetype from) const
    {
        const auto runs = m_starts.constFind(n);
        if (runs == m_starts.constEnd())
            return -1;
        const auto found = std::lower_bound(runs->begin(), runs->end(), from);
        return found == runs->end() ? -1 : *found;
    }

private:
    QHash<qsizetype, std::vector<qsizetype>> m_starts;
};

// The first unescaped close character at or after a position, remembered for the last search:
// every title search starts right after an opening quote or parenthesis, which is never inside
// an escape, so searches from later starts agree with an earlier one up to what it found.
class CloseFinder
{
public:
    CloseFinder(QStringView s, QChar close)
        : m_s(s)
        , m_close(close)
    { }

    qsizetype find(qsizetype from)
    {
        if (m_from >= 0 && from >= m_from && (m_found < 0 || from <= m_found))
            return m_found;
        // A search from before the remembered one stops where that one began.
        const qsizetype stop = m_from >= 0 && from < m_from ? m_from : m_s.size();
        qsizetype t = from;
        while (t < stop && m_s.at(t) != m_close)
            t += m_s.at(t) == u'\\' ? 2 : 1;
        const qsizetype found = t < stop ? t : stop == m_s.size() ? -1 : m_found;
        m_from = from;
        m_found = found;
        return m_found;
    }

private:
    QStringView m_s;
    QChar m_close;
    qsizetype m_from = -1;
    qsizetype m_found = -1;
};

// One piece of text, or a run of "*", "_" or "~~" that may open or close a style.
struct Node
{
    QString text;
    QString link; // an autolink's own destination
    QChar delimiter; // null: literal text
    qsizetype position = 0; // of a delimiter run in the source
    int count = 0;
    int originalCount = 0;
    bool canOpen = false;
    bool canClose = false;
    int previousDelimiter = -1; // the delimiters still open, as a list
    int nextDelimiter = -1;
};

// Reads inline Markdown in one pass without recursion: links are found with a stack of open
// brackets (a "]" closes the nearest "[" when a destination follows), emphasis with the
// delimiter rule of CommonMark, first inside each link text as it closes, then over the rest.
// Styles and link destinations are collected as spans over the node list and applied once at
// the end, so deep nesting costs no more than flat text.
class InlineReader
{
public:
    explicit InlineReader(QStringView s)
        : m_s(s)
        , m_backticks(s)
        , m_titleEnds { CloseFinder(s, u'"'), CloseFinder(s, u'\''), CloseFinder(s, u')') }
    { }

    MarkdownInlineText read()
    {
        const QStringView s = m_s;
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c == u'\\' && i + 1 < s.size() && isAsciiPunctuation(s.at(i + 1))) {
                m_pending.append(s.at(i + 1));
                i += 2;
                continue;
            }
            if (c == u'`') {
                i = readCodeSpan(i);
                continue;
            }
            if (c == u'[') {
                flush();
                m_brackets.push_back({ int(m_nodes.size()), i });
                m_nodes.push_back(textNode(QStringLiteral("[")));
                ++i;
                continue;
            }
            if (c == u']' && !m_brackets.empty()) {
                i = closeBracket(i);
                continue;
            }
            if (c == u'<') {
                if (const auto autolink = autolinkAt(s, i)) {
                    flush();
                    m_nodes.push_back(textNode(autolink->text, autolink->destination));
                    i += autolink->length;
                    continue;
                }
            }
            if (c == u'&') {
                if (const auto entity = entityAt(s, i)) {
                    m_pending.append(entity->first);
                    i += entity->second;
                    continue;
                }
            }
            if (c == u'*' || c == u'_' || c == u'~') {
                const qsizetype n = runLength(s, i, c);
                // Strikethrough takes exactly two tildes; other tilde runs are text.
                if (c == u'~' && n != 2) {
                    m_pending.append(s.mid(i, n));
                    i += n;
                    continue;
                }
                flush();
                pushDelimiter(c, i, n);
                i += n;
                continue;
            }
            m_pending.append(c);
            ++i;
        }
        flush();
        resolveEmphasis(-1, 0, s.size());
        return result();
    }

private:
    struct Bracket
    {
        int node; // the "[" text node
        qsizetype position; // of the "[" in the source
    };

    struct StyleSpan
    {
        int from; // first node styled
        int to; // one past the last
        int style;
    };

    struct LinkSpan
    {
        int from;
        int to; // one past the last node
        QString destination;
    };

    static Node textNode(const QString &text, const QString &link = QString())
    {
        Node node;
        node.text = text;
        node.link = link;
        return node;
    }

    void flush()
    {
        if (!m_pending.isEmpty()) {
            m_nodes.push_back(textNode(m_pending));
            m_pending.clear();
        }
    }

    qsizetype readCodeSpan(qsizetype i)
    {
        const qsizetype n = runLength(m_s, i, u'`');
        const qsizetype close = m_backticks.find(n, i + n);
        if (close < 0) {
            m_pending.append(m_s.mid(i, n));
            return i + n;
        }
        QString content = m_s.mid(i + n, close - i - n).toString();
        if (content.size() >= 2 && content.startsWith(u' ') && content.endsWith(u' ')
            && !content.trimmed().isEmpty())
            content = content.mid(1, content.size() - 2);
        flush();
        m_nodes.push_back(textNode(content));
        m_codeNodes.push_back(int(m_nodes.size()) - 1);
        return close + n;
    }

    // Whether the run of n delimiters at position may open or close, with the characters
    // just outside [from, to) read as spaces: a link's text is read as a text of its own.
    void setFlanking(Node &node, qsizetype from, qsizetype to) const
    {
        const qsizetype i = node.position;
        const qsizetype n = node.originalCount;
        const QChar c = node.delimiter;
        const QChar before = i > from ? m_s.at(i - 1) : QChar(u' ');
        const QChar after = i + n < to ? m_s.at(i + n) : QChar(u' ');
        const bool leftFlanking = !isWhite(after)
            && (!isPunctuation(after) || isWhite(before) || isPunctuation(before));
        const bool rightFlanking = !isWhite(before)
            && (!isPunctuation(before) || isWhite(after) || isPunctuation(after));
        if (c == u'_') {
            node.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
            node.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
        } else {
            node.canOpen = leftFlanking;
            node.canClose = rightFlanking;
        }
    }

    void pushDelimiter(QChar c, qsizetype position, qsizetype n)
    {
        Node node;
        node.delimiter = c;
        node.position = position;
        node.count = node.originalCount = int(n);
        setFlanking(node, 0, m_s.size());
        const int index = int(m_nodes.size());
        node.previousDelimiter = m_lastDelimiter;
        if (m_lastDelimiter >= 0)
            m_nodes[m_lastDelimiter].nextDelimiter = index;
        m_lastDelimiter = index;
        m_nodes.push_back(std::move(node));
        m_delimiters.push_back(index);
    }

    // "]" at i: a link when the nearest open "[" is followed by a destination here.
    qsizetype closeBracket(qsizetype i)
    {
        const Bracket opener = m_brackets.back();
        m_brackets.pop_back();
        const auto tail = linkTail(i);
        if (!tail) {
            m_pending.append(u']');
            return i + 1;
        }
        flush();
        const int from = opener.node + 1;
        const int to = int(m_nodes.size());
        m_nodes[opener.node].text.clear();
        resolveEmphasis(opener.node, opener.position + 1, i);
        if (!tail->first.isEmpty())
            m_links.push_back({ from, to, tail->first });
        return tail->second;
    }

    // "(destination "title")" after the "]" at i: the destination and the index past ")".
    std::optional<std::pair<QString, qsizetype>> linkTail(qsizetype i)
    {
        const QStringView s = m_s;
        if (i + 1 >= s.size() || s.at(i + 1) != u'(')
            return std::nullopt;
        qsizetype k = i + 2;
        const auto skipSpaces = [&] {
            while (k < s.size() && s.at(k).isSpace())
                ++k;
        };
        skipSpaces();
        QString destination;
        if (k < s.size() && s.at(k) == u'<') {
            qsizetype close = k + 1;
            while (close < s.size() && s.at(close) != u'>') {
                if (s.at(close) == u'\n' || s.at(close) == u'<')
                    return std::nullopt;
                ++close;
            }
            if (close >= s.size())
                return std::nullopt;
            destination = unescaped(s.mid(k + 1, close - k - 1));
            k = close + 1;
        } else {
            const qsizetype start = k;
            int parens = 0;
            while (k < s.size()) {
                const QChar c = s.at(k);
                if (c == u'\\' && k + 1 < s.size()) {
                    k += 2;
                    continue;
                }
                if (c.isSpace() || c.category() == QChar::Other_Control)
                    break;
                if (c == u'(' && ++parens > kMaxDestinationParens)
                    return std::nullopt;
                if (c == u')') {
                    if (parens == 0)
                        break;
                    --parens;
                }
                ++k;
            }
            if (parens != 0)
                return std::nullopt;
            destination = unescaped(s.mid(start, k - start));
        }
        skipSpaces();
        if (k < s.size() && (s.at(k) == u'"' || s.at(k) == u'\'' || s.at(k) == u'(')) {
            const QChar open = s.at(k);
            CloseFinder &finder = m_titleEnds[open == u'"' ? 0 : open == u'\'' ? 1 : 2];
            const qsizetype t = finder.find(k + 1);
            if (t < 0)
                return std::nullopt;
            k = t + 1;
            skipSpaces();
        }
        if (k >= s.size() || s.at(k) != u')')
            return std::nullopt;
        return std::make_pair(destination, k + 1);
    }

    void unlink(int i)
    {
        Node &node = m_nodes[i];
        if (node.previousDelimiter >= 0)
            m_nodes[node.previousDelimiter].nextDelimiter = node.nextDelimiter;
        if (node.nextDelimiter >= 0)
            m_nodes[node.nextDelimiter].previousDelimiter = node.previousDelimiter;
        if (m_lastDelimiter == i)
            m_lastDelimiter = node.previousDelimiter;
        node.previousDelimiter = node.nextDelimiter = -1;
    }

    // Pairs the open delimiters after the node bottom (the delimiter-stack rule of CommonMark,
    // linear with its lower bounds), records what lies between each pair as styled, and turns
    // those delimiters into text. [from, to) is the source range they were read in.
    void resolveEmphasis(int bottom, qsizetype from, qsizetype to)
    {
        int first = -1;
        for (int d = m_lastDelimiter; d > bottom; d = m_nodes[d].previousDelimiter)
            first = d;
        // The delimiters at the ends of a link's text see a space beyond it.
        if (bottom >= 0) {
            if (first >= 0)
                setFlanking(m_nodes[first], from, to);
            if (m_lastDelimiter > bottom)
                setFlanking(m_nodes[m_lastDelimiter], from, to);
        }

        const auto charIndex = [](QChar c) { return c == u'*' ? 0 : c == u'_' ? 1 : 2; };
        int bottoms[3][2][3];
        for (auto &a : bottoms)
            for (auto &b : a)
                for (int &v : b)
                    v = bottom;

        int c = first;
        while (c >= 0) {
            Node &closer = m_nodes[c];
            if (!closer.canClose || closer.count == 0) {
                c = closer.nextDelimiter;
                continue;
            }
            int &lowest = bottoms[charIndex(closer.delimiter)][closer.canOpen ? 1 : 0]
                                 [closer.originalCount % 3];
            int o = closer.previousDelimiter;
            bool found = false;
            while (o > lowest) {
                const Node &opener = m_nodes[o];
                if (opener.delimiter == closer.delimiter && opener.canOpen && opener.count > 0) {
                    const bool oddMatch = closer.delimiter != u'~'
                        && (opener.canClose || closer.canOpen)
                        && (opener.originalCount + closer.originalCount) % 3 == 0
                        && !(opener.originalCount % 3 == 0 && closer.originalCount % 3 == 0);
                    if (!oddMatch) {
                        found = true;
                        break;
                    }
                }
                o = opener.previousDelimiter;
            }
            if (!found) {
                lowest = std::max(closer.previousDelimiter, bottom);
                const int following = closer.nextDelimiter;
                if (!closer.canOpen)
                    unlink(c);
                c = following;
                continue;
            }
            Node &opener = m_nodes[o];
            int use = 1;
            int style = MarkdownInlineText::emphasis;
            if (closer.delimiter == u'~') {
                use = 2;
                style = MarkdownInlineText::strikethrough;
            } else if (opener.count >= 2 && closer.count >= 2) {
                use = 2;
                style = MarkdownInlineText::strong;
            }
            m_styles.push_back({ o + 1, c, style });
            opener.count -= use;
            closer.count -= use;
            // Delimiters between the pair can no longer match anything.
            for (int between = opener.nextDelimiter; between != c && between >= 0;) {
                const int following = m_nodes[between].nextDelimiter;
                unlink(between);
                between = following;
            }
            if (opener.count == 0)
                unlink(o);
            if (closer.count == 0) {
                const int following = closer.nextDelimiter;
                unlink(c);
                c = following;
            }
        }

        // What is left of the delimiters in the range is text now.
        while (!m_delimiters.empty() && m_delimiters.back() > bottom) {
            const int d = m_delimiters.back();
            m_delimiters.pop_back();
            Node &node = m_nodes[d];
            if (node.previousDelimiter >= 0 || node.nextDelimiter >= 0 || m_lastDelimiter == d)
                unlink(d);
            node.text = QString(node.count, node.delimiter);
            node.delimiter = QChar();
        }
    }

    MarkdownInlineText result()
    {
        const int n = int(m_nodes.size());
        std::vector<std::array<int, 4>> depth(size_t(n) + 1, { 0, 0, 0, 0 });
        const auto slot = [](int style) {
            return style == MarkdownInlineText::strong       ? 0
                : style == MarkdownInlineText::emphasis      ? 1
                : style == MarkdownInlineText::strikethrough ? 2
                                                             : 3;
        };
        for (const StyleSpan &span : m_styles) {
            ++depth[size_t(span.from)][slot(span.style)];
            --depth[size_t(span.to)][slot(span.style)];
        }
        for (const int node : m_codeNodes) {
            ++depth[size_t(node)][3];
            --depth[size_t(node) + 1][3];
        }
        std::vector<int> styles(size_t(n), 0);
        std::array<int, 4> active { 0, 0, 0, 0 };
        const int kinds[4] = { MarkdownInlineText::strong, MarkdownInlineText::emphasis,
            MarkdownInlineText::strikethrough, MarkdownInlineText::code };
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) {
                active[k] += depth[size_t(i)][k];
                if (active[k] > 0)
                    styles[size_t(i)] |= kinds[k];
            }
        }

        // The innermost link wins: links close inner first, and each node takes the first
        // destination that reaches it (an autolink keeps its own).
        std::vector<int> nextFree(size_t(n) + 1);
        for (int i = 0; i <= n; ++i)
            nextFree[size_t(i)] = i < n && !m_nodes[size_t(i)].link.isEmpty() ? i + 1 : i;
        const auto findFree = [&nextFree](int i) {
            int root = i;
            while (nextFree[size_t(root)] != root)
                root = nextFree[size_t(root)];
            while (nextFree[size_t(i)] != root) {
                const int following = nextFree[size_t(i)];
                nextFree[size_t(i)] = root;
                i = following;
            }
            return root;
        };
        for (const LinkSpan &span : m_links) {
            for (int i = findFree(span.from); i < span.to; i = findFree(i + 1)) {
                m_nodes[size_t(i)].link = span.destination;
                nextFree[size_t(i)] = i + 1;
            }
        }

        MarkdownInlineText result;
        result.text.reserve(m_s.size());
        for (int i = 0; i < n; ++i) {
            const Node &node = m_nodes[size_t(i)];
            if (node.text.isEmpty())
                continue;
            const int style = styles[size_t(i)];
            const qsizetype start = result.text.size();
            result.text.append(node.text);
            if (style == 0 && node.link.isEmpty())
                continue;
            if (!result.runs.isEmpty()) {
                MarkdownInlineText::Run &previous = result.runs.last();
                if (previous.start + previous.length == start && previous.styles == style
                    && previous.link == node.link) {
                    previous.length += node.text.size();
                    continue;
                }
            }
            result.runs.append(
                MarkdownInlineText::Run { start, node.text.size(), style, node.link });
        }
        return result;
    }

    QStringView m_s;
    BacktickRuns m_backticks;
    CloseFinder m_titleEnds[3];
    // Grown in blocks, never moved: one vector of them for a long text would be copied into
    // fresh pages at every growth, which made 400 KB of delimiters fifty times slower than 100 KB.
    std::deque<Node> m_nodes;
    QString m_pending;
    std::vector<Bracket> m_brackets;
    std::vector<int> m_delimiters; // every delimiter not yet turned into text, in order
    int m_lastDelimiter = -1;
    std::vector<StyleSpan> m_styles;
    std::vector<int> m_codeNodes;
    std::vector<LinkSpan> m_links;
};

} // namespace

MarkdownInlineText MarkdownInlineText::parse(const QString &markdown)
{
    return InlineReader(markdown).read();
}

bool MarkdownInlineText::isOpenableLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("mailto"))
        return !url.path().isEmpty();
    return (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        && !url.host().isEmpty();
}
