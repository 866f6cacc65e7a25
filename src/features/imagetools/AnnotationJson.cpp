#include "features/imagetools/AnnotationJson.h"

#include "core/Theme.h"

namespace AnnotationJson {
namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

Json point(QPointF p)
{
    return Json::array({ p.x(), p.y() });
}

std::string colorText(const QColor &color)
{
    const QColor rgb = color.toRgb();
    QString text = rgb.alpha() == 255
        ? QString::asprintf("%02X%02X%02X", rgb.red(), rgb.green(), rgb.blue())
        : QString::asprintf("%02X%02X%02X%02X", rgb.alpha(), rgb.red(), rgb.green(), rgb.blue());
    return utf8(text);
}

std::optional<QPointF> readPoint(const nlohmann::json &value)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    return QPointF(value[0].get<double>(), value[1].get<double>());
}

QString text(const nlohmann::json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

nlohmann::ordered_json toJson(const AnnotationElement &e)
{
    Json points = Json::array();
    for (const QPointF &p : e.points)
        points.push_back(point(p));
    return {
        { "id", utf8(e.id.toString(QUuid::WithoutBraces).toUpper()) },
        { "tool", utf8(rawValue(e.tool)) },
        { "startPoint", point(e.startPoint) },
        { "endPoint", point(e.endPoint) },
        { "points", points },
        { "strokeColor", colorText(e.strokeColor) },
        { "strokeWidth", e.strokeWidth },
        { "hasBorder", e.hasBorder },
        { "fillColor", colorText(e.fillColor) },
        { "fillOpacity", e.fillOpacity },
        { "borderLineStyle", utf8(rawValue(e.borderLineStyle)) },
        { "borderCornerRadius", e.borderCornerRadius },
        { "text", utf8(e.text) },
        { "fontSize", e.fontSize },
        { "stepNumber", e.stepNumber },
        { "fontFamily", utf8(rawValue(e.fontFamily)) },
        { "fontWeight", utf8(rawValue(e.fontWeight)) },
        { "textBackgroundColor", colorText(e.textBackgroundColor) },
        { "textBackgroundOpacity", e.textBackgroundOpacity },
        { "intensity", e.intensity },
    };
}

std::optional<AnnotationElement> fromJson(const nlohmann::json &value)
{
    if (!value.is_object())
        return std::nullopt;
    AnnotationElement e;
    const auto tool = value.contains("tool") && value["tool"].is_string()
        ? editorToolTypeFromRaw(text(value["tool"]))
        : std::nullopt;
    const auto start = value.contains("startPoint") ? readPoint(value["startPoint"]) : std::nullopt;
    const auto end = value.contains("endPoint") ? readPoint(value["endPoint"]) : std::nullopt;
    if (!tool || !start || !end)
        return std::nullopt;
    e.tool = *tool;
    e.startPoint = *start;
    e.endPoint = *end;
    // Unset colours: the stroke colour is always set by the creator; red stands in.
    e.strokeColor = colorFromHex(QStringLiteral("D32F2F"));
    const auto string = [&](const char *key) -> std::optional<QString> {
        if (value.contains(key) && value[key].is_string())
            return text(value[key]);
        return std::nullopt;
    };
    const auto number = [&](const char *key, auto &field) {
        if (value.contains(key) && value[key].is_number())
            field = value[key].get<std::decay_t<decltype(field)>>();
    };
    if (const auto id = string("id"); id && !QUuid::fromString(*id).isNull())
        e.id = QUuid::fromString(*id);
    if (value.contains("points") && value["points"].is_array()) {
        for (const auto &entry : value["points"]) {
            const auto p = readPoint(entry);
            if (!p)
                return std::nullopt;
            e.points.append(*p);
        }
    }
    if (const auto c = string("strokeColor"))
        e.strokeColor = colorFromHex(*c);
    if (const auto c = string("fillColor"))
        e.fillColor = colorFromHex(*c);
    if (const auto c = string("textBackgroundColor"))
        e.textBackgroundColor = colorFromHex(*c);
    number("strokeWidth", e.strokeWidth);
    if (value.contains("hasBorder") && value["hasBorder"].is_boolean())
        e.hasBorder = value["hasBorder"].get<bool>();
    number("fillOpacity", e.fillOpacity);
    if (const auto s = string("borderLineStyle"))
        e.borderLineStyle = borderLineStyleFromRaw(*s).value_or(e.borderLineStyle);
    number("borderCornerRadius", e.borderCornerRadius);
    if (const auto s = string("text"))
        e.text = *s;
    number("fontSize", e.fontSize);
    number("stepNumber", e.stepNumber);
    if (const auto s = string("fontFamily"))
        e.fontFamily = annotationFontFamilyFromRaw(*s).value_or(e.fontFamily);
    if (const auto s = string("fontWeight"))
        e.fontWeight = annotationFontWeightFromRaw(*s).value_or(e.fontWeight);
    number("textBackgroundOpacity", e.textBackgroundOpacity);
    number("intensity", e.intensity);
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
