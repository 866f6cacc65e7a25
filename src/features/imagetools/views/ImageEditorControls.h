#pragma once

#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;
class QWidget;

// The small controls of the editor's toolbar, popovers, crop panel and bottom bar: chips, colour
// swatches, the colour well, sliders and preset cells. Every look is read at paint time from the
// state it shows, so refreshControls() after a change is all a row needs.
namespace ImageEditorControls {

// The interface font at a size, optionally in its monospaced design.
QFont editorFont(qreal size, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// A chip: text (and optional symbol) on a rounded fill; selected chips use the selected fill and
// text colour.
struct ChipLook
{
    QString text;
    QString symbol;
    qreal fontSize = 9.5;
    qreal symbolSize = 0;
    bool monospaced = false;
    bool boldWhenSelected = true;
    QFont::Weight weight = QFont::Normal; // when not bold
    QMarginsF padding { 5.5, 2.5, 5.5, 2.5 };
    qreal radius = 3;
    qreal spacing = 3;
};
// White on the accent when selected, the primary text on the muted surface otherwise.
Painting::Capsule chipCapsule(const ChipLook &look, bool selected);

// A symbol alone, its height the symbol's (not a line of text).
Painting::Capsule iconCapsule(const QString &symbol, qreal size, const QColor &color);

PaintedButton *button(std::function<Painting::Capsule()> look, std::function<void()> action,
    QWidget *parent, const QString &toolTip = QString());

// A round swatch of diameter points: a ring of ringWidth in the accent when selected, else a
// thin border; a selected one may be drawn larger (selectedScale about its centre).
struct SwatchLook
{
    qreal diameter = 14;
    qreal selectedRing = 2;
    qreal idleRing = 1;
    qreal selectedScale = 1;
};
PaintedButton *swatch(QColor color, std::function<bool()> isSelected, const SwatchLook &look,
    std::function<void()> action, QWidget *parent, const QString &toolTip);

// The colour well: a small square of the colour it shows (scaled), opening the colour dialog
// (opacity allowed); every colour picked there is handed to choose.
PaintedButton *colorWell(std::function<QColor()> shown, std::function<void(const QColor &)> choose,
    qreal scale, QWidget *parent, const QString &toolTip);

// A horizontal slider over [minimum, maximum] in steps, sending every value it passes through;
// showSliderValue() moves its knob without sending (and not while it is dragged).
QSlider *slider(double minimum, double maximum, double step, std::function<void(double)> changed,
    QWidget *parent);
void showSliderValue(QSlider *slider, double value, double step);

// A fixed-size widget painting a symbol (a letter when text is set) in a colour.
QWidget *symbolLabel(const QString &symbol, qreal size, std::function<QColor()> color,
    QWidget *parent, QFont::Weight weight = QFont::Normal);
QLabel *textLabel(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent);

// A preset cell: a swatch painted by paintSwatch in a square of side, the name, on the muted
// surface with radius 4; it fills the width it is given.
PaintedButton *presetCell(const QString &name, qreal side,
    std::function<void(QPainter &, const QRectF &)> paintSwatch, std::function<void()> action,
    QWidget *parent);

// The mini switch: a 26 × 15 track, the accent while on, with a white knob.
PaintedButton *miniSwitch(
    std::function<bool()> isOn, std::function<void(bool)> toggled, QWidget *parent);

// A painted text (no presses) whose look is read at paint time.
PaintedButton *dynamicText(std::function<Painting::Capsule()> look, QWidget *parent);

// A vertical divider of height points with padding on both sides, and a horizontal one.
QWidget *verticalDivider(qreal height, qreal padding, QWidget *parent);

// A row and a column without margins, spacing apart.
QHBoxLayout *tightRow(int spacing);
QVBoxLayout *tightColumn(int spacing);

// Re-reads the size and repaints every painted button under root.
void refreshControls(QWidget *root);

} // namespace ImageEditorControls
