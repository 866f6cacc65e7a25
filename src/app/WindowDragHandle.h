#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

// An invisible layer under the top bar: dragging it moves the window, a double click zooms or
// unzooms it, as a system title bar would.
class WindowDragHandle final : public QWidget
{
    Q_OBJECT

public:
    explicit WindowDragHandle(QWidget *parent = nullptr);

    // Maximised windows return to their normal size, others are maximised.
    static void toggleZoom(QWidget *window);
    // Hands the move to the window system once a press has travelled past the drag distance,
    // so that a plain click or a double click stays with the widget. True when the move began.
    static bool moveWindowIfDragged(
        QWidget *widget, const QPointF &pressPosition, const QMouseEvent *move);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::optional<QPointF> m_pressPosition;
};
