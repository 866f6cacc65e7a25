#include "features/uidesign/UIDesignEnums.h"

#include "core/EnumText.h"

namespace {

constexpr EnumTextRow<UIElementType, 3> kElementTypes[] = {
    { UIElementType::frame, u"frame", u"画框", u"squareshape.dashed.squareshape" },
    { UIElementType::group, u"group", u"编组", u"square.stack.3d.up.fill" },
    { UIElementType::rectangle, u"rectangle", u"矩形", u"rectangle" },
    { UIElementType::ellipse, u"ellipse", u"椭圆", u"circle" },
    { UIElementType::line, u"line", u"直线", u"line.diagonal" },
    { UIElementType::arrow, u"arrow", u"箭头", u"arrow.up.right" },
    { UIElementType::polygon, u"polygon", u"多边形", u"triangle" },
    { UIElementType::star, u"star", u"星形", u"star" },
    { UIElementType::text, u"text", u"文本", u"textformat" },
    { UIElementType::image, u"image", u"图片", u"photo" },
};

constexpr EnumTextRow<LineCapType> kLineCaps[] = {
    { LineCapType::butt, u"butt" },
    { LineCapType::round, u"round" },
    { LineCapType::square, u"square" },
    { LineCapType::arrow, u"arrow" },
};

constexpr EnumTextRow<StrokeStyleType> kStrokeStyles[] = {
    { StrokeStyleType::solid, u"solid" },
    { StrokeStyleType::dashed, u"dashed" },
};

constexpr EnumTextRow<StrokeAlignment> kStrokeAlignments[] = {
    { StrokeAlignment::inside, u"inside" },
    { StrokeAlignment::center, u"center" },
    { StrokeAlignment::outside, u"outside" },
};

constexpr EnumTextRow<TextAlignmentType> kTextAlignments[] = {
    { TextAlignmentType::left, u"left" },
    { TextAlignmentType::center, u"center" },
    { TextAlignmentType::right, u"right" },
};

constexpr EnumTextRow<UIDesignTool> kTools[] = {
    { UIDesignTool::select, u"select" },
    { UIDesignTool::hand, u"hand" },
    { UIDesignTool::frame, u"frame" },
    { UIDesignTool::rectangle, u"rectangle" },
    { UIDesignTool::ellipse, u"ellipse" },
    { UIDesignTool::line, u"line" },
    { UIDesignTool::arrow, u"arrow" },
    { UIDesignTool::polygon, u"polygon" },
    { UIDesignTool::star, u"star" },
    { UIDesignTool::text, u"text" },
    { UIDesignTool::image, u"image" },
};

constexpr EnumTextRow<UIDesignSidebarTab> kTabs[] = {
    { UIDesignSidebarTab::layers, u"layers" },
    { UIDesignSidebarTab::assets, u"assets" },
    { UIDesignSidebarTab::documents, u"documents" },
};

constexpr EnumTextRow<UIDesignExportFormat> kFormats[] = {
    { UIDesignExportFormat::png, u"PNG" },
    { UIDesignExportFormat::jpg, u"JPG" },
    { UIDesignExportFormat::pdf, u"PDF" },
    { UIDesignExportFormat::svg, u"SVG" },
};

constexpr EnumTextRow<UIDesignAlignment> kAlignments[] = {
    { UIDesignAlignment::alignLeft, u"alignLeft" },
    { UIDesignAlignment::alignCenterHorizontal, u"alignCenterHorizontal" },
    { UIDesignAlignment::alignRight, u"alignRight" },
    { UIDesignAlignment::alignTop, u"alignTop" },
    { UIDesignAlignment::alignCenterVertical, u"alignCenterVertical" },
    { UIDesignAlignment::alignBottom, u"alignBottom" },
    { UIDesignAlignment::distributeHorizontal, u"distributeHorizontal" },
    { UIDesignAlignment::distributeVertical, u"distributeVertical" },
};

} // namespace

QList<UIElementType> allUIElementTypes()
{
    return EnumText::values(kElementTypes);
}
QList<LineCapType> allLineCapTypes()
{
    return EnumText::values(kLineCaps);
}
QList<StrokeStyleType> allStrokeStyleTypes()
{
    return EnumText::values(kStrokeStyles);
}
QList<StrokeAlignment> allStrokeAlignments()
{
    return EnumText::values(kStrokeAlignments);
}
QList<TextAlignmentType> allTextAlignmentTypes()
{
    return EnumText::values(kTextAlignments);
}
QList<UIDesignTool> allUIDesignTools()
{
    return EnumText::values(kTools);
}
QList<UIDesignSidebarTab> allUIDesignSidebarTabs()
{
    return EnumText::values(kTabs);
}
QList<UIDesignExportFormat> allUIDesignExportFormats()
{
    return EnumText::values(kFormats);
}
QList<UIDesignAlignment> allUIDesignAlignments()
{
    return EnumText::values(kAlignments);
}

QString rawValue(UIElementType type)
{
    return EnumText::text(kElementTypes, type);
}
QString rawValue(LineCapType cap)
{
    return EnumText::text(kLineCaps, cap);
}
QString rawValue(StrokeStyleType style)
{
    return EnumText::text(kStrokeStyles, style);
}
QString rawValue(StrokeAlignment alignment)
{
    return EnumText::text(kStrokeAlignments, alignment);
}
QString rawValue(TextAlignmentType alignment)
{
    return EnumText::text(kTextAlignments, alignment);
}
QString rawValue(UIDesignTool tool)
{
    return EnumText::text(kTools, tool);
}
QString rawValue(UIDesignSidebarTab tab)
{
    return EnumText::text(kTabs, tab);
}
QString rawValue(UIDesignExportFormat format)
{
    return EnumText::text(kFormats, format);
}
QString rawValue(UIDesignAlignment alignment)
{
    return EnumText::text(kAlignments, alignment);
}

template<> std::optional<UIElementType> fromRawValue(const QString &raw)
{
    return EnumText::value(kElementTypes, raw);
}
template<> std::optional<LineCapType> fromRawValue(const QString &raw)
{
    return EnumText::value(kLineCaps, raw);
}
template<> std::optional<StrokeStyleType> fromRawValue(const QString &raw)
{
    return EnumText::value(kStrokeStyles, raw);
}
template<> std::optional<StrokeAlignment> fromRawValue(const QString &raw)
{
    return EnumText::value(kStrokeAlignments, raw);
}
template<> std::optional<TextAlignmentType> fromRawValue(const QString &raw)
{
    return EnumText::value(kTextAlignments, raw);
}
template<> std::optional<UIDesignTool> fromRawValue(const QString &raw)
{
    return EnumText::value(kTools, raw);
}
template<> std::optional<UIDesignSidebarTab> fromRawValue(const QString &raw)
{
    return EnumText::value(kTabs, raw);
}
template<> std::optional<UIDesignExportFormat> fromRawValue(const QString &raw)
{
    return EnumText::value(kFormats, raw);
}
template<> std::optional<UIDesignAlignment> fromRawValue(const QString &raw)
{
    return EnumText::value(kAlignments, raw);
}

QString displayName(UIElementType type)
{
    return EnumText::text(kElementTypes, type, EnumText::label);
}
QString iconName(UIElementType type)
{
    return EnumText::text(kElementTypes, type, EnumText::icon);
}
QString fileExtension(UIDesignExportFormat format)
{
    return rawValue(format).toLower();
}
