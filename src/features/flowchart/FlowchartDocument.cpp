#include "features/flowchart/FlowchartDocument.h"

#include "features/flowchart/FlowchartGeometry.h"

#include <QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <iterator>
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

// The fields of a record as its JSON form has them, one table per record type. Both readers below
// (the whole-document one and the streaming one of the stored lists) apply the same rules from it:
// a required key must be there with its JSON type, an optional one may be missing or null, a text
// that names an enumeration case must be one of its raw values.
enum class FieldKind { text, number, optionalText };

template<typename Record> struct Field
{
    const char *key;
    FieldKind kind;
    bool (*setText)(Record &, QString &&); // false: the text is refused
    void (*setNumber)(Record &, double);
    void (*clear)(Record &);
};

template<typename Record, typename Enum>
bool setEnum(Enum &field, std::optional<Enum> (*fromRaw)(const QString &), const QString &raw)
{
    const std::optional<Enum> value = fromRaw(raw);
    if (!value)
        return false;
    field = *value;
    return true;
}

using NodeField = Field<FlowchartNode>;
const NodeField kNodeFields[] = {
    { "id", FieldKind::text,
        [](FlowchartNode &n, QString &&v) { return n.id = std::move(v), true; }, nullptr, nullptr },
    { "shapeType", FieldKind::text,
        [](FlowchartNode &n, QString &&v) {
            return setEnum<FlowchartNode>(n.shapeType, &flowchartShapeTypeFromRaw, v);
        },
        nullptr, nullptr },
    { "text", FieldKind::text,
        [](FlowchartNode &n, QString &&v) { return n.text = std::move(v), true; }, nullptr,
        nullptr },
    { "x", FieldKind::number, nullptr, [](FlowchartNode &n, double v) { n.x = v; }, nullptr },
    { "y", FieldKind::number, nullptr, [](FlowchartNode &n, double v) { n.y = v; }, nullptr },
    { "width", FieldKind::number, nullptr, [](FlowchartNode &n, double v) { n.width = v; },
        nullptr },
    { "height", FieldKind::number, nullptr, [](FlowchartNode &n, double v) { n.height = v; },
        nullptr },
    { "fillColorHex", FieldKind::optionalText,
        [](FlowchartNode &n, QString &&v) { return n.fillColorHex = std::move(v), true; }, nullptr,
        [](FlowchartNode &n) { n.fillColorHex.reset(); } },
    { "strokeColorHex", FieldKind::optionalText,
        [](FlowchartNode &n, QString &&v) { return n.strokeColorHex = std::move(v), true; },
        nullptr, [](FlowchartNode &n) { n.strokeColorHex.reset(); } },
    { "textColorHex", FieldKind::optionalText,
        [](FlowchartNode &n, QString &&v) { return n.textColorHex = std::move(v), true; }, nullptr,
        [](FlowchartNode &n) { n.textColorHex.reset(); } },
    { "fontSize", FieldKind::number, nullptr, [](FlowchartNode &n, double v) { n.fontSize = v; },
        nullptr },
};

using EdgeField = Field<FlowchartEdge>;
const EdgeField kEdgeFields[] = {
    { "id", FieldKind::text,
        [](FlowchartEdge &e, QString &&v) { return e.id = std::move(v), true; }, nullptr, nullptr },
    { "fromNodeId", FieldKind::text,
        [](FlowchartEdge &e, QString &&v) { return e.fromNodeId = std::move(v), true; }, nullptr,
        nullptr },
    { "fromAnchor", FieldKind::text,
        [](FlowchartEdge &e, QString &&v) {
            return setEnum<FlowchartEdge>(e.fromAnchor, &flowchartAnchorFromRaw, v);
        },
        nullptr, nullptr },
    { "toNodeId", FieldKind::text,
        [](FlowchartEdge &e, QString &&v) { return e.toNodeId = std::move(v), true; }, nullptr,
        nullptr },
    { "toAnchor", FieldKind::text,
        [](FlowchartEdge &e, QString &&v) {
            return setEnum<FlowchartEdge>(e.toAnchor, &flowchartAnchorFromRaw, v);
        },
        nullptr, nullptr },
    { "label", FieldKind::optionalText,
        [](FlowchartEdge &e, QString &&v) { return e.label = std::move(v), true; }, nullptr,
        [](FlowchartEdge &e) { e.label.reset(); } },
    { "lineStyle", FieldKind::text,
        [](FlowchartEdge &e, QString &&v) {
            return setEnum<FlowchartEdge>(e.lineStyle, &flowchartLineStyleFromRaw, v);
        },
        nullptr, nullptr },
    { "colorHex", FieldKind::optionalText,
        [](FlowchartEdge &e, QString &&v) { return e.colorHex = std::move(v), true; }, nullptr,
        [](FlowchartEdge &e) { e.colorHex.reset(); } },
    { "lineWidth", FieldKind::number, nullptr, [](FlowchartEdge &e, double v) { e.lineWidth = v; },
        nullptr },
};

template<typename Record> struct Fields;
template<> struct Fields<FlowchartNode>
{
    static constexpr const NodeField *begin() { return std::begin(kNodeFields); }
    static constexpr const NodeField *end() { return std::end(kNodeFields); }
};
template<> struct Fields<FlowchartEdge>
{
    static constexpr const EdgeField *begin() { return std::begin(kEdgeFields); }
    static constexpr const EdgeField *end() { return std::end(kEdgeFields); }
};

// One record from a parsed JSON object.
template<typename Record> std::optional<Record> readObject(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    Record record;
    for (const Field<Record> *field = Fields<Record>::begin(); field != Fields<Record>::end();
         ++field) {
        const auto found = json.find(field->key);
        if (found == json.end() || found->is_null()) {
            if (field->kind != FieldKind::optionalText)
                return std::nullopt;
            field->clear(record);
        } else if (field->kind == FieldKind::number) {
            if (!found->is_number())
                return std::nullopt;
            field->setNumber(record, found->template get<double>());
        } else {
            if (!found->is_string()
                || !field->setText(
                    record, QString::fromStdString(found->template get_ref<const std::string &>())))
                return std::nullopt;
        }
    }
    return record;
}

// A list of records read straight from the text, without building the parsed document first
// (the stored lists are read for every listed flowchart). Keys of no field are skipped with
// whatever value they hold.
template<typename Record> class ListReader final
{
public:
    QList<Record> records;

    bool finished() const { return m_sawList && m_depth == 0; }

    bool null() { return scalar(Null, {}, 0); }
    bool boolean(bool) { return scalar(Other, {}, 0); }
    bool number_integer(Json::number_integer_t value) { return scalar(Number, {}, double(value)); }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return scalar(Number, {}, double(value));
    }
    bool number_float(Json::number_float_t value, const std::string &)
    {
        return scalar(Number, {}, value);
    }
    bool string(std::string &value) { return scalar(Text, value, 0); }
    bool binary(Json::binary_t &) { return false; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        return false;
    }

    bool start_array(std::size_t)
    {
        if (m_depth == 0) {
            if (m_sawList)
                return false;
            m_sawList = true;
        } else if (!startNested()) {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool end_array()
    {
        --m_depth;
        return true;
    }
    bool start_object(std::size_t)
    {
        if (m_depth == 1) {
            m_record = Record();
            m_seen = 0;
        } else if (!startNested()) {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool end_object()
    {
        --m_depth;
        if (m_depth != 1)
            return true;
        // Every field but the optional ones must have been given.
        unsigned bit = 1;
        for (const Field<Record> *field = Fields<Record>::begin(); field != Fields<Record>::end();
             ++field, bit <<= 1) {
            if (field->kind != FieldKind::optionalText && !(m_seen & bit))
                return false;
        }
        records.append(std::move(m_record));
        return true;
    }
    bool key(std::string &name)
    {
        if (m_depth != 2)
            return true;
        m_field = nullptr;
        m_bit = 1;
        for (const Field<Record> *field = Fields<Record>::begin(); field != Fields<Record>::end();
             ++field, m_bit <<= 1) {
            if (name == field->key) {
                m_field = field;
                break;
            }
        }
        return true;
    }

private:
    enum ValueType { Null, Number, Text, Other };

    // An array or object opening below the list: only as the value of a key of no field.
    bool startNested() const { return m_depth >= 3 || (m_depth == 2 && !m_field); }

    bool scalar(ValueType type, const std::string &text, double number)
    {
        if (m_depth <= 1)
            return false; // a list element, or the whole text, that is not an object
        if (m_depth > 2 || !m_field)
            return true;
        switch (type) {
        case Null:
            if (m_field->kind != FieldKind::optionalText)
                return false;
            m_field->clear(m_record);
            break;
        case Number:
            if (m_field->kind != FieldKind::number)
                return false;
            m_field->setNumber(m_record, number);
            break;
        case Text:
            if (m_field->kind == FieldKind::number
                || !m_field->setText(m_record, QString::fromStdString(text)))
                return false;
            break;
        case Other:
            return false;
        }
        m_seen |= m_bit;
        return true;
    }

    int m_depth = 0; // 1 inside the list, 2 inside an element, more inside a skipped value
    bool m_sawList = false;
    Record m_record;
    unsigned m_seen = 0;
    const Field<Record> *m_field = nullptr;
    unsigned m_bit = 0;
};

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
    ListReader<Record> reader;
    if (!Json::sax_parse(utf8, utf8 + size, &reader) || !reader.finished())
        return std::nullopt;
    return std::move(reader.records);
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
    return readObject<FlowchartNode>(json);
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
    return readObject<FlowchartEdge>(json);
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
