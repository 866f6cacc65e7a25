#pragma once

#include "features/imagetools/AnnotationElement.h"

#include <nlohmann/json.hpp>

#include <optional>

// An annotation as a JSON object with the record's field names: the tool by its raw value,
// points as [x, y], colours as "RRGGBB" (or "AARRGGBB" when not opaque), enumerations by raw
// value. A missing field takes the value an element gets when its creator does not set it.
namespace AnnotationJson {

nlohmann::ordered_json toJson(const AnnotationElement &element);
// Absent when the value is not an object, its tool, start or end point is missing or wrong, or
// its points are a list holding something other than points.
std::optional<AnnotationElement> fromJson(const nlohmann::json &value);
// A list of elements (a JSON array); absent when any element fails.
std::optional<QList<AnnotationElement>> listFromJson(const nlohmann::json &value);

} // namespace AnnotationJson
