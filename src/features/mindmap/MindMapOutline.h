#pragma once

#include "features/mindmap/MindMapNode.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the outline panel: what a row shows of its node, and how deep the node sits.
struct MindMapOutlineItem
{
    QString id;
    QString title;
    std::optional<QString> notes;
    bool isCollapsed = false;
    int childrenCount = 0;
    int depth = 0; // 0 for the root

    bool operator==(const MindMapOutlineItem &) const = default;
};

// The rows of a tree: the node at depth, then, unless it is collapsed, the rows of each child at
// depth + 1, in order (a pre-order walk that leaves out everything below a collapsed node).
QList<MindMapOutlineItem> flattenOutline(const MindMapNode &node, int depth = 0);
