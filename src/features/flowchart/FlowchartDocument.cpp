#include "features/flowchart/FlowchartDocument.h"

#include "features/flowchart/FlowchartGeometry.h"

#include <QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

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

// The strict readers: false when the key is missing or holds another JSON type.
bool readString(const Json &object, const char *key, QString &out)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return false;
    out = QString::fromStdString(found->get_ref<const std::string &>());
    return true;
}

bool readNumber(const Json &object, const char *key, double &out)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return false;
    out = found->get<double>();
    return true;
}

// A missing key and null both leave the field absent; any other type than a string fails.
bool readOptionalString(const Json &object, const char *key, std::optional<QString> &out)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        out.reset();
        return true;
    }
    if (!found->is_string())
        return false;
    out = QString::fromStdString(found->get_ref<const std::string &>());
    return true;
}

template<typename Enum>
bool readEnum(
    const Json &object, const char *key, std::optional<Enum> (*fromRaw)(const QString &), Enum &out)
{
    QString raw;
    if (!readString(object, key, raw))
        return false;
    const std::optional<Enum> value = fromRaw(raw);
    if (!value)
        return false;
    out = *value;
    return true;
}

bool finite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

template<typename Record> std::optional<QList<Record>> decodeList(const char *utf8, size_t size)
{
    if (!utf8)
        return std::nullopt;
    const Json json = Json::parse(utf8, utf8 + size, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return std::nullopt;
    QList<Record> records;
    records.reserve(qsizetype(json.size()));
    for (const Json &element : json) {
        std::optional<Record> record = Record::fromJson(element);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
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
    return json;
}

std::optional<FlowchartNode> FlowchartNode::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return std::nullopt;
    FlowchartNode node;
    if (!readString(json, "id", node.id)
        || !readEnum(json, "shapeType", &flowchartShapeTypeFromRaw, node.shapeType)
        || !readString(json, "text", node.text) || !readNumber(json, "x", node.x)
        || !readNumber(json, "y", node.y) || !readNumber(json, "width", node.width)
        || !readNumber(json, "height", node.height)
        || !readOptionalString(json, "fillColorHex", node.fillColorHex)
        || !readOptionalString(json, "strokeColorHex", node.strokeColorHex)
        || !readOptionalString(json, "textColorHex", node.textColorHex)
        || !readNumber(json, "fontSize", node.fontSize))
        return std::nullopt;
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
    return json;
}

std::optional<FlowchartEdge> FlowchartEdge::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return std::nullopt;
    FlowchartEdge edge;
    if (!readString(json, "id", edge.id) || !readString(json, "fromNodeId", edge.fromNodeId)
        || !readEnum(json, "fromAnchor", &flowchartAnchorFromRaw, edge.fromAnchor)
        || !readString(json, "toNodeId", edge.toNodeId)
        || !readEnum(json, "toAnchor", &flowchartAnchorFromRaw, edge.toAnchor)
        || !readOptionalString(json, "label", edge.label)
        || !readEnum(json, "lineStyle", &flowchartLineStyleFromRaw, edge.lineStyle)
        || !readOptionalString(json, "colorHex", edge.colorHex)
        || !readNumber(json, "lineWidth", edge.lineWidth))
        return std::nullopt;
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
    if (!readString(json, "id", document.id) || !readString(json, "title", document.title)
        || !readString(json, "themeId", document.themeId)
        || !readNumber(json, "createdAt", createdAt) || !readNumber(json, "updatedAt", updatedAt))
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
    return decodeList<FlowchartNode>(utf8, size);
}

std::optional<QList<FlowchartEdge>> FlowchartDocument::decodeEdges(const char *utf8, size_t size)
{
    return decodeList<FlowchartEdge>(utf8, size);
}

QString FlowchartDocument::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
