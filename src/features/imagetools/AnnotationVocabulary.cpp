/*
 * Holds the fixed vocabulary of the annotation tools: constant tables that name the cases of each
 * enum, and functions that turn those cases into fonts, radii, opacities and complete style
 * presets. The tables are reached through enumTextTable overloads, told apart by the enum's type.
 * annotationFont joins the face, weight and size rules, and is the one function that looks at the
 * running application, for the screen's resolution. Some lookups use the enum's number as an array
 * index, so the order of the enum's cases matters to them.
 */
#include "features/imagetools/AnnotationVocabulary.h"

#include "core/EnumText.h"
#include "core/Fonts.h"
#include "core/Theme.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <utility>

namespace {

// Each row gives the case name, the label shown to the user and the symbol name.
constexpr EnumTextRow<EditorToolType, 3> kTools[] = {
    { EditorToolType::select, u"select", u"选择移动", u"cursorarrow" },
    { EditorToolType::crop, u"crop", u"裁切旋转", u"crop" },
    { EditorToolType::arrow, u"arrow", u"指引箭头", u"arrow.up.right" },
    { EditorToolType::rectangle, u"rectangle", u"矩形标框", u"rectangle" },
    { EditorToolType::circle, u"circle", u"椭圆圈选", u"circle" },
    { EditorToolType::pencil, u"pencil", u"自由画笔", u"pencil" },
    { EditorToolType::highlighter, u"highlighter", u"荧光高亮", u"highlighter" },
    { EditorToolType::text, u"text", u"文字气泡", u"character.cursor.ibeam" },
    { EditorToolType::textBox, u"textBox", u"多行文字框", u"textbox" },
    { EditorToolType::stepBadge, u"stepBadge", u"步骤序号", u"1.circle.fill" },
    { EditorToolType::mosaic, u"mosaic", u"马赛克打码", u"checkerboard.rectangle" },
    { EditorToolType::blur, u"blur", u"高斯模糊", u"aqi.medium" },
    { EditorToolType::censorBar, u"censorBar", u"隐私遮条", u"rectangle.fill" },
};

// The third column is the short name of the family chip and the font launcher.
constexpr EnumTextRow<AnnotationFontFamily, 3> kFamilies[] = {
    { AnnotationFontFamily::system, u"system", u"系统默认 (SF Pro)", u"系统" },
    { AnnotationFontFamily::pingFang, u"pingFang", u"苹方黑体 (PingFang)", u"苹方" },
    { AnnotationFontFamily::rounded, u"rounded", u"亲和圆体 (Rounded)", u"圆体" },
    { AnnotationFontFamily::mono, u"mono", u"等宽代码 (SF Mono)", u"等宽" },
    { AnnotationFontFamily::kaiti, u"kaiti", u"经典楷体 (Kaiti)", u"楷体" },
    { AnnotationFontFamily::songti, u"songti", u"雅致宋体 (Songti)", u"宋体" },
};

// Has no third column, so the row type and the overload's return type both say 2.
constexpr EnumTextRow<AnnotationFontWeight, 2> kWeights[] = {
    { AnnotationFontWeight::regular, u"regular", u"标准" },
    { AnnotationFontWeight::medium, u"medium", u"中等" },
    { AnnotationFontWeight::bold, u"bold", u"加粗" },
    { AnnotationFontWeight::heavy, u"heavy", u"特粗" },
};

// The toolbar cycles through these styles with a fixed divisor of 3, which has to follow the
// number of rows.
constexpr EnumTextRow<BorderLineStyle, 3> kLineStyles[] = {
    { BorderLineStyle::solid, u"solid", u"实线", u"line.diagonal" },
    { BorderLineStyle::dashed, u"dashed", u"虚线", u"line.3.horizontal" },
    { BorderLineStyle::dotted, u"dotted", u"点线", u"ellipsis" },
};

// The sizes in the labels repeat the numbers in radius(), so a change to one has to be made in the
// other.
constexpr EnumTextRow<BorderCornerStyle, 2> kCornerStyles[] = {
    { BorderCornerStyle::sharp, u"sharp", u"直角" },
    { BorderCornerStyle::small, u"small", u"微圆角 (6pt)" },
    { BorderCornerStyle::medium, u"medium", u"标准圆角 (12pt)" },
    { BorderCornerStyle::large, u"large", u"大圆角 (20pt)" },
    { BorderCornerStyle::capsule, u"capsule", u"胶囊全圆" },
};

// Names only; what a preset sets is in styleValues(BorderPresetStyle).
constexpr EnumTextRow<BorderPresetStyle, 2> kBorderPresets[] = {
    { BorderPresetStyle::classicRed, u"classicRed", u"经典红框" },
    { BorderPresetStyle::roundedBlue, u"roundedBlue", u"科技圆角" },
    { BorderPresetStyle::warningOrange, u"warningOrange", u"警示橙黄" },
    { BorderPresetStyle::dashedFocus, u"dashedFocus", u"虚线聚焦" },
    { BorderPresetStyle::dottedAttention, u"dottedAttention", u"点线圈选" },
    { BorderPresetStyle::darkMinimal, u"darkMinimal", u"极简深黑" },
    { BorderPresetStyle::greenSuccess, u"greenSuccess", u"成功翠绿" },
    { BorderPresetStyle::capsuleBadge, u"capsuleBadge", u"胶囊标框" },
    { BorderPresetStyle::solidBlock, u"solidBlock", u"实心色块" },
    { BorderPresetStyle::translucentCard, u"translucentCard", u"半透卡片" },
};

// Names only; colours, opacity and weight are in styleValues(TextPresetStyle).
constexpr EnumTextRow<TextPresetStyle, 2> kTextPresets[] = {
    { TextPresetStyle::darkCapsule, u"darkCapsule", u"黑底气泡" },
    { TextPresetStyle::warningYellow, u"warningYellow", u"警示黄牌" },
    { TextPresetStyle::whiteCard, u"whiteCard", u"白底卡片" },
    { TextPresetStyle::prominentRed, u"prominentRed", u"醒目红字" },
    { TextPresetStyle::greenTag, u"greenTag", u"绿色标签" },
    { TextPresetStyle::blueTag, u"blueTag", u"科技蓝签" },
    { TextPresetStyle::pureWhite, u"pureWhite", u"纯白透底" },
    { TextPresetStyle::purpleBadge, u"purpleBadge", u"紫色徽章" },
};

// The percentages are plain text and must be kept equal to kFillOpacities.
constexpr EnumTextRow<BorderFillPreset, 2> kFills[] = {
    { BorderFillPreset::none, u"none", u"空心 (0%)" },
    { BorderFillPreset::subtle, u"subtle", u"微透 (15%)" },
    { BorderFillPreset::medium, u"medium", u"半透 (35%)" },
    { BorderFillPreset::prominent, u"prominent", u"半深 (65%)" },
    { BorderFillPreset::solid, u"solid", u"实心 (100%)" },
};

// Read in both directions, by preset and by opacity, so no two rows may share an opacity: the
// reverse search would return only the first.
constexpr std::pair<BorderFillPreset, double> kFillOpacities[] = {
    { BorderFillPreset::none, 0 },
    { BorderFillPreset::subtle, 0.15 },
    { BorderFillPreset::medium, 0.35 },
    { BorderFillPreset::prominent, 0.65 },
    { BorderFillPreset::solid, 1.0 },
};

// Expects the digits without a leading "#", as all callers here pass them.
QColor vocabularyHex(const char *text)
{
    return colorFromHex(QString::fromLatin1(text));
}

// A fractional pixel size goes through points, as the painting helpers set it: QFont keeps
// whole pixel sizes only.
void setFractionalSize(QFont &font, qreal pixelSize)
{
    // Within 0.01 of a whole number the pixel size already on the font is kept, so the caller must
    // have set it: 13.004 stays at 13.
    if (std::abs(pixelSize - std::round(pixelSize)) < 0.01)
        return;
    // The cast gives null when there is no application object or only a non-GUI one, and the
    // screen is then not asked for. A missing screen also falls back to 96 dpi.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // There are 72 points to the inch: 13.5 pixels at 96 dpi become 10.125 points. This replaces
    // the pixel size set before.
    font.setPointSizeF(pixelSize * 72.0 / dpi);
}

} // namespace

// In this and the following overloads the argument is only a type tag. The number in the return
// type has to match the column count of the table returned.
EnumTextTable<EditorToolType, 3> enumTextTable(EditorToolType)
{
    return kTools;
}
EnumTextTable<AnnotationFontFamily, 3> enumTextTable(AnnotationFontFamily)
{
    return kFamilies;
}
EnumTextTable<AnnotationFontWeight, 2> enumTextTable(AnnotationFontWeight)
{
    return kWeights;
}
EnumTextTable<BorderLineStyle, 3> enumTextTable(BorderLineStyle)
{
    return kLineStyles;
}
EnumTextTable<BorderCornerStyle, 2> enumTextTable(BorderCornerStyle)
{
    return kCornerStyles;
}
EnumTextTable<BorderFillPreset, 2> enumTextTable(BorderFillPreset)
{
    return kFills;
}
EnumTextTable<BorderPresetStyle, 2> enumTextTable(BorderPresetStyle)
{
    return kBorderPresets;
}
EnumTextTable<TextPresetStyle, 2> enumTextTable(TextPresetStyle)
{
    return kTextPresets;
}

bool isTextTool(EditorToolType tool)
{
    return tool == EditorToolType::text || tool == EditorToolType::textBox;
}

// The censor bar is not counted, although it has a corner radius too.
bool isShapeTool(EditorToolType tool)
{
    return tool == EditorToolType::rectangle || tool == EditorToolType::circle;
}

QFont::Weight fontWeight(AnnotationFontWeight weight)
{
    switch (weight) {
    case AnnotationFontWeight::regular:
        return QFont::Normal;
    case AnnotationFontWeight::medium:
        return QFont::Medium;
    case AnnotationFontWeight::bold:
        return QFont::Bold;
    // Leaves the switch for the final return, which also catches any value outside the enum.
    case AnnotationFontWeight::heavy:
        break;
    }
    return QFont::ExtraBold;
}

// An empty result means that no face is named, and annotationFont then takes the application's
// font with a weight. For the other families the weight is part of the face name, except for
// kaiti, which has one face for all weights.
QString annotationFaceName(AnnotationFontFamily family, AnnotationFontWeight weight)
{
    const int w = int(weight);
    switch (family) {
    case AnnotationFontFamily::system:
    case AnnotationFontFamily::rounded:
        return QString();
    case AnnotationFontFamily::pingFang: {
        // Indexed by the weight's number, so the faces must stay in the order regular, medium,
        // bold, heavy; bold (2) picks Semibold. There is no bounds check.
        static const char *const faces[] = { "PingFangSC-Regular", "PingFangSC-Medium",
            "PingFangSC-Semibold", "PingFangSC-Heavy" };
        return QString::fromLatin1(faces[w]);
    }
    case AnnotationFontFamily::mono:
        // Two faces serve four weights: regular and medium share the first, bold and heavy the
        // second. Songti below does the same.
        return w < 2 ? QStringLiteral("Menlo-Regular") : QStringLiteral("Menlo-Bold");
    case AnnotationFontFamily::kaiti:
        return QStringLiteral("STKaiti");
    case AnnotationFontFamily::songti:
        break;
    }
    return w < 2 ? QStringLiteral("SongtiSC-Regular") : QStringLiteral("SongtiSC-Bold");
}

QFont annotationFont(AnnotationFontFamily family, AnnotationFontWeight weight, qreal size)
{
    const qreal pixelSize = std::max(size, 6.0);
    const int wholePixels = int(std::round(pixelSize));
    const QString face = annotationFaceName(family, weight);
    // The weight is passed on only when no face is named, since a named face already includes it.
    QFont font = face.isEmpty() ? Fonts::font(wholePixels, fontWeight(weight))
                                : Fonts::named(face, wholePixels);
    setFractionalSize(font, pixelSize);
    return font;
}

double fillPresetOpacity(BorderFillPreset preset)
{
    for (const auto &[value, opacity] : kFillOpacities) {
        if (value == preset)
            return opacity;
    }
    return 0;
}

// Compares exactly, so only an opacity equal to a table value finds its preset: 0.15 gives subtle,
// 0.16 gives no preset.
std::optional<BorderFillPreset> fillPresetForOpacity(double opacity)
{
    for (const auto &[value, presetOpacity] : kFillOpacities) {
        if (presetOpacity == opacity)
            return value;
    }
    return std::nullopt;
}

// Indexed by the style's number without a bounds check, so the radii must follow the enum's order.
// 999 is the capsule value that nextCornerRadius also uses.
qreal radius(BorderCornerStyle style)
{
    static const qreal radii[] = { 0, 6, 12, 20, 999 };
    return radii[int(style)];
}

// The values are positional: colour, line width, line style, corner radius, fill opacity, border
// on or off. Opacities need not come from kFillOpacities: the 0.25 of warningOrange and the 0.2 of
// capsuleBadge match no fill preset in fillPresetForOpacity.
BorderStyleValues styleValues(BorderPresetStyle style)
{
    using L = BorderLineStyle;
    switch (style) {
    case BorderPresetStyle::classicRed:
        return { vocabularyHex("D32F2F"), 3.5, L::solid, 0, 0, true };
    case BorderPresetStyle::roundedBlue:
        return { vocabularyHex("1976D2"), 3.5, L::solid, 12, 0.15, true };
    case BorderPresetStyle::warningOrange:
        return { vocabularyHex("F57C00"), 4, L::solid, 8, 0.25, true };
    case BorderPresetStyle::dashedFocus:
        return { vocabularyHex("0288D1"), 2.5, L::dashed, 6, 0, true };
    case BorderPresetStyle::dottedAttention:
        return { vocabularyHex("E53935"), 3, L::dotted, 8, 0, true };
    case BorderPresetStyle::darkMinimal:
        return { vocabularyHex("1F2328"), 2.5, L::solid, 6, 0.15, true };
    case BorderPresetStyle::greenSuccess:
        return { vocabularyHex("2E7D32"), 3, L::solid, 8, 0.15, true };
    case BorderPresetStyle::capsuleBadge:
        return { vocabularyHex("7B1FA2"), 3, L::solid, 999, 0.2, true };
    // The one preset without a border: width 0 and a full fill.
    case BorderPresetStyle::solidBlock:
        return { vocabularyHex("1976D2"), 0, L::solid, 8, 1.0, false };
    // Gets its values from the return after the switch, as would a value outside the enum.
    case BorderPresetStyle::translucentCard:
        break;
    }
    return { vocabularyHex("1976D2"), 1.5, L::solid, 10, 0.35, true };
}

QColor strokeColor(BorderPresetStyle style)
{
    return styleValues(style).color;
}

// The values are text colour, background colour, background opacity and weight. prominentRed and
// pureWhite have opacity 0, so their black background does not show.
TextStyleValues styleValues(TextPresetStyle style)
{
    using W = AnnotationFontWeight;
    const QColor white = vocabularyHex("FFFFFF");
    const QColor black = vocabularyHex("000000");
    switch (style) {
    case TextPresetStyle::darkCapsule:
        return { white, black, 0.68, W::bold };
    case TextPresetStyle::warningYellow:
        return { vocabularyHex("1F2328"), vocabularyHex("FBC02D"), 0.92, W::heavy };
    case TextPresetStyle::whiteCard:
        return { vocabularyHex("1F2328"), white, 0.95, W::medium };
    case TextPresetStyle::prominentRed:
        return { vocabularyHex("D32F2F"), black, 0, W::heavy };
    case TextPresetStyle::greenTag:
        return { white, vocabularyHex("2E7D32"), 0.85, W::bold };
    case TextPresetStyle::blueTag:
        return { white, vocabularyHex("1976D2"), 0.85, W::bold };
    case TextPresetStyle::pureWhite:
        return { white, black, 0, W::heavy };
    case TextPresetStyle::purpleBadge:
        // As with the border presets, the last case takes the final return.
        break;
    }
    return { white, vocabularyHex("7B1FA2"), 0.85, W::bold };
}
