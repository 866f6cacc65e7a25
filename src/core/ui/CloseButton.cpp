/*
 * Paints a fixed-size tile with a symbol centred on it, both picked by the hover state at paint
 * time. Clicks and the hover state come from HoverButton; this class adds only the size, the
 * settings and the drawing.
 */
#include "core/ui/CloseButton.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

namespace {

constexpr int kSide = 28;
constexpr qreal kRadius = 6;
constexpr qreal kSymbolSide = 13;
constexpr qreal kTileOpacity = 0.04;
constexpr qreal kHoveredTileOpacity = 0.09;

} // namespace

CloseButton::CloseButton(QWidget *parent)
    : HoverButton(parent)
{
    setFixedSize(kSide, kSide);
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("关闭"));
    setAttribute(Qt::WA_Hover);
    Painting::repaintOnThemeChange(this);
}

QSize CloseButton::sizeHint() const
{
    return QSize(kSide, kSide);
}

void CloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The tile is black at low opacity in both appearances, not a theme colour.
    const QColor tile = Painting::withOpacity(
        QColor(Qt::black), isHovered() ? kHoveredTileOpacity : kTileOpacity);
    Painting::paintRoundedRect(painter, rect(), kRadius, tile);
    // Centred from the actual size: (28 - 13) / 2 leaves 7.5 on each side.
    const QRectF symbol(
        (width() - kSymbolSide) / 2.0, (height() - kSymbolSide) / 2.0, kSymbolSide, kSymbolSide);
    Painting::paintSymbol(painter, symbol, QStringLiteral("xmark"),
        isHovered() ? Theme::textPrimary() : Theme::textSecondary(), QFont::Bold);
}
