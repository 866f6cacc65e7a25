#pragma once

#include <QFont>
#include <QString>

// The application's fonts. The interface text is Noto Sans CJK SC with Noto Color Emoji for
// emoji; sizes are pixel sizes (one point of a design is one device-independent pixel). Font
// names that designs and stored documents use ("Menlo-Bold", "PingFang SC", "SF Pro Display",
// "STKaiti", ...) map to installed fonts through one table.
namespace Fonts {

// Makes the interface font the application font. Call once after the application object exists.
void install();

// Reads the font database (fontconfig's configuration and the installed faces) and finds the
// families the program uses. Any thread, once the application object exists: the window's start
// calls it on a thread of its own, and the first font asked for elsewhere waits for it.
void readDatabase();

QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospaced(int pixelSize, QFont::Weight weight = QFont::Normal);

// font with the symbols its family lacks (arrows such as ↩ of a key hint) drawn from a text
// family, never from the colour emoji font: a hint reads "↩确认" in one line of grey text.
QFont withTextSymbols(QFont font);

// The installed family that stands in for a named font or face; the interface family for a
// name the table does not know.
QString family(const QString &name);

// A named font or face at a size. A face name that carries a weight ("PingFangSC-Semibold",
// "Menlo-Bold") gives that weight unless one is passed.
QFont named(const QString &name, int pixelSize, QFont::Weight weight);
QFont named(const QString &name, int pixelSize);

} // namespace Fonts
