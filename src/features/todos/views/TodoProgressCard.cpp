/*
 * Paints a small progress card by hand and animates its bar. setProgress() takes the new target,
 * while m_shownRatio follows it through the animation's valueChanged signal, with a repaint on
 * each step. The percentage and the message read the target, so they change at once and only the
 * bar glides. sizeHint() and paintEvent() add up the same paddings, gaps and font heights, so a
 * change to the layout must be made in both.
 */
#include "features/todos/views/TodoProgressCard.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPadding = 10;
constexpr qreal kGap = 8;
constexpr qreal kBarHeight = 5;

QFont headerFont()
{
    return Painting::font(11, QFont::Bold);
}
QFont messageFont()
{
    return Painting::font(10);
}

} // namespace

TodoProgressCard::TodoProgressCard(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownRatio = value.toDouble();
        update();
    });
    Painting::repaintOnThemeChange(this);
}

void TodoProgressCard::setProgress(double ratio, bool hasTodos)
{
    m_hasTodos = hasTodos;
    if (ratio != m_ratio) {
        m_ratio = ratio;
        m_animation->stop();
        // Starts from what is on screen, not from the old target: if a run from 0 to 0.5 is
        // interrupted at 0.3, the bar goes on from 0.3 without a jump.
        m_animation->setStartValue(m_shownRatio);
        m_animation->setEndValue(ratio);
        // A hidden card takes the target directly, so it does not play an old change when it is
        // shown.
        if (isVisible())
            m_animation->start();
        else
            m_shownRatio = ratio;
    }
    update();
}

void TodoProgressCard::finishAnimation()
{
    m_animation->stop();
    // Stopping alone would leave the bar where the animation had got to.
    m_shownRatio = m_ratio;
    update();
}

QString TodoProgressCard::percentText() const
{
    // Truncated toward zero: two of three done reads 66.
    return QString::number(int(m_ratio * 100)) + QLatin1Char('%');
}

QString TodoProgressCard::messageText() const
{
    // A full ratio is not enough by itself: without any to-do the ordinary line is shown.
    if (m_ratio >= 1 && m_hasTodos)
        return QStringLiteral("🎉 今日计划全部搞定，太棒了！");
    return QStringLiteral("保持专注，逐项击破目标");
}

QSize TodoProgressCard::sizeHint() const
{
    // With a header 14 high and a message 12 high this is 20 + 14 + 8 + 5 + 8 + 12 = 67; rounding
    // up keeps a fraction from cutting the last row.
    const qreal height = kPadding * 2 + QFontMetricsF(headerFont()).height() + kGap + kBarHeight
        + kGap + QFontMetricsF(messageFont()).height();
    return QSize(196, int(std::ceil(height)));
}

void TodoProgressCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    Painting::paintRoundedRect(painter, bounds, 8, Theme::cardBackground(), Theme::border(), 1);
    const QRectF inner = bounds.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    const qreal headerHeight = QFontMetricsF(headerFont()).height();
    QRectF flame(inner.left(), inner.top() + (headerHeight - 11) / 2, 11, 11);
    Painting::paintSymbol(painter, flame, QStringLiteral("flame.fill"), Theme::accent());
    painter.setFont(headerFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(flame.right() + 4, inner.top(), inner.width(), headerHeight),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("今日达成"));
    QFont percentFont = Fonts::monospaced(11, QFont::Bold);
    painter.setFont(percentFont);
    painter.setPen(Theme::accent());
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), headerHeight),
        Qt::AlignRight | Qt::AlignVCenter, percentText());

    const QRectF track(inner.left(), inner.top() + headerHeight + kGap, inner.width(), kBarHeight);
    Painting::paintRoundedRect(painter, track, 3, Theme::border());
    // A track 180 wide at 0.25 gives 45. A ratio outside 0...1 is held to the track's ends.
    const qreal fill = std::clamp(track.width() * m_shownRatio, 0.0, track.width());
    if (fill > 0) {
        // Spans the whole track, not the filled part, so a short bar shows only the start of the
        // colour ramp.
        QLinearGradient gradient(track.topLeft(), track.topRight());
        gradient.setColorAt(0, Theme::accent());
        gradient.setColorAt(1, Theme::warning());
        QPainterPath path;
        path.addRoundedRect(QRectF(track.left(), track.top(), fill, track.height()), 3, 3);
        painter.fillPath(path, gradient);
    }

    painter.setFont(messageFont());
    painter.setPen(Theme::textTertiary());
    const QRectF message(
        inner.left(), track.bottom() + kGap, inner.width(), QFontMetricsF(messageFont()).height());
    painter.drawText(message, Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(messageText(), messageFont(), message.width()));
}
