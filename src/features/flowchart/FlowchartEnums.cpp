#include "features/flowchart/FlowchartEnums.h"

#include "core/EnumText.h"

namespace {

constexpr EnumTextRow<FlowchartAnchor> kAnchorTexts[] = {
    { FlowchartAnchor::top, u"top" },
    { FlowchartAnchor::bottom, u"bottom" },
    { FlowchartAnchor::left, u"left" },
    { FlowchartAnchor::right, u"right" },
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

constexpr EnumTextRow<FlowchartLineStyle> kLineStyleTexts[] = {
    { FlowchartLineStyle::orthogonal, u"orthogonal" },
    { FlowchartLineStyle::straight, u"straight" },
    { FlowchartLineStyle::curved, u"curved" },
};

constexpr EnumTextRow<FlowchartThemeType, 2> kThemeTexts[] = {
    { FlowchartThemeType::classicLight, u"classicLight", u"经典明亮 (Classic)" },
    { FlowchartThemeType::oceanBlue, u"oceanBlue", u"深海商务 (Ocean)" },
    { FlowchartThemeType::freshMint, u"freshMint", u"清新薄荷 (Mint)" },
    { FlowchartThemeType::modernOrange, u"modernOrange", u"活力暖橙 (Warm)" },
    { FlowchartThemeType::darkSlate, u"darkSlate", u"暗色极客 (Dark)" },
};

constexpr EnumTextRow<FlowchartSidebarTab> kSidebarTabTexts[] = {
    { FlowchartSidebarTab::documents, u"documents" },
    { FlowchartSidebarTab::shapes, u"shapes" },
};

} // namespace

QList<FlowchartAnchor> allFlowchartAnchors()
{
    return EnumText::values(kAnchorTexts);
}

QList<FlowchartShapeType> allFlowchartShapeTypes()
{
    return EnumText::values(kShapeTexts);
}

QList<FlowchartLineStyle> allFlowchartLineStyles()
{
    return EnumText::values(kLineStyleTexts);
}

QList<FlowchartThemeType> allFlowchartThemeTypes()
{
    return EnumText::values(kThemeTexts);
}

QString rawValue(FlowchartAnchor anchor)
{
    return EnumText::text(kAnchorTexts, anchor);
}

QString rawValue(FlowchartShapeType shape)
{
    return EnumText::text(kShapeTexts, shape);
}

QString rawValue(FlowchartLineStyle style)
{
    return EnumText::text(kLineStyleTexts, style);
}

QString rawValue(FlowchartThemeType theme)
{
    return EnumText::text(kThemeTexts, theme);
}

QString rawValue(FlowchartSidebarTab tab)
{
    return EnumText::text(kSidebarTabTexts, tab);
}

std::optional<FlowchartAnchor> flowchartAnchorFromRaw(const QString &raw)
{
    return EnumText::value(kAnchorTexts, raw);
}

std::optional<FlowchartShapeType> flowchartShapeTypeFromRaw(const QString &raw)
{
    return EnumText::value(kShapeTexts, raw);
}

std::optional<FlowchartLineStyle> flowchartLineStyleFromRaw(const QString &raw)
{
    return EnumText::value(kLineStyleTexts, raw);
}

std::optional<FlowchartThemeType> flowchartThemeTypeFromRaw(const QString &raw)
{
    return EnumText::value(kThemeTexts, raw);
}

FlowchartThemeType flowchartThemeOrDefault(const QString &raw)
{
    return EnumText::valueOr(kThemeTexts, raw, FlowchartThemeType::classicLight);
}

QString displayName(FlowchartShapeType shape)
{
    return EnumText::text(kShapeTexts, shape, EnumText::label);
}

QString displayName(FlowchartThemeType theme)
{
    return EnumText::text(kThemeTexts, theme, EnumText::label);
}

QSizeF defaultNodeSize(FlowchartShapeType shape)
{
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
        break;
    }
    return { 140, 70 };
}
