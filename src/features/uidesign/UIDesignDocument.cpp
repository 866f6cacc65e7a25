#include "features/uidesign/UIDesignDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using Element = UIDesignElement;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// What a key of an element object holds.
enum class Kind { text, optionalText, number, boolean, integer };

struct ElementField
{
    const char *key;
    Kind kind;
    bool (*setText)(Element &, std::string &&); // false: the text is refused
    void (*setNumber)(Element &, double);
    void (*setBoolean)(Element &, bool);
    void (*setInteger)(Element &, std::int64_t);
    void (*clear)(Element &); // optional texts: absent
};

QString qtext(std::string &&text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

template<typename Enum> bool setEnum(Enum &field, const std::string &text)
{
    const std::optional<Enum> value = fromRawValue<Enum>(QString::fromUtf8(text.data(), qsizetype(text.size())));
    if (!value)
        return false;
    field = *value;
    return true;
}

#define TEXT(name)                                                                                 \
    { #name, Kind::text, [](Element &e, std::string &&v) { return e.name = qtext(std::move(v)), true; }, \
        nullptr, nullptr, nullptr, nullptr }
#define OPTIONAL_TEXT(name)                                                                        \
    { #name, Kind::optionalText,                                                                   \
        [](Element &e, std::string &&v) { return e.name = qtext(std::move(v)), true; }, nullptr,   \
        nullptr, nullptr, [](Element &e) { e.name.reset(); } }
#define ENUM(name)                                                                                 \
    { #name, Kind::text, [](Element &e, std::string &&v) { return setEnum(e.name, v); }, nullptr,  \
        nullptr, nullptr, nullptr }
#define NUMBER(name)                                                                               \
    { #name, Kind::number, nullptr, [](Element &e, double v) { e.name = v; }, nullptr, nullptr,    \
        nullptr }
#define BOOLEAN(name)                                                                              \
    { #name, Kind::boolean, nullptr, nullptr, [](Element &e, bool v) { e.name = v; }, nullptr,     \
        nullptr }

const ElementField kFields[] = {
    TEXT(id),
    TEXT(name),
    ENUM(type),
    NUMBER(x),
    NUMBER(y),
    NUMBER(width),
    NUMBER(height),
    NUMBER(rotation),
    NUMBER(cornerRadius),
    OPTIONAL_TEXT(parentId),
    BOOLEAN(isLocked),
    BOOLEAN(isVisible),
    NUMBER(opacity),
    BOOLEAN(clipsContent),
    BOOLEAN(hasFill),
    TEXT(fillColor),
    NUMBER(fillOpacity),
    BOOLEAN(hasStroke),
    TEXT(strokeColor),
    NUMBER(strokeOpacity),
    NUMBER(strokeWidth),
    ENUM(strokeStyle),
    ENUM(strokeAlignment),
    ENUM(lineCap),
    { "pointCount", Kind::integer, nullptr, nullptr, nullptr,
        [](Element &e, std::int64_t v) { e.pointCount = v; }, nullptr },
    NUMBER(innerRadiusRatio),
    TEXT(text),
    NUMBER(fontSize),
    TEXT(fontFamily),
    TEXT(fontWeight),
    ENUM(textAlign),
    NUMBER(lineHeight),
    OPTIONAL_TEXT(imageData),
    BOOLEAN(hasShadow),
    TEXT(shadowColor),
    NUMBER(shadowOpacity),
    NUMBER(shadowX),
    NUMBER(shadowY),
    NUMBER(shadowBlur),
    NUMBER(shadowSpread),
};

#undef TEXT
#undef OPTIONAL_TEXT
#undef ENUM
#undef NUMBER
#undef BOOLEAN

constexpr size_t kFieldCount = std::size(kFields);
static_assert(kFieldCount == 40);

const ElementField *fieldNamed(std::string_view key, size_t hint, size_t &index)
{
    // Keys mostly come in field order: try the one after the last first.
    if (hint < kFieldCount && key == kFields[hint].key) {
        index = hint;
        return &kFields[hint];
    }
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (key == kFields[i].key) {
            index = i;
            return &kFields[i];
        }
    }
    return nullptr;
}

// The element list read straight from the text (designs are listed often and hold thousands of
// elements), with the field rules above. Keys of no field are skipped with whatever they hold.
class ElementListReader final
{
public:
    QList<Element> elements;

    bool finished() const { return m_sawList && m_depth == 0; }

    bool null() { return scalar(Null, nullptr, 0, 0, false); }
    bool boolean(bool value) { return scalar(Bool, nullptr, 0, 0, value); }
    bool number_integer(Json::number_integer_t value)
    {
        return scalar(Integer, nullptr, double(value), value, false);
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        const bool fits = value <= Json::number_unsigned_t(INT64_MAX);
        return scalar(fits ? Integer : Float, nullptr, double(value),
            fits ? std::int64_t(value) : 0, false);
    }
    bool number_float(Json::number_float_t value, const std::string &)
    {
        return scalar(Float, nullptr, value, 0, false);
    }
    bool string(std::string &value) { return scalar(Text, &value, 0, 0, false); }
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
        if (m_depth == 0)
            return false;
        if (m_depth == 1) {
            m_element = Element();
            m_seen = 0;
            m_next = 0;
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
        for (size_t i = 0; i < kFieldCount; ++i) {
            if (kFields[i].kind != Kind::optionalText && !(m_seen & (std::uint64_t(1) << i)))
                return false;
        }
        // A missing optional key reads as absent: the defaults of Element have none.
        elements.append(std::move(m_element));
        return true;
    }
    bool key(std::string &name)
    {
        if (m_depth != 2)
            return true;
        m_field = fieldNamed(name, m_next, m_index);
        if (m_field)
            m_next = m_index + 1;
        return true;
    }

private:
    enum ValueType { Null, Bool, Integer, Float, Text };

    // An array or object below an element: only as the value of a key of no field.
    bool startNested() const { return m_depth >= 3 || (m_depth == 2 && !m_field); }

    bool scalar(ValueType type, std::string *text, double number, std::int64_t integer, bool flag)
    {
        if (m_depth <= 1)
            return false; // a list element, or the whole text, that is not an object
        if (m_depth > 2 || !m_field)
            return true;
        switch (m_field->kind) {
        case Kind::text:
            if (type != Text || !m_field->setText(m_element, std::move(*text)))
                return false;
            break;
        case Kind::optionalText:
            if (type == Null)
                m_field->clear(m_element);
            else if (type != Text || !m_field->setText(m_element, std::move(*text)))
                return false;
            break;
        case Kind::number:
            if (type != Integer && type != Float)
                return false;
            m_field->setNumber(m_element, number);
            break;
        case Kind::boolean:
            if (type != Bool)
                return false;
            m_field->setBoolean(m_element, flag);
            break;
        case Kind::integer:
            if (type != Integer)
                return false;
            m_field->setInteger(m_element, integer);
            break;
        }
        m_seen |= std::uint64_t(1) << m_index;
        m_field = nullptr;
        return true;
    }

    Element m_element;
    const ElementField *m_field = nullptr;
    size_t m_index = 0;
    size_t m_next = 0;
    std::uint64_t m_seen = 0;
    int m_depth = 0;
    bool m_sawList = false;
};

} // namespace

bool UIDesignElement::hasFiniteNumbers() const
{
    for (double value : { x, y, width, height, rotation, cornerRadius, opacity, fillOpacity,
             strokeOpacity, strokeWidth, innerRadiusRatio, fontSize, lineHeight, shadowOpacity,
             shadowX, shadowY, shadowBlur, shadowSpread }) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

OrderedJson UIDesignElement::toJson() const
{
    OrderedJson json;
    json["id"] = utf8(id);
    json["name"] = utf8(name);
    json["type"] = utf8(rawValue(type));
    json["x"] = x;
    json["y"] = y;
    json["width"] = width;
    json["height"] = height;
    json["rotation"] = rotation;
    json["cornerRadius"] = cornerRadius;
    if (parentId)
        json["parentId"] = utf8(*parentId);
    json["isLocked"] = isLocked;
    json["isVisible"] = isVisible;
    json["opacity"] = opacity;
    json["clipsContent"] = clipsContent;
    json["hasFill"] = hasFill;
    json["fillColor"] = utf8(fillColor);
    json["fillOpacity"] = fillOpacity;
    json["hasStroke"] = hasStroke;
    json["strokeColor"] = utf8(strokeColor);
    json["strokeOpacity"] = strokeOpacity;
    json["strokeWidth"] = strokeWidth;
    json["strokeStyle"] = utf8(rawValue(strokeStyle));
    json["strokeAlignment"] = utf8(rawValue(strokeAlignment));
    json["lineCap"] = utf8(rawValue(lineCap));
    json["pointCount"] = pointCount;
    json["innerRadiusRatio"] = innerRadiusRatio;
    json["text"] = utf8(text);
    json["fontSize"] = fontSize;
    json["fontFamily"] = utf8(fontFamily);
    json["fontWeight"] = utf8(fontWeight);
    json["textAlign"] = utf8(rawValue(textAlign));
    json["lineHeight"] = lineHeight;
    if (imageData)
        json["imageData"] = utf8(*imageData);
    json["hasShadow"] = hasShadow;
    json["shadowColor"] = utf8(shadowColor);
    json["shadowOpacity"] = shadowOpacity;
    json["shadowX"] = shadowX;
    json["shadowY"] = shadowY;
    json["shadowBlur"] = shadowBlur;
    json["shadowSpread"] = shadowSpread;
    return json;
}

OrderedJson CanvasConfig::toJson() const
{
    OrderedJson json;
    json["backgroundColorHex"] = utf8(backgroundColorHex);
    json["showGrid"] = showGrid;
    json["gridSize"] = gridSize;
    json["showRulers"] = showRulers;
    json["zoom"] = zoom;
    json["panX"] = panX;
    json["panY"] = panY;
    return json;
}

const UIDesignElement *UIDesignDocument::element(const QString &elementId) const
{
    for (const UIDesignElement &candidate : elements) {
        if (candidate.id == elementId)
            return &candidate;
    }
    return nullptr;
}

QString newUIDesignId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

namespace UIDesignJson {

std::string encodeElements(const QList<UIDesignElement> &elements)
{
    OrderedJson array = OrderedJson::array();
    for (const UIDesignElement &element : elements)
        array.push_back(element.toJson());
    return array.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string encodeCanvasConfig(const CanvasConfig &config)
{
    return config.toJson().dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<QList<UIDesignElement>> decodeElements(const char *utf8, size_t size)
{
    if (!utf8)
        return std::nullopt;
    ElementListReader reader;
    const bool parsed = Json::sax_parse(utf8, utf8 + size, &reader, nlohmann::detail::input_format_t::json, true);
    if (!parsed || !reader.finished())
        return std::nullopt;
    return std::move(reader.elements);
}

std::optional<QList<UIDesignElement>> decodeElements(const std::string &text)
{
    return decodeElements(text.data(), text.size());
}

std::optional<CanvasConfig> decodeCanvasConfig(const char *utf8, size_t size)
{
    if (!utf8)
        return std::nullopt;
    const Json json = Json::parse(utf8, utf8 + size, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    CanvasConfig config;
    const auto text = [&](const char *key, QString &out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_string())
            return false;
        out = QString::fromStdString(found->get_ref<const std::string &>());
        return true;
    };
    const auto flag = [&](const char *key, bool &out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_boolean())
            return false;
        out = found->get<bool>();
        return true;
    };
    const auto number = [&](const char *key, double &out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_number())
            return false;
        out = found->get<double>();
        return true;
    };
    if (!text("backgroundColorHex", config.backgroundColorHex) || !flag("showGrid", config.showGrid)
        || !number("gridSize", config.gridSize) || !flag("showRulers", config.showRulers)
        || !number("zoom", config.zoom) || !number("panX", config.panX)
        || !number("panY", config.panY))
        return std::nullopt;
    return config;
}

std::optional<CanvasConfig> decodeCanvasConfig(const std::string &text)
{
    return decodeCanvasConfig(text.data(), text.size());
}

} // namespace UIDesignJson
