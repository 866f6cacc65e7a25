/*
 * Divides a rectangle into one cell per picture, in the order of the ratio list, with shapes close
 * to the pictures' width-to-height ratios. choose builds the candidates: a recursive partition
 * over the list order, another over the pictures sorted by ratio, and for three to eight pictures
 * also plain rows. aspectDistortion scores them and the lowest score wins. A partition takes two
 * steps: Search builds a tree of splits from the ratios alone, then layoutPartition turns it into
 * rectangles with spacing.
 */
#include "features/imagetools/SmartCollageLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace SmartCollageLayout {
namespace {

// A partition of an ordered group of images into two parts, recursively; nodes are immutable
// and shared between the trees of the groups that contain them.
struct Node
{
    bool isLeaf = true;
    int index = 0; // leaf: the image's position in the ratio list
    bool isVertical = false; // split: side by side (true) or stacked
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    qreal ratio = 1;
};
using NodePtr = std::shared_ptr<const Node>;

NodePtr leaf(int index, qreal ratio)
{
    auto node = std::make_shared<Node>();
    node->index = index;
    node->ratio = ratio;
    return node;
}

NodePtr split(bool isVertical, NodePtr left, NodePtr right, qreal ratio)
{
    auto node = std::make_shared<Node>();
    node->isLeaf = false;
    node->isVertical = isVertical;
    node->left = std::move(left);
    node->right = std::move(right);
    node->ratio = ratio;
    return node;
}

// At equal height the widths are proportional to the ratios, so these add up: 1.5 beside 0.5 makes
// a group of ratio 2.
qreal sideBySide(qreal a, qreal b)
{
    return a + b;
}

// At equal width the heights are proportional to 1/a and 1/b, so the group has the ratio 1 / (1/a
// + 1/b): two pictures of ratio 2 stack to ratio 1.
qreal stacked(qreal a, qreal b)
{
    return a * b / std::max(a + b, 0.001);
}

// The best partition of each contiguous group [first, last] of one candidate order, found once
// (or, for the plain recursion, every time it is asked for).
class Search
{
public:
    // Keeps order and ratios by reference, so both must outlive the search.
    Search(const std::vector<int> &order, const QList<qreal> &ratios, qreal target, bool memoise)
        : m_order(order)
        , m_ratios(ratios)
        , m_target(target)
        , m_memoise(memoise)
        , m_memo(memoise ? order.size() * order.size() : 0)
    { }

    NodePtr best(int first, int last)
    {
        if (!m_memoise)
            return compute(first, last);
        // The reference stays valid while compute calls best for smaller groups, because m_memo is
        // not resized after construction. With 5 pictures, the group from 1 to 3 has slot 1 * 5 +
        // 3 = 8.
        NodePtr &slot = m_memo[size_t(first) * m_order.size() + size_t(last)];
        if (!slot)
            slot = compute(first, last);
        return slot;
    }

private:
    // Gives 1 for a perfect match and grows alike in both directions: with target 2, the ratios 1
    // and 4 both give 2.
    qreal fit(qreal r) const { return std::max(r / m_target, m_target / std::max(r, 0.001)); }

    NodePtr compute(int first, int last)
    {
        const int position = m_order[size_t(first)];
        if (first == last)
            return leaf(position, m_ratios.at(position));
        if (last == first + 1) {
            const int second = m_order[size_t(last)];
            const qreal a = m_ratios.at(position);
            const qreal b = m_ratios.at(second);
            // The penalty used in the loop below would be equal for both ways of placing a pair,
            // so fit alone decides; a tie goes side by side.
            const bool side = fit(sideBySide(a, b)) <= fit(stacked(a, b));
            return split(
                side, leaf(position, a), leaf(second, b), side ? sideBySide(a, b) : stacked(a, b));
        }
        NodePtr chosen;
        qreal bestScore = std::numeric_limits<qreal>::max();
        for (int cut = first; cut < last; ++cut) {
            NodePtr left = best(first, cut);
            NodePtr right = best(cut + 1, last);
            const qreal a = left->ratio;
            const qreal b = right->ratio;
            // Favours parts of similar ratio: 3 against 1 costs 0.15, equal parts 0.05. The
            // comparisons below are strict, so the first of equally good candidates stays.
            const qreal penalty = 0.05 * std::max(a / b, b / a);
            const qreal side = penalty + fit(sideBySide(a, b));
            if (side < bestScore) {
                bestScore = side;
                chosen = split(true, left, right, sideBySide(a, b));
            }
            const qreal stack = penalty + fit(stacked(a, b));
            if (stack < bestScore) {
                bestScore = stack;
                chosen = split(false, left, right, stacked(a, b));
            }
        }
        // With ratios of 0 the penalty can be infinite or not a number, and then no cut may beat
        // the starting score. The leaf keeps the result from being null, as the tree is
        // dereferenced afterwards.
        return chosen ? chosen : leaf(position, m_ratios.at(position));
    }

    const std::vector<int> &m_order;
    const QList<qreal> &m_ratios;
    qreal m_target;
    bool m_memoise;
    std::vector<NodePtr> m_memo;
};

void layoutPartition(const Node &node, QList<QRectF> &cells, const QRectF &rect, qreal spacing)
{
    if (node.isLeaf) {
        if (node.index >= 0 && node.index < cells.size())
            cells[node.index] = rect;
        return;
    }
    const qreal a = node.left->ratio;
    const qreal b = node.right->ratio;
    if (node.isVertical) {
        const qreal usable = std::max(rect.width() - spacing, 10.0);
        // Widths follow the ratios. The left one is rounded and the right one takes the rest, so
        // nothing is lost to rounding: a width of 310 with spacing 10 and ratios 2 and 1 gives 200
        // and 100, the second starting at 210.
        const qreal leftWidth = std::round(usable * a / std::max(a + b, 0.001));
        const qreal rightWidth = std::max(usable - leftWidth, 1.0);
        layoutPartition(
            *node.left, cells, { rect.x(), rect.y(), leftWidth, rect.height() }, spacing);
        layoutPartition(*node.right, cells,
            { rect.x() + leftWidth + spacing, rect.y(), rightWidth, rect.height() }, spacing);
    } else {
        const qreal usable = std::max(rect.height() - spacing, 10.0);
        // Uses b, not a, because at equal width the wider picture needs less height: 310 with
        // spacing 10 and ratios 2 and 1 gives the upper 100 and the lower 200.
        const qreal upper = std::round(usable * b / std::max(a + b, 0.001));
        const qreal lower = std::max(usable - upper, 1.0);
        layoutPartition(*node.left, cells, { rect.x(), rect.y(), rect.width(), upper }, spacing);
        layoutPartition(*node.right, cells,
            { rect.x(), rect.y() + upper + spacing, rect.width(), lower }, spacing);
    }
}

QList<QRectF> partitionCells(const std::vector<int> &order, const QList<qreal> &ratios,
    const QRectF &rect, qreal spacing, qreal target, bool memoise)
{
    Search search(order, ratios, target, memoise);
    // order must not be empty, which choose ensures. Leaves carry list positions, so the cells
    // come out in list order even when order is sorted by ratio.
    const NodePtr root = search.best(0, int(order.size()) - 1);
    QList<QRectF> cells(ratios.size());
    layoutPartition(*root, cells, rect, spacing);
    return cells;
}

// Rows of images in list order, ceil(n / rows) to a row, heights by the inverse ratio sums.
QList<QRectF> rowCells(const QList<qreal> &ratios, const QRectF &rect, qreal spacing, int rows)
{
    const qsizetype n = ratios.size();
    // Rounded up, so the last row may be shorter: 7 pictures in 3 rows give 3, 3 and 1.
    const qsizetype perRow = (n + rows - 1) / rows;
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype start = 0; start < n; start += perRow)
        ranges.emplace_back(start, std::min(start + perRow, n));
    std::vector<qreal> sums;
    std::vector<qreal> weights;
    for (const auto &[start, end] : ranges) {
        qreal sum = 0;
        for (qsizetype i = start; i < end; ++i)
            sum += ratios.at(i);
        sums.push_back(sum);
        // A row that fills the width needs a height of width / sum. Sums of 3 and 1.5 weigh 1/3
        // and 2/3, so the rows share a usable height of 300 as 100 and 200. The weight is capped
        // at 100, which is 1 / 0.01, to avoid dividing by a sum near 0.
        weights.push_back(sum < 0.01 ? 100 : 1 / sum);
    }
    const qreal weightSum = std::accumulate(weights.begin(), weights.end(), 0.0);
    const qreal usableHeight = std::max(rect.height() - qreal(ranges.size() - 1) * spacing, 10.0);
    QList<QRectF> cells(n);
    qreal y = rect.y();
    for (size_t r = 0; r < ranges.size(); ++r) {
        const auto [start, end] = ranges[r];
        const qreal height = std::round(usableHeight * weights[r] / std::max(weightSum, 0.001));
        const qreal usableWidth = std::max(rect.width() - qreal(end - start - 1) * spacing, 10.0);
        qreal x = rect.x();
        for (qsizetype i = start; i < end; ++i) {
            const qreal width = std::round(usableWidth * ratios.at(i) / std::max(sums[r], 0.001));
            cells[i] = QRectF(x, y, width, height);
            x += width + spacing;
        }
        y += height + spacing;
    }
    return cells;
}

QList<QRectF> choose(const QList<qreal> &ratios, const QRectF &rect, qreal spacing, bool memoise)
{
    const qsizetype n = ratios.size();
    if (n == 0)
        return {};
    if (n == 1)
        return { rect };
    const qreal target
        = std::max(rect.height() >= 1 ? rect.width() / rect.height() : rect.width(), 0.01);
    std::vector<int> listOrder(static_cast<size_t>(n));
    std::iota(listOrder.begin(), listOrder.end(), 0);
    std::vector<int> byRatio = listOrder;
    // Stable, so that pictures of equal ratio keep their list order.
    std::stable_sort(
        byRatio.begin(), byRatio.end(), [&](int a, int b) { return ratios.at(a) < ratios.at(b); });

    const QList<QRectF> a = partitionCells(listOrder, ratios, rect, spacing, target, memoise);
    const QList<QRectF> b = partitionCells(byRatio, ratios, rect, spacing, target, memoise);
    const qreal scoreA = aspectDistortion(a, ratios);
    const qreal scoreB = aspectDistortion(b, ratios);

    std::optional<QList<QRectF>> bestRows;
    qreal bestRowScore = std::numeric_limits<qreal>::max();
    if (n >= 3 && n <= 8) {
        const std::vector<int> rowCounts
            = n <= 4 ? std::vector<int> { 2 } : std::vector<int> { 2, 3 };
        for (int rows : rowCounts) {
            QList<QRectF> cells = rowCells(ratios, rect, spacing, rows);
            const qreal score = aspectDistortion(cells, ratios);
            if (score < bestRowScore) {
                bestRowScore = score;
                bestRows = std::move(cells);
            }
        }
    }
    // Rows have to beat both partitions outright; between the partitions, a tie goes to the list
    // order.
    if (bestRows && bestRowScore < scoreA && bestRowScore < scoreB)
        return *bestRows;
    return scoreB < scoreA ? b : a;
}

} // namespace

qreal aspectDistortion(const QList<QRectF> &cells, const QList<qreal> &ratios)
{
    qreal sum = 0;
    const qsizetype count = std::min(cells.size(), ratios.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A cell with exactly the picture's ratio adds 0. A cell of 200 by 100 adds 1 for a
        // picture of ratio 1, and also 1 for one of ratio 4. A cell of zero width makes a / q
        // infinite, so a layout that gives a picture no room loses to one with a finite score.
        const qreal q = cells.at(i).width() / std::max(cells.at(i).height(), 1.0);
        const qreal a = std::max(ratios.at(i), 0.01);
        sum += std::max(q / a, a / q) - 1;
    }
    return sum;
}

QList<QRectF> layout(const QList<qreal> &ratios, const QRectF &rect, qreal spacing)
{
    return choose(ratios, rect, spacing, true);
}

// Gives the same cells as layout, but solves a group again whenever a larger one asks for it, so
// the time grows steeply with the number of pictures.
QList<QRectF> layoutByPlainRecursion(const QList<qreal> &ratios, const QRectF &rect, qreal spacing)
{
    return choose(ratios, rect, spacing, false);
}

} // namespace SmartCollageLayout
