#pragma once

#include "core/ui/HoverButton.h"
#include "core/ui/Painting.h"

#include <functional>

// A plain button drawn as a tinted capsule (optional symbol, then text). The look is asked for
// at paint time, so theme colours and state (hover, selection) are always current.
class MemoCapsuleButton final : public HoverButton
{
    Q_OBJECT

public:
    struct State
    {
        bool hovered = false;
        bool pressed = false;
    };
    using Look = std::function<Painting::Capsule(const State &state)>;

    explicit MemoCapsuleButton(Look look, QWidget *parent = nullptr);

    void setLook(Look look);
    Painting::Capsule capsule() const;
    // Stretch the capsule to the button's width (grid cells) instead of centring it.
    void setFillsWidth(bool fills)
    {
        m_fillsWidth = fills;
        update();
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    bool m_fillsWidth = false;
};
