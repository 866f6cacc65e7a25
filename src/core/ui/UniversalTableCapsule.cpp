/*
 * Draws capsule labels and buttons from a description that a maker function returns anew for each
 * size hint and each paint, so the widgets keep no text or colours of their own. A label can be
 * squeezed by its layout and then shortens its text, while a button keeps its natural size. When
 * something a maker reads has changed, refresh() must be called, so that the layout asks for the
 * size again and the widget repaints.
 */
#include "core/ui/UniversalTableCapsule.h"

#include <QPainter>

#include <cmath>

void paintUniversalTableCapsule(QPainter &painter, const QRectF &rect, Painting::Capsule capsule)
{
    const QSizeF natural = Painting::capsuleSize(capsule);
    // The half pixel keeps rounding from cutting a text that fits. Only the text gives way: with a
    // natural width of 100, a text of 60 and a rect of 80, 20 are missing and the text gets 40.
    if (rect.width() + 0.5 < natural.width() && !capsule.text.isEmpty()) {
        const qreal textWidth = Painting::textSize(capsule.text, capsule.font).width();
        const qreal available = textWidth - (natural.width() - rect.width());
        capsule.text = Painting::elided(capsule.text, capsule.font, std::max<qreal>(0, available));
    }
    Painting::paintCapsule(painter, rect, capsule);
}

UniversalTableCapsuleLabel::UniversalTableCapsuleLabel(
    UniversalTableCapsuleMaker maker, QWidget *parent)
    : QWidget(parent)
    , m_maker(std::move(maker))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

QString UniversalTableCapsuleLabel::text() const
{
    return m_maker().text;
}

void UniversalTableCapsuleLabel::refresh()
{
    updateGeometry();
    update();
}

QSize UniversalTableCapsuleLabel::sizeHint() const
{
    const QSizeF size = Painting::capsuleSize(m_maker());
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QSize UniversalTableCapsuleLabel::minimumSizeHint() const
{
    // Texts may be cut down to their symbol and padding.
    Painting::Capsule capsule = m_maker();
    capsule.text = capsule.text.left(1) + QChar(0x2026);
    const QSizeF size = Painting::capsuleSize(capsule);
    // A very short text can grow through the added ellipsis ("A" becomes "A…"), so the minimum is
    // capped at the size hint.
    return QSize(std::min(sizeHint().width(), int(std::ceil(size.width()))), sizeHint().height());
}

void UniversalTableCapsuleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize hint = sizeHint();
    // Vertically centred at the natural height, the full width given.
    const QRectF box(
        0, (height() - hint.height()) / 2.0, std::min(width(), hint.width()), hint.height());
    paintUniversalTableCapsule(painter, box, m_maker());
}

UniversalTableCapsuleButton::UniversalTableCapsuleButton(StateMaker maker, QWidget *parent)
    : QAbstractButton(parent)
    , m_maker(std::move(maker))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

QString UniversalTableCapsuleButton::capsuleText() const
{
    return m_maker(false, false).text;
}

void UniversalTableCapsuleButton::refresh()
{
    updateGeometry();
    update();
}

QSize UniversalTableCapsuleButton::sizeHint() const
{
    // Measured in the resting state, so pressing or hovering does not change the size and shift
    // the neighbours.
    const QSizeF size = Painting::capsuleSize(m_maker(false, false));
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void UniversalTableCapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintUniversalTableCapsule(painter, rect(), m_maker(isDown(), underMouse()));
}
