/*
 * Slides a drawer over a page area and dims what lies behind it. One number, m_progress from 0 to
 * 1, drives the drawer's position, its fade, the dimming and the shadow; the animation changes it
 * and layout() applies it. present() and dismiss() set m_shown and the direction of the slide, and
 * a drawer is removed only when a slide ends with m_shown false.
 */
#include "core/ui/DrawerHost.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

// The black layer under the open drawer; it also carries the drawer's shadow.
class DimLayer final : public QWidget
{
public:
    DimLayer(DrawerHost *host, QWidget *parent)
        : QWidget(parent)
        , m_host(host)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Both the black and the shadow follow the slide: halfway in, a dimOpacity of 0.08 paints
        // at 0.04.
        const qreal progress = m_host->progress();
        painter.fillRect(rect(), Painting::withOpacity(Qt::black, m_host->dimOpacity * progress));
        if (QWidget *drawer = m_host->drawer()) {
            painter.setOpacity(progress);
            Painting::paintShadow(painter, QRectF(drawer->geometry()), 0,
                Painting::Shadow { Theme::shadow(), 28, QPointF(-8, 0) });
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_host->onDimClicked)
            m_host->onDimClicked();
    }

private:
    DrawerHost *m_host;
};

} // namespace

DrawerHost::DrawerHost(QWidget *area, QWidget *content, std::function<int(int)> width)
    : QObject(area)
    , m_area(area)
    , m_content(content)
    , m_width(std::move(width))
    , m_dim(new DimLayer(this, area))
    , m_animation(new QVariantAnimation(this))
{
    m_dim->hide();
    m_animation->setDuration(220);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        layout();
    });
    // A drawer presented again during its slide out has set m_shown back to true, so it is kept.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            removeDrawer();
    });
    area->installEventFilter(this);
}

DrawerHost::~DrawerHost() = default;

int DrawerHost::drawerWidth() const
{
    return m_width(m_area->width());
}

void DrawerHost::present(QWidget *drawer)
{
    if (m_drawer && m_drawer != drawer) {
        m_drawer->hide();
        m_drawer->deleteLater();
    }
    m_drawer = drawer;
    drawer->setParent(m_area);
    // A widget holds one graphics effect, and setting another deletes the first, so an effect the
    // drawer brings along is left in place.
    if (!drawer->graphicsEffect())
        drawer->setGraphicsEffect(new QGraphicsOpacityEffect(drawer));
    m_shown = true;
    // No real width is -1, so the next layout() reports the width to the new drawer even if it
    // equals the last one's.
    m_lastWidth = -1;
    m_dim->show();
    // The layer is raised first and the drawer after it, which puts the drawer on top and the page
    // content below both.
    m_dim->raise();
    drawer->show();
    drawer->raise();
    slideTo(1.0);
    layout();
}

void DrawerHost::dismiss()
{
    if (!m_shown)
        return;
    m_shown = false;
    slideTo(0.0);
}

void DrawerHost::slideTo(qreal end)
{
    m_animation->stop();
    // Starts from where the drawer is now, so reversing at 0.6 runs back from 0.6 without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(end);
    m_animation->start();
}

void DrawerHost::finishAnimations()
{
    if (m_animation->state() != QAbstractAnimation::Running)
        return;
    const qreal end = m_animation->endValue().toDouble();
    // stop() does not emit finished, so the end position and the removal are handled here.
    m_animation->stop();
    m_progress = end;
    layout();
    if (!m_shown)
        removeDrawer();
}

void DrawerHost::removeDrawer()
{
    m_dim->hide();
    if (m_drawer) {
        m_drawer->hide();
        m_drawer->deleteLater();
        // deleteLater() acts only later, so the pointer is cleared now to keep layout() and
        // drawer() off a drawer on its way out.
        m_drawer = nullptr;
    }
}

void DrawerHost::layout()
{
    const QRect area = m_area->rect();
    if (m_content)
        m_content->setGeometry(area);
    m_dim->setGeometry(area);
    if (m_drawer) {
        const int width = drawerWidth();
        if (width != m_lastWidth) {
            m_lastWidth = width;
            // Called before the drawer is placed, so its content is already arranged for the new
            // width.
            if (onDrawerWidthChanged)
                onDrawerWidthChanged(m_drawer, width);
        }
        // In an area 1000 wide, a drawer of 400 at progress 0.25 starts at 1000 - 100 = 900; its
        // right part lies outside the area and is clipped.
        const int x = area.width() - int(std::round(width * m_progress));
        m_drawer->setGeometry(x, 0, width, area.height());
        // The drawer fades with its slide; fully in, it is drawn directly.
        if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_drawer->graphicsEffect())) {
            fade->setOpacity(m_progress);
            fade->setEnabled(m_progress < 1.0);
        }
    }
    m_dim->update();
}

bool DrawerHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        layout();
    return QObject::eventFilter(watched, event);
}
