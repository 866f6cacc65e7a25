/*
 * Shows a short message that slides and fades in over its parent, and out again when the message
 * is cleared. One progress value drives both position and opacity: the animation writes it,
 * place() turns it into a geometry and paintEvent into an opacity. setMessage starts a run only
 * when the toast changes between shown and hidden.
 */
#include "features/binary/views/BinaryCopyToast.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

// Both sizeHint and paintEvent build the capsule here, so the widget's size always matches what is
// drawn.
Painting::Capsule look(const QString &message)
{
    Painting::Capsule capsule;
    capsule.text = message;
    capsule.font = Painting::font(12, QFont::Medium);
    capsule.symbol = QStringLiteral("checkmark.circle.fill");
    capsule.symbolSize = 13;
    capsule.symbolColor = Theme::success();
    capsule.spacing = 6;
    capsule.padding = QMarginsF(14, 8, 14, 8);
    capsule.textColor = Qt::white;
    capsule.fill = Painting::withOpacity(Qt::black, 0.85);
    return capsule;
}

} // namespace

BinaryCopyToast::BinaryCopyToast(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        place();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // A finished slide-in ends here too, and must leave the toast visible.
        if (!m_showing)
            hide();
    });
    hide();
}

QSize BinaryCopyToast::sizeHint() const
{
    return Painting::capsuleSize(look(m_message)).toSize() + QSize(1, 1);
}

void BinaryCopyToast::setMessage(const QString &message)
{
    const bool showing = !message.isEmpty();
    // Clearing keeps the old text, so the capsule still has its words while it slides out.
    if (showing)
        m_message = message;
    if (showing == m_showing) {
        place();
        update();
        return;
    }
    m_showing = showing;
    m_animation->stop();
    // Starts from the present progress, so a toast cleared halfway in turns back from there
    // without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(showing ? 1.0 : 0.0);
    // In with a spring's quick settle, out easing off.
    m_animation->setEasingCurve(showing ? QEasingCurve::OutBack : QEasingCurve::OutCubic);
    if (showing) {
        show();
        raise();
    }
    place();
    m_animation->start();
}

void BinaryCopyToast::place()
{
    if (!parentWidget())
        return;
    const QSize size = sizeHint();
    const QWidget *host = parentWidget();
    // From below the bottom edge to its place.
    const qreal travel = kBottomMargin + size.height();
    // With a host 600 high and a toast 30 high, travel is 94: progress 0 gives y = 600, just out
    // of sight, and progress 1 gives 506.
    const int y = int(host->height() - kBottomMargin - size.height() + (1 - m_progress) * travel);
    setGeometry((host->width() - size.width()) / 2, y, size.width(), size.height());
}

void BinaryCopyToast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // OutBack runs past 1 before it settles; the position follows that overshoot, but the opacity
    // has to stay within 0 to 1.
    painter.setOpacity(std::clamp(m_progress, 0.0, 1.0));
    Painting::paintCapsule(painter, QRectF(rect()), look(m_message));
}
