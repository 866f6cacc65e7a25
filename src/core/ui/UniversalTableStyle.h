#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// Fonts and hairlines shared by the universal data table and its cell detail sheet.
namespace UniversalTableStyle {

// The monospaced design of the system font at a size in points.
QFont monospaced(qreal pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);

// Thin lines that may be thinner than a pixel (0.5 pt): painted as antialiased fills, so they
// come out as faint one-pixel lines at scale 1 and as true half-point lines on dense screens.
void horizontalLine(
    QPainter &painter, qreal x1, qreal x2, qreal y, qreal thickness, const QColor &color);
void verticalLine(
    QPainter &painter, qreal x, qreal y1, qreal y2, qreal thickness, const QColor &color);

} // namespace UniversalTableStyle
