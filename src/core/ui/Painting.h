#pragma once

#include "core/Theme.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <initializer_list>

class QLabel;
class QObject;
class QPainter;
class QWidget;

// Small painting helpers shared by every page. Each paint helper has a measuring partner, so a
// widget's sizeHint() and its paintEvent() agree. Colours are passed in: callers read them from
// Theme at paint time.
namespace Painting {

// A drop shadow: colour (its alpha is the opacity), blur radius and offset, in points. A shadow
// with a transparent colour draws nothing.
struct Shadow
{
    QColor color;
    qreal blurRadius = 0;
    QPointF offset;
    bool operator==(const Shadow &) const = default;
};

// How far the shadow reaches beyond the shape on each side: widgets reserve this much room.
QMarginsF shadowMargins(const Shadow &shadow);

// The colour with its alpha multiplied by opacity (0...1): core's helper (core/Theme.h).
using ::withOpacity;

// The interface font (Fonts::font) at a size in points (device-independent pixels), keeping
// fractional sizes.
QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal);
// A monospaced font whose Latin letters come from DejaVu Sans Mono (Noto Sans Mono CJK SC for
// the rest), for paths, ids and figures set apart from the interface text.
QFont latinMonospacedFont(qreal pixelSize, QFont::Weight weight = QFont::Normal);

// Text colours chosen for their contrast on a fill (core/Theme.h), here too for painting code.
using ::legibleOn;
using ::textColorOn;

// Runs fn whenever the palette or the effective appearance changes, for as long as context
// lives: colours set on widgets (palettes of text fields and labels) follow at once.
void onThemeChange(QObject *context, std::function<void()> fn);

// Repaints widget whenever the palette or the effective appearance changes, so colours read at
// paint time follow at once.
void repaintOnThemeChange(QWidget *widget);

// Gives widget's text (its palette's roles, WindowText by default) the colour color() answers,
// now and again whenever the palette or the effective appearance changes: a label whose text
// takes a theme colour.
// A label of text in font, its colour read from color now and on every theme change.
QLabel *themedLabel(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent);
void followThemeColor(QWidget *widget, std::function<QColor()> color,
    std::initializer_list<QPalette::ColorRole> roles = { QPalette::WindowText });

// A rounded rectangle: shadow first, then the fill, then a border drawn inside the rect (so the
// outline never leaves it). An invalid or transparent fill or border is skipped.
void paintRoundedRect(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
    const QColor &border = QColor(), qreal borderWidth = 0, const Shadow &shadow = Shadow());

// Only the blurred shadow of a rounded rectangle, painted from a small blurred tile (the corners
// and one column and row of the sides, stretched), whatever the rectangle's size. Tiles are
// cached by size class, radius, blur, colour and device pixel ratio, within a budget of bytes.
void paintShadow(QPainter &painter, const QRectF &rect, qreal radius, const Shadow &shadow);

// A symbol of Symbols tinted with colour, centred in rect (the smaller side is its size).
void paintSymbol(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color,
    QFont::Weight weight = QFont::Normal);

// Texts of any length cost no more to measure or draw than what a screen can show of them: a
// single line is measured up to kMaxLineLength characters (wider than any screen), and a wrapped
// text shows at most kMaxWrappedLines lines, the last one ending in "…" when more would follow.
inline constexpr qsizetype kMaxLineLength = 8192;
inline constexpr int kMaxWrappedLines = 12;

// The size of a one-line text in font (advance width, line height).
QSizeF textSize(const QString &text, const QFont &font);

// text shortened with an ellipsis to fit width.
QString elided(
    const QString &text, const QFont &font, qreal width, Qt::TextElideMode mode = Qt::ElideRight);

// Text wrapped to maxWidth (at word boundaries, anywhere inside a word too long for a line):
// its size (widest line, total height) and its painting at rect's top-left.
QSizeF wrappedTextSize(const QString &text, const QFont &font, qreal maxWidth);
void paintWrappedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, Qt::Alignment alignment = Qt::AlignLeft);

// A tinted label: optional symbol, then text, on a rounded fill with an optional outline.
struct Capsule
{
    QString text;
    QFont font;
    QMarginsF padding;
    QString symbol; // empty: no symbol
    qreal symbolSize = 0; // side of the symbol's square
    QFont::Weight symbolWeight = QFont::Normal;
    qreal spacing = 0; // between symbol and text
    qreal radius = -1; // corner radius; negative: half the height (a true capsule)
    QColor textColor;
    QColor symbolColor; // invalid: textColor
    QColor fill;
    QColor border;
    qreal borderWidth = 0;
};

// Just text: no padding, fill or border.
Capsule textCapsule(const QString &text, const QFont &font, const QColor &color);
// Just a symbol of side size in color: no text, padding, fill or border.
Capsule symbolCapsule(const QString &symbol, qreal size, const QColor &color);
// A symbol, then text, both of size points (the text in weight), in color: no spacing, padding,
// fill or border.
Capsule symbolTextCapsule(const QString &symbol, const QString &text, qreal size,
    QFont::Weight weight, const QColor &color);

QSizeF capsuleSize(const Capsule &capsule);
QSizeF capsuleSize(const QString &text, const QFont &font, const QMarginsF &padding);

// Paints the capsule filling rect; the content is centred in it, its text shortened with an
// ellipsis when rect is too narrow for it.
void paintCapsule(QPainter &painter, const QRectF &rect, const Capsule &capsule);

} // namespace Painting
