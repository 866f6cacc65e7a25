#pragma once

#include "core/EnumText.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// The vocabulary of the image editor's annotations: its tools, text fonts and weights, outline
// styles, corner radii, fill strengths and the one-click style presets. Pickers list the cases
// in the order of the enumerations' tables (read through EnumText): each case's raw value, the
// label its chip, button or menu shows and, where it has one, its symbol.

enum class EditorToolType {
    select,
    crop,
    arrow,
    rectangle,
    circle,
    pencil,
    highlighter,
    text,
    textBox,
    stepBadge,
    mosaic,
    blur,
    censorBar
};
EnumTextTable<EditorToolType, 3> enumTextTable(EditorToolType);
bool isTextTool(EditorToolType tool); // text, textBox
bool isShapeTool(EditorToolType tool); // rectangle, circle: outline and fill settings

enum class AnnotationFontFamily { system, pingFang, rounded, mono, kaiti, songti };
// Its raw value, label and short name (the column AnnotationTexts::shortName reads).
EnumTextTable<AnnotationFontFamily, 3> enumTextTable(AnnotationFontFamily);

namespace AnnotationTexts {

// The short name of a family on its chip and the font launcher ("系统", "苹方", ...).
inline constexpr EnumText::Column shortName { 2 };

} // namespace AnnotationTexts

enum class AnnotationFontWeight { regular, medium, bold, heavy };
EnumTextTable<AnnotationFontWeight, 2> enumTextTable(AnnotationFontWeight);
QFont::Weight fontWeight(AnnotationFontWeight weight); // Normal, Medium, Bold, ExtraBold

// The face a named family uses in a weight ("Menlo-Regular", "SongtiSC-Bold", ...); empty for
// the interface font (system, rounded).
QString annotationFaceName(AnnotationFontFamily family, AnnotationFontWeight weight);
// The font of annotation text: at least 6 pixels, fractional sizes kept. System and rounded are
// the interface font in the weight; a named face maps to its installed stand-in.
QFont annotationFont(AnnotationFontFamily family, AnnotationFontWeight weight, qreal size);

enum class BorderLineStyle { solid, dashed, dotted };
EnumTextTable<BorderLineStyle, 3> enumTextTable(BorderLineStyle);

enum class BorderCornerStyle { sharp, small, medium, large, capsule };
EnumTextTable<BorderCornerStyle, 2> enumTextTable(BorderCornerStyle);
qreal radius(BorderCornerStyle style); // 0, 6, 12, 20, 999

// Fill strengths. The table names them by their case names (the names the probe takes); what a
// strength sets is its fill opacity, and an opacity gives a strength only when it matches exactly.
enum class BorderFillPreset { none, subtle, medium, prominent, solid };
EnumTextTable<BorderFillPreset, 2> enumTextTable(BorderFillPreset);
double fillPresetOpacity(BorderFillPreset preset);
std::optional<BorderFillPreset> fillPresetForOpacity(double opacity);

// What a shape preset sets as the current shape style; the fill colour is the line colour.
struct BorderStyleValues
{
    QColor color;
    qreal lineWidth = 0;
    BorderLineStyle lineStyle = BorderLineStyle::solid;
    qreal cornerRadius = 0;
    double fillOpacity = 0;
    bool hasBorder = true;
};

enum class BorderPresetStyle {
    classicRed,
    roundedBlue,
    warningOrange,
    dashedFocus,
    dottedAttention,
    darkMinimal,
    greenSuccess,
    capsuleBadge,
    solidBlock,
    translucentCard
};
EnumTextTable<BorderPresetStyle, 2> enumTextTable(BorderPresetStyle);
QColor strokeColor(BorderPresetStyle style);
BorderStyleValues styleValues(BorderPresetStyle style);

// What a text preset sets: text colour, plate colour and opacity (0: no plate), weight.
struct TextStyleValues
{
    QColor textColor;
    QColor plateColor;
    double plateOpacity = 0;
    AnnotationFontWeight weight = AnnotationFontWeight::bold;
};

enum class TextPresetStyle {
    darkCapsule,
    warningYellow,
    whiteCard,
    prominentRed,
    greenTag,
    blueTag,
    pureWhite,
    purpleBadge
};
EnumTextTable<TextPresetStyle, 2> enumTextTable(TextPresetStyle);
TextStyleValues styleValues(TextPresetStyle style);
