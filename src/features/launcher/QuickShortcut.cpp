#include "features/launcher/QuickShortcut.h"

QString storedText(ShortcutType type)
{
    return type == ShortcutType::application ? QStringLiteral("application")
                                             : QStringLiteral("directory");
}

ShortcutType shortcutTypeFromStored(const QString &text)
{
    return text == QLatin1String("application") ? ShortcutType::application
                                                : ShortcutType::directory;
}
