#include "features/flowchart/FlowchartDocument.h"

#include "features/flowchart/FlowchartGeometry.h"

#include "core/JsonRecordList.h"
#include "platform/Uuid.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Whole numbers are written without a fraction (260, not 260.0), as the stored form has them.
OrderedJson number(double value)
{
    constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && value == std::trunc(value)
        && std::fabs(value) < kLargestExactInteger)
        return OrderedJson(static_cast<std::int64_t>(value));
    return OrderedJson(value);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The fields of a record as its JSON form has them, one table per record type: both readers
// (the whole-document one and the streaming one of the stored lists) apply the same rules from it.
using NodeField = JsonField<FlowchartNode>;
constexpr NodeField kNodeFields[] = {
    JsonFields::text<&FlowchartNode::id>("id"),
    JsonFields::enumeration<&FlowchartNode::shapeType, &flowchartShapeTypeFromRaw>("shapeType"),
    JsonFields::text<&FlowchartNode::text>("text"),
    JsonFields::number<&FlowchartNode::x>("x"),
    JsonFields::number<&FlowchartNode::y>("y"),
    JsonFields::number<&FlowchartNode::width>("width"),
    JsonFields::number<&FlowchartNode::height>("height"),
    JsonFields::optionalText<&FlowchartNode::fillColorHex>("fillColorHex"),
    JsonFields::optionalText<&FlowchartNode::strokeColorHex>("strokeColorHex"),
    JsonFields::optionalText<&FlowchartNode::textColorHex>("textColorHex"),
    JsonFields::number<&FlowchartNode::fontSize>("fontSize"),
};

using EdgeField = JsonField<FlowchartEdge>;
constexpr EdgeField kEdgeFields[] = {
    JsonFields::text<&FlowchartEdge::id>("id"),
    JsonFields::text<&FlowchartEdge::fromNodeId>("fromNodeId"),
    JsonFields::enumeration<&FlowchartEdge::fromAnchor, &flowchartAnchorFromRaw>("fromAnchor"),
    JsonFields::text<&FlowchartEdge::toNodeId>("toNodeId"),
    JsonFields::enumeration<&FlowchartEdge::toAnchor, &flowchartAnchorFromRaw>("toAnchor"),
    JsonFields::optionalText<&FlowchartEdge::label>("label"),
    JsonFields::enumeration<&FlowchartEdge::lineStyle, &flowchartLineStyleFromRaw>("lineStyle"),
    JsonFields::optionalText<&FlowchartEdge::colorHex>("colorHex"),
    JsonFields::number<&FlowchartEdge::lineWidth>("lineWidth"),
};

bool finite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

template<typename Record> OrderedJson encodeList(const QList<Record> &records)
{
    OrderedJson array = OrderedJson::array();
    for (const Record &record : records)
        array.push_back(record.toJson());
    return array;
}

std::string compact(const OrderedJson &json)
{
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// MARK: Nodes

FlowchartAnchor FlowchartNode::nearestAnchor(QPointF point) const
{
    FlowchartAnchor nearest = FlowchartAnchor::top;
    double nearestDistance = 0;
    bool first = true;
    for (FlowchartAnchor anchor : allFlowchartAnchors()) {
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
    const QPointF delta = b.center() - a.center();
    if (std::fabs(delta.x()) > std::fabs(delta.y())) {
        if (delta.x() > 0)
            return { FlowchartAnchor::right, FlowchartAnchor::left };
        return { FlowchartAnchor::left, FlowchartAnchor::right };
    }
    if (delta.y() > 0)
        return { FlowchartAnchor::bottom, FlowchartAnchor::top };
    return { FlowchartAnchor::top, FlowchartAnchor::bottom };
}

bool FlowchartNode::hasFiniteNumbers() const
{
    return finite({ x, y, width, height, fontSize });
}

nlohmann::ordered_json FlowchartNode::toJson() const
{
    OrderedJson json;
    json["id"] = utf8(id);
    json["shapeType"] = utf8(rawValue(shapeType));
    json["text"] = utf8(text);
    json["x"] = number(x);
    json["y"] = number(y);
    json["width"] = number(width);
    json["height"] = number(height);
    if (fillColorHex)
        json["fillColorHex"] = utf8(*fillColorHex);
    if (strokeColorHex)
        json["strokeColorHex"] = utf8(*strokeColorHex);
    if (textColorHex)
        json["textColorHex"] = utf8(*textColorHex);
    json["fontSize"] = number(fontSize);
    writeOtherJsonFields(json, otherFields);
    return json;
}

std::optional<FlowchartNode> FlowchartNode::fromJson(const nlohmann::json &json)
{
    std::optional<FlowchartNode> node = readJsonRecord<FlowchartNode>(json, kNodeFields);
    if (node)
        node->otherFields = otherJsonFields<Json, FlowchartNode>(json, kNodeFields);
    return node;
}

// MARK: Edges

bool FlowchartEdge::hasFiniteNumbers() const
{
    return std::isfinite(lineWidth);
}

nlohmann::ordered_json FlowchartEdge::toJson() const
{
    OrderedJson json;
    json["id"] = utf8(id);
    json["fromNodeId"] = utf8(fromNodeId);
    json["fromAnchor"] = utf8(rawValue(fromAnchor));
    json["toNodeId"] = utf8(toNodeId);
    json["toAnchor"] = utf8(rawValue(toAnchor));
    if (label)
        json["label"] = utf8(*label);
    json["lineStyle"] = utf8(rawValue(lineStyle));
    if (colorHex)
        json["colorHex"] = utf8(*colorHex);
    json["lineWidth"] = number(lineWidth);
    writeOtherJsonFields(json, otherFields);
    return json;
}

std::optional<FlowchartEdge> FlowchartEdge::fromJson(const nlohmann::json &json)
{
    std::optional<FlowchartEdge> edge = readJsonRecord<FlowchartEdge>(json, kEdgeFields);
    if (edge)
        edge->otherFields = otherJsonFields<Json, FlowchartEdge>(json, kEdgeFields);
    return edge;
}

// MARK: Documents

const FlowchartNode *FlowchartDocument::node(const QString &nodeId) const
{
    for (const FlowchartNode &candidate : nodes) {
        if (candidate.id == nodeId)
            return &candidate;
    }
    return nullptr;
}

const FlowchartEdge *FlowchartDocument::edge(const QString &edgeId) const
{
    for (const FlowchartEdge &candidate : edges) {
        if (candidate.id == edgeId)
            return &candidate;
    }
    return nullptr;
}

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
    OrderedJson json;
    json["id"] = utf8(id);
    json["title"] = utf8(title);
    json["nodes"] = encodeList(nodes);
    json["edges"] = encodeList(edges);
    json["themeId"] = utf8(themeId);
    json["createdAt"] = createdAt.secondsSince1970 - referenceDateOffset;
    json["updatedAt"] = updatedAt.secondsSince1970 - referenceDateOffset;
    return json;
}

std::optional<FlowchartDocument> FlowchartDocument::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return std::nullopt;
    FlowchartDocument document;
    double createdAt = 0;
    double updatedAt = 0;
    const auto readText = [&json](const char *key, QString &out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_string())
            return false;
        out = QString::fromStdString(found->template get_ref<const std::string &>());
        return true;
    };
    const auto readNumber = [&json](const char *key, double &out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_number())
            return false;
        out = found->template get<double>();
        return true;
    };
    if (!readText("id", document.id) || !readText("title", document.title)
        || !readText("themeId", document.themeId) || !readNumber("createdAt", createdAt)
        || !readNumber("updatedAt", updatedAt))
        return std::nullopt;
    const auto nodes = json.find("nodes");
    const auto edges = json.find("edges");
    if (nodes == json.end() || !nodes->is_array() || edges == json.end() || !edges->is_array())
        return std::nullopt;
    for (const Json &element : *nodes) {
        std::optional<FlowchartNode> node = FlowchartNode::fromJson(element);
        if (!node)
            return std::nullopt;
        document.nodes.append(std::move(*node));
    }
    for (const Json &element : *edges) {
        std::optional<FlowchartEdge> edge = FlowchartEdge::fromJson(element);
        if (!edge)
            return std::nullopt;
        document.edges.append(std::move(*edge));
    }
    document.createdAt = Date { createdAt + referenceDateOffset };
    document.updatedAt = Date { updatedAt + referenceDateOffset };
    return document;
}

std::string FlowchartDocument::encodeNodes(const QList<FlowchartNode> &nodes)
{
    return compact(encodeList(nodes));
}

std::string FlowchartDocument::encodeEdges(const QList<FlowchartEdge> &edges)
{
    return compact(encodeList(edges));
}

std::optional<QList<FlowchartNode>> FlowchartDocument::decodeNodes(const char *utf8, size_t size)
{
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
