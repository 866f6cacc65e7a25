/*
 * Paints a thin line by filling the widget's own rectangle with a colour fetched at each paint.
 */
#include "core/ui/DividerLine.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

DividerLine::DividerLine(
    std::function<QColor()> color, QWidget *parent, Qt::Orientation orientation)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_orientation(orientation)
{
    // Only the thickness is fixed; the length is left to the layout or the caller.
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    Painting::repaintOnThemeChange(this);
}

DividerLine::DividerLine(QWidget *parent, Qt::Orientation orientation)
    : DividerLine([] { return Theme::border(); }, parent, orientation)
{ }

void DividerLine::setInset(qreal inset)
{
    m_inset = inset;
    update();
}

void DividerLine::paintEvent(QPaintEvent *)
{
    QRectF line = rect();
    // Shortens the line along its length only: 100 long with an inset of 10 is filled from 10 to
    // 90.
    if (m_orientation == Qt::Horizontal)
        line.adjust(m_inset, 0, -m_inset, 0);
    else
        line.adjust(0, m_inset, 0, -m_inset);
    QPainter(this).fillRect(line, m_color());
}
