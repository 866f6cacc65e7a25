#include "core/ui/DividerLine.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

DividerLine::DividerLine(std::function<QColor()> color, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFixedHeight(1);
    Painting::repaintOnThemeChange(this);
}

DividerLine::DividerLine(QWidget *parent)
    : DividerLine([] { return Theme::border(); }, parent)
{ }

void DividerLine::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_color());
}
