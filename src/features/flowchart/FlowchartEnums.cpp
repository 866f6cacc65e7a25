/*
 * Supplies the text tables that tie each flowchart enumeration to its stored name and its label,
 * plus the starting size of each shape. Generic enum code reaches a table by calling the
 * enumTextTable overload for the enumeration's type; the argument's value is ignored. The tables
 * are constant, so lookups share no changing state.
 */
#include "features/flowchart/FlowchartEnums.h"

#include "core/EnumText.h"

namespace {

// The second column is what stored edges contain, so changing one of these texts makes existing
// edges that use it fail to decode. The label beside it can change freely as far as stored data
// goes.
constexpr EnumTextRow<FlowchartAnchor, 2> kAnchorTexts[] = {
    { FlowchartAnchor::top, u"top", u"上" },
    { FlowchartAnchor::bottom, u"bottom", u"下" },
    { FlowchartAnchor::left, u"left", u"左" },
    { FlowchartAnchor::right, u"right", u"右" },
};

constexpr EnumTextRow<FlowchartShapeType, 2> kShapeTexts[] = {
    { FlowchartShapeType::startEnd, u"startEnd", u"起止节点" },
    { FlowchartShapeType::process, u"process", u"处理过程" },
    { FlowchartShapeType::decision, u"decision", u"条件判断" },
    { FlowchartShapeType::io, u"io", u"数据输入/输出" },
    { FlowchartShapeType::database, u"database", u"数据库存储" },
    { FlowchartShapeType::document, u"document", u"文档记录" },
    { FlowchartShapeType::note, u"note", u"注释便签" },
    { FlowchartShapeType::cloud, u"cloud", u"外部服务" },
};

constexpr EnumTextRow<FlowchartLineStyle, 2> kLineStyleTexts[] = {
    { FlowchartLineStyle::orthogonal, u"orthogonal", u"直角折线" },
    { FlowchartLineStyle::straight, u"straight", u"直线" },
    { FlowchartLineStyle::curved, u"curved", u"平滑曲线" },
};

// A renamed stored text here does not fail a document: its themeId simply reads as classicLight
// from then on.
constexpr EnumTextRow<FlowchartThemeType, 2> kThemeTexts[] = {
    { FlowchartThemeType::classicLight, u"classicLight", u"经典明亮 (Classic)" },
    { FlowchartThemeType::oceanBlue, u"oceanBlue", u"深海商务 (Ocean)" },
    { FlowchartThemeType::freshMint, u"freshMint", u"清新薄荷 (Mint)" },
    { FlowchartThemeType::modernOrange, u"modernOrange", u"活力暖橙 (Warm)" },
    { FlowchartThemeType::darkSlate, u"darkSlate", u"暗色极客 (Dark)" },
};

// The one table with three texts per row; the extra column is the symbol name, which is why its
// table type carries 3.
constexpr EnumTextRow<FlowchartSidebarTab, 3> kSidebarTabTexts[] = {
    { FlowchartSidebarTab::documents, u"documents", u"文档列表", u"doc.text.magnifyingglass" },
    { FlowchartSidebarTab::shapes, u"shapes", u"图形库", u"square.on.circle" },
};

} // namespace

EnumTextTable<FlowchartAnchor, 2> enumTextTable(FlowchartAnchor)
{
    return kAnchorTexts;
}

EnumTextTable<FlowchartShapeType, 2> enumTextTable(FlowchartShapeType)
{
    return kShapeTexts;
}

EnumTextTable<FlowchartLineStyle, 2> enumTextTable(FlowchartLineStyle)
{
    return kLineStyleTexts;
}

EnumTextTable<FlowchartThemeType, 2> enumTextTable(FlowchartThemeType)
{
    return kThemeTexts;
}

EnumTextTable<FlowchartSidebarTab, 3> enumTextTable(FlowchartSidebarTab)
{
    return kSidebarTabTexts;
}

QSizeF defaultNodeSize(FlowchartShapeType shape)
{
    // There is no default case, so a compiler can warn when a new shape is left out.
    switch (shape) {
    case FlowchartShapeType::startEnd:
        return { 130, 46 };
    case FlowchartShapeType::process:
        return { 140, 60 };
    case FlowchartShapeType::decision:
        return { 120, 75 };
    case FlowchartShapeType::io:
        return { 140, 56 };
    case FlowchartShapeType::database:
        return { 110, 75 };
    case FlowchartShapeType::document:
        return { 120, 65 };
    case FlowchartShapeType::note:
        return { 130, 65 };
    case FlowchartShapeType::cloud:
        // Cloud shares the return after the switch, which also gives a value outside the
        // enumeration a usable size of 140 × 70.
        break;
    }
    return { 140, 70 };
}
