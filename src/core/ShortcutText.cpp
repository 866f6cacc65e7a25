#include "core/ShortcutText.h"

QString shortcutText(const QKeySequence &keys)
{
    // The portable text is the same on every machine and language ("Ctrl+Shift+Z", "Esc",
    // "Del"); only the Return key reads as it is printed on most keyboards here.
    QString text = keys.toString(QKeySequence::PortableText);
    if (text == QLatin1String("Return") || text.endsWith(QLatin1String("+Return")))
        text.replace(text.size() - 6, 6, QStringLiteral("Enter"));
    return text;
}

QString withShortcut(const QString &label, const QKeySequence &keys)
{
    return label + QStringLiteral(" (") + shortcutText(keys) + QLatin1Char(')');
}
