#pragma once

#include "core/ui/HoverButton.h"

// An on/off switch: a capsule track in the accent when on (a faint grey when off) with a white
// knob at the end it points to. Checkable; clicked() toggles it as any checkable button.
class ToggleSwitch final : public HoverButton
{
public:
    // The track's size: 26 x 15 in dense panels, 36 x 20 in forms.
    explicit ToggleSwitch(QSize size, QWidget *parent);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_size;
};
