/*
 * Turns a list of texts into a JSON array and back, with decode() reporting bad input as nothing
 * instead of throwing.
 */
#include "core/JsonStringList.h"

#include <nlohmann/json.hpp>

namespace JsonStringList {

QString encode(const QStringList &list)
{
    auto array = nlohmann::json::array();
    for (const QString &text : list)
        array.push_back(text.toStdString());
    // Bytes that are not UTF-8 are replaced; the default handler would throw.
    return QString::fromStdString(
        array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<QStringList> decode(std::string_view utf8)
{
    const auto json = nlohmann::json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return std::nullopt;
    QStringList list;
    for (const auto &element : json) {
        // One wrong element refuses the whole list.
        if (!element.is_string())
            return std::nullopt;
        list.append(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

} // namespace JsonStringList
