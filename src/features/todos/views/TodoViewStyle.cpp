/*
 * Supplies the to-do views with menu entries, tinted symbols, a ring colour and the drawer width,
 * and holds no state between calls.
 */
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "platform/Symbols.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace TodoViewStyle {

QIcon symbolIcon(const QString &symbol, const QColor &color)
{
    return QIcon(Symbols::pixmap(symbol, 14, color, QFont::Normal, 2.0));
}

QAction *addMenuAction(QMenu &menu, const QString &text, const QString &symbol, bool checked,
    const QColor &symbolColor)
{
    QAction *action = menu.addAction(text);
    if (!symbol.isEmpty())
        action->setIcon(
            symbolIcon(symbol, symbolColor.isValid() ? symbolColor : Theme::textPrimary()));
    // An unchecked entry is left non-checkable, so it has no check state at all.
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

int drawerWidth(int pageAreaWidth)
{
    // Areas up to 660 give 420, 700 gives 460, and from 820 on it stays at 580.
    return std::min(std::max(pageAreaWidth - 240, 420), 580);
}

QColor openCompletionRingColor()
{
    return Theme::textTertiary();
}

} // namespace TodoViewStyle
