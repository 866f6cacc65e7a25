/*
 * Paints and measures a clickable row by hand, without child widgets. The setters store a new
 * value and ask for a repaint, and paintEvent lays out icon, badge and title from that stored
 * state and the current theme. Sizing and painting share titleFont and sidebarBadgeSize, so a
 * change to either affects both.
 */
#include "app/SidebarRow.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kHorizontalPadding = 10;
constexpr qreal kVerticalPadding = 8;
constexpr qreal kSpacing = 10;
constexpr qreal kIconFrame = 18;
constexpr qreal kIconSize = 13;
constexpr qreal kRadius = 6;

QFont titleFont(bool selected)
{
    return Painting::font(13, selected ? QFont::DemiBold : QFont::Medium);
}

} // namespace

SidebarRow::SidebarRow(const QString &iconName, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_title(title)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    Painting::repaintOnThemeChange(this);
}

void SidebarRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void SidebarRow::setBadge(const std::optional<SidebarBadge> &badge)
{
    if (badge == m_badge)
        return;
    // Only a badge that appears or goes away makes the layout measure the row again; a changed
    // figure is just repainted.
    const bool heightMayChange = badge.has_value() != m_badge.has_value();
    m_badge = badge;
    if (heightMayChange)
        updateGeometry();
    update();
}

// Measures with the selected weight whatever the state, so selecting a row never changes its
// height. Content 20 high gives 20 + 8 * 2 = 36.
QSize SidebarRow::sizeHint() const
{
    // Only the line's height counts: the title is not laid out to measure it (its width is free).
    qreal content = std::max({ kIconSize, QFontMetricsF(titleFont(true)).height() });
    if (m_badge)
        content = std::max(content, sidebarBadgeSize(*m_badge).height());
    return QSize(200, int(std::ceil(content + kVerticalPadding * 2)));
}

QSize SidebarRow::minimumSizeHint() const
{
    return sizeHint();
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected)
        Painting::paintRoundedRect(painter, rect(), kRadius, Theme::mutedSurface());

    const QColor iconColor = m_selected ? Theme::accent() : Theme::textSecondary();
    const QRectF iconRect(kHorizontalPadding + (kIconFrame - kIconSize) / 2,
        (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    Painting::paintSymbol(
        painter, iconRect, m_iconName, iconColor, m_selected ? QFont::DemiBold : QFont::Normal);

    // The title's right limit moves left past a badge, so the badge keeps its full size and the
    // title is what gets cut.
    qreal right = width() - kHorizontalPadding;
    if (m_badge) {
        const QSizeF size = sidebarBadgeSize(*m_badge);
        const QRectF badgeRect(
            right - size.width(), (height() - size.height()) / 2.0, size.width(), size.height());
        paintSidebarBadge(painter, badgeRect, *m_badge, m_selected);
        right = badgeRect.left() - kSpacing;
    }

    // 10 + 18 + 10 = 38 in every row, which lines the titles up. The width below is held at 0 when
    // the row is too narrow.
    const qreal titleLeft = kHorizontalPadding + kIconFrame + kSpacing;
    const QFont font = titleFont(m_selected);
    painter.setFont(font);
    painter.setPen(m_selected ? Theme::accent() : Theme::textPrimary());
    painter.drawText(QRectF(titleLeft, 0, std::max<qreal>(0, right - titleLeft), height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        Painting::elided(m_title, font, std::max<qreal>(0, right - titleLeft)));
}

void SidebarRow::mousePressEvent(QMouseEvent *event)
{
    // An accepted press makes this row receive the matching release; other buttons pass on to the
    // parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SidebarRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
