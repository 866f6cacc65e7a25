#pragma once

#include <QAbstractButton>

// A painted button that knows whether the pointer is over it: entering or leaving repaints it
// and reports hoverChanged(), so subclasses only read isHovered() when they paint.
class HoverButton : public QAbstractButton
{
    Q_OBJECT

public:
    using QAbstractButton::QAbstractButton;

    bool isHovered() const { return m_hovered; }

signals:
    void hoverChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
};
