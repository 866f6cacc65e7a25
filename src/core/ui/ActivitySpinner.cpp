/*
 * Draws a ring of spokes whose brightest one moves on with each timer tick. The show and hide
 * events start and stop the timer, the tick advances m_step and asks for a repaint, and paintEvent
 * derives every spoke's opacity from its distance behind m_step. Hiding keeps m_step, so the ring
 * resumes where it stopped.
 */
#include "core/ui/ActivitySpinner.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

ActivitySpinner::ActivitySpinner(qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_scale(scale)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("正在加载"));
    m_timer.setInterval(stepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
    Painting::repaintOnThemeChange(this);
}

void ActivitySpinner::setColor(std::function<QColor()> color)
{
    m_color = std::move(color);
    update();
}

QSize ActivitySpinner::sizeHint() const
{
    // Rounded up to whole pixels: a scale of 0.8 gives 12.8, so 13.
    const int side = int(std::ceil(normalSize * m_scale));
    return QSize(side, side);
}

void ActivitySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void ActivitySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void ActivitySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    const qreal thickness = std::max<qreal>(1.2, side * 0.09);
    painter.translate(width() / 2.0, height() / 2.0);
    const QColor color = m_color ? m_color() : Theme::textSecondary();
    for (int i = 0; i < spokes; ++i) {
        // The spoke at m_step is the brightest; the ones behind it fade.
        const int behind = (m_step - i + spokes) % spokes;
        // With m_step 2, spoke 1 is 1 behind and gets 0.9375, while spoke 3 is 11 behind and gets
        // 0.3125, the faintest.
        const qreal opacity = 1.0 - 0.75 * qreal(behind) / spokes;
        QPen pen(Painting::withOpacity(color, opacity), thickness, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const qreal angle = qDegreesToRadians(360.0 * i / spokes);
        // The y axis points down, so the negated cosine puts spoke 0 at the top and spoke 3, at 90
        // degrees, on the right.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        // Round caps add half the thickness at each end, so the line is shortened by that much to
        // stay between inner and outer.
        painter.drawLine(direction * (inner + thickness / 2), direction * (outer - thickness / 2));
    }
}
