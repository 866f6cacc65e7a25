/*
 * Turns design elements and canvas settings into their stored JSON and back. Two field tables
 * drive both directions, so a member takes part in storage only through its row. Element lists
 * decode as a whole or not at all, while canvas settings are read key by key and fall back to
 * defaults. Keys that match no row survive in both: an element carries them in otherFields, and
 * canvasConfigText merges them in from the text stored before.
 */
#include "features/uidesign/UIDesignDocument.h"

#include "core/JsonRecordList.h"
#include "platform/Uuid.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using Element = UIDesignElement;

// The fields of an element object, in their stored order.
#define TEXT(name) JsonFields::text<&Element::name>(#name)
#define OPTIONAL_TEXT(name) JsonFields::optionalText<&Element::name>(#name)
#define ENUM(name) JsonFields::enumeration<&Element::name>(#name)
#define NUMBER(name) JsonFields::number<&Element::name>(#name)
#define BOOLEAN(name) JsonFields::boolean<&Element::name>(#name)

// The macros turn the member name into the JSON key, so renaming a member also changes the stored
// key and existing lists no longer decode. The order of the rows is the order written.
constexpr JsonField<Element> kFields[] = {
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
    JsonFields::integer<&Element::pointCount>("pointCount"),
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

// Guards against a row dropped or added by accident. A new member of the struct needs its row
// above and a new count here.
static_assert(std::size(kFields) == 40);

// The seven fields of a canvas configuration, read one by one and written in this order.
constexpr JsonField<CanvasConfig> kCanvasFields[] = {
    JsonFields::text<&CanvasConfig::backgroundColorHex>("backgroundColorHex"),
    JsonFields::boolean<&CanvasConfig::showGrid>("showGrid"),
    JsonFields::number<&CanvasConfig::gridSize>("gridSize"),
    JsonFields::boolean<&CanvasConfig::showRulers>("showRulers"),
    JsonFields::number<&CanvasConfig::zoom>("zoom"),
    JsonFields::number<&CanvasConfig::panX>("panX"),
    JsonFields::number<&CanvasConfig::panY>("panY"),
};

} // namespace

bool UIDesignElement::hasFiniteNumbers() const
{
    // Every floating-point member has to be in this list. The JSON library writes NaN and infinity
    // as null, which the strict reading then refuses for a number, and with it the whole element
    // list.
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
    OrderedJson json = writeJsonRecord<Element>(*this, kFields);
    // The other keys go in last, because the ordered object keeps the order of insertion.
    writeOtherJsonFields(json, otherFields);
    return json;
}

OrderedJson CanvasConfig::toJson() const
{
    return writeJsonRecord<CanvasConfig>(*this, kCanvasFields);
}

// A linear search. The pointer refers into elements, so it must not be kept across a change of
// that list.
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
    return Uuid::upperCase();
}

namespace UIDesignJson {

std::string encodeElements(const QList<UIDesignElement> &elements)
{
    // Starting from an explicit array makes an empty list come out as "[]"; a default JSON value
    // would be written as null.
    OrderedJson array = OrderedJson::array();
    for (const UIDesignElement &element : elements)
        array.push_back(element.toJson());
    // Non-ASCII text stays as UTF-8 rather than escapes, and the replace handler substitutes
    // invalid UTF-8 where the default would throw.
    return array.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string encodeCanvasConfig(const CanvasConfig &config)
{
    return config.toJson().dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<QList<UIDesignElement>> decodeElements(const char *utf8, size_t size)
{
    return readJsonRecordListKeepingOthers<Element>(utf8, size, kFields, &Element::otherFields);
}

std::optional<QList<UIDesignElement>> decodeElements(const std::string &text)
{
    return decodeElements(text.data(), text.size());
}

CanvasConfigReading readCanvasConfig(std::string_view text)
{
    CanvasConfigReading reading;
    // With exceptions off, a malformed text gives a discarded value, which is no object, so each
    // key below ends up reported as unreadable.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    for (const JsonField<CanvasConfig> &field : kCanvasFields) {
        bool read = false;
        if (json.is_object()) {
            if (const auto found = json.find(field.key); found != json.end())
                read = readJsonField(reading.config, field, *found);
        }
        // For {"zoom": 2, "gridSize": "16"} the zoom becomes 2, gridSize keeps its default because
        // a text is no number, and the six keys other than zoom are listed.
        if (!read)
            reading.unreadableKeys << QString::fromLatin1(field.key);
    }
    return reading;
}

std::string canvasConfigText(const CanvasConfig &config, std::string_view storedText)
{
    // Compares what the text reads as, not its bytes. Even a damaged text is therefore kept as
    // long as config equals the defaults it reads as.
    if (!storedText.empty() && readCanvasConfig(storedText).config == config)
        return std::string(storedText);
    const OrderedJson stored
        = OrderedJson::parse(storedText.begin(), storedText.end(), nullptr, false);
    if (!stored.is_object())
        return encodeCanvasConfig(config);
    OrderedJson json = config.toJson();
    // Only keys that config did not write are taken over, so the new values win. With {"zoom": 1,
    // "extra": 5} stored and a zoom of 2, the result has the seven keys with zoom 2, then "extra":
    // 5.
    for (const auto &[key, value] : stored.items()) {
        if (!json.contains(key))
            json[key] = value;
    }
    return json.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

} // namespace UIDesignJson
