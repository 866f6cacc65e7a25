/*
 * Maps a MindMapDocument to its JSON form and back through one table of fields, which toJson and
 * fromJson both hand to the shared record code. toJSONString adds the step from that JSON to text.
 */
#include "features/mindmap/MindMapDocument.h"

#include "core/JsonRecordList.h"

#include <nlohmann/json.hpp>

namespace {

// The tree under "rootNode", read with the depth limit of MindMapNode::fromJson.
constexpr JsonField<MindMapDocument> kRootNodeField {
    .key = "rootNode",
    .kind = JsonFieldKind::record,
    .setParsed =
        [](MindMapDocument &document, const nlohmann::json &value, bool, JsonReadProblem *) {
            // Parsed into a local first, so a value that is no valid tree leaves document.rootNode
            // as it was and returns false.
            std::optional<MindMapNode> tree = MindMapNode::fromJson(value);
            if (tree)
                document.rootNode = std::move(*tree);
            return tree.has_value();
        },
    .write = [](const MindMapDocument &document, const char *key,
                 nlohmann::ordered_json &json) { json[key] = document.rootNode.toJson(); },
};

// A member without a row here is neither written nor read, as with isReadOnly.
constexpr JsonField<MindMapDocument> kDocumentFields[] = {
    JsonFields::text<&MindMapDocument::id>("id"),
    JsonFields::text<&MindMapDocument::title>("title"),
    kRootNodeField,
    JsonFields::text<&MindMapDocument::themeId>("themeId"),
    JsonFields::integer<&MindMapDocument::nodeCount>("nodeCount"),
    JsonFields::secondsSince2001<&MindMapDocument::createdAt>("createdAt"),
    JsonFields::secondsSince2001<&MindMapDocument::updatedAt>("updatedAt"),
    JsonFields::otherKeys<&MindMapDocument::otherFields>(),
};

} // namespace

nlohmann::ordered_json MindMapDocument::toJson() const
{
    return writeJsonRecord<MindMapDocument>(*this, kDocumentFields);
}

std::optional<MindMapDocument> MindMapDocument::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<MindMapDocument>(json, kDocumentFields);
}

std::string MindMapDocument::toJSONString() const
{
    try {
        // With replace, invalid UTF-8 becomes U+FFFD instead of throwing, so one bad title does
        // not cost the whole export.
        return toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception &) {
        return "{}";
    }
}
