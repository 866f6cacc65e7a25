/*
 * Paints one string in a colour fetched at each paint. Setters that affect the size also tell the
 * layout, the others only repaint, and the elide mode decides whether the width is fixed to the
 * text or left to the layout.
 */
#include "features/memos/views/MemoTextLabel.h"

#include "core/ui/Painting.h"

#include <QPainter>

MemoTextLabel::MemoTextLabel(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_color(std::move(color))
{
    // Presses pass through to the widget below, so a label does not block clicks on its parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void MemoTextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void MemoTextLabel::setColor(std::function<QColor()> color)
{
    m_color = std::move(color);
    update();
}

void MemoTextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void MemoTextLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    // An elided label ignores its preferred width and, with the minimum of 0 from
    // minimumSizeHint(), can be squeezed by the layout; otherwise it keeps its full text width.
    setSizePolicy(
        mode == Qt::ElideNone ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize MemoTextLabel::sizeHint() const
{
    const QSizeF size = Painting::textSize(m_text, m_font);
    return QSize(qCeil(size.width()), qCeil(size.height()));
}

QSize MemoTextLabel::minimumSizeHint() const
{
    if (m_elideMode == Qt::ElideNone)
        return sizeHint();
    return QSize(0, sizeHint().height());
}

void MemoTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    // The function must not be empty, since calling an empty std::function throws.
    painter.setPen(m_color());
    const QString shown = m_elideMode == Qt::ElideNone
        ? m_text
        : Painting::elided(m_text, m_font, width(), m_elideMode);
    painter.drawText(rect(), int(m_alignment), shown);
}
