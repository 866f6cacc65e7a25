#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

// Small shared pieces of the to-do views.
namespace TodoViewStyle {

// A frameless, transparent one-line field in the interface font; its text and placeholder
// colours follow the theme.
void styleLineEdit(QLineEdit *edit, qreal pixelSize, QFont::Weight weight = QFont::Normal);
void stylePlainTextEdit(QPlainTextEdit *edit, const QFont &font);

// A menu entry with a tinted symbol; checked entries show the menu's check mark.
QAction *addMenuAction(QMenu &menu, const QString &text, const QString &symbol = QString(),
    bool checked = false, const QColor &symbolColor = QColor());
QIcon symbolIcon(const QString &symbol, const QColor &color);

// The drawer's width on a page area of this width: 240 less, within 420 to 580.
int drawerWidth(int pageAreaWidth);

} // namespace TodoViewStyle
