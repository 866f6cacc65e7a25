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
    : QAbstractButton(parent)
{
    setFixedSize(kSide, kSide);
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
    const QColor tile = Painting::withOpacity(QColor(Qt::black),
                                              m_hovered ? kHoveredTileOpacity : kTileOpacity);
    Painting::paintRoundedRect(painter, rect(), kRadius, tile);
    const QRectF symbol((width() - kSymbolSide) / 2.0, (height() - kSymbolSide) / 2.0, kSymbolSide,
                        kSymbolSide);
    Painting::paintSymbol(painter, symbol, QStringLiteral("xmark"),
                          m_hovered ? Theme::textPrimary() : Theme::textSecondary(), QFont::Bold);
}

void CloseButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CloseButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
