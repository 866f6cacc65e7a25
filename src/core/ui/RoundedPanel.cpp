/*
 * Draws a rounded background through Painting::paintRoundedRect, calling both stored colour
 * functions again at each paint rather than keeping their results.
 */
#include "core/ui/RoundedPanel.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

RoundedPanel::RoundedPanel(
    qreal radius, ColorRole fill, ColorRole border, QWidget *parent, qreal borderWidth)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill))
    , m_border(std::move(border))
    , m_borderWidth(borderWidth)
{
    Painting::repaintOnThemeChange(this);
}

RoundedPanel *RoundedPanel::card(qreal radius, QWidget *parent)
{
    return new RoundedPanel(
        radius, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, parent);
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An empty function is replaced by an invalid QColor here, because calling an empty
    // std::function throws std::bad_function_call.
    Painting::paintRoundedRect(painter, QRectF(rect()), m_radius, m_fill ? m_fill() : QColor(),
        m_border ? m_border() : QColor(), m_borderWidth);
}
