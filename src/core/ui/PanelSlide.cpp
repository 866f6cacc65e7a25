#include "core/ui/PanelSlide.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

PanelSlide::PanelSlide(QWidget *panel, int panelWidth, Edge edge, QWidget *parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_panelWidth(panelWidth)
    , m_edge(edge)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_panel->setParent(this);
    m_panel->show();
    m_fade = new QGraphicsOpacityEffect(m_panel);
    m_fade->setEnabled(false);
    m_panel->setGraphicsEffect(m_fade);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { apply(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { apply(m_open ? 1 : 0); });
    apply(1);
}

bool PanelSlide::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void PanelSlide::setOpen(bool open, bool animated)
{
    if (open == m_open && !isAnimating() && m_amount == (open ? 1 : 0))
        return;
    m_open = open;
    const qreal target = open ? 1 : 0;
    m_animation->stop();
    if (!animated || m_amount == target) {
        apply(target);
        return;
    }
    // From where the panel is now, for the part of the way that remains.
    m_animation->setStartValue(m_amount);
    m_animation->setEndValue(target);
    m_animation->setDuration(
        std::max(1, int(std::lround(m_durationMs * std::abs(target - m_amount)))));
    m_animation->start();
}

void PanelSlide::finish()
{
    if (!isAnimating())
        return;
    m_animation->stop();
    apply(m_open ? 1 : 0);
}

void PanelSlide::apply(qreal amount)
{
    m_amount = std::clamp(amount, 0.0, 1.0);
    const bool moving = m_amount > 0 && m_amount < 1;
    m_fade->setEnabled(moving);
    m_fade->setOpacity(m_amount);
    setFixedWidth(int(std::lround(m_panelWidth * m_amount)));
    if (parentWidget())
        setVisible(m_amount > 0);
    placePanel();
}

void PanelSlide::placePanel()
{
    // The panel's outer edge follows the page's edge out of sight; its inner edge follows the
    // holder's.
    const int x = m_edge == Edge::leading ? width() - m_panelWidth : 0;
    m_panel->setGeometry(x, 0, m_panelWidth, height());
}

void PanelSlide::resizeEvent(QResizeEvent *)
{
    placePanel();
}
