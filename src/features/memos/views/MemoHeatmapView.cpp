/*
 * Keeps one rectangle per day in m_geometry and uses the shared index to go from a square to its
 * day in m_activities, for painting, tooltips and hovering alike. The geometry is laid out again
 * only when the number of days or the square size changes; new figures for the same number of days
 * just repaint. The pointer's day is stored as a date key and looked up again at each paint.
 */
#include "features/memos/views/MemoHeatmapView.h"

#include "core/ui/Painting.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr qreal kCornerRadius = 2;
constexpr qreal kHoverOpacity = 0.3;

} // namespace

MemoHeatmapView::MemoHeatmapView(HeatmapLayoutMode layoutMode, int columnsCount, qreal squareSize,
    qreal spacing, QWidget *parent)
    : QWidget(parent)
    , m_layoutMode(layoutMode)
    , m_columnsCount(columnsCount)
    , m_squareSize(squareSize)
    , m_spacing(spacing)
{
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // not show.
    setMouseTracking(true);
    // The layout gives the widget exactly its sizeHint(), so each change of geometry has to be
    // announced with updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MemoHeatmapView::setActivities(const QList<DailyActivity> &activities)
{
    if (activities == m_activities)
        return;
    const bool sameCount = activities.size() == m_activities.size();
    m_activities = activities;
    // The layout depends on the count, not on the days' contents, so a list of the same length
    // keeps its rectangles.
    if (!sameCount || m_geometry.cells.isEmpty()) {
        m_geometry = MemoHeatmap::layout(
            int(m_activities.size()), m_layoutMode, m_columnsCount, m_squareSize, m_spacing);
        updateGeometry();
    }
    update();
}

void MemoHeatmapView::setSquareSize(qreal squareSize, qreal spacing)
{
    if (qFuzzyCompare(squareSize, m_squareSize) && qFuzzyCompare(spacing, m_spacing))
        return;
    m_squareSize = squareSize;
    m_spacing = spacing;
    m_geometry = MemoHeatmap::layout(
        int(m_activities.size()), m_layoutMode, m_columnsCount, m_squareSize, m_spacing);
    updateGeometry();
    update();
}

// Tests the squares one by one; a point in the gap between two squares belongs to no day.
int MemoHeatmapView::dayAt(const QPointF &point) const
{
    for (int i = 0; i < m_geometry.cells.size(); ++i) {
        if (m_geometry.cells.at(i).contains(point))
            return i;
    }
    return -1;
}

QSize MemoHeatmapView::sizeHint() const
{
    return QSize(qCeil(m_geometry.size.width()), qCeil(m_geometry.size.height()));
}

bool MemoHeatmapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = dayAt(help->pos());
        // The rectangle makes the tooltip go away once the pointer leaves the square.
        // toAlignedRect() rounds outwards, so a square from 10.5 to 22.5 becomes 10 to 23.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), MemoHeatmap::tooltip(m_activities.at(index)),
                this, m_geometry.cells.at(index).toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void MemoHeatmapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_activities.size() && i < m_geometry.cells.size(); ++i) {
        const QRectF cell = m_geometry.cells.at(i);
        painter.setBrush(m_activities.at(i).heatColor());
        painter.drawRoundedRect(cell, kCornerRadius, kCornerRadius);
    }
    if (m_hoveredDay.isEmpty())
        return;
    // A second pass, after all squares are filled, so that no neighbour paints over the outline. A
    // key that is not in the current list draws nothing.
    for (int i = 0; i < m_activities.size() && i < m_geometry.cells.size(); ++i) {
        if (m_activities.at(i).dateString != m_hoveredDay)
            continue;
        // A 1-point line centred on the outline, as a stroke of the cell's shape.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Painting::withOpacity(Qt::black, kHoverOpacity), 1));
        painter.drawRoundedRect(m_geometry.cells.at(i), kCornerRadius, kCornerRadius);
        break;
    }
}

void MemoHeatmapView::mouseMoveEvent(QMouseEvent *event)
{
    const int index = dayAt(event->position());
    setHoveredDay(index >= 0 ? m_activities.at(index).dateString : QString());
    QWidget::mouseMoveEvent(event);
}

void MemoHeatmapView::leaveEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so the outline has to be cleared here.
    setHoveredDay(QString());
    QWidget::leaveEvent(event);
}

void MemoHeatmapView::setHoveredDay(const QString &day)
{
    // Moves within one square end here and cause no repaint.
    if (day == m_hoveredDay)
        return;
    m_hoveredDay = day;
    update();
}
