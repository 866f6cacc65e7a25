#include "features/todos/views/TodoChipButton.h"

#include "core/ui/Painting.h"

#include <QMenu>
#include <QPainter>

#include <cmath>

TodoChipButton::TodoChipButton(LookProvider look, QWidget *parent)
    : HoverButton(parent)
    , m_look(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_menuBuilder)
            openMenu();
    });
    Painting::repaintOnThemeChange(this);
}

QMenu *TodoChipButton::openMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menuBuilder(*m_menu);
    m_menu->popup(mapToGlobal(QPoint(0, height() + 2)));
    return m_menu;
}

void TodoChipButton::refresh()
{
    updateGeometry();
    update();
}

QSize TodoChipButton::sizeHint() const
{
    const QSizeF size = todoChipSize(look());
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void TodoChipButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintTodoChip(painter, QRectF(rect()), look());
}
