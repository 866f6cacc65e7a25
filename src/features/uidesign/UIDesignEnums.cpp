/*
 * Ties the cases of the UI design enumerations to their texts, and for element types and sidebar
 * tabs also to a label and a symbol name. Each enumeration has one constant table and one
 * enumTextTable overload that returns it; the argument's type alone picks the overload, its value
 * is not looked at. A new case needs a row in its table.
 */
#include "features/uidesign/UIDesignEnums.h"

#include "core/EnumText.h"

namespace {

// The columns are stored text, label and symbol name, in that order. The first goes into the
// element JSON, so changing it makes stored designs undecodable, while the other two are for
// display.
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

// Stored with the elements. The arrow has no counterpart among Qt's pen cap styles, so these cases
// do not map one to one onto them.
constexpr EnumTextRow<LineCapType> kLineCaps[] = {
    { LineCapType::butt, u"butt" },
    { LineCapType::round, u"round" },
    { LineCapType::square, u"square" },
    { LineCapType::arrow, u"arrow" },
};

// Stored in the strokeStyle key of an element; an element list with any other text there is
// refused as a whole.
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

// From frame onwards these texts equal those of the element types, but they belong to a separate
// enumeration. A group has no tool, and select and hand have no element type.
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

// The columns follow the same order as those of the element types: text, title, symbol name.
constexpr EnumTextRow<UIDesignSidebarTab, 3> kTabs[] = {
    { UIDesignSidebarTab::layers, u"layers", u"图层", u"square.2.layers.3d" },
    { UIDesignSidebarTab::assets, u"assets", u"资产与画框", u"square.grid.2x2" },
    { UIDesignSidebarTab::documents, u"documents", u"设计稿", u"folder" },
};

// Upper case, unlike the other tables. As texts are matched exactly, "png" does not read as a
// format; the lower-case form comes from fileExtension.
constexpr EnumTextRow<UIDesignExportFormat> kFormats[] = {
    { UIDesignExportFormat::png, u"PNG" },
    { UIDesignExportFormat::jpg, u"JPG" },
    { UIDesignExportFormat::pdf, u"PDF" },
    { UIDesignExportFormat::svg, u"SVG" },
};

// The first six rows line elements up on an edge or a centre, the last two spread them along an
// axis.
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

EnumTextTable<UIElementType, 3> enumTextTable(UIElementType)
{
    return kElementTypes;
}

EnumTextTable<LineCapType> enumTextTable(LineCapType)
{
    return kLineCaps;
}

EnumTextTable<StrokeStyleType> enumTextTable(StrokeStyleType)
{
    return kStrokeStyles;
}

EnumTextTable<StrokeAlignment> enumTextTable(StrokeAlignment)
{
    return kStrokeAlignments;
}

EnumTextTable<TextAlignmentType> enumTextTable(TextAlignmentType)
{
    return kTextAlignments;
}

EnumTextTable<UIDesignTool> enumTextTable(UIDesignTool)
{
    return kTools;
}

EnumTextTable<UIDesignSidebarTab, 3> enumTextTable(UIDesignSidebarTab)
{
    return kTabs;
}

EnumTextTable<UIDesignExportFormat> enumTextTable(UIDesignExportFormat)
{
    return kFormats;
}

EnumTextTable<UIDesignAlignment> enumTextTable(UIDesignAlignment)
{
    return kAlignments;
}

// Derived from the stored text, so a renamed format also changes the extension of its files: "JPG"
// gives "jpg", not "jpeg".
QString fileExtension(UIDesignExportFormat format)
{
    return EnumText::text(format).toLower();
}
