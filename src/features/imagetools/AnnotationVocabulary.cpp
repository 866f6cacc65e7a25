#include "features/imagetools/AnnotationVocabulary.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "features/imagetools/EnumTable.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

const EnumRow<EditorToolType> kTools[] = {
    { EditorToolType::select, "select", "选择移动", "cursorarrow" },
    { EditorToolType::crop, "crop", "裁切旋转", "crop" },
    { EditorToolType::arrow, "arrow", "指引箭头", "arrow.up.right" },
    { EditorToolType::rectangle, "rectangle", "矩形标框", "rectangle" },
    { EditorToolType::circle, "circle", "椭圆圈选", "circle" },
    { EditorToolType::pencil, "pencil", "自由画笔", "pencil" },
    { EditorToolType::highlighter, "highlighter", "荧光高亮", "highlighter" },
    { EditorToolType::text, "text", "文字气泡", "character.cursor.ibeam" },
    { EditorToolType::textBox, "textBox", "多行文字框", "textbox" },
    { EditorToolType::stepBadge, "stepBadge", "步骤序号", "1.circle.fill" },
    { EditorToolType::mosaic, "mosaic", "马赛克打码", "checkerboard.rectangle" },
    { EditorToolType::blur, "blur", "高斯模糊", "aqi.medium" },
    { EditorToolType::censorBar, "censorBar", "隐私遮条", "rectangle.fill" },
};

const EnumRow<AnnotationFontFamily> kFamilies[] = {
    { AnnotationFontFamily::system, "system", "系统默认 (SF Pro)" },
    { AnnotationFontFamily::pingFang, "pingFang", "苹方黑体 (PingFang)" },
    { AnnotationFontFamily::rounded, "rounded", "亲和圆体 (Rounded)" },
    { AnnotationFontFamily::mono, "mono", "等宽代码 (SF Mono)" },
    { AnnotationFontFamily::kaiti, "kaiti", "经典楷体 (Kaiti)" },
    { AnnotationFontFamily::songti, "songti", "雅致宋体 (Songti)" },
};

const EnumRow<AnnotationFontWeight> kWeights[] = {
    { AnnotationFontWeight::regular, "regular", "标准" },
    { AnnotationFontWeight::medium, "medium", "中等" },
    { AnnotationFontWeight::bold, "bold", "加粗" },
    { AnnotationFontWeight::heavy, "heavy", "特粗" },
};

const EnumRow<BorderLineStyle> kLineStyles[] = {
    { BorderLineStyle::solid, "solid", "实线", "line.diagonal" },
    { BorderLineStyle::dashed, "dashed", "虚线", "line.3.horizontal" },
    { BorderLineStyle::dotted, "dotted", "点线", "ellipsis" },
};

const EnumRow<BorderCornerStyle> kCornerStyles[] = {
    { BorderCornerStyle::sharp, "sharp", "直角" },
    { BorderCornerStyle::small, "small", "微圆角 (6pt)" },
    { BorderCornerStyle::medium, "medium", "标准圆角 (12pt)" },
    { BorderCornerStyle::large, "large", "大圆角 (20pt)" },
    { BorderCornerStyle::capsule, "capsule", "胶囊全圆" },
};

const EnumRow<BorderPresetStyle> kBorderPresets[] = {
    { BorderPresetStyle::classicRed, "classicRed", "经典红框" },
    { BorderPresetStyle::roundedBlue, "roundedBlue", "科技圆角" },
    { BorderPresetStyle::warningOrange, "warningOrange", "警示橙黄" },
    { BorderPresetStyle::dashedFocus, "dashedFocus", "虚线聚焦" },
    { BorderPresetStyle::dottedAttention, "dottedAttention", "点线圈选" },
    { BorderPresetStyle::darkMinimal, "darkMinimal", "极简深黑" },
    { BorderPresetStyle::greenSuccess, "greenSuccess", "成功翠绿" },
    { BorderPresetStyle::capsuleBadge, "capsuleBadge", "胶囊标框" },
    { BorderPresetStyle::solidBlock, "solidBlock", "实心色块" },
    { BorderPresetStyle::translucentCard, "translucentCard", "半透卡片" },
};

const EnumRow<TextPresetStyle> kTextPresets[] = {
    { TextPresetStyle::darkCapsule, "darkCapsule", "黑底气泡" },
    { TextPresetStyle::warningYellow, "warningYellow", "警示黄牌" },
    { TextPresetStyle::whiteCard, "whiteCard", "白底卡片" },
    { TextPresetStyle::prominentRed, "prominentRed", "醒目红字" },
    { TextPresetStyle::greenTag, "greenTag", "绿色标签" },
    { TextPresetStyle::blueTag, "blueTag", "科技蓝签" },
    { TextPresetStyle::pureWhite, "pureWhite", "纯白透底" },
    { TextPresetStyle::purpleBadge, "purpleBadge", "紫色徽章" },
};

struct FillRow
{
    BorderFillPreset value;
    double opacity;
    const char *label;
};

const FillRow kFills[] = {
    { BorderFillPreset::none, 0, "空心 (0%)" },
    { BorderFillPreset::subtle, 0.15, "微透 (15%)" },
    { BorderFillPreset::medium, 0.35, "半透 (35%)" },
    { BorderFillPreset::prominent, 0.65, "半深 (65%)" },
    { BorderFillPreset::solid, 1.0, "实心 (100%)" },
};

QColor vocabularyHex(const char *text)
{
    return colorFromHex(QString::fromLatin1(text));
}

// A fractional pixel size goes through points, as the painting helpers set it: QFont keeps
// whole pixel sizes only.
void setFractionalSize(QFont &font, qreal pixelSize)
{
    if (std::abs(pixelSize - std::round(pixelSize)) < 0.01)
        return;
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(pixelSize * 72.0 / dpi);
}

} // namespace

KELO_ENUM_TABLE_FUNCTIONS(EditorToolType, allEditorToolTypes, editorToolTypeFromRaw, kTools)
KELO_ENUM_TABLE_FUNCTIONS(
    AnnotationFontFamily, allAnnotationFontFamilies, annotationFontFamilyFromRaw, kFamilies)
KELO_ENUM_TABLE_FUNCTIONS(
    AnnotationFontWeight, allAnnotationFontWeights, annotationFontWeightFromRaw, kWeights)
KELO_ENUM_TABLE_FUNCTIONS(BorderLineStyle, allBorderLineStyles, borderLineStyleFromRaw, kLineStyles)
KELO_ENUM_TABLE_FUNCTIONS(
    BorderCornerStyle, allBorderCornerStyles, borderCornerStyleFromRaw, kCornerStyles)
KELO_ENUM_TABLE_FUNCTIONS(
    BorderPresetStyle, allBorderPresetStyles, borderPresetStyleFromRaw, kBorderPresets)
KELO_ENUM_TABLE_FUNCTIONS(
    TextPresetStyle, allTextPresetStyles, textPresetStyleFromRaw, kTextPresets)

QString iconName(EditorToolType tool)
{
    return QString::fromUtf8(EnumTable::row(kTools, tool).icon);
}

bool isTextTool(EditorToolType tool)
{
    return tool == EditorToolType::text || tool == EditorToolType::textBox;
}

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
    case AnnotationFontWeight::heavy:
        break;
    }
    return QFont::ExtraBold;
}

QString annotationFaceName(AnnotationFontFamily family, AnnotationFontWeight weight)
{
    const int w = int(weight);
    switch (family) {
    case AnnotationFontFamily::system:
    case AnnotationFontFamily::rounded:
        return QString();
    case AnnotationFontFamily::pingFang: {
        static const char *const faces[] = { "PingFangSC-Regular", "PingFangSC-Medium",
            "PingFangSC-Semibold", "PingFangSC-Heavy" };
        return QString::fromLatin1(faces[w]);
    }
    case AnnotationFontFamily::mono:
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
    QFont font = face.isEmpty() ? Fonts::font(wholePixels, fontWeight(weight))
                                : Fonts::named(face, wholePixels);
    setFractionalSize(font, pixelSize);
    return font;
}

QString displayName(BorderFillPreset preset)
{
    for (const FillRow &row : kFills) {
        if (row.value == preset)
            return QString::fromUtf8(row.label);
    }
    return QString();
}

QList<BorderFillPreset> allBorderFillPresets()
{
    QList<BorderFillPreset> all;
    for (const FillRow &row : kFills)
        all.append(row.value);
    return all;
}

double rawValue(BorderFillPreset preset)
{
    for (const FillRow &row : kFills) {
        if (row.value == preset)
            return row.opacity;
    }
    return 0;
}

std::optional<BorderFillPreset> borderFillPresetFromRaw(double opacity)
{
    for (const FillRow &row : kFills) {
        if (row.opacity == opacity)
            return row.value;
    }
    return std::nullopt;
}

QString iconName(BorderLineStyle style)
{
    return QString::fromUtf8(EnumTable::row(kLineStyles, style).icon);
}

qreal radius(BorderCornerStyle style)
{
    static const qreal radii[] = { 0, 6, 12, 20, 999 };
    return radii[int(style)];
}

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
    case BorderPresetStyle::solidBlock:
        return { vocabularyHex("1976D2"), 0, L::solid, 8, 1.0, false };
    case BorderPresetStyle::translucentCard:
        break;
    }
    return { vocabularyHex("1976D2"), 1.5, L::solid, 10, 0.35, true };
}

QColor strokeColor(BorderPresetStyle style)
{
    return styleValues(style).color;
}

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
        break;
    }
    return { white, vocabularyHex("7B1FA2"), 0.85, W::bold };
}
