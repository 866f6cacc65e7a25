#pragma once

#include <QWidget>

// An invisible layer under the top bar: dragging it moves the window, a double click zooms or
// unzooms it, as a system title bar would. The leftmost 72 points are left to the window buttons.
class WindowDragHandle final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int reservedLeadingWidth = 72;

    explicit WindowDragHandle(QWidget *parent = nullptr);

    // Maximised windows return to their normal size, others are maximised.
    static void toggleZoom(QWidget *window);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
