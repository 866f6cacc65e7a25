#pragma once

#include <QColor>
#include <QLabel>

#include <functional>

// A label whose text colour (and strike-through) is asked for when it paints, so it follows the
// theme and the state it shows without being told.
class TodoLabel final : public QLabel
{
    Q_OBJECT

public:
    using ColorProvider = std::function<QColor()>;

    TodoLabel(
        const QString &text, const QFont &font, ColorProvider color, QWidget *parent = nullptr);

    // A section caption of the detail drawer: 11 bold in the tertiary text colour.
    static TodoLabel *sectionCaption(const QString &text, QWidget *parent);

    void setStrikeOut(bool strikeOut);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorProvider m_color;
};
