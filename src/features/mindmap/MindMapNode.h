#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct MindMapSiblings;

// One node of a mind map and, by value, its whole subtree: copying a node copies every
// descendant. The tree operations search depth-first in pre-order (the node itself, then each
// child completely before the next) and act on the first node whose id matches exactly.
//
// JSON form: "id", "title", "notes" (left out when absent), "isCollapsed", "colorHex" (left out
// when absent), "children" (always written), in this order. Reading requires id, title,
// isCollapsed and children with their types; notes and colorHex may be missing or null; other
// keys are kept (otherFields). Any failure anywhere makes the whole tree unreadable.
struct MindMapNode
{
    QString id;
    QString title;
    std::optional<QString> notes;
    bool isCollapsed = false;
    // A colour text of the shared hex parser; it recolours this node and its incoming line only.
    std::optional<QString> colorHex;
    std::vector<MindMapNode> children; // a QList would need the complete type
    // The stored keys this version does not read (a newer one's), as a compact JSON object;
    // written back after the others. Empty when there are none. A copy made as a new node
    // (regenerateIds) keeps them too.
    std::string otherFields;

    bool operator==(const MindMapNode &) const = default;

    // The deepest nesting a tree read from JSON or an outline may have (the root is level 0):
    // every tree operation recurses, so a deeper stored or imported tree would exhaust the stack.
    static constexpr int maxDepth = 256;

    // A new expanded leaf with a fresh id.
    static MindMapNode make(const QString &title);
    static QString newId(); // upper-case UUID text

    int nodeCount() const; // collapsed subtrees count
    std::optional<MindMapNode> findNode(const QString &nodeId) const;
    // The node whose direct child has the id; absent for this node's own id.
    std::optional<MindMapNode> findParent(const QString &nodeId) const;
    // The neighbours of the node in its parent's children (none for this node itself).
    MindMapSiblings siblings(const QString &nodeId) const;

    // Appends node as the last child of the node with the id and expands that node.
    bool addChild(const MindMapNode &node, const QString &parentId);
    // Inserts node right after the node with the id in the same parent (never beside this node).
    bool insertSibling(const MindMapNode &node, const QString &afterNodeId);
    // Removes the node with the id and its subtree (never this node itself).
    bool removeNode(const QString &nodeId);
    bool toggleCollapse(const QString &nodeId);
    bool updateNode(const QString &nodeId, const std::function<void(MindMapNode &)> &change);
    // Gives this node and every descendant a fresh id, parents before children.
    void regenerateIds();

    nlohmann::ordered_json toJson() const;
    // Nothing for a tree nested deeper than maxDepth.
    static std::optional<MindMapNode> fromJson(const nlohmann::json &json);
    // Pretty-printed JSON; "{}" when the tree cannot be encoded.
    std::string toJSONString() const;
    static std::optional<MindMapNode> fromJSONString(const std::string &utf8);

    // The tree as a bullet outline: two spaces per level, "- " and the title ("未命名主题" when
    // empty), then the notes (when not blank) one line each behind the indentation and "  > ".
    QString toMarkdown(int level = 0) const;
    // A tree read from an outline, keeping its nesting: a line's indentation is its leading
    // spaces and tabs (a tab to the next multiple of 4). Blank lines go. The first line is the
    // root, without leading "#" marks and their white space, then without a leading "- " or
    // "* ". A later line starting with ">" is a note line of the node made last (">" and one
    // space dropped; lines joined by "\n", trimmed, absent when empty). Any other line loses a
    // leading "- " or "* ", is skipped when empty, and hangs under the nearest earlier item with
    // a smaller indentation, else under the root; past maxDepth it hangs beside the deepest item
    // instead. No line at all gives one node "中心主题".
    static MindMapNode fromMarkdown(const QString &text);
};

struct MindMapSiblings
{
    std::optional<MindMapNode> previous;
    std::optional<MindMapNode> next;
};
