/*
 * Builds sidebar badges as plain values and turns them into a size and a drawing. The factories
 * fix the style and the finished text; sidebarBadgeSize and paintSidebarBadge then both read the
 * font, dot and gap from the same helpers, so a change in a helper reaches measuring and drawing
 * together. Selection affects only colours, never the size, and the theme is asked again at each
 * paint.
 */
#include "core/ui/SidebarBadge.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kHorizontalPadding = 6;
constexpr qreal kVerticalPadding = 2;
constexpr qreal kRadius = 10;

QFont badgeFont(SidebarBadge::Style style)
{
    switch (style) {
    case SidebarBadge::Style::count:
        return Fonts::monospaced(11, QFont::Bold);
    case SidebarBadge::Style::unit:
    case SidebarBadge::Style::service:
        return Painting::font(10, QFont::DemiBold);
    case SidebarBadge::Style::duration:
    case SidebarBadge::Style::timer:
    case SidebarBadge::Style::cpu:
        return Fonts::monospaced(10, QFont::Bold);
    }
    return Painting::font(10);
}

// The dot before the text, and the gap after it; no dot: zero.
qreal dotSize(SidebarBadge::Style style)
{
    switch (style) {
    case SidebarBadge::Style::timer:
    case SidebarBadge::Style::cpu:
        return 5;
    case SidebarBadge::Style::service:
        return 6;
    default:
        return 0;
    }
}

// Only meaningful where dotSize is above 0: a style without a dot also gets 4 here, and both
// callers skip the gap for it.
qreal dotSpacing(SidebarBadge::Style style)
{
    return style == SidebarBadge::Style::cpu ? 3 : 4;
}

struct BadgeColors
{
    QColor text;
    QColor background;
    QColor dot;
};

// Selection acts through normal and the warning test, so count, unit, duration and cpu follow it,
// while timer and service look the same in a selected row.
BadgeColors colorsFor(const SidebarBadge &badge, bool selected)
{
    const BadgeColors normal { selected ? Theme::accent() : Theme::textSecondary(),
        selected ? Theme::accentSoft() : Theme::mutedSurface(), QColor() };
    switch (badge.style) {
    case SidebarBadge::Style::count:
        if (badge.warning && !selected)
            return { Theme::danger(), Painting::withOpacity(Theme::danger(), 0.12), QColor() };
        return normal;
    case SidebarBadge::Style::unit:
    case SidebarBadge::Style::duration:
        return normal;
    case SidebarBadge::Style::cpu:
        return { normal.text, normal.background, Theme::info() };
    case SidebarBadge::Style::timer:
        return { Theme::success(), Painting::withOpacity(Theme::success(), 0.12),
            Theme::success() };
    case SidebarBadge::Style::service:
        if (badge.active)
            return { Theme::success(), Painting::withOpacity(Theme::success(), 0.12),
                Theme::success() };
        return { Theme::textSecondary(), Theme::mutedSurface(),
            Painting::withOpacity(Theme::textTertiary(), 0.5) };
    }
    return normal;
}

} // namespace

SidebarBadge SidebarBadge::count(qint64 value)
{
    return { Style::count, QString::number(value) };
}

std::optional<SidebarBadge> SidebarBadge::countUnlessZero(qint64 value)
{
    if (value == 0)
        return std::nullopt;
    return count(value);
}

SidebarBadge SidebarBadge::unit(const QString &text)
{
    return { Style::unit, text };
}

SidebarBadge SidebarBadge::duration(const QString &text)
{
    return { Style::duration, text };
}

SidebarBadge SidebarBadge::timer(const QString &clock)
{
    return { Style::timer, clock };
}

SidebarBadge SidebarBadge::services(int running)
{
    // The text and the active flag use the same test, since colorsFor looks only at the flag: 3
    // gives "3 运行" in green, 0 or below the grey stopped text.
    SidebarBadge badge { Style::service,
        running >= 1 ? QString::number(running) + QStringLiteral(" 运行")
                     : QStringLiteral("已停止") };
    badge.active = running >= 1;
    return badge;
}

SidebarBadge SidebarBadge::cpu(double usagePercent)
{
    // Out-of-range loads are pinned first: 135.2 shows as 100% and -3 as 0%. Truncation turns 99.9
    // into 99%, so 100% appears only from a full load on.
    const double clamped = std::clamp(usagePercent, 0.0, 100.0);
    return { Style::cpu,
        QString::number(static_cast<int>(std::trunc(clamped))) + QLatin1Char('%') };
}

QSizeF sidebarBadgeSize(const SidebarBadge &badge)
{
    // A cpu badge with text 20 wide and 12 high: 20 + 5 + 3 + 12 gives 40 wide, 12 + 4 gives 16
    // high. Rounding up keeps room for fractional text.
    const QSizeF text = Painting::textSize(badge.text, badgeFont(badge.style));
    const qreal dot = dotSize(badge.style);
    const qreal width = text.width() + (dot > 0 ? dot + dotSpacing(badge.style) : 0);
    return { std::ceil(width + kHorizontalPadding * 2),
        std::ceil(std::max(text.height(), dot) + kVerticalPadding * 2) };
}

void paintSidebarBadge(
    QPainter &painter, const QRectF &rect, const SidebarBadge &badge, bool selected)
{
    const BadgeColors colors = colorsFor(badge, selected);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius stops at half the height, so a rect 16 high gets 8 and round ends; from 20 up it
    // stays 10.
    Painting::paintRoundedRect(
        painter, rect, std::min(kRadius, rect.height() / 2), colors.background);
    qreal x = rect.left() + kHorizontalPadding;
    const qreal dot = dotSize(badge.style);
    if (dot > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.dot);
        painter.drawEllipse(QRectF(x, rect.center().y() - dot / 2, dot, dot));
        x += dot + dotSpacing(badge.style);
    }
    painter.setFont(badgeFont(badge.style));
    painter.setPen(colors.text);
    painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()),
        Qt::AlignVCenter | Qt::AlignLeft, badge.text);
    painter.restore();
}
