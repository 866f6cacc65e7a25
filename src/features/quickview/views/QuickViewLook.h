#pragma once

#include <QColor>
#include <QMarginsF>
#include <QString>

#include <functional>

class PaintedButton;
class QAction;
class QMenu;
class QWidget;

// The looks the quick view's widgets share: menu entries with symbols, the chips and buttons of
// the toolbar, the tab bar's menu and accent button.
namespace QuickViewLook {

// A menu entry with a symbol (tinted, the primary text colour by default), checked when asked.
QAction *addMenuAction(QMenu &menu, const QString &text, const QString &symbol,
    const QColor &symbolColor = QColor(), bool checked = false);

// A button painted as a symbol and a text on a rounded fill with an optional 1-point outline;
// the colours are read at paint time.
struct ChipLook
{
    QString symbol; // empty: none
    qreal symbolSize = 11;
    bool symbolBold = false;
    QString text; // empty: the symbol alone
    qreal fontSize = 11;
    int fontWeight = 500; // QFont::Weight
    QMarginsF padding { 8, 4.5, 8, 4.5 };
    qreal spacing = 4;
    qreal radius = 5;
    QColor foreground;
    QColor fill;
    QColor border; // invalid: none
};
PaintedButton *chipButton(std::function<ChipLook()> look, QWidget *parent);

// The "管理" menu button of the tab bar.
PaintedButton *manageMenuButton(QWidget *parent);
// A white symbol and text on the accent colour (the tab bar's "添加文件").
PaintedButton *accentButton(const QString &symbol, const QString &text, QWidget *parent);

} // namespace QuickViewLook
