#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

// A list of texts as a TEXT column stores it: a compact JSON array of strings, ["a","b"].
namespace JsonStringList {

QString encode(const QStringList &list);
// The list, or nothing when the text is not a JSON array of strings.
std::optional<QStringList> decode(std::string_view utf8);

} // namespace JsonStringList
