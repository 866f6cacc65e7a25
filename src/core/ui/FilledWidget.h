#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A widget filled with a colour read at paint time (a theme role, at an opacity), repainted when
// the theme changes; its children lie on top.
class FilledWidget final : public QWidget
{
public:
    explicit FilledWidget(std::function<QColor()> color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_color;
};
