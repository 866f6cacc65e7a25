#include "core/ui/PopupLook.h"

#include "core/Theme.h"
#include "platform/Compositing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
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

void prepare(QWidget *popup)
{
    popup->setAttribute(Qt::WA_TranslucentBackground, Compositing::isAvailable());
    // The card draws its own shadow, or none; the window system adds none of its own.
    popup->setWindowFlag(Qt::NoDropShadowWindowHint);
}

bool isTranslucent(const QWidget *popup)
{
    return popup && popup->testAttribute(Qt::WA_TranslucentBackground);
}

QMargins margins(const QWidget *popup)
{
    if (!isTranslucent(popup))
        return {};
    const QMarginsF reach = Painting::shadowMargins(shadow());
    return QMargins(int(std::ceil(reach.left())), int(std::ceil(reach.top())),
        int(std::ceil(reach.right())), int(std::ceil(reach.bottom())));
}

QRect cardRect(const QWidget *popup, const QRect &windowRect)
{
    return windowRect.marginsRemoved(margins(popup));
}

void paintCard(QPainter &painter, const QWidget *popup, const QRect &windowRect)
{
    if (isTranslucent(popup)) {
        Painting::paintRoundedRect(painter, QRectF(cardRect(popup, windowRect)), kRadius,
            Theme::cardBackground(), Theme::strongBorder(), 1, shadow());
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(windowRect, Theme::cardBackground());
    painter.setPen(QPen(Theme::strongBorder(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(windowRect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void keepOnScreen(QWidget *popup)
{
    const QRect frame = popup->geometry();
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = popup->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int x = std::clamp(
        frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(
        frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != frame.topLeft())
        popup->move(x, y);
}

} // namespace PopupLook
