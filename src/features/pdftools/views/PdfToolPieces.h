#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class PaintedButton;
class QWidget;
namespace Painting {
struct Capsule;
}

// What the painted pieces of the PDF tools' pages share (the header bar, drop zone, section
// title, run button, export location, figures box, list rows and list each live in a file of
// their own): the colours they name, the header bars' text buttons, the dimming capsule button,
// the export folder's text and the monospaced face.
namespace PdfToolPieces {

// The theme colours a piece names and reads at paint time.
enum class Tint { primary, secondary, tertiary, accent, danger };
QColor color(Tint tint);

// The look of a text button of a header bar ("添加 PDF...", "清空"): symbol 11, text 12 with
// 4 between, padded, on a tinted fill of radius 5.
PaintedButton *headerButton(
    const QString &symbol, const QString &text, bool danger, QWidget *parent);

// A plain button showing the capsule look gives (read at every paint), drawn at 40 % opacity
// while disabled; stretch: as wide as its layout gives.
PaintedButton *capsuleButton(
    std::function<Painting::Capsule()> look, bool stretch, QWidget *parent);

// The text of the folder the tools write to: the Downloads folder with the home folder written
// "~", a trailing "/", then " (系统下载文件夹)".
QString exportLocationText();

// The monospaced face at a size in points of the interface font (fractions kept).
QFont monospacedFont(qreal size, QFont::Weight weight = QFont::Normal);

} // namespace PdfToolPieces
