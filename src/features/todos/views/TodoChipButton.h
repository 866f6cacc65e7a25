#pragma once

#include "core/ui/PaintedButton.h"
#include "features/todos/views/TodoChip.h"

#include <functional>

// A plain button drawn as a TodoChipLook that is asked for at paint time (so it follows the
// theme and the state it shows). With a menu builder, a click opens the menu it builds below
// the button, the way a pull-down menu does; otherwise clicked() is the action.
class TodoChipButton final : public PaintedButton
{
    Q_OBJECT

public:
    using LookProvider = std::function<TodoChipLook(const TodoChipButton &button)>;

    explicit TodoChipButton(LookProvider look, QWidget *parent = nullptr);

    TodoChipLook look() const { return m_look(*this); }

protected:
    void nextCheckState() override { }

private:
    LookProvider m_look;
};
