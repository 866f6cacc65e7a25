#pragma once

#include <QString>

#include <optional>

enum class ShortcutType { application, directory };

QString storedText(ShortcutType type);
// "application" is an application; any other text a folder.
ShortcutType shortcutTypeFromStored(const QString &text);

// One shortcut of the memos page's shortcuts bar: an application's desktop entry or a folder.
struct QuickShortcut
{
    QString id;
    QString name;
    ShortcutType type = ShortcutType::directory;
    QString targetPath; // may begin with "~", expanded only when used
    int sortOrder = 0;
    std::optional<QString> customIcon; // a symbol name
    double createdAt = 0; // seconds since 1970

    bool operator==(const QuickShortcut &) const = default;
};
