#pragma once

#include "platform/WindowControls.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <optional>

// A group of the frameless window's own buttons (minimise, maximise or restore, close) at one
// end of the top bar, drawn as symbolic icons on round plates that light up under the pointer.
// Which buttons, and in which order, the bar sets from the desktop's placement. Between and
// around the buttons the group moves the window and zooms it on a double click, as the bar does.
class WindowButtons final : public QWidget
{
    Q_OBJECT

public:
    // A group at the window's left edge keeps its margin on the left, one at the right edge on
    // the right; its other side meets the bar's own spacing.
    explicit WindowButtons(Qt::Edge edge, QWidget *parent = nullptr);

    // Left to right; none hides the group.
    void setControls(const QList<WindowControl> &controls);
    const QList<WindowControl> &controls() const { return m_controls; }

    QSize sizeHint() const override;
    // The button under a point of this widget, none between and around them.
    std::optional<WindowControl> controlAt(const QPointF &point) const;
    // Empty for a button the group does not show.
    QRectF controlRect(WindowControl control) const;
    std::optional<WindowControl> hoveredControl() const { return m_hovered; }
    // The symbol a button shows: maximise turns into restore while the window is maximised.
    QString symbolName(WindowControl control) const;

signals:
    void closeRequested();
    void minimizeRequested();
    void zoomRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(std::optional<WindowControl> control);

    qreal leadingMargin() const;

    Qt::Edge m_edge;
    QList<WindowControl> m_controls;
    std::optional<WindowControl> m_hovered;
    std::optional<WindowControl> m_pressed;
    std::optional<QPointF> m_movePressPosition;
};
