/*
 * Breaks rows by one rule written twice: measure() gives the height for a width and place() the
 * positions, and the two must change together or the last row falls outside the height reserved
 * for it. Both are fed the size hints of non-empty items, so hidden children leave no gap. The
 * layout owns its items, and adding, taking or respacing them calls invalidate() so that sizes are
 * worked out again.
 */
#include "core/ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

FlowLayout::FlowLayout(qreal spacing, QWidget *parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop. This deletes the layout
    // items, not the widgets they hold.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::setFlowSpacing(qreal spacing)
{
    m_spacing = spacing;
    invalidate();
}

QSizeF FlowLayout::measure(
    const QList<QSizeF> &sizes, std::optional<qreal> widthLimit, qreal spacing)
{
    const qreal limit = widthLimit.value_or(kDefaultWidthLimit);
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    for (const QSizeF &size : sizes) {
        // x already includes the gap after the previous child. For three children of 100 x 20,
        // spacing 8 and a limit of 300, the third would end at 216 + 100 = 316, so it opens a
        // second row and the height becomes 20 + 8 + 20 = 48. The x > 0 test keeps an overwide
        // child from leaving an empty row before it.
        if (x > 0 && x + size.width() > limit) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
    }
    return QSizeF(limit, y + rowHeight);
}

QList<QPointF> FlowLayout::place(const QList<QSizeF> &sizes, const QRectF &bounds, qreal spacing)
{
    QList<QPointF> positions;
    positions.reserve(sizes.size());
    qreal x = bounds.left();
    qreal y = bounds.top();
    qreal rowHeight = 0;
    for (const QSizeF &size : sizes) {
        // The test from measure(), moved to bounds: in a rectangle 300 wide at the origin, those
        // three children land at (0, 0), (108, 0) and (0, 28).
        if (x + size.width() > bounds.right() && x > bounds.left()) {
            x = bounds.left();
            y += spacing + rowHeight;
            rowHeight = 0;
        }
        positions.append(QPointF(x, y));
        rowHeight = std::max(rowHeight, size.height());
        x += spacing + size.width();
    }
    return positions;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    // The item now belongs to the caller, who has to delete it.
    return item;
}

QList<QSizeF> FlowLayout::visibleSizes() const
{
    QList<QSizeF> sizes;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            sizes.append(QSizeF(item->sizeHint()));
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const qreal inner = width - margins.left() - margins.right();
    const QSizeF size = measure(visibleSizes(), inner, m_spacing);
    // Rounded up, so that a fractional height does not cut the last row.
    return int(std::ceil(size.height())) + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSizeF size = measure(visibleSizes(), std::nullopt, m_spacing);
    return QSize(int(std::ceil(size.width())) + margins.left() + margins.right(),
        int(std::ceil(size.height())) + margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const
{
    // Any width will do (a child wider than the row sticks out); the height follows the width
    // through heightForWidth().
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRectF bounds = QRectF(rect.marginsRemoved(contentsMargins()));
    QList<QLayoutItem *> visible;
    QList<QSizeF> sizes;
    for (QLayoutItem *item : m_items) {
        // Skips the same items as visibleSizes(), or the rows would not match the measured height.
        // visible and sizes stay in step, index for index.
        if (item->isEmpty())
            continue;
        visible.append(item);
        sizes.append(QSizeF(item->sizeHint()));
    }
    // QRectF::right() is left + width, the edge the rows break against.
    const QList<QPointF> positions = place(sizes, bounds, m_spacing);
    for (int i = 0; i < visible.size(); ++i) {
        const QPointF &p = positions.at(i);
        visible.at(i)->setGeometry(QRect(
            QPoint(int(std::round(p.x())), int(std::round(p.y()))), visible.at(i)->sizeHint()));
    }
}
