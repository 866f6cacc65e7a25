// The two sample flowcharts that the laboratory settings and the demonstration data add.
#include "features/flowchart/FlowchartRepository.h"

#include <initializer_list>

namespace {

// One node of a sample as constants. The stem is read as Latin-1 and the text as UTF-8, so Chinese
// belongs in the text only.
struct NodeRow
{
    const char *stem;
    FlowchartShapeType shape;
    const char *text;
    double x, y, width, height;
    const char *fill; // null: the theme's colour
    const char *stroke;
};

struct EdgeRow
{
    // Position of the node in the node rows, counted from 0, not an id. Inserting or moving a node
    // row shifts these numbers, so the edge rows must be changed with it.
    int from;
    FlowchartAnchor fromAnchor;
    int to;
    FlowchartAnchor toAnchor;
    const char *label; // null: no label
};

// Keeps null apart from an empty string: null gives no value, which for a node's colours means the
// theme's, while "" would give a value that is empty.
std::optional<QString> optionalText(const char *text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// Node ids are the stem followed by the first six characters of one UUID drawn per document;
// edges and the document get UUIDs of their own.
FlowchartDocument build(const char *title, const char *themeId, Date at,
    std::initializer_list<NodeRow> nodeRows, std::initializer_list<EdgeRow> edgeRows)
{
    FlowchartDocument document;
    document.id = FlowchartDocument::newId();
    document.title = QString::fromUtf8(title);
    document.themeId = QString::fromLatin1(themeId);
    document.createdAt = at;
    document.updatedAt = at;
    // Shared by all nodes of the document, so the stems within one sample must differ or two nodes
    // would get the same id. With the suffix 3fa9c1, the stem "task-1-" becomes "task-1-3fa9c1".
    const QString suffix = FlowchartDocument::newId().left(6);
    for (const NodeRow &row : nodeRows) {
        FlowchartNode node;
        node.id = QString::fromLatin1(row.stem) + suffix;
        node.shapeType = row.shape;
        node.text = QString::fromUtf8(row.text);
        node.x = row.x;
        node.y = row.y;
        node.width = row.width;
        node.height = row.height;
        node.fillColorHex = optionalText(row.fill);
        node.strokeColorHex = optionalText(row.stroke);
        node.fontSize = 13;
        document.nodes.append(node);
    }
    for (const EdgeRow &row : edgeRows) {
        FlowchartEdge edge;
        edge.id = FlowchartDocument::newId();
        // Works only after the loop above, which appends one node per row and so keeps list
        // positions equal to row numbers. QList::at requires an index inside the list.
        edge.fromNodeId = document.nodes.at(row.from).id;
        edge.fromAnchor = row.fromAnchor;
        edge.toNodeId = document.nodes.at(row.to).id;
        edge.toAnchor = row.toAnchor;
        edge.label = optionalText(row.label);
        edge.lineStyle = FlowchartLineStyle::orthogonal;
        edge.lineWidth = 1.8;
        document.edges.append(edge);
    }
    return document;
}

using Shape = FlowchartShapeType;
using Anchor = FlowchartAnchor;

} // namespace

// The main column is centred on x = 325: the start node gives 260 + 130 / 2 and the decision 250 +
// 150 / 2. Changing a width means moving x by half the difference, or the vertical lines get a
// bend. The batch node stands to the right at nearly the decision's height, with centres at y =
// 277 and 277.5, and its line rejoins the column at the review node.
FlowchartDocument FlowchartRepository::personalSample(Date now)
{
    return build("个人时间管理与待办执行闭环流转图", "classicLight", now,
        {
            { "node-start-", Shape::startEnd, "开始新的一天", 260, 50, 130, 44, "E8F5E9",
                "2E7D32" },
            { "node-collect-", Shape::io, "梳理今日待办事项", 245, 140, 160, 50, nullptr, nullptr },
            { "node-decision-", Shape::decision, "是否高价值任务?", 250, 240, 150, 75, "FFF8E1",
                "F57C00" },
            { "node-deepwork-", Shape::process, "进入90分钟深度专注区", 240, 370, 170, 54, nullptr,
                nullptr },
            { "node-batch-", Shape::process, "安排至下午批处理碎片区", 470, 250, 170, 54, "E1F5FE",
                "0288D1" },
            { "node-review-", Shape::process, "记录工时与日终复盘", 245, 480, 160, 54, nullptr,
                nullptr },
            { "node-end-", Shape::startEnd, "今日闭环并规划明日", 240, 590, 170, 46, "E8F5E9",
                "2E7D32" },
        },
        {
            { 0, Anchor::bottom, 1, Anchor::top, nullptr },
            { 1, Anchor::bottom, 2, Anchor::top, nullptr },
            { 2, Anchor::bottom, 3, Anchor::top, "是 (高认知)" },
            { 2, Anchor::right, 4, Anchor::left, "否 (零碎事务)" },
            { 4, Anchor::bottom, 5, Anchor::right, nullptr },
            { 3, Anchor::bottom, 5, Anchor::top, nullptr },
            { 5, Anchor::bottom, 6, Anchor::top, nullptr },
        });
}

// The same layout around x = 330, for example 260 + 140 / 2 and 250 + 160 / 2. Unlike the personal
// sample it contains a loop: the decision's right branch leads to node 4, whose line goes back up
// to node 1, so the flow passes the decision again.
FlowchartDocument FlowchartRepository::teamSample(Date now)
{
    // An hour older than the personal sample, so it lists after it.
    constexpr double kHour = 3600;
    // The shifted time becomes both createdAt and updatedAt; with now at 10:00 the document is
    // dated 09:00, and the list puts the newest updatedAt first.
    return build("团队敏捷任务研发交付流转图", "modernOrange", now.addingSeconds(-kHour),
        {
            { "task-1-", Shape::startEnd, "提出任务需求", 260, 50, 140, 44, "FFF3E0", "E65100" },
            { "task-2-", Shape::process, "任务拆解与工时估算", 250, 140, 160, 50, nullptr,
                nullptr },
            { "task-3-", Shape::decision, "方案是否完备?", 260, 240, 140, 75, "FFF8E1", "F57C00" },
            { "task-4-", Shape::process, "本地专注开发与自测", 250, 370, 160, 54, "E8F5E9",
                "2E7D32" },
            { "task-5-", Shape::process, "补充细化方案与指标", 480, 250, 150, 54, "FFEBEE",
                "D32F2F" },
            { "task-6-", Shape::process, "代码审查与质量验收", 250, 480, 160, 54, nullptr,
                nullptr },
            { "task-end-", Shape::startEnd, "合入主干并发布归档", 250, 580, 160, 44, "E8F5E9",
                "2E7D32" },
        },
        {
            { 0, Anchor::bottom, 1, Anchor::top, nullptr },
            { 1, Anchor::bottom, 2, Anchor::top, nullptr },
            { 2, Anchor::bottom, 3, Anchor::top, "通过" },
            { 2, Anchor::right, 4, Anchor::left, "需完善" },
            { 4, Anchor::top, 1, Anchor::right, nullptr },
            { 3, Anchor::bottom, 5, Anchor::top, nullptr },
            { 5, Anchor::bottom, 6, Anchor::top, nullptr },
        });
}
