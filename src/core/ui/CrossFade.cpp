#include "core/ui/CrossFade.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace {

const char *const kAreaProperty = "keloCrossFadeArea";

// The picture of the area before the change, painted over it with falling opacity. It lets every
// mouse event through, and it goes as soon as the area is resized (the picture would no longer
// fit).
class FadeOverlay final : public QWidget
{
public:
    FadeOverlay(QWidget *area, QPixmap picture)
        : QWidget(area)
        , m_picture(std::move(picture))
    {
        setObjectName(QStringLiteral("crossFadeOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(area->rect());
        area->installEventFilter(this);

        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(CrossFade::durationMs);
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        m_animation->setStartValue(1.0);
        m_animation->setEndValue(0.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_opacity = value.toReal();
            update();
        });
        connect(m_animation, &QVariantAnimation::finished, this, &FadeOverlay::end);
        raise();
        show();
        m_animation->start();
    }

    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_animation->stop();
        hide();
        deleteLater();
    }

    bool isRunning() const { return !m_ended; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_picture);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Hide)
                end();
            else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
                raise(); // stays above widgets the change added
        }
        return false;
    }

private:
    QPixmap m_picture;
    QVariantAnimation *m_animation = nullptr;
    qreal m_opacity = 1;
    bool m_ended = false;
};

QWidget *areaAround(const QWidget *from)
{
    for (auto *widget = const_cast<QWidget *>(from); widget; widget = widget->parentWidget()) {
        if (widget->property(kAreaProperty).toBool())
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

FadeOverlay *runningOverlay(const QWidget *area)
{
    // (findChildren would take any widget for one: the overlay has no meta-object of its own.)
    for (QObject *child : area->children()) {
        if (auto *overlay = dynamic_cast<FadeOverlay *>(child); overlay && overlay->isRunning())
            return overlay;
    }
    return nullptr;
}

} // namespace

namespace CrossFade {

void markArea(QWidget *area)
{
    area->setProperty(kAreaProperty, true);
}

void animate(QWidget *from, const std::function<void()> &change)
{
    QWidget *area = areaAround(from);
    if (!area || !area->isVisible() || area->size().isEmpty()) {
        change();
        return;
    }
    // What is on screen now, a fade still running included; that fade then gives way to this one.
    QPixmap before = area->grab();
    if (auto *running = runningOverlay(area))
        running->end();
    change();
    new FadeOverlay(area, std::move(before));
}

bool isFading(const QWidget *from)
{
    const QWidget *area = areaAround(from);
    return area && runningOverlay(area);
}

void finish(QWidget *from)
{
    if (const QWidget *area = areaAround(from)) {
        if (auto *running = runningOverlay(area))
            running->end();
    }
}

} // namespace CrossFade
