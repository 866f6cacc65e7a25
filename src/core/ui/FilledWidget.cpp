/*
 * Asks m_color for the colour at each paint and stores no result, so a repaint is enough to follow
 * the theme.
 */
#include "core/ui/FilledWidget.h"

#include "core/ui/Painting.h"

#include <QPainter>

FilledWidget::FilledWidget(std::function<QColor()> color, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    Painting::repaintOnThemeChange(this);
}

void FilledWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_color());
}
