#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A 1-point line along the widget, horizontal (fixed height 1) or vertical (fixed width 1), its
// colour a theme role read at paint time.
class DividerLine final : public QWidget
{
public:
    DividerLine(std::function<QColor()> color, QWidget *parent,
        Qt::Orientation orientation = Qt::Horizontal);

    // The plain divider in the border colour.
    explicit DividerLine(QWidget *parent, Qt::Orientation orientation = Qt::Horizontal);

    // Leaves this much free at both ends of the line.
    void setInset(qreal inset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_color;
    Qt::Orientation m_orientation;
    qreal m_inset = 0;
};
