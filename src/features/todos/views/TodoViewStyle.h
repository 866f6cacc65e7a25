#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QAction;
class QMenu;

// Small shared pieces of the to-do views.
namespace TodoViewStyle {

// A menu entry with a tinted symbol; checked entries show the menu's check mark.
QAction *addMenuAction(QMenu &menu, const QString &text, const QString &symbol = QString(),
    bool checked = false, const QColor &symbolColor = QColor());
QIcon symbolIcon(const QString &symbol, const QColor &color);

// The drawer's width on a page area of this width: 240 less, within 420 to 580.
int drawerWidth(int pageAreaWidth);

// The ring of an open to-do without a priority and of an open subtask. The border colour would
// all but vanish on the card in both appearances; the tertiary text colour reads as an empty ring.
QColor openCompletionRingColor();

} // namespace TodoViewStyle
