/*
 * Adds one entry to a menu, which creates and owns the action; the returned pointer is for the
 * caller to connect.
 */
#include "features/mindmap/views/MindMapMenus.h"

#include "core/Theme.h"
#include "platform/Symbols.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

QAction *addMindMapMenuAction(QMenu &menu, const QString &text, const QString &symbol, bool checked,
    const QColor &symbolColor)
{
    QAction *action = menu.addAction(text);
    if (!symbol.isEmpty())
        action->setIcon(QIcon(Symbols::pixmap(symbol, 14,
            symbolColor.isValid() ? symbolColor : Theme::textPrimary(), QFont::Normal, 2.0)));
    // Only a checked entry becomes checkable, so triggering the others toggles nothing.
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}
