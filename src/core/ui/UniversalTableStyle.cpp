#include "core/ui/UniversalTableStyle.h"

#include "core/ui/Painting.h"

#include <QFontDatabase>
#include <QPainter>

namespace UniversalTableStyle {

QFont monospaced(qreal pixelSize, QFont::Weight weight, bool italic)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Sizes and weight as Painting::font sets them, on the fixed-pitch family.
    const QFont sized = Painting::font(pixelSize, weight);
    if (sized.pixelSize() > 0)
        font.setPixelSize(sized.pixelSize());
    else
        font.setPointSizeF(sized.pointSizeF());
    font.setWeight(weight);
    font.setItalic(italic);
    // Chinese text in a monospaced cell falls back to the CJK monospaced face, not to whatever
    // font fontconfig ranks first (often a serif).
    font.setFamilies({ font.family(), QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Noto Sans CJK SC") });
    return font;
}

void horizontalLine(
    QPainter &painter, qreal x1, qreal x2, qreal y, qreal thickness, const QColor &color)
{
    painter.fillRect(QRectF(x1, y, x2 - x1, thickness), color);
}

void verticalLine(
    QPainter &painter, qreal x, qreal y1, qreal y2, qreal thickness, const QColor &color)
{
    painter.fillRect(QRectF(x, y1, thickness, y2 - y1), color);
}

} // namespace UniversalTableStyle
