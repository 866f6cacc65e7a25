#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>

namespace TodoViewStyle {

namespace {

template<typename Edit> void applyColours(Edit *edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::textPrimary());
    palette.setColor(QPalette::PlaceholderText, Theme::textTertiary());
    palette.setColor(QPalette::Highlight, Theme::accent());
    palette.setColor(QPalette::HighlightedText, Painting::textColorOn(Theme::accent()));
    edit->setPalette(palette);
}

template<typename Edit> void followTheme(Edit *edit)
{
    applyColours(edit);
    QObject::connect(
        &ThemeManager::shared(), &ThemeManager::changed, edit, [edit] { applyColours(edit); });
    QObject::connect(&ThemeManager::shared(), &ThemeManager::appearanceChanged, edit,
        [edit] { applyColours(edit); });
}

} // namespace

void styleLineEdit(QLineEdit *edit, qreal pixelSize, QFont::Weight weight)
{
    edit->setFrame(false);
    edit->setFont(Painting::font(pixelSize, weight));
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    followTheme(edit);
}

void stylePlainTextEdit(QPlainTextEdit *edit, const QFont &font)
{
    edit->setFrameShape(QFrame::NoFrame);
    edit->setFont(font);
    edit->viewport()->setAutoFillBackground(false);
    edit->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    followTheme(edit);
}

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
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

int drawerWidth(int pageAreaWidth)
{
    return std::min(std::max(pageAreaWidth - 240, 420), 580);
}

} // namespace TodoViewStyle
