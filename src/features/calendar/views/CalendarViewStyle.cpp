/*
 * Supplies the calendar views with shared drawing: a background widget, category colours, menu
 * entries with symbols and the outlined category button. The widget and the button keep functions
 * rather than colours and call them in each paint, so a theme change only needs a repaint. A menu
 * icon differs: its pixmap is rendered when the entry is made and keeps that colour.
 */
#include "features/calendar/views/CalendarViewStyle.h"

#include "features/calendar/CalendarViewModel.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QtMath>

namespace CalendarViewStyle {

Backdrop::Backdrop(std::function<QColor()> fill, std::optional<Qt::Edge> line, QWidget *parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_line(line)
{
    Painting::repaintOnThemeChange(this);
}

void Backdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill());
    // An empty m_line equals neither edge, so no line is drawn; the top and right edges draw none
    // either. The line lies over the fill and has to be painted after it.
    if (m_line == Qt::BottomEdge)
        painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::border());
    else if (m_line == Qt::LeftEdge)
        painter.fillRect(QRect(0, 0, 1, height()), Theme::strongBorder());
}

QColor categoryColor(const std::optional<CalendarEventCategory> &category)
{
    return category ? colorFromHex(category->colorHex) : Theme::accent();
}

QColor categoryColor(const CalendarViewModel &viewModel, const QString &categoryId)
{
    return categoryColor(viewModel.categoryWithId(categoryId));
}

qreal lineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

QAction *addMenuAction(
    QMenu &menu, const QString &text, const QString &symbol, const QColor &symbolColor)
{
    QAction *action = menu.addAction(text);
    if (!symbol.isEmpty()) {
        action->setIcon(QIcon(Symbols::pixmap(symbol, 14,
            symbolColor.isValid() ? symbolColor : Theme::textPrimary(), QFont::Normal, 2.0)));
    }
    return action;
}

void paintOutlinedBox(QPainter &painter, const QRectF &rect, qreal radius, qreal borderWidth)
{
    Painting::paintRoundedRect(
        painter, rect, radius, Theme::cardBackground(), Theme::strongBorder(), borderWidth);
}

PaintedButton *manageCategoriesButton(QWidget *parent, std::function<bool()> compact)
{
    const QFont font = Painting::font(12, QFont::Medium);
    const QString text = QStringLiteral("分类管理");
    const qreal textWidth = Painting::textSize(text, font).width();
    // Calling an empty std::function throws, so compact is tested before it is called; without one
    // the button stays at its full width.
    const auto isCompact = [compact] { return compact && compact(); };
    auto *button = new PaintedButton(
        [isCompact, textWidth] {
            // With a text 48 wide the button is 8 + 11 + 4 + 48 + 8 = 79 wide. The painter centres
            // the 63 of symbol, gap and text, so they start at 39.5 - 31.5 = 8, which is the left
            // padding counted here.
            return isCompact() ? QSize(26, 26) : QSize(qCeil(8 + 11 + 4 + textWidth + 8), 26);
        },
        [isCompact, font, text, textWidth](QPainter &painter, const QRectF &rect, bool) {
            paintOutlinedBox(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5));
            const bool symbolOnly = isCompact();
            const qreal left = symbolOnly ? rect.center().x() - 5.5
                                          : rect.center().x() - (11 + 4 + textWidth) / 2;
            Painting::paintSymbol(painter, QRectF(left, rect.center().y() - 5.5, 11, 11),
                QStringLiteral("slider.horizontal.3"), Theme::textSecondary());
            if (symbolOnly)
                return;
            painter.setFont(font);
            painter.setPen(Theme::textSecondary());
            painter.drawText(QRectF(left + 15, rect.top(), textWidth + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, text);
        },
        parent);
    button->setToolTip(QStringLiteral("管理事件分类、重命名、排序及增删"));
    return button;
}

} // namespace CalendarViewStyle
