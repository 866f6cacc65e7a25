#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

// The close, minimise and zoom buttons of the frameless window, drawn as three small circles at
// the left end of the top bar; hovering the group shows their glyphs.
class WindowButtons final : public QWidget
{
    Q_OBJECT

public:
    enum class Button { none, close, minimize, zoom };

    explicit WindowButtons(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The button under a point of this widget, none between and around them.
    Button buttonAt(const QPointF &point) const;
    QRectF buttonRect(Button button) const;

signals:
    void closeRequested();
    void minimizeRequested();
    void zoomRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
    Button m_pressed = Button::none;
    std::optional<QPointF> m_movePressPosition;
};
