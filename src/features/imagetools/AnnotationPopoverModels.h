#pragma once

#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/AnnotationElement.h"

#include <QColor>
#include <QList>
#include <QString>

// What the four popovers of the floating toolbar show for the selected annotation: headers,
// option chips and colour swatches with their selected state, and the action each asks for.
// The popovers keep no state: they are built anew from the element after every change.

struct PopoverChip
{
    QString label;
    bool selected = false;
    CanvasAction click;
    QString help;
    QString icon;
    bool operator==(const PopoverChip &) const = default;
};

struct PopoverSwatch
{
    QString name;
    QColor color;
    bool selected = false;
    CanvasAction click;
    bool operator==(const PopoverSwatch &) const = default;
};

// A one-tap style preset: its label and the little square that previews it.
struct PopoverPreset
{
    QString label;
    QColor color;
    double fillOpacity = 1;
    qreal outlineWidth = 0;
    CanvasAction click;
    bool operator==(const PopoverPreset &) const = default;
};

// Border, fill and style presets of a rectangle or ellipse.
struct BorderSettingsModel
{
    bool hasBorder = true;
    QString headerIcon; // "square" / "square.dashed"
    QString borderValue; // "3.5 pt" / "隐藏"
    CanvasAction borderToggle;
    QList<PopoverSwatch> borderSwatches;
    QColor borderColor;
    double widthSlider = 1; // 1...24 in steps of 0.5
    QList<PopoverChip> widthChips;
    QList<PopoverChip> lineStyleChips;
    bool showsCorners = false;
    QList<PopoverChip> cornerChips;
    QString fillValue; // "35%" / "空心 (0%)"
    bool fillShown = false;
    QList<PopoverSwatch> fillSwatches;
    QColor fillColor;
    int opacitySlider = 0; // 0...100
    QList<PopoverChip> opacityChips;
    QList<PopoverPreset> presets;

    static BorderSettingsModel build(const AnnotationElement &element);
    static BorderCornerStyle cornerStyle(qreal radius);
};

// Size, family, weight and text presets of a text or text box (sizes in screen points).
struct FontSettingsModel
{
    qreal displayScale = 1;
    int displaySize = 8;
    QString header; // "18 pt"
    int sliderValue = 8; // 8...100
    QList<PopoverChip> sizeChips;
    QList<PopoverChip> familyChips;
    QList<PopoverChip> weightChips;
    QList<PopoverPreset> presets;

    static FontSettingsModel build(const AnnotationElement &element, qreal displayScale);
    // What setFontSize receives for a size in screen points.
    static qreal imageSize(int points, qreal displayScale);
};

// Colour and corners of a censor bar.
struct CensorColorModel
{
    QColor color;
    QList<PopoverSwatch> rows;
    QString edgeTitle; // "直角" / "微圆角 (4pt)"
    CanvasAction edgeClick;

    static CensorColorModel build(const AnnotationElement &element);
};

// The plate behind a text.
struct TextBackgroundModel
{
    QColor color;
    double opacity = 0;
    bool slashed = false; // no plate: clear swatch with a red slash
    QString state; // "85% 不透明度" / "完全透明"
    QList<PopoverChip> opacityChips;
    double slider = 0; // 0...1 in steps of 0.05
    QList<PopoverSwatch> swatches;

    static TextBackgroundModel build(const AnnotationElement &element);
};

// Whether two colours are the same colour (a swatch's, a preset's, the element's).
bool sameAnnotationColor(const QColor &a, const QColor &b);
