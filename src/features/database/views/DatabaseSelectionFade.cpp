/*
 * Runs one 0-to-1 animation and derives each item's mark from it plus two remembered keys, the
 * current and the previous one; follow() has to set these before amount() gives useful values.
 */
#include "features/database/views/DatabaseSelectionFade.h"

#include <QVariantAnimation>

DatabaseSelectionFade::DatabaseSelectionFade(
    int durationMs, std::function<void()> repaint, QObject *parent)
    : QObject(parent)
{
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [repaint = std::move(repaint)] {
        if (repaint)
            repaint();
    });
}

void DatabaseSelectionFade::follow(const std::optional<QString> &selected)
{
    if (!m_started) {
        // The first selection is shown at once: nothing moved.
        m_started = true;
        m_selected = selected;
        return;
    }
    if (selected == m_selected)
        return;
    m_previous = m_selected;
    m_selected = selected;
    // start() does nothing on a running animation, so a change in mid-fade needs stop() first to
    // begin again at 0.
    m_animation->stop();
    m_animation->start();
}

bool DatabaseSelectionFade::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

qreal DatabaseSelectionFade::amount(const QString &key) const
{
    // At progress 0.25 the new item gets 0.25 and the old one 0.75. At rest progress counts as 1,
    // which gives 1 and 0. An empty optional equals no key.
    const qreal progress = isRunning() ? m_animation->currentValue().toReal() : 1.0;
    if (m_selected == key)
        return progress;
    if (m_previous == key)
        return 1.0 - progress;
    return 0;
}

QColor DatabaseSelectionFade::mixed(const QColor &from, const QColor &to, qreal amount)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    auto blend = [amount](float x, float y) { return x + (y - x) * float(amount); };
    return QColor::fromRgbF(blend(a.redF(), b.redF()), blend(a.greenF(), b.greenF()),
        blend(a.blueF(), b.blueF()), blend(a.alphaF(), b.alphaF()));
}
