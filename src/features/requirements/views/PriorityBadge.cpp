/*
 * Shows a priority as a small tinted square and, when selectable, lets the user pick another from
 * a popup menu. A pick is only emitted as a signal; the badge keeps its old value until
 * setPriority() is called. Painting goes through a static function that depends on its arguments
 * and not on a badge instance.
 */
#include "features/requirements/views/PriorityBadge.h"

#include "core/ui/Painting.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kSide = 20;
constexpr qreal kBadgeRadius = 4;
constexpr qreal kFontSize = 11;
constexpr qreal kFillOpacity = 0.12;
constexpr qreal kBorderOpacity = 0.25;
constexpr qreal kBorderWidth = 0.8;

} // namespace

PriorityBadge::PriorityBadge(IssuePriority priority, bool selectable, QWidget *parent)
    : QWidget(parent)
    , m_priority(priority)
    , m_selectable(selectable)
{
    setFixedSize(kSide, kSide);
    setToolTip(toolTipText(priority));
    Painting::repaintOnThemeChange(this);
}

QString PriorityBadge::toolTipText(IssuePriority priority)
{
    return QStringLiteral("优先级: ") + EnumText::label(priority);
}

void PriorityBadge::setPriority(IssuePriority priority)
{
    m_priority = priority;
    setToolTip(toolTipText(priority));
    update();
}

// Needs no repaint, because the badge looks the same in both modes.
void PriorityBadge::setSelectable(bool selectable)
{
    m_selectable = selectable;
}

QSize PriorityBadge::sizeHint() const
{
    return QSize(kSide, kSide);
}

void PriorityBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBadge(painter, rect(), m_priority);
}

void PriorityBadge::paintBadge(QPainter &painter, const QRectF &rect, IssuePriority priority)
{
    // One colour serves the fill, border and text; only the opacity differs.
    const QColor tint = color(priority);
    Painting::paintRoundedRect(painter, rect, kBadgeRadius,
        Painting::withOpacity(tint, kFillOpacity), Painting::withOpacity(tint, kBorderOpacity),
        kBorderWidth);
    painter.setFont(Painting::font(kFontSize, QFont::Bold));
    painter.setPen(tint);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, EnumText::label(priority));
}

void PriorityBadge::mousePressEvent(QMouseEvent *event)
{
    // The whole square opens the menu, not only the glyph.
    if (m_selectable && event->button() == Qt::LeftButton) {
        openMenu();
        return;
    }
    // The base class ignores the press, so a read-only badge, or a button other than the left,
    // lets it travel on to the parent widget.
    QWidget::mousePressEvent(event);
}

// Null before the first opening and again once a closed menu has been deleted, since m_menu is a
// QPointer.
QMenu *PriorityBadge::menu() const
{
    return m_menu;
}

void PriorityBadge::openMenu()
{
    // A menu from an earlier press may still exist, so it is scheduled for deletion before m_menu
    // is pointed at the new one.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    for (IssuePriority priority : EnumText::values<IssuePriority>()) {
        QAction *action = m_menu->addAction(EnumText::label(priority));
        action->setData(EnumText::text(priority));
        connect(action, &QAction::triggered, this,
            [this, priority] { emit prioritySelected(priority); });
    }
    // popup() returns at once; the pick arrives later through the actions. The menu starts 2
    // pixels below the badge, at y = 22 for a height of 20.
    m_menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}
