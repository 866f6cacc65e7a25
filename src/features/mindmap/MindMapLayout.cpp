/*
 * Places a mind map's visible nodes as a tree growing to the right, and makes one connector for
 * each node but the root. A Layouter works in two passes over the same pre-order: measure stores
 * each visible node's size and the height its subtree needs, then place reads those entries back
 * through the running index m_next. Both passes must therefore skip the same collapsed children,
 * or sizes would go to the wrong nodes. Each parent is centred on its column of children, and the
 * bounds are taken from the finished frames.
 */
#include "features/mindmap/MindMapLayout.h"

#include "core/Fonts.h"
#include "core/Theme.h"

#include <QFontMetricsF>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Used for measuring only; the layout node keeps its empty title.
const QString kPlaceholderTitle = QStringLiteral("分支主题");

constexpr double kRootGap = 28; // between the root's branches
constexpr double kBranchGap = 18; // between siblings deeper down
constexpr double kFirstColumnGap = 80;
constexpr double kSecondColumnGap = 64;
constexpr double kDeeperColumnGap = 52;
constexpr double kBoundsMargin = 40;
constexpr double kNotesExtraWidth = 18;

// The margins are totals for both sides together, added once to the text size.
struct DepthMetrics
{
    double horizontalMargin;
    double verticalMargin;
    double minimumWidth;
    double minimumHeight;
};

constexpr DepthMetrics kRootMetrics { 56, 32, 110, 46 };
constexpr DepthMetrics kBranchMetrics { 40, 20, 85, 36 };
constexpr DepthMetrics kLeafMetrics { 32, 16, 70, 30 };

const DepthMetrics &metrics(int depth)
{
    return depth <= 0 ? kRootMetrics : depth == 1 ? kBranchMetrics : kLeafMetrics;
}

// Decides every frame size, and through the frames the connector ids, so a change here moves the
// whole map.
QFont measuringFont(int depth)
{
    if (depth <= 0)
        return Fonts::font(16, QFont::Bold);
    if (depth == 1)
        return Fonts::font(14, QFont::DemiBold);
    return Fonts::font(13, QFont::Normal);
}

// Notes that are present but empty count as none, so they add no width.
bool hasNotes(const MindMapNode &node)
{
    return node.notes && !node.notes->isEmpty();
}

// Writes the shortest round-trip text of value at out, with ".0" when it has no fraction; returns
// the end. out must have room for 32 characters more than the longest fixed form.
char *writeCoordinate(char *out, char *limit, double value)
{
    // Fixed notation keeps exponents out of the ids; the plain form below is used only if the
    // fixed text does not fit.
    const auto [end, error] = std::to_chars(out, limit, value, std::chars_format::fixed);
    if (error != std::errc())
        return std::to_chars(out, limit, value).ptr;
    // Infinities and NaN have no '.' either, but must not get a ".0".
    if (std::isfinite(value) && std::find(out, end, '.') == end && end + 2 <= limit) {
        end[0] = '.';
        end[1] = '0';
        return end + 2;
    }
    return end;
}

// "fromX_fromY->toX_toY", built in one buffer: the layout makes one per line.
QString connectorId(QPointF from, QPointF to)
{
    // Room for four coordinates: the fixed form of a double stays below 330 characters.
    char buffer[4 * 400];
    char *const limit = buffer + sizeof buffer;
    char *p = writeCoordinate(buffer, limit, from.x());
    *p++ = '_';
    p = writeCoordinate(p, limit, from.y());
    *p++ = '-';
    *p++ = '>';
    p = writeCoordinate(p, limit, to.x());
    *p++ = '_';
    p = writeCoordinate(p, limit, to.y());
    return QString::fromLatin1(buffer, qsizetype(p - buffer));
}

// At depth 1 with notes, a text of 100 by 19 gives 100 + 40 + 18 = 158 by 19 + 20 = 39. A text 20
// wide without notes gives 60, which the minimum raises to 85. Line breaks in the title add to the
// height.
QSizeF sizeWith(const QFontMetricsF &fontMetrics, const QString &title, int depth, bool notes)
{
    const QSizeF text = fontMetrics.size(0, title.isEmpty() ? kPlaceholderTitle : title);
    const DepthMetrics &m = metrics(depth);
    const double width = text.width() + m.horizontalMargin + (notes ? kNotesExtraWidth : 0);
    const double height = text.height() + m.verticalMargin;
    return { std::ceil(std::max(width, m.minimumWidth)),
        std::ceil(std::max(height, m.minimumHeight)) };
}

// One layout's work: the three font metrics, and each visible node's size and subtree height,
// worked out once in a first pass and read in the placing pass.
class Layouter final
{
public:
    explicit Layouter(MindMapThemeType theme)
        : m_theme(theme)
        , m_branchColors(MindMapTheme::branchColors(theme))
    { }

    // Works once per Layouter: m_measures is not cleared, so a second run would read the first
    // run's root at front().
    MindMapLayoutResult run(const MindMapNode &root, double originX, double centerY)
    {
        m_measures.reserve(std::size_t(visibleCount(root)));
        measure(root, 0);
        MindMapLayoutResult result;
        result.nodes.reserve(qsizetype(m_measures.size()));
        result.lines.reserve(qsizetype(m_measures.size()) - 1);
        const Measure &rootMeasure = m_measures.front();
        const QRectF rootFrame(originX, centerY - rootMeasure.size.height() / 2,
            rootMeasure.size.width(), rootMeasure.size.height());
        result.nodes.append(
            layoutNode(root, 0, 0, rootFrame, colorFromHex(MindMapTheme::rootColorHex(m_theme))));
        // Entry 0 is the root's, so the first branch's measure is at 1. childrenHeight below
        // relies on this being set first.
        m_next = 1;
        if (!root.isCollapsed && !root.children.empty()) {
            const double columnX = rootFrame.right() + kFirstColumnGap;
            const double total = childrenHeight(root) + kRootGap * double(root.children.size() - 1);
            double y = centerY - total / 2;
            const QPointF anchor(rootFrame.right(), rootFrame.center().y());
            for (std::size_t i = 0; i < root.children.size(); ++i) {
                // Read before place, which moves m_next past the child's whole visible subtree to
                // the next sibling.
                const double height = m_measures[m_next].subtreeHeight;
                // The colours repeat after six: the seventh branch (i = 6) takes colour 0 again.
                // The theme's list needs at least six entries.
                const QColor color = colorFromHex(m_branchColors.at(int(i % 6)));
                place(root.children[i], 1, int(i), color, anchor, columnX, y + height / 2, result);
                y += height + kRootGap;
            }
        }
        result.bounds = boundsOf(result.nodes);
        return result;
    }

private:
    struct Measure
    {
        QSizeF size;
        double subtreeHeight = 0;
        std::size_t subtreeEnd = 0; // index after the last measure of its visible subtree
    };

    static int visibleCount(const MindMapNode &node)
    {
        int count = 1;
        if (!node.isCollapsed) {
            for (const MindMapNode &child : node.children)
                count += visibleCount(child);
        }
        return count;
    }

    // Built on first use and kept for the run; slot 2 serves depth 2 and everything deeper, which
    // share one font.
    const QFontMetricsF &fontMetrics(int depth)
    {
        const int slot = std::min(depth, 2);
        if (!m_fontMetrics[slot])
            m_fontMetrics[slot].emplace(measuringFont(depth));
        return *m_fontMetrics[slot];
    }

    // Pre-order: the node's measure, then its visible children's subtrees.
    void measure(const MindMapNode &node, int depth)
    {
        // Kept as an index because the recursion appends to m_measures before this entry is
        // completed.
        const std::size_t index = m_measures.size();
        m_measures.push_back(
            { sizeWith(fontMetrics(depth), node.title, depth, hasNotes(node)), 0, 0 });
        double subtree = m_measures[index].size.height();
        if (!node.isCollapsed && !node.children.empty()) {
            const double gap = depth == 0 ? kRootGap : kBranchGap;
            double total = gap * double(node.children.size() - 1);
            for (const MindMapNode &child : node.children) {
                const std::size_t childIndex = m_measures.size();
                measure(child, depth + 1);
                total += m_measures[childIndex].subtreeHeight;
            }
            // A node taller than its column of children still gets its own height. Two leaves of
            // 30 with a gap of 18 need 78, which outweighs a parent of 36.
            subtree = std::max(subtree, total);
        }
        m_measures[index].subtreeHeight = subtree;
        // Lets childrenHeight step from one sibling to the next without visiting the nodes between
        // them.
        m_measures[index].subtreeEnd = m_measures.size();
    }

    // The sum of the subtree heights of the node's children, whose measures start at m_next.
    double childrenHeight(const MindMapNode &node)
    {
        double sum = 0;
        std::size_t index = m_next;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            sum += m_measures[index].subtreeHeight;
            index = m_measures[index].subtreeEnd;
        }
        return sum;
    }

    MindMapLayoutNode layoutNode(const MindMapNode &node, int depth, int branch,
        const QRectF &frame, const QColor &color) const
    {
        return { node.id, node.title, node.notes, node.isCollapsed, depth, branch, frame, color,
            int(node.children.size()) };
    }

    // The caller must have m_next at this node's measure; on return it is just after the node's
    // visible subtree.
    void place(const MindMapNode &node, int depth, int branch, const QColor &inherited,
        QPointF anchor, double left, double centerY, MindMapLayoutResult &result)
    {
        const Measure &own = m_measures[m_next++];
        const QRectF frame(
            left, centerY - own.size.height() / 2, own.size.width(), own.size.height());
        // An own colour applies to this node and its incoming line only: the children are passed
        // inherited, not color.
        const QColor color = node.colorHex ? colorFromHex(*node.colorHex) : inherited;
        result.nodes.append(layoutNode(node, depth, branch, frame, color));

        const QPointF end(frame.left(), frame.center().y());
        QColor lineColor = color;
        // Scales the colour's own alpha, so an opaque branch line gets 0.88 and a half-transparent
        // one 0.44.
        lineColor.setAlphaF(lineColor.alphaF() * (depth == 1 ? 0.88 : 0.75));
        result.lines.append(
            { connectorId(anchor, end), anchor, end, lineColor, depth == 1 ? 2.5 : 2.0 });

        if (node.isCollapsed || node.children.empty())
            return;
        const double columnX = frame.right() + (depth == 1 ? kSecondColumnGap : kDeeperColumnGap);
        const double total = childrenHeight(node) + kBranchGap * double(node.children.size() - 1);
        // Centres the column on the parent. With centerY 100 and two leaves of 30, total is 78 and
        // y starts at 61, so the children's centres are 76 and 124.
        double y = centerY - total / 2;
        const QPointF childAnchor(frame.right(), frame.center().y());
        for (const MindMapNode &child : node.children) {
            const double height = m_measures[m_next].subtreeHeight;
            place(
                child, depth + 1, branch, inherited, childAnchor, columnX, y + height / 2, result);
            y += height + kBranchGap;
        }
    }

    // Needs at least one node, which run ensures by appending the root first.
    static QRectF boundsOf(const QList<MindMapLayoutNode> &nodes)
    {
        double minX = nodes.front().frame.left();
        double minY = nodes.front().frame.top();
        double maxX = nodes.front().frame.right();
        double maxY = nodes.front().frame.bottom();
        for (const MindMapLayoutNode &node : nodes) {
            minX = std::min(minX, node.frame.left());
            minY = std::min(minY, node.frame.top());
            maxX = std::max(maxX, node.frame.right());
            maxY = std::max(maxY, node.frame.bottom());
        }
        // The size grows by the margin twice because the origin moves out by it once: frames from
        // 0 to 300 give x -40 and width 380.
        return { minX - kBoundsMargin, minY - kBoundsMargin, maxX - minX + 2 * kBoundsMargin,
            maxY - minY + 2 * kBoundsMargin };
    }

    MindMapThemeType m_theme;
    QStringList m_branchColors;
    std::optional<QFontMetricsF> m_fontMetrics[3];
    std::vector<Measure> m_measures;
    std::size_t m_next = 0;
};

} // namespace

QFont mindMapTitleFont(int depth)
{
    if (depth <= 0)
        return Fonts::font(16, QFont::Bold);
    if (depth == 1)
        return Fonts::font(14, QFont::DemiBold);
    return Fonts::font(13, QFont::Medium);
}

namespace MindMapLayoutEngine {

MindMapLayoutResult layout(
    const MindMapNode &root, MindMapThemeType theme, double originX, double centerY)
{
    return Layouter(theme).run(root, originX, centerY);
}

// Shares sizeWith and measuringFont with the layout, so the result equals the frame size layout
// gives the same title, depth and notes.
QSizeF nodeSize(const QString &title, int depth, bool notes)
{
    return sizeWith(QFontMetricsF(measuringFont(depth)), title, depth, notes);
}

// Uses the same writer as connectorId, so the text matches the coordinates inside the ids.
QString coordinateText(double value)
{
    char buffer[400];
    const char *end = writeCoordinate(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, qsizetype(end - buffer));
}

} // namespace MindMapLayoutEngine
