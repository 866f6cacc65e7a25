#include "features/imagetools/AnnotationJson.h"

#include "core/JsonRecordList.h"
#include "core/Theme.h"

#include <algorithm>
#include <string_view>

namespace AnnotationJson {
namespace {

using Json = nlohmann::ordered_json;
using Element = AnnotationElement;

// A member whose JSON value writeValue gives and readValue takes back (nothing: the value is
// refused, the member kept), handed the parsed value as a nested record is.
template<auto member, auto readValue, auto writeValue>
constexpr JsonField<Element> parsed(const char *key)
{
    return { .key = key,
        .kind = JsonFieldKind::record,
        .setParsed =
            [](Element &e, const nlohmann::json &value, bool, JsonReadProblem *) {
                auto read = readValue(value);
                if (read)
                    e.*member = std::move(*read);
                return read.has_value();
            },
        .write = [](const Element &e, const char *name,
                     Json &json) { json[name] = writeValue(e.*member); } };
}

// An upper-case UUID without braces; a text that is no UUID (or the null one) is refused.
std::optional<QUuid> readId(const nlohmann::json &value)
{
    const QUuid id = value.is_string() ? QUuid::fromString(value.get<std::string>()) : QUuid();
    return id.isNull() ? std::nullopt : std::optional(id);
}

std::string idText(const QUuid &id)
{
    return jsonText(id.toString(QUuid::WithoutBraces).toUpper());
}

// "RRGGBB", or "AARRGGBB" when not opaque; any text reads as colorFromHex reads it.
std::optional<QColor> readColor(const nlohmann::json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return colorFromHex(QString::fromStdString(value.get<std::string>()));
}

std::string colorText(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return jsonText(rgb.alpha() == 255
            ? QString::asprintf("%02X%02X%02X", rgb.red(), rgb.green(), rgb.blue())
            : QString::asprintf(
                "%02X%02X%02X%02X", rgb.alpha(), rgb.red(), rgb.green(), rgb.blue()));
}

// [x, y].
std::optional<QPointF> readPoint(const nlohmann::json &value)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    return QPointF(value[0].get<double>(), value[1].get<double>());
}

Json pointJson(const QPointF &p)
{
    return Json::array({ p.x(), p.y() });
}

// A list of [x, y]: one holding anything else is refused, a value that is no list reads as none.
std::optional<QList<QPointF>> readPoints(const nlohmann::json &value)
{
    QList<QPointF> points;
    if (!value.is_array())
        return points;
    for (const auto &entry : value) {
        const std::optional<QPointF> p = readPoint(entry);
        if (!p)
            return std::nullopt;
        points.append(*p);
    }
    return points;
}

Json pointsJson(const QList<QPointF> &points)
{
    Json list = Json::array();
    for (const QPointF &p : points)
        list.push_back(pointJson(p));
    return list;
}

constexpr JsonField<Element> kFields[] = {
    parsed<&Element::id, &readId, &idText>("id"),
    JsonFields::enumeration<&Element::tool>("tool"),
    parsed<&Element::startPoint, &readPoint, &pointJson>("startPoint"),
    parsed<&Element::endPoint, &readPoint, &pointJson>("endPoint"),
    parsed<&Element::points, &readPoints, &pointsJson>("points"),
    parsed<&Element::strokeColor, &readColor, &colorText>("strokeColor"),
    JsonFields::number<&Element::strokeWidth>("strokeWidth"),
    JsonFields::boolean<&Element::hasBorder>("hasBorder"),
    parsed<&Element::fillColor, &readColor, &colorText>("fillColor"),
    JsonFields::number<&Element::fillOpacity>("fillOpacity"),
    JsonFields::enumeration<&Element::borderLineStyle>("borderLineStyle"),
    JsonFields::number<&Element::borderCornerRadius>("borderCornerRadius"),
    JsonFields::text<&Element::text>("text"),
    JsonFields::number<&Element::fontSize>("fontSize"),
    JsonFields::integer<&Element::stepNumber>("stepNumber"),
    JsonFields::enumeration<&Element::fontFamily>("fontFamily"),
    JsonFields::enumeration<&Element::fontWeight>("fontWeight"),
    parsed<&Element::textBackgroundColor, &readColor, &colorText>("textBackgroundColor"),
    JsonFields::number<&Element::textBackgroundOpacity>("textBackgroundOpacity"),
    JsonFields::number<&Element::intensity>("intensity"),
};

// The fields an element is refused without (missing or refused): points may be missing but not
// hold anything but points. Any other field missing or refused keeps a new element's value.
constexpr std::string_view kNeededKeys[] = { "tool", "startPoint", "endPoint", "points" };

} // namespace

nlohmann::ordered_json toJson(const AnnotationElement &element)
{
    return writeJsonRecord<Element>(element, kFields);
}

std::optional<AnnotationElement> fromJson(const nlohmann::json &value)
{
    if (!value.is_object())
        return std::nullopt;
    AnnotationElement e;
    // The creator always sets the stroke colour; red stands in where it is missing.
    e.strokeColor = colorFromHex(QStringLiteral("D32F2F"));
    // A missing key reads as null, which only the points take (as none).
    const nlohmann::json missing;
    for (const JsonField<Element> &field : kFields) {
        const auto found = value.find(field.key);
        if (!readJsonField(e, field, found == value.end() ? missing : *found, true)
            && std::ranges::count(kNeededKeys, std::string_view(field.key)))
            return std::nullopt;
    }
    return e;
}

std::optional<QList<AnnotationElement>> listFromJson(const nlohmann::json &value)
{
    if (!value.is_array())
        return std::nullopt;
    QList<AnnotationElement> elements;
    for (const auto &entry : value) {
        auto element = fromJson(entry);
        if (!element)
            return std::nullopt;
        elements.append(*element);
    }
    return elements;
}

} // namespace AnnotationJson
