#pragma once

#include "features/imagetools/AnnotationVocabulary.h"
#include "features/imagetools/ImageToolRecords.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

class ImageToolsViewModel;

// What the editor's toolbar, popovers, menu, crop panel and bottom bar show, worked out from the
// view model without widgets: the effective style (the selected annotation's, else the style for
// new annotations), chip highlights, launcher labels and texts.
namespace EditorReadouts {

// A named colour of a picker.
struct NamedColor
{
    QString name;
    QColor color;
};

// Two colours are the same swatch when their RGBA values are.
bool sameColor(const QColor &a, const QColor &b);
// opacity × 100, halves away from zero.
qint64 roundedPercent(double opacity);

// The toolbar's twelve tools (crop has its own button) and its seven colours.
QList<EditorToolType> toolbarTools();
QList<NamedColor> toolbarPalette();
QColor defaultRed(); // D32F2F

// The style the controls show.
struct EffectiveStyle
{
    qreal strokeWidth = 0;
    BorderLineStyle lineStyle = BorderLineStyle::solid;
    qreal cornerRadius = 0;
    bool hasBorder = true;
    QColor fillColor;
    double fillOpacity = 0;
    AnnotationFontFamily fontFamily = AnnotationFontFamily::system;
    AnnotationFontWeight fontWeight = AnnotationFontWeight::bold;
    QColor pickerColor; // the custom colour well
    QColor textBgColor;
    double textBgOpacity = 0;
    bool shapeContext = false;
    bool textContext = false;
};
EffectiveStyle effectiveStyle(const ImageToolsViewModel &vm);

// The toolbar.
bool isToolSelected(const ImageToolsViewModel &vm, EditorToolType tool);
bool isPaletteSwatchSelected(const ImageToolsViewModel &vm, const QColor &color);
struct BorderLauncher
{
    bool showsSwatch = false; // the fill swatch, else the symbol
    QString symbol; // empty with the swatch
    QColor swatchColor;
    double swatchOpacity = 0;
    QString text;
    bool monospaced = true;
};
BorderLauncher borderLauncher(const ImageToolsViewModel &vm);
bool showsTextBackgroundLauncher(const ImageToolsViewModel &vm);
bool showsDeleteButton(const ImageToolsViewModel &vm);

// The border and fill popover.
struct WidthChip
{
    qreal value;
    QString label;
};
QList<WidthChip> widthChips();
bool isWidthChipHighlighted(qreal chip, qreal width);
BorderCornerStyle cornerChipFor(qreal radius);
bool isFillChipHighlighted(BorderFillPreset preset, double opacity);
std::optional<BorderFillPreset> fillChipFor(double opacity);
QList<NamedColor> fillSwatches();
bool isFillSwatchSelected(const QColor &swatch, const QColor &fill, double opacity);
std::optional<QString> fillSwatchNameFor(const QColor &fill, double opacity);
QString borderValueText(bool hasBorder, qreal width); // "3.5 pt" or "隐藏"
QString fillValueText(double opacity); // "35%" or "空心 (0%)"

// The font launcher and popover.
QList<int> fontSizePresets();
qreal displayScale(const ImageToolsViewModel &vm);
int displayedFontSize(const ImageToolsViewModel &vm);
QString fontLauncherText(AnnotationFontFamily family, int size); // "系统 18pt"
QString fontHeaderText(int size); // "18 pt"

// The text background menu.
struct OpacityEntry
{
    QString label;
    double opacity;
};
QList<OpacityEntry> textBackgroundOpacityPresets();
QList<NamedColor> textBackgroundColorPresets();
bool isTextBackgroundAbsent(double opacity);
QString textBackgroundLabel(double opacity); // "底衬 65%" or "无底衬"
QString textBackgroundTitleValue(double opacity); // "65%" or "透明"

// The bottom bar.
QString imageSizeText(QSizeF size); // "1024 × 768 px"
QString annotationCountText(qsizetype count); // empty when none
QString zoomText(qreal zoom); // truncated: "114%"

} // namespace EditorReadouts
