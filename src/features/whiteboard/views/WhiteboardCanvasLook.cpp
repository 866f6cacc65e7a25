/*
 * Answers colour questions for the canvas and its overlays and paints their symbols, without
 * keeping any state. Label colours are chosen from the fill they sit on through isDarkFill(),
 * while the fixed colours and menu icons go through the theme.
 */
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QIcon>

#include <QPainter>

namespace WhiteboardCanvasLook {

QColor blue()
{
    return Theme::dynamicColor(QStringLiteral("0A84FF"), QStringLiteral("007AFF"));
}

QColor green()
{
    return Theme::dynamicColor(QStringLiteral("30D158"), QStringLiteral("34C759"));
}

QColor gray()
{
    return Theme::dynamicColor(QStringLiteral("8E8E93"), QStringLiteral("8E8E93"));
}

QColor red()
{
    return Theme::dynamicColor(QStringLiteral("FF453A"), QStringLiteral("FF3B30"));
}

QColor mixed(const QColor &from, const QColor &to, qreal t)
{
    // Both colours are brought to RGB first, since the channels are blended one by one. A channel
    // going from 0.2 to 0.6 is 0.3 at t = 0.25; t isn't clamped.
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto channel = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
        channel(a.blueF(), b.blueF()), channel(a.alphaF(), b.alphaF()));
}

bool isDarkFill(const QColor &fill)
{
    // Relative luminance below the middle grey: light text reads better on it.
    const QColor rgb = fill.toRgb();
    const double luminance = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    // A fill at half opacity or less counts as light whatever its colour. Opaque pure red (0.2126)
    // is dark, pure green (0.7152) is light.
    return fill.alphaF() > 0.5 && luminance < 0.45;
}

QColor labelOn(const QColor &fill)
{
    return isDarkFill(fill) ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

QColor secondaryLabelOn(const QColor &fill)
{
    return isDarkFill(fill) ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
}

void paintSymbol(QPainter &painter, const QRectF &rect, const QString &name, qreal size,
    const QColor &color, QFont::Weight weight)
{
    // A symbol at type size s is about 1.2 s wide, like the glyphs it sits beside.
    const qreal side = std::min({ rect.width(), rect.height(), size * 1.2 });
    const QRectF box(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    Painting::paintSymbol(painter, box, name, color, weight);
}

QIcon menuIcon(const QString &symbol, const QColor &color)
{
    return QIcon(Symbols::pixmap(
        symbol, 14, color.isValid() ? color : Theme::textSecondary(), QFont::Normal, 2.0));
}

} // namespace WhiteboardCanvasLook
