#include "core/markdown/MarkdownInlineText.h"

#include <QHash>
#include <QUrl>

#include <array>
#include <vector>

namespace {

// One piece of text, or a run of "*", "_" or "~~" that may open or close a style.
struct Node
{
    QString text;
    int styles = 0;
    QString link;
    QChar delimiter; // null: literal text
    int count = 0;
    int originalCount = 0;
    bool canOpen = false;
    bool canClose = false;
};

Node textNode(const QString &text, int styles = 0, const QString &link = QString())
{
    Node node;
    node.text = text;
    node.styles = styles;
    node.link = link;
    return node;
}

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

// Index just past the code span opened by the backtick run at i, or -1 when it never closes.
qsizetype codeSpanEnd(
    QStringView s, qsizetype i, qsizetype *contentStart = nullptr, qsizetype *contentEnd = nullptr)
{
    const qsizetype n = runLength(s, i, u'`');
    qsizetype j = i + n;
    while (j < s.size()) {
        if (s.at(j) != u'`') {
            ++j;
            continue;
        }
        const qsizetype m = runLength(s, j, u'`');
        if (m == n) {
            if (contentStart)
                *contentStart = i + n;
            if (contentEnd)
                *contentEnd = j;
            return j + m;
        }
        j += m;
    }
    return -1;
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
    const qsizetype semicolon = s.indexOf(u';', i + 1);
    if (semicolon < 0 || semicolon - i > 33)
        return std::nullopt;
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
    const auto found = namedEntities().constFind(name.toString());
    if (found == namedEntities().constEnd())
        return std::nullopt;
    return std::make_pair(found.value(), semicolon - i + 1);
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
    const qsizetype close = s.indexOf(u'>', i + 1);
    if (close < 0)
        return std::nullopt;
    const QStringView inner = s.mid(i + 1, close - i - 1);
    if (inner.isEmpty())
        return std::nullopt;
    for (const QChar c : inner) {
        if (c.isSpace() || c == u'<' || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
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

struct LinkMatch
{
    qsizetype textEnd = 0; // index of the closing "]"
    QString destination;
    qsizetype end = 0; // index just past the closing ")"
};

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

// "[text](destination "title")" starting at the "[" at i.
std::optional<LinkMatch> linkAt(QStringView s, qsizetype i)
{
    int depth = 0;
    qsizetype j = i;
    qsizetype textEnd = -1;
    while (j < s.size()) {
        const QChar c = s.at(j);
        if (c == u'\\') {
            j += 2;
            continue;
        }
        if (c == u'`') {
            const qsizetype end = codeSpanEnd(s, j);
            j = end < 0 ? j + runLength(s, j, u'`') : end;
            continue;
        }
        if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0) {
            textEnd = j;
            break;
        }
        ++j;
    }
    if (textEnd < 0 || textEnd + 1 >= s.size() || s.at(textEnd + 1) != u'(')
        return std::nullopt;

    qsizetype k = textEnd + 2;
    const auto skipSpaces = [&] {
        while (k < s.size() && s.at(k).isSpace())
            ++k;
    };
    skipSpaces();
    QString destination;
    if (k < s.size() && s.at(k) == u'<') {
        const qsizetype close = s.indexOf(u'>', k + 1);
        if (close < 0)
            return std::nullopt;
        const QStringView inner = s.mid(k + 1, close - k - 1);
        if (inner.contains(u'\n') || inner.contains(u'<'))
            return std::nullopt;
        destination = unescaped(inner);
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
            if (c == u'(')
                ++parens;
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
        const QChar close = s.at(k) == u'(' ? QChar(u')') : s.at(k);
        qsizetype t = k + 1;
        while (t < s.size() && s.at(t) != close)
            t += s.at(t) == u'\\' ? 2 : 1;
        if (t >= s.size())
            return std::nullopt;
        k = t + 1;
        skipSpaces();
    }
    if (k >= s.size() || s.at(k) != u')')
        return std::nullopt;
    return LinkMatch { textEnd, destination, k + 1 };
}

class InlineReader
{
public:
    std::vector<Node> read(QStringView s)
    {
        std::vector<Node> nodes;
        QString pending;
        const auto flush = [&] {
            if (!pending.isEmpty()) {
                nodes.push_back(textNode(pending));
                pending.clear();
            }
        };

        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c == u'\\' && i + 1 < s.size() && isAsciiPunctuation(s.at(i + 1))) {
                pending.append(s.at(i + 1));
                i += 2;
                continue;
            }
            if (c == u'`') {
                qsizetype from = 0;
                qsizetype to = 0;
                const qsizetype end = codeSpanEnd(s, i, &from, &to);
                if (end < 0) {
                    const qsizetype n = runLength(s, i, u'`');
                    pending.append(s.mid(i, n));
                    i += n;
                    continue;
                }
                QString content = s.mid(from, to - from).toString();
                if (content.size() >= 2 && content.startsWith(u' ') && content.endsWith(u' ')
                    && !content.trimmed().isEmpty())
                    content = content.mid(1, content.size() - 2);
                flush();
                nodes.push_back(textNode(content, MarkdownInlineText::code));
                i = end;
                continue;
            }
            if (c == u'[') {
                if (const auto link = linkAt(s, i)) {
                    flush();
                    std::vector<Node> inner
                        = InlineReader().read(s.mid(i + 1, link->textEnd - i - 1));
                    resolveEmphasis(inner);
                    for (Node &node : inner) {
                        if (node.link.isEmpty())
                            node.link = link->destination;
                        nodes.push_back(std::move(node));
                    }
                    i = link->end;
                    continue;
                }
            }
            if (c == u'<') {
                if (const auto autolink = autolinkAt(s, i)) {
                    flush();
                    nodes.push_back(textNode(autolink->text, 0, autolink->destination));
                    i += autolink->length;
                    continue;
                }
            }
            if (c == u'&') {
                if (const auto entity = entityAt(s, i)) {
                    pending.append(entity->first);
                    i += entity->second;
                    continue;
                }
            }
            if (c == u'*' || c == u'_' || c == u'~') {
                const qsizetype n = runLength(s, i, c);
                // Strikethrough takes exactly two tildes; other tilde runs are text.
                if (c == u'~' && n != 2) {
                    pending.append(s.mid(i, n));
                    i += n;
                    continue;
                }
                const QChar before = i > 0 ? s.at(i - 1) : QChar(u' ');
                const QChar after = i + n < s.size() ? s.at(i + n) : QChar(u' ');
                const bool leftFlanking = !isWhite(after)
                    && (!isPunctuation(after) || isWhite(before) || isPunctuation(before));
                const bool rightFlanking = !isWhite(before)
                    && (!isPunctuation(before) || isWhite(after) || isPunctuation(after));
                Node node;
                node.delimiter = c;
                node.count = node.originalCount = int(n);
                if (c == u'_') {
                    node.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
                    node.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
                } else {
                    node.canOpen = leftFlanking;
                    node.canClose = rightFlanking;
                }
                flush();
                nodes.push_back(std::move(node));
                i += n;
                continue;
            }
            pending.append(c);
            ++i;
        }
        flush();
        return nodes;
    }

    // Pairs openers with closers (the delimiter-stack rule of CommonMark, linear with its
    // lower bounds), styles what lies between, and turns unused delimiters into text.
    static void resolveEmphasis(std::vector<Node> &nodes)
    {
        const int n = int(nodes.size());
        std::vector<int> prev(n, -1);
        std::vector<int> next(n, -1);
        int last = -1;
        int first = -1;
        for (int i = 0; i < n; ++i) {
            if (nodes[i].delimiter.isNull())
                continue;
            prev[i] = last;
            if (last >= 0)
                next[last] = i;
            else
                first = i;
            last = i;
        }
        const auto unlink = [&](int i) {
            if (prev[i] >= 0)
                next[prev[i]] = next[i];
            if (next[i] >= 0)
                prev[next[i]] = prev[i];
            if (first == i)
                first = next[i];
        };
        const auto charIndex = [](QChar c) { return c == u'*' ? 0 : c == u'_' ? 1 : 2; };
        int bottoms[3][2][3];
        for (auto &a : bottoms)
            for (auto &b : a)
                for (int &v : b)
                    v = -1;

        struct Span
        {
            int from;
            int to;
            int style;
        };
        std::vector<Span> spans;

        int c = first;
        while (c >= 0) {
            Node &closer = nodes[c];
            if (!closer.canClose || closer.count == 0) {
                c = next[c];
                continue;
            }
            int &bottom = bottoms[charIndex(closer.delimiter)][closer.canOpen ? 1 : 0]
                                 [closer.originalCount % 3];
            int o = prev[c];
            bool found = false;
            while (o >= 0 && o != bottom) {
                const Node &opener = nodes[o];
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
                o = prev[o];
            }
            if (!found) {
                bottom = prev[c];
                const int following = next[c];
                if (!closer.canOpen)
                    unlink(c);
                c = following;
                continue;
            }
            Node &opener = nodes[o];
            int use = 1;
            int style = MarkdownInlineText::emphasis;
            if (closer.delimiter == u'~') {
                use = 2;
                style = MarkdownInlineText::strikethrough;
            } else if (opener.count >= 2 && closer.count >= 2) {
                use = 2;
                style = MarkdownInlineText::strong;
            }
            spans.push_back({ o, c, style });
            opener.count -= use;
            closer.count -= use;
            // Delimiters between the pair can no longer match anything.
            next[o] = c;
            prev[c] = o;
            if (opener.count == 0)
                unlink(o);
            if (closer.count == 0) {
                const int following = next[c];
                unlink(c);
                c = following;
            }
        }

        std::vector<std::array<int, 3>> depth(n + 1, { 0, 0, 0 });
        const auto slot = [](int style) {
            return style == MarkdownInlineText::strong  ? 0
                : style == MarkdownInlineText::emphasis ? 1
                                                        : 2;
        };
        for (const Span &span : spans) {
            ++depth[span.from + 1][slot(span.style)];
            --depth[span.to][slot(span.style)];
        }
        std::array<int, 3> active { 0, 0, 0 };
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 3; ++k)
                active[k] += depth[i][k];
            Node &node = nodes[i];
            if (active[0] > 0)
                node.styles |= MarkdownInlineText::strong;
            if (active[1] > 0)
                node.styles |= MarkdownInlineText::emphasis;
            if (active[2] > 0)
                node.styles |= MarkdownInlineText::strikethrough;
            if (!node.delimiter.isNull()) {
                node.text = QString(node.count, node.delimiter);
                node.delimiter = QChar();
            }
        }
    }
};

} // namespace

MarkdownInlineText MarkdownInlineText::parse(const QString &markdown)
{
    std::vector<Node> nodes = InlineReader().read(markdown);
    InlineReader::resolveEmphasis(nodes);

    MarkdownInlineText result;
    result.text.reserve(markdown.size());
    for (const Node &node : nodes) {
        if (node.text.isEmpty())
            continue;
        const qsizetype start = result.text.size();
        result.text.append(node.text);
        if (node.styles == 0 && node.link.isEmpty())
            continue;
        if (!result.runs.isEmpty()) {
            Run &previous = result.runs.last();
            if (previous.start + previous.length == start && previous.styles == node.styles
                && previous.link == node.link) {
                previous.length += node.text.size();
                continue;
            }
        }
        result.runs.append(Run { start, node.text.size(), node.styles, node.link });
    }
    return result;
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
