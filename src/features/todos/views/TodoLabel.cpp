/*
 * A QLabel that asks a function for its text colour on each paint, so a repaint is enough to
 * follow a theme or state change.
 */
#include "features/todos/views/TodoLabel.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

TodoLabel::TodoLabel(const QString &text, const QFont &font, ColorProvider color, QWidget *parent)
    : QLabel(text, parent)
    , m_color(std::move(color))
{
    setFont(font);
}

TodoLabel *TodoLabel::sectionCaption(const QString &text, QWidget *parent)
{
    return new TodoLabel(
        text, Painting::font(11, QFont::Bold), [] { return Theme::textTertiary(); }, parent);
}

void TodoLabel::setStrikeOut(bool strikeOut)
{
    QFont changed = font();
    // Setting a font triggers a new layout, so an unchanged state returns early.
    if (changed.strikeOut() == strikeOut)
        return;
    changed.setStrikeOut(strikeOut);
    setFont(changed);
}

void TodoLabel::paintEvent(QPaintEvent *event)
{
    const QColor colour = m_color();
    // The comparison ends the cycle: the repaint caused by setPalette() finds matching colours.
    if (palette().color(QPalette::WindowText) != colour) {
        QPalette changed = palette();
        changed.setColor(QPalette::WindowText, colour);
        changed.setColor(QPalette::Text, colour);
        setPalette(changed); // repaints once more with the new colour
    }
    QLabel::paintEvent(event);
}
