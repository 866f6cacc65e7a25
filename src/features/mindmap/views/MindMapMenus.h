#pragma once

#include <QColor>
#include <QString>

class QAction;
class QMenu;

// An entry of the mind-map page's menus: the text with its symbol, tinted (the primary text
// colour unless given), and a check mark when checked.
QAction *addMindMapMenuAction(QMenu &menu, const QString &text, const QString &symbol,
    bool checked = false, const QColor &symbolColor = QColor());
