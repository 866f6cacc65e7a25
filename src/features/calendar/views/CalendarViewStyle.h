#pragma once

#include "features/calendar/CalendarRecords.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <QWidget>

#include <functional>
#include <optional>

class CalendarViewModel;
class PaintedButton;
class QAction;
class QMenu;
class QPainter;
class QRectF;

// Small pieces shared by the calendar's views; colours are read at paint time.
namespace CalendarViewStyle {

// A widget that paints a background read at paint time, optionally with a 1-point line along one
// edge (the border colour at the bottom, the strong border on the left), and leaves clicks to
// its parent.
class Backdrop final : public QWidget
{
public:
    Backdrop(std::function<QColor()> fill, std::optional<Qt::Edge> line, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_fill;
    std::optional<Qt::Edge> m_line;
};

// The category's colour; the accent for an id that names no category.
QColor categoryColor(const std::optional<CalendarEventCategory> &category);
QColor categoryColor(const CalendarViewModel &viewModel, const QString &categoryId);

// The line height of a font.
qreal lineHeight(const QFont &font);

// A menu entry with a symbol (in symbolColor, else the primary text colour).
QAction *addMenuAction(
    QMenu &menu, const QString &text, const QString &symbol, const QColor &symbolColor = QColor());

// The outlined box of the page's small buttons: card background, strong border 1 pt, radius 6.
void paintOutlinedBox(
    QPainter &painter, const QRectF &rect, qreal radius = 6, qreal borderWidth = 1);

// "分类管理" in that box, 26 high, with its tooltip: the page's header and the event sheet
// without categories open the category sheet with it. While compact() holds it is a 26 × 26
// square of its symbol alone (the header at narrow widths; refresh() after a change).
PaintedButton *manageCategoriesButton(QWidget *parent, std::function<bool()> compact = {});

} // namespace CalendarViewStyle
