#include "features/mindmap/MindMapDocument.h"

#include "core/JsonRecordList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

} // namespace

OrderedJson MindMapDocument::toJson() const
{
    OrderedJson json;
    json["id"] = id.toStdString();
    json["title"] = title.toStdString();
    json["rootNode"] = rootNode.toJson();
    json["themeId"] = themeId.toStdString();
    json["nodeCount"] = nodeCount;
    json["createdAt"] = createdAt.secondsSince1970 - referenceDateOffset;
    json["updatedAt"] = updatedAt.secondsSince1970 - referenceDateOffset;
    writeOtherJsonFields(json, otherFields);
    return json;
}

std::optional<MindMapDocument> MindMapDocument::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto member = [&](const char *key) { return json.find(key); };
    const auto id = member("id");
    const auto title = member("title");
    const auto root = member("rootNode");
    const auto themeId = member("themeId");
    const auto count = member("nodeCount");
    const auto created = member("createdAt");
    const auto updated = member("updatedAt");
    const auto end = json.end();
    if (id == end || !id->is_string() || title == end || !title->is_string() || root == end
        || themeId == end || !themeId->is_string() || count == end || !count->is_number_integer()
        || created == end || !created->is_number() || updated == end || !updated->is_number())
        return std::nullopt;
    const auto countValue = count->get<long long>();
    if (countValue < std::numeric_limits<int>::min()
        || countValue > std::numeric_limits<int>::max())
        return std::nullopt;
    std::optional<MindMapNode> tree = MindMapNode::fromJson(*root);
    if (!tree)
        return std::nullopt;
    MindMapDocument document;
    document.id = QString::fromStdString(id->get<std::string>());
    document.title = QString::fromStdString(title->get<std::string>());
    document.rootNode = std::move(*tree);
    document.themeId = QString::fromStdString(themeId->get<std::string>());
    document.nodeCount = int(countValue);
    document.createdAt = Date { created->get<double>() + referenceDateOffset };
    document.updatedAt = Date { updated->get<double>() + referenceDateOffset };
    document.otherFields = otherJsonFields(json, [](std::string_view key) {
        static constexpr std::string_view known[]
            = { "id", "title", "rootNode", "themeId", "nodeCount", "createdAt", "updatedAt" };
        return std::find(std::begin(known), std::end(known), key) != std::end(known);
    });
    return document;
}

std::string MindMapDocument::toJSONString() const
{
    try {
        return toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception &) {
        return "{}";
    }
}
