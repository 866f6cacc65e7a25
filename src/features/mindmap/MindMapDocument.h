#pragma once

#include "features/mindmap/MindMapNode.h"
#include "features/mindmap/MindMapTheme.h"
#include "platform/Date.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

// One mind map: its title, its tree and its theme. The document list is ordered by updatedAt,
// newest first. The document title and the root's title are independent after creation.
//
// JSON form (the JSON export): "id", "title", "rootNode", "themeId", "nodeCount", "createdAt",
// "updatedAt", all required when reading (other keys are kept); dates are seconds since
// 2001-01-01 00:00:00 UTC.
struct MindMapDocument
{
    QString id;
    QString title;
    MindMapNode rootNode;
    QString themeId = QStringLiteral("warmOrange");
    int nodeCount = 1; // as of the last save
    Date createdAt;
    Date updatedAt;
    // Not stored: set by the store when the stored tree did not decode. Such a document shows a
    // one-node tree titled like the document and is never written back.
    bool isReadOnly = false;
    // The keys of its JSON form this version does not read (a newer one's), as a compact JSON
    // object, written back after the others; empty when there are none.
    std::string otherFields;

    bool operator==(const MindMapDocument &) const = default;

    MindMapThemeType theme() const
    {
        return EnumText::valueOr(themeId, MindMapThemeType::warmOrange);
    }

    nlohmann::ordered_json toJson() const;
    static std::optional<MindMapDocument> fromJson(const nlohmann::json &json);
    // Pretty-printed; "{}" when it cannot be encoded.
    std::string toJSONString() const;

    static QString newId() { return MindMapNode::newId(); }
};

// What the list of mind maps shows of one, read from its row without decoding the tree.
struct MindMapSummary
{
    QString id;
    QString title;
    QString themeId = QStringLiteral("warmOrange");
    int nodeCount = 1; // as of the last save
    Date updatedAt;

    bool operator==(const MindMapSummary &) const = default;

    MindMapThemeType theme() const
    {
        return EnumText::valueOr(themeId, MindMapThemeType::warmOrange);
    }

    static MindMapSummary of(const MindMapDocument &document)
    {
        return { document.id, document.title, document.themeId, document.nodeCount,
            document.updatedAt };
    }
};
