#pragma once

#include <QKeySequence>
#include <QString>

// The text a page shows for a key or key combination, named as on this keyboard: "Ctrl+S",
// "Ctrl+Shift+Z", "Esc", "Del", "Space", "Enter", "V". Every hint, tooltip, toast and badge that
// names a key takes its text from here.
QString shortcutText(const QKeySequence &keys);
// A label followed by its key in brackets: "撤销 (Ctrl+Z)".
QString withShortcut(const QString &label, const QKeySequence &keys);
