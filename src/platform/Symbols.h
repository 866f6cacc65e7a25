#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The program's symbol names ("checkmark.circle.fill", ...) drawn with bundled SVG icons, tinted
// at draw time. A name without an icon draws a visible placeholder and logs a warning once.
// Every name lives in src/platform/SymbolTable.cpp. SymbolsTest checks the names written in the
// sources: dotted names wherever they stand, single words ("xmark") on a line or in a function
// whose text says icon/symbol (iconName(), .symbol = ..., Symbols::paint(...)).
// paint() works from any thread (exports); pixmap() belongs to the GUI thread.
namespace Symbols {

bool contains(const QString &name);
QStringList names();

// Draws the symbol centred in rect (its side is the smaller of the rect's sides).
void paint(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color,
    QFont::Weight weight = QFont::Normal);

// A tinted pixmap of size x size device-independent pixels at the given device pixel ratio.
QPixmap pixmap(const QString &name, int size, const QColor &color,
    QFont::Weight weight = QFont::Normal, qreal devicePixelRatio = 1.0);

// The tinted icons a start draws are kept in a file between runs, so that the next start's first
// frame copies them instead of parsing and drawing their SVGs. An icon is read back only while
// its SVG, the table's choice of it and the Qt version are those it was drawn with.
// The file under the user's cache folder.
QString savedIconsFile();
// Reads the saved icons into the cache (any thread, before they are painted; it makes no Qt
// object, so it may run before the application object exists); the count read.
// A missing, foreign or damaged file reads nothing.
int loadSavedIcons(const QString &file);
// Writes the icons in the cache when any of them was drawn from its SVG since the last save (any
// thread); whether the file was written.
bool saveDrawnIcons(const QString &file);
// Empties the cache of tinted icons (for tests).
void forgetDrawnIcons();

} // namespace Symbols
