#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// The vocabulary of the image editor's annotations: its tools, text fonts and weights, outline
// styles, corner radii, fill strengths and the one-click style presets. Pickers list the cases
// in the order of the enumerations.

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
QList<EditorToolType> allEditorToolTypes();
QString rawValue(EditorToolType tool);
QString displayName(EditorToolType tool);
QString iconName(EditorToolType tool);
std::optional<EditorToolType> editorToolTypeFromRaw(const QString &raw);
bool isTextTool(EditorToolType tool); // text, textBox
bool isShapeTool(EditorToolType tool); // rectangle, circle: outline and fill settings

enum class AnnotationFontFamily { system, pingFang, rounded, mono, kaiti, songti };
QList<AnnotationFontFamily> allAnnotationFontFamilies();
QString rawValue(AnnotationFontFamily family);
QString displayName(AnnotationFontFamily family);
std::optional<AnnotationFontFamily> annotationFontFamilyFromRaw(const QString &raw);

enum class AnnotationFontWeight { regular, medium, bold, heavy };
QList<AnnotationFontWeight> allAnnotationFontWeights();
QString rawValue(AnnotationFontWeight weight);
QString displayName(AnnotationFontWeight weight);
std::optional<AnnotationFontWeight> annotationFontWeightFromRaw(const QString &raw);
QFont::Weight fontWeight(AnnotationFontWeight weight); // Normal, Medium, Bold, ExtraBold

// The face a named family uses in a weight ("Menlo-Regular", "SongtiSC-Bold", ...); empty for
// the interface font (system, rounded).
QString annotationFaceName(AnnotationFontFamily family, AnnotationFontWeight weight);
// The font of annotation text: at least 6 pixels, fractional sizes kept. System and rounded are
// the interface font in the weight; a named face maps to its installed stand-in.
QFont annotationFont(AnnotationFontFamily family, AnnotationFontWeight weight, qreal size);

enum class BorderLineStyle { solid, dashed, dotted };
QList<BorderLineStyle> allBorderLineStyles();
QString rawValue(BorderLineStyle style);
QString displayName(BorderLineStyle style);
QString iconName(BorderLineStyle style);
std::optional<BorderLineStyle> borderLineStyleFromRaw(const QString &raw);

enum class BorderCornerStyle { sharp, small, medium, large, capsule };
QList<BorderCornerStyle> allBorderCornerStyles();
QString rawValue(BorderCornerStyle style);
QString displayName(BorderCornerStyle style);
qreal radius(BorderCornerStyle style); // 0, 6, 12, 20, 999
std::optional<BorderCornerStyle> borderCornerStyleFromRaw(const QString &raw);

// Fill strengths; the raw value is the fill opacity, matched only exactly.
enum class BorderFillPreset { none, subtle, medium, prominent, solid };
QList<BorderFillPreset> allBorderFillPresets();
double rawValue(BorderFillPreset preset);
QString displayName(BorderFillPreset preset);
std::optional<BorderFillPreset> borderFillPresetFromRaw(double opacity);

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
QList<BorderPresetStyle> allBorderPresetStyles();
QString rawValue(BorderPresetStyle style);
QString displayName(BorderPresetStyle style);
std::optional<BorderPresetStyle> borderPresetStyleFromRaw(const QString &raw);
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
QList<TextPresetStyle> allTextPresetStyles();
QString rawValue(TextPresetStyle style);
QString displayName(TextPresetStyle style);
std::optional<TextPresetStyle> textPresetStyleFromRaw(const QString &raw);
TextStyleValues styleValues(TextPresetStyle style);
