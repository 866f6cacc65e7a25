#include "features/todos/views/TodoLabel.h"

TodoLabel::TodoLabel(const QString &text, const QFont &font, ColorProvider color, QWidget *parent)
    : QLabel(text, parent)
    , m_color(std::move(color))
{
    setFont(font);
}

void TodoLabel::setStrikeOut(bool strikeOut)
{
    QFont changed = font();
    if (changed.strikeOut() == strikeOut)
        return;
    changed.setStrikeOut(strikeOut);
    setFont(changed);
}

void TodoLabel::paintEvent(QPaintEvent *event)
{
    const QColor colour = m_color();
    if (palette().color(QPalette::WindowText) != colour) {
        QPalette changed = palette();
        changed.setColor(QPalette::WindowText, colour);
        changed.setColor(QPalette::Text, colour);
        setPalette(changed); // repaints once more with the new colour
    }
    QLabel::paintEvent(event);
}
