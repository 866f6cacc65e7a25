#pragma once

#include "core/ui/HoverButton.h"

#include <QMenu>
#include <QPointer>
#include <QSize>

#include <functional>

class QPainter;

namespace Painting {
struct Capsule;
}

// A plain button painted by a function of its rectangle and hover state, sized by another. With
// a menu builder a click opens the menu it builds below the button (a pull-down menu, kept inside
// the window); otherwise clicked() is the action. The look is read at paint time, so it follows the
// theme.
class PaintedButton : public HoverButton
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &, const QRectF &, bool hovered)>;
    using Size = std::function<QSize()>;
    using MenuBuilder = std::function<void(QMenu &menu)>;

    PaintedButton(Size size, Paint paint, QWidget *parent);
    PaintedButton(QSize size, Paint paint, QWidget *parent);

    // A button showing a capsule, sized to it (rounded up to whole points). The look is read at
    // every measure and paint, so it follows the theme and the state it shows.
    static PaintedButton *forCapsule(std::function<Painting::Capsule()> look, QWidget *parent);

    void setMenuBuilder(MenuBuilder builder) { m_menuBuilder = std::move(builder); }
    QMenu *openMenu(); // the menu now shown, built afresh (tests call it directly)
    QMenu *menu() const { return m_menu; }

    // Reads the size again (the text changed).
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Size m_size;
    Paint m_paint;
    MenuBuilder m_menuBuilder;
    QPointer<QMenu> m_menu;
};
