#pragma once

#include <QAbstractButton>

// The square close control of previews and drawers: an "xmark" on a faint 28 × 28 tile that
// darkens under the pointer, tooltip "关闭". The whole tile is clickable; clicked() is the
// caller's close action.
class CloseButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CloseButton(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
};
