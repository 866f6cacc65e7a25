/*
 * Runs a button whose size and look come from functions given at construction, and which can open
 * a menu on a click. Layouts ask sizeHint and painting calls the paint function, so both read
 * current state through what the functions capture. When that state changes the size, refresh has
 * to be called, as nothing here watches for it.
 */
#include "core/ui/PaintedButton.h"

#include "core/ui/Painting.h"
#include "core/ui/PopupLook.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

PaintedButton::PaintedButton(Size size, Paint paint, QWidget *parent)
    : HoverButton(parent)
    , m_size(std::move(size))
    , m_paint(std::move(paint))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The builder is looked up at the click, so it can be set or replaced after construction.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_menuBuilder)
            openMenu();
    });
    Painting::repaintOnThemeChange(this);
}

PaintedButton::PaintedButton(QSize size, Paint paint, QWidget *parent)
    : PaintedButton([size] { return size; }, std::move(paint), parent)
{ }

PaintedButton *PaintedButton::forCapsule(std::function<Painting::Capsule()> look, QWidget *parent)
{
    return new PaintedButton(
        [look] {
            const QSizeF size = Painting::capsuleSize(look());
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [look](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, look());
        },
        parent);
}

// Needs a menu builder, which it calls without testing for one. The menu deletes itself on closing
// and the QPointer then turns null, so menu() does not return a dead pointer.
QMenu *PaintedButton::openMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menuBuilder(*m_menu);
    // Under the button from its left edge; where that would run past the window's right edge,
    // moved left to end there (a button at a window's right end), as far as the window allows.
    m_menu->ensurePolished();
    const QMargins margins = PopupLook::margins(m_menu);
    // The popup's margins are left out, so the visible card is what gets fitted to the window.
    // With a window from 0 to 400, a button at 350 and a card 120 wide, the menu opens at 280. A
    // card wider than the window starts at the window's left edge.
    const int cardWidth = m_menu->sizeHint().width() - margins.left() - margins.right();
    const QWidget *shown = window();
    const int windowLeft = shown->mapToGlobal(QPoint(0, 0)).x();
    const int windowRight = windowLeft + shown->width();
    QPoint at = mapToGlobal(QPoint(0, height() + 2));
    if (at.x() + cardWidth > windowRight)
        at.setX(std::max(windowLeft, windowRight - cardWidth));
    m_menu->popup(at);
    return m_menu;
}

void PaintedButton::refresh()
{
    updateGeometry();
    update();
}

QSize PaintedButton::sizeHint() const
{
    return m_size();
}

void PaintedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter, QRectF(rect()), isHovered());
}
