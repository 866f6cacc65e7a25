/*
 * Draws a status as a capsule and, when selectable, offers a menu to pick another. Measuring and
 * painting both go through capsuleFor(), so the size hint, the widget and rows that call
 * paintBadge() directly agree on the look. A pick is just emitted; the shown status changes when
 * setStatus() is called.
 */
#include "features/requirements/views/StatusBadge.h"

#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kSymbolSide = 12;
constexpr qreal kStatusBadgeFontSize = 11;
constexpr qreal kSpacing = 5;
constexpr qreal kPaddingH = 7;
constexpr qreal kPaddingV = 3;
constexpr qreal kRadius = 12;
constexpr qreal kStatusBadgeFillOpacity = 0.12;
constexpr qreal kStatusBadgeBorderOpacity = 0.2;
constexpr qreal kStatusBadgeBorderWidth = 0.8;
constexpr int kMenuIconSide = 16;

Painting::Capsule capsuleFor(IssueStatus status)
{
    Painting::Capsule capsule;
    capsule.text = EnumText::label(status);
    capsule.font = Painting::font(kStatusBadgeFontSize, QFont::Medium);
    capsule.padding = QMarginsF(kPaddingH, kPaddingV, kPaddingH, kPaddingV);
    capsule.symbol = EnumText::icon(status);
    capsule.symbolSize = kSymbolSide;
    capsule.symbolWeight = QFont::DemiBold;
    capsule.spacing = kSpacing;
    capsule.radius = kRadius;
    // Text, fill and border share the status colour and differ in opacity alone, so a status needs
    // one colour.
    const QColor tint = color(status);
    capsule.textColor = tint;
    capsule.fill = Painting::withOpacity(tint, kStatusBadgeFillOpacity);
    capsule.border = Painting::withOpacity(tint, kStatusBadgeBorderOpacity);
    capsule.borderWidth = kStatusBadgeBorderWidth;
    return capsule;
}

} // namespace

StatusBadge::StatusBadge(IssueStatus status, bool selectable, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
    , m_selectable(selectable)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void StatusBadge::setStatus(IssueStatus status)
{
    m_status = status;
    // The width depends on the label, so the layout must ask for the size hint again; a repaint
    // alone would keep the old width.
    updateGeometry();
    update();
}

void StatusBadge::setSelectable(bool selectable)
{
    m_selectable = selectable;
}

QSize StatusBadge::badgeSize(IssueStatus status)
{
    return Painting::capsuleSize(capsuleFor(status)).toSize();
}

QSize StatusBadge::sizeHint() const
{
    return badgeSize(m_status);
}

void StatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSize size = badgeSize(m_status);
    // Centres the badge when the widget is larger than its hint: a badge 60 wide in a widget 80
    // wide starts at x = 10.
    const QRectF box((width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(),
        size.height());
    paintBadge(painter, box, m_status);
}

void StatusBadge::paintBadge(QPainter &painter, const QRectF &rect, IssueStatus status)
{
    Painting::paintCapsule(painter, rect, capsuleFor(status));
}

void StatusBadge::mousePressEvent(QMouseEvent *event)
{
    if (m_selectable && event->button() == Qt::LeftButton) {
        openMenu();
        return;
    }
    // The base class ignores the press, so a read-only badge lets it travel on to its parent.
    QWidget::mousePressEvent(event);
}

QMenu *StatusBadge::menu() const
{
    return m_menu;
}

void StatusBadge::openMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    // Closing deletes the menu, which resets the QPointer, so menu() returns null again.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    // Plain symbols in the menu's own text colour.
    const QColor iconColor = m_menu->palette().color(QPalette::Text);
    // Renders the symbols at the screen's pixel density so they stay sharp on scaled displays.
    const qreal ratio = devicePixelRatioF();
    for (IssueStatus status : EnumText::values<IssueStatus>()) {
        const QIcon icon(Symbols::pixmap(
            EnumText::icon(status), kMenuIconSide, iconColor, QFont::Normal, ratio));
        QAction *action = m_menu->addAction(icon, EnumText::label(status));
        action->setData(EnumText::text(status));
        connect(action, &QAction::triggered, this, [this, status] { emit statusSelected(status); });
    }
    // Returns at once, two points below the badge; the pick arrives later through triggered.
    m_menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}
