/*
 * Paints a symbol tile in colours picked by the button's state, with disabled tested before
 * pressed. The constructor fixes the size and stores the symbol with its size and weight;
 * paintEvent then asks the theme and the button state again on each repaint, so a theme change
 * needs nothing more than a repaint.
 */
#include "core/ui/UniversalTablePaginationButton.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

namespace {

constexpr qreal kUniversalTablePaginationButtonRadius = 4;
constexpr int kShadowRoom = 2; // below the tile, for its one-point shadow

} // namespace

UniversalTablePaginationButton::UniversalTablePaginationButton(const QString &symbol,
    qreal symbolSize, QFont::Weight weight, const QString &tooltip, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_weight(weight)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFocusPolicy(Qt::NoFocus);
    // The extra strip under the 22-point tile holds the shadow, which would be cut off at the
    // widget's edge without it. The contents margin marks the same strip as lying outside the
    // tile.
    setFixedSize(24, 22 + kShadowRoom);
    setContentsMargins(0, 0, 0, kShadowRoom);
    Painting::repaintOnThemeChange(this);
}

void UniversalTablePaginationButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool disabled = !isEnabled();
    const bool pressed = isDown();
    const QRectF tile(0, 0, 24, 22);

    const QColor label = disabled ? Painting::withOpacity(Theme::textTertiary(), 0.6)
        : pressed                 ? Theme::accent()
                                  : Theme::textSecondary();
    const QColor fill = disabled ? QColor(Qt::transparent)
        : pressed                ? Theme::mutedSurface()
                                 : Theme::cardBackground();
    const QColor outline = disabled ? Painting::withOpacity(Theme::border(), 0.4) : Theme::border();
    const Painting::Shadow shadow { disabled ? QColor(Qt::transparent)
                                             : Painting::withOpacity(QColor(Qt::black), 0.03),
        1, QPointF(0, 1) };
    Painting::paintRoundedRect(
        painter, tile, kUniversalTablePaginationButtonRadius, fill, outline, 1, shadow);
    // Centred on the tile, not on the taller widget: a symbol of size 10 starts at x 7 and y 6.
    const QRectF symbolRect(tile.center().x() - m_symbolSize / 2,
        tile.center().y() - m_symbolSize / 2, m_symbolSize, m_symbolSize);
    Painting::paintSymbol(painter, symbolRect, m_symbol, label, m_weight);
}
