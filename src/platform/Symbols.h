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

} // namespace Symbols
