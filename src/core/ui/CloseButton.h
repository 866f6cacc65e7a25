#pragma once

#include "core/ui/HoverButton.h"

// The square close control of previews and drawers: an "xmark" on a faint 28 × 28 tile that
// darkens under the pointer, tooltip "关闭". The whole tile is clickable; clicked() is the
// caller's close action.
class CloseButton final : public HoverButton
{
    Q_OBJECT

public:
    explicit CloseButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
