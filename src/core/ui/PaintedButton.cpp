#include "core/ui/PaintedButton.h"

#include "core/ui/Painting.h"

#include <QPainter>

#include <cmath>

PaintedButton::PaintedButton(Size size, Paint paint, QWidget *parent)
    : HoverButton(parent)
    , m_size(std::move(size))
    , m_paint(std::move(paint))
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

QMenu *PaintedButton::openMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menuBuilder(*m_menu);
    m_menu->popup(mapToGlobal(QPoint(0, height() + 2)));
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
