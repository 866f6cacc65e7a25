#pragma once

#include "features/flowchart/FlowchartEnums.h"
#include "platform/Date.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <utility>

// The records of one flowchart. Lengths and positions are canvas points (origin top left, y
// downwards); colours are hex texts without "#", absent meaning the theme's colour.
//
// JSON form: one object per record whose keys are the field names. Reading is strict: every
// non-optional key is required with its JSON type (strings are strings, numbers are numbers),
// enumeration values must be raw values, a missing or null optional is absent, other keys (a
// newer version's) are kept as they are. Writing leaves absent optionals out, writes whole
// numbers without a fraction, and the kept keys after the fields.

// One shape; (x, y) is the top-left corner of its frame.
struct FlowchartNode
{
    QString id;
    FlowchartShapeType shapeType = FlowchartShapeType::process;
    QString text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<QString> fillColorHex;
    std::optional<QString> strokeColorHex;
    std::optional<QString> textColorHex;
    double fontSize = 13;
    // The stored keys of no field (a newer version's), as a compact JSON object; written back
    // after the fields. Empty when there are none.
    std::string otherFields;

    bool operator==(const FlowchartNode &) const = default;

    QRectF frame() const { return { x, y, width, height }; }
    QPointF center() const { return { x + width / 2, y + height / 2 }; }

    // The anchor whose point is nearest to point; on equal distances the earlier of top, bottom,
    // left, right wins (the centre of a square node gives top).
    FlowchartAnchor nearestAnchor(QPointF point) const;
    // The anchors a connection from a to b uses when none are chosen: a horizontal pair when the
    // centres lie strictly further apart horizontally than vertically, else a vertical pair
    // (equal centres give top to bottom).
    static std::pair<FlowchartAnchor, FlowchartAnchor> preferredAnchors(
        const FlowchartNode &a, const FlowchartNode &b);

    bool hasFiniteNumbers() const;
    nlohmann::ordered_json toJson() const;
    static std::optional<FlowchartNode> fromJson(const nlohmann::json &json);
};

// One connecting line from an anchor of one node to an anchor of another (the arrow end).
struct FlowchartEdge
{
    QString id;
    QString fromNodeId;
    FlowchartAnchor fromAnchor = FlowchartAnchor::bottom;
    QString toNodeId;
    FlowchartAnchor toAnchor = FlowchartAnchor::top;
    std::optional<QString> label;
    FlowchartLineStyle lineStyle = FlowchartLineStyle::orthogonal;
    std::optional<QString> colorHex;
    double lineWidth = 1.8;
    // As FlowchartNode::otherFields.
    std::string otherFields;

    bool operator==(const FlowchartEdge &) const = default;

    bool hasFiniteNumbers() const;
    nlohmann::ordered_json toJson() const;
    static std::optional<FlowchartEdge> fromJson(const nlohmann::json &json);
};

// One flowchart. The document list is ordered by updatedAt, newest first.
struct FlowchartDocument
{
    QString id;
    QString title;
    QList<FlowchartNode> nodes;
    QList<FlowchartEdge> edges;
    QString themeId = QStringLiteral("classicLight"); // an unknown id reads as classicLight
    Date createdAt;
    Date updatedAt;
    // Not stored: set by the store when the stored node or edge list did not decode. Such a
    // document is shown as far as it could be read and is never written back.
    bool isReadOnly = false;

    bool operator==(const FlowchartDocument &) const = default;

    FlowchartThemeType theme() const
    {
        return EnumText::valueOr(themeId, FlowchartThemeType::classicLight);
    }
    // First node or edge with the id; null when there is none.
    const FlowchartNode *node(const QString &nodeId) const;
    const FlowchartEdge *edge(const QString &edgeId) const;
    // Whether every number of every node and edge is finite (JSON has no form for the others).
    bool hasFiniteNumbers() const;

    // The document as one JSON object ("id", "title", "nodes", "edges", "themeId", "createdAt",
    // "updatedAt"; dates in seconds since 2001-01-01 UTC), as the JSON export writes it.
    nlohmann::ordered_json toJson() const;
    static std::optional<FlowchartDocument> fromJson(const nlohmann::json &json);

    // The stored columns: one compact JSON array each, in list order. Decoding gives nothing
    // unless the text is an array whose every element decodes.
    static std::string encodeNodes(const QList<FlowchartNode> &nodes);
    static std::string encodeEdges(const QList<FlowchartEdge> &edges);
    static std::optional<QList<FlowchartNode>> decodeNodes(const char *utf8, size_t size);
    static std::optional<QList<FlowchartEdge>> decodeEdges(const char *utf8, size_t size);

    static QString newId(); // upper-case UUID text
};

// What the list of flowcharts shows of one: the numbers of its nodes and edges, without them.
struct FlowchartSummary
{
    QString id;
    QString title;
    QString themeId = QStringLiteral("classicLight");
    qsizetype nodeCount = 0;
    qsizetype edgeCount = 0;
    Date updatedAt;

    bool operator==(const FlowchartSummary &) const = default;

    FlowchartThemeType theme() const
    {
        return EnumText::valueOr(themeId, FlowchartThemeType::classicLight);
    }

    static FlowchartSummary of(const FlowchartDocument &document)
    {
        return { document.id, document.title, document.themeId, document.nodes.size(),
            document.edges.size(), document.updatedAt };
    }
};
