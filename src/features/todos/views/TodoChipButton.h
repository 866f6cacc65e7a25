#pragma once

#include "core/ui/HoverButton.h"
#include "features/todos/views/TodoChip.h"

#include <QPointer>

#include <functional>

#include <QMenu>

// A plain button drawn as a TodoChipLook that is asked for at paint time (so it follows the
// theme and the state it shows). With a menu builder, a click opens the menu it builds below
// the button, the way a pull-down menu does; otherwise clicked() is the action.
class TodoChipButton final : public HoverButton
{
    Q_OBJECT

public:
    using LookProvider = std::function<TodoChipLook(const TodoChipButton &button)>;
    using MenuBuilder = std::function<void(QMenu &menu)>;

    explicit TodoChipButton(LookProvider look, QWidget *parent = nullptr);

    void setMenuBuilder(MenuBuilder builder) { m_menuBuilder = std::move(builder); }
    QMenu *openMenu(); // the menu now shown, built afresh (tests call it directly)
    QMenu *menu() const { return m_menu; }

    TodoChipLook look() const { return m_look(*this); }
    // Re-measures after the look changed size (text or symbol).
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }

private:
    LookProvider m_look;
    MenuBuilder m_menuBuilder;
    QPointer<QMenu> m_menu;
};
