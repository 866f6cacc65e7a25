#include "features/flowchart/FlowchartEnums.h"

namespace {

template<typename Enum> std::optional<Enum> fromRaw(const QList<Enum> &cases, const QString &raw)
{
    for (Enum value : cases) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace

QList<FlowchartAnchor> allFlowchartAnchors()
{
    return { FlowchartAnchor::top, FlowchartAnchor::bottom, FlowchartAnchor::left,
        FlowchartAnchor::right };
}

QList<FlowchartShapeType> allFlowchartShapeTypes()
{
    return { FlowchartShapeType::startEnd, FlowchartShapeType::process,
        FlowchartShapeType::decision, FlowchartShapeType::io, FlowchartShapeType::database,
        FlowchartShapeType::document, FlowchartShapeType::note, FlowchartShapeType::cloud };
}

QList<FlowchartLineStyle> allFlowchartLineStyles()
{
    return { FlowchartLineStyle::orthogonal, FlowchartLineStyle::straight,
        FlowchartLineStyle::curved };
}

QList<FlowchartThemeType> allFlowchartThemeTypes()
{
    return { FlowchartThemeType::classicLight, FlowchartThemeType::oceanBlue,
        FlowchartThemeType::freshMint, FlowchartThemeType::modernOrange,
        FlowchartThemeType::darkSlate };
}

QString rawValue(FlowchartAnchor anchor)
{
    switch (anchor) {
    case FlowchartAnchor::top:
        return QStringLiteral("top");
    case FlowchartAnchor::bottom:
        return QStringLiteral("bottom");
    case FlowchartAnchor::left:
        return QStringLiteral("left");
    case FlowchartAnchor::right:
        break;
    }
    return QStringLiteral("right");
}

QString rawValue(FlowchartShapeType shape)
{
    switch (shape) {
    case FlowchartShapeType::startEnd:
        return QStringLiteral("startEnd");
    case FlowchartShapeType::process:
        return QStringLiteral("process");
    case FlowchartShapeType::decision:
        return QStringLiteral("decision");
    case FlowchartShapeType::io:
        return QStringLiteral("io");
    case FlowchartShapeType::database:
        return QStringLiteral("database");
    case FlowchartShapeType::document:
        return QStringLiteral("document");
    case FlowchartShapeType::note:
        return QStringLiteral("note");
    case FlowchartShapeType::cloud:
        break;
    }
    return QStringLiteral("cloud");
}

QString rawValue(FlowchartLineStyle style)
{
    switch (style) {
    case FlowchartLineStyle::orthogonal:
        return QStringLiteral("orthogonal");
    case FlowchartLineStyle::straight:
        return QStringLiteral("straight");
    case FlowchartLineStyle::curved:
        break;
    }
    return QStringLiteral("curved");
}

QString rawValue(FlowchartThemeType theme)
{
    switch (theme) {
    case FlowchartThemeType::classicLight:
        return QStringLiteral("classicLight");
    case FlowchartThemeType::oceanBlue:
        return QStringLiteral("oceanBlue");
    case FlowchartThemeType::freshMint:
        return QStringLiteral("freshMint");
    case FlowchartThemeType::modernOrange:
        return QStringLiteral("modernOrange");
    case FlowchartThemeType::darkSlate:
        break;
    }
    return QStringLiteral("darkSlate");
}

QString rawValue(FlowchartSidebarTab tab)
{
    return tab == FlowchartSidebarTab::documents ? QStringLiteral("documents")
                                                 : QStringLiteral("shapes");
}

std::optional<FlowchartAnchor> flowchartAnchorFromRaw(const QString &raw)
{
    return fromRaw(allFlowchartAnchors(), raw);
}

std::optional<FlowchartShapeType> flowchartShapeTypeFromRaw(const QString &raw)
{
    return fromRaw(allFlowchartShapeTypes(), raw);
}

std::optional<FlowchartLineStyle> flowchartLineStyleFromRaw(const QString &raw)
{
    return fromRaw(allFlowchartLineStyles(), raw);
}

std::optional<FlowchartThemeType> flowchartThemeTypeFromRaw(const QString &raw)
{
    return fromRaw(allFlowchartThemeTypes(), raw);
}

FlowchartThemeType flowchartThemeOrDefault(const QString &raw)
{
    return flowchartThemeTypeFromRaw(raw).value_or(FlowchartThemeType::classicLight);
}

QString displayName(FlowchartShapeType shape)
{
    switch (shape) {
    case FlowchartShapeType::startEnd:
        return QStringLiteral("起止节点");
    case FlowchartShapeType::process:
        return QStringLiteral("处理过程");
    case FlowchartShapeType::decision:
        return QStringLiteral("条件判断");
    case FlowchartShapeType::io:
        return QStringLiteral("数据输入/输出");
    case FlowchartShapeType::database:
        return QStringLiteral("数据库存储");
    case FlowchartShapeType::document:
        return QStringLiteral("文档记录");
    case FlowchartShapeType::note:
        return QStringLiteral("注释便签");
    case FlowchartShapeType::cloud:
        break;
    }
    return QStringLiteral("外部服务");
}

QString displayName(FlowchartThemeType theme)
{
    switch (theme) {
    case FlowchartThemeType::classicLight:
        return QStringLiteral("经典明亮 (Classic)");
    case FlowchartThemeType::oceanBlue:
        return QStringLiteral("深海商务 (Ocean)");
    case FlowchartThemeType::freshMint:
        return QStringLiteral("清新薄荷 (Mint)");
    case FlowchartThemeType::modernOrange:
        return QStringLiteral("活力暖橙 (Warm)");
    case FlowchartThemeType::darkSlate:
        break;
    }
    return QStringLiteral("暗色极客 (Dark)");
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
