#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A 1-point horizontal line across the widget, its colour a theme role read at paint time.
class DividerLine final : public QWidget
{
public:
    DividerLine(std::function<QColor()> color, QWidget *parent);

    // The plain divider in the border colour.
    explicit DividerLine(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_color;
};
