/*
 * Paints one sidebar row from a description that a callback supplies. The callback runs in the
 * constructor for the height, then again for every size hint and paint, so a plain update() is
 * enough to show changed data. Painting goes from both ends inwards: the leading mark moves the
 * left edge, the count moves the right edge, and the title gets what is left.
 */
#include "features/todos/views/TodoSidebarRow.h"

#include "core/ui/Painting.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kPadding = 10;

} // namespace

TodoSidebarRow::TodoSidebarRow(LookProvider look, QWidget *parent)
    : HoverButton(parent)
    , m_look(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The provider already runs here, so it must not depend on anything set on the row after
    // construction, such as its object name. The height is fixed once; a later look with another
    // height does not resize the row.
    setFixedHeight(m_look(*this).height);
    Painting::repaintOnThemeChange(this);
}

QSize TodoSidebarRow::sizeHint() const
{
    return QSize(200, look().height);
}

void TodoSidebarRow::paintEvent(QPaintEvent *)
{
    const Look look = this->look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    if (look.background.isValid())
        Painting::paintRoundedRect(painter, bounds, 6, look.background);

    qreal x = kPadding;
    const qreal centre = bounds.center().y();
    if (!look.symbol.isEmpty()) {
        QRectF symbol(0, 0, look.symbolSize, look.symbolSize);
        symbol.moveCenter(QPointF(x + look.leadingWidth / 2, centre));
        Painting::paintSymbol(painter, symbol, look.symbol, look.symbolColor, look.symbolWeight);
    } else if (!look.leadingText.isEmpty()) {
        painter.setFont(look.leadingFont);
        painter.setPen(look.symbolColor);
        painter.drawText(
            QRectF(x, 0, look.leadingWidth, bounds.height()), Qt::AlignCenter, look.leadingText);
    }
    // Advances even when no mark was drawn, so titles stay aligned. With the default look the
    // title starts at 10 + 18 + 10 = 38.
    x += look.leadingWidth + look.spacing;

    qreal right = bounds.width() - kPadding - look.trailingReserve;
    if (look.count > 0) {
        const QString text = QString::number(look.count);
        const qreal textWidth = std::ceil(Painting::textSize(text, look.countFont).width());
        if (look.countAsBadge) {
            // The badge is the text plus 6 on each side. In a row 203 wide with text 7 wide, right
            // is 193, the badge spans 174 to 193, and the title must end by 168.
            const QRectF badge(right - textWidth - 12, centre - 9, textWidth + 12, 18);
            Painting::paintRoundedRect(painter, badge, 9, look.countBackground);
            painter.setFont(look.countFont);
            painter.setPen(look.countColor);
            painter.drawText(badge, Qt::AlignCenter, text);
            right = badge.left() - 6;
        } else {
            painter.setFont(look.countFont);
            painter.setPen(look.countColor);
            painter.drawText(QRectF(right - textWidth, 0, textWidth, bounds.height()),
                Qt::AlignRight | Qt::AlignVCenter, text);
            right -= textWidth + 6;
        }
    }
    painter.setFont(look.titleFont);
    painter.setPen(look.titleColor);
    // Clamped because wide marks, counts or reserves can leave right smaller than x.
    const qreal available = std::max<qreal>(0, right - x);
    painter.drawText(QRectF(x, 0, available, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(look.title, look.titleFont, available));
}
