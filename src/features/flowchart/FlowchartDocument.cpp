/*
 * Maps nodes, edges and whole flowcharts to and from JSON, and answers questions about them such
 * as lookups by id, anchor choice and whether all numbers are finite. One constant field table per
 * record type drives both directions, so a key, its type rule and its member are tied together in
 * a single row. The document table nests the node and edge tables, while the stored columns use
 * those two tables directly through the encode and decode functions. Nothing here keeps state
 * between calls; results depend on the record or text passed in.
 */
#include "features/flowchart/FlowchartDocument.h"

#include "features/flowchart/FlowchartGeometry.h"

#include "core/JsonRecordList.h"
#include "platform/Uuid.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using OrderedJson = nlohmann::ordered_json;

// A number written without a fraction when it is whole (JsonFields::writtenWhole), as the stored
// form has it.
template<auto member> constexpr JsonField<JsonFields::Owner<member>> number(const char *key)
{
    using Record = JsonFields::Owner<member>;
    // Starts from the shared number field and replaces just its write step, so reading follows the
    // same rule as for other number fields.
    JsonField<Record> field = JsonFields::number<member>(key);
    // The lambda captures nothing, because member is a template argument and not a variable. A
    // width of 140.0 is written as 140, while a line width of 1.8 stays 1.8.
    field.write = [](const Record &record, const char *name, OrderedJson &json) {
        const double value = record.*member;
        if (JsonFields::writtenWhole(value))
            json[name] = static_cast<std::int64_t>(value);
        else
            json[name] = value;
    };
    return field;
}

// The fields of a record as its JSON form has them, one table per record type: the readers (the
// whole-document one and the streaming one of the stored lists) and the writer apply the same
// rules from it.
constexpr JsonField<FlowchartNode> kNodeFields[] = {
    JsonFields::text<&FlowchartNode::id>("id"),
    JsonFields::enumeration<&FlowchartNode::shapeType>("shapeType"),
    JsonFields::text<&FlowchartNode::text>("text"),
    number<&FlowchartNode::x>("x"),
    number<&FlowchartNode::y>("y"),
    number<&FlowchartNode::width>("width"),
    number<&FlowchartNode::height>("height"),
    JsonFields::optionalText<&FlowchartNode::fillColorHex>("fillColorHex"),
    JsonFields::optionalText<&FlowchartNode::strokeColorHex>("strokeColorHex"),
    JsonFields::optionalText<&FlowchartNode::textColorHex>("textColorHex"),
    number<&FlowchartNode::fontSize>("fontSize"),
    JsonFields::otherKeys<&FlowchartNode::otherFields>(),
};

// A member missing from this table is neither written nor read, so a new edge field needs a row
// here as well as in the struct. A new row without an optional rule also makes stored edges that
// lack the key fail to decode.
constexpr JsonField<FlowchartEdge> kEdgeFields[] = {
    JsonFields::text<&FlowchartEdge::id>("id"),
    JsonFields::text<&FlowchartEdge::fromNodeId>("fromNodeId"),
    JsonFields::enumeration<&FlowchartEdge::fromAnchor>("fromAnchor"),
    JsonFields::text<&FlowchartEdge::toNodeId>("toNodeId"),
    JsonFields::enumeration<&FlowchartEdge::toAnchor>("toAnchor"),
    JsonFields::optionalText<&FlowchartEdge::label>("label"),
    JsonFields::enumeration<&FlowchartEdge::lineStyle>("lineStyle"),
    JsonFields::optionalText<&FlowchartEdge::colorHex>("colorHex"),
    number<&FlowchartEdge::lineWidth>("lineWidth"),
    JsonFields::otherKeys<&FlowchartEdge::otherFields>(),
};

// The document keeps no keys of a newer version.
constexpr JsonField<FlowchartDocument> kDocumentFields[] = {
    JsonFields::text<&FlowchartDocument::id>("id"),
    JsonFields::text<&FlowchartDocument::title>("title"),
    JsonFields::records<&FlowchartDocument::nodes, kNodeFields>("nodes"),
    JsonFields::records<&FlowchartDocument::edges, kEdgeFields>("edges"),
    JsonFields::text<&FlowchartDocument::themeId>("themeId"),
    JsonFields::secondsSince2001<&FlowchartDocument::createdAt>("createdAt"),
    JsonFields::secondsSince2001<&FlowchartDocument::updatedAt>("updatedAt"),
};

// Gives false at the first NaN or infinity.
bool finite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// A stored column: the records' compact JSON array.
template<typename Record>
std::string compactList(const QList<Record> &records, std::span<const JsonField<Record>> fields)
{
    // Created explicitly as an array so that an empty list becomes [] and not null, which the list
    // decoder would refuse as it requires an array.
    OrderedJson array = OrderedJson::array();
    for (const Record &record : records)
        array.push_back(writeJsonRecord<Record>(record, fields));
    // The -1 asks for no indentation and the false leaves non-ASCII text as UTF-8. The replace
    // handler puts U+FFFD in place of invalid UTF-8; the default handler would throw from dump.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// Nodes

FlowchartAnchor FlowchartNode::nearestAnchor(QPointF point) const
{
    // This value and the zero distance are placeholders: the first flag makes the first anchor win
    // whatever its distance. After that the strict comparison keeps the earlier anchor on a tie.
    FlowchartAnchor nearest = FlowchartAnchor::top;
    double nearestDistance = 0;
    bool first = true;
    for (FlowchartAnchor anchor : EnumText::values<FlowchartAnchor>()) {
        // For a node at (0, 0) of 100 × 40 and the point (90, 20), top and bottom are about 44.7
        // away, left is 90 and right is 10, so right is returned.
        const QPointF anchorPoint = FlowchartGeometry::flowchartAnchorPoint(*this, anchor);
        const double distance
            = std::hypot(point.x() - anchorPoint.x(), point.y() - anchorPoint.y());
        if (first || distance < nearestDistance) {
            nearest = anchor;
            nearestDistance = distance;
            first = false;
        }
    }
    return nearest;
}

std::pair<FlowchartAnchor, FlowchartAnchor> FlowchartNode::preferredAnchors(
    const FlowchartNode &a, const FlowchartNode &b)
{
    // Points from a to b. With centres (0, 0) and (100, 40) the horizontal part is larger and
    // positive, so the line leaves a on the right and enters b on the left.
    const QPointF delta = b.center() - a.center();
    // Strict, so an exact diagonal such as (50, 50) takes the vertical pair, here bottom to top.
    if (std::fabs(delta.x()) > std::fabs(delta.y())) {
        if (delta.x() > 0)
            return { FlowchartAnchor::right, FlowchartAnchor::left };
        return { FlowchartAnchor::left, FlowchartAnchor::right };
    }
    if (delta.y() > 0)
        return { FlowchartAnchor::bottom, FlowchartAnchor::top };
    return { FlowchartAnchor::top, FlowchartAnchor::bottom };
}

// Lists each double of the node by hand; a new numeric field has to be added here too, or a NaN in
// it goes unnoticed.
bool FlowchartNode::hasFiniteNumbers() const
{
    return finite({ x, y, width, height, fontSize });
}

nlohmann::ordered_json FlowchartNode::toJson() const
{
    return writeJsonRecord<FlowchartNode>(*this, kNodeFields);
}

// Gives nothing when the JSON breaks a rule of the node table, so callers must test the result
// before using it.
std::optional<FlowchartNode> FlowchartNode::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<FlowchartNode>(json, kNodeFields);
}

// Edges

bool FlowchartEdge::hasFiniteNumbers() const
{
    // The line width is the only number an edge stores.
    return std::isfinite(lineWidth);
}

nlohmann::ordered_json FlowchartEdge::toJson() const
{
    return writeJsonRecord<FlowchartEdge>(*this, kEdgeFields);
}

std::optional<FlowchartEdge> FlowchartEdge::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<FlowchartEdge>(json, kEdgeFields);
}

// Documents

const FlowchartNode *FlowchartDocument::node(const QString &nodeId) const
{
    // A linear search in list order, so with duplicate ids the first one is found. The returned
    // pointer refers into the list and must not be kept across a change to nodes.
    for (const FlowchartNode &candidate : nodes) {
        if (candidate.id == nodeId)
            return &candidate;
    }
    return nullptr;
}

const FlowchartEdge *FlowchartDocument::edge(const QString &edgeId) const
{
    // Same search and same pointer lifetime as for nodes, here bound to the edges list.
    for (const FlowchartEdge &candidate : edges) {
        if (candidate.id == edgeId)
            return &candidate;
    }
    return nullptr;
}

// Meant to be asked before writing: nlohmann dumps a NaN or infinite double as null, which the
// strict number rule does not accept when the text is read again.
bool FlowchartDocument::hasFiniteNumbers() const
{
    for (const FlowchartNode &candidate : nodes) {
        if (!candidate.hasFiniteNumbers())
            return false;
    }
    for (const FlowchartEdge &candidate : edges) {
        if (!candidate.hasFiniteNumbers())
            return false;
    }
    return true;
}

nlohmann::ordered_json FlowchartDocument::toJson() const
{
    // isReadOnly has no row in the table, so it does not reach the JSON, and a document read back
    // has it at its default of false.
    return writeJsonRecord<FlowchartDocument>(*this, kDocumentFields);
}

std::optional<FlowchartDocument> FlowchartDocument::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<FlowchartDocument>(json, kDocumentFields);
}

std::string FlowchartDocument::encodeNodes(const QList<FlowchartNode> &nodes)
{
    return compactList<FlowchartNode>(nodes, kNodeFields);
}

std::string FlowchartDocument::encodeEdges(const QList<FlowchartEdge> &edges)
{
    return compactList<FlowchartEdge>(edges, kEdgeFields);
}

std::optional<QList<FlowchartNode>> FlowchartDocument::decodeNodes(const char *utf8, size_t size)
{
    // Reads straight from the UTF-8 bytes with the node table; the member pointer names the field
    // that takes the keys no row claims, so they survive a load and save.
    return readJsonRecordListKeepingOthers<FlowchartNode>(
        utf8, size, kNodeFields, &FlowchartNode::otherFields);
}

std::optional<QList<FlowchartEdge>> FlowchartDocument::decodeEdges(const char *utf8, size_t size)
{
    return readJsonRecordListKeepingOthers<FlowchartEdge>(
        utf8, size, kEdgeFields, &FlowchartEdge::otherFields);
}

QString FlowchartDocument::newId()
{
    return Uuid::upperCase();
}
