#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A plain panel behind other widgets: a rounded rectangle whose fill and border come from theme
// roles read at paint time, so it follows theme and appearance changes. An invalid colour leaves
// that part unpainted.
class RoundedPanel : public QWidget
{
public:
    using ColorRole = std::function<QColor()>;

    RoundedPanel(
        qreal radius, ColorRole fill, ColorRole border, QWidget *parent, qreal borderWidth = 1);

    // The common card: card background with a 1-point border.
    static RoundedPanel *card(qreal radius, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius = 0;
    ColorRole m_fill;
    ColorRole m_border;
    qreal m_borderWidth = 1;
};
