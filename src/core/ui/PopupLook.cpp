#include "core/ui/PopupLook.h"

#include "core/Theme.h"

#include <QPainter>

#include <cmath>

namespace PopupLook {

namespace {

constexpr qreal kShadowBlur = 8;
constexpr qreal kShadowOffset = 3;
constexpr qreal kLightShadowOpacity = 0.16;
constexpr qreal kDarkShadowOpacity = 0.45;

} // namespace

Painting::Shadow shadow()
{
    return { Painting::withOpacity(
                 Qt::black, Theme::isDark() ? kDarkShadowOpacity : kLightShadowOpacity),
        kShadowBlur, QPointF(0, kShadowOffset) };
}

QMargins margins()
{
    const QMarginsF reach = Painting::shadowMargins(shadow());
    return QMargins(int(std::ceil(reach.left())), int(std::ceil(reach.top())),
        int(std::ceil(reach.right())), int(std::ceil(reach.bottom())));
}

QRect cardRect(const QRect &windowRect)
{
    return windowRect.marginsRemoved(margins());
}

void paintCard(QPainter &painter, const QRect &windowRect)
{
    Painting::paintRoundedRect(painter, QRectF(cardRect(windowRect)), kRadius,
        Theme::cardBackground(), Theme::strongBorder(), 1, shadow());
}

} // namespace PopupLook
