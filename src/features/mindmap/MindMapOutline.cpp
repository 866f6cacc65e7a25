/*
 * Walks the tree in pre-order and appends one row per node to a single shared list; a collapsed
 * node still gives its row with its full child count.
 */
#include "features/mindmap/MindMapOutline.h"

namespace {

void append(QList<MindMapOutlineItem> &items, const MindMapNode &node, int depth)
{
    items.append(
        { node.id, node.title, node.notes, node.isCollapsed, int(node.children.size()), depth });
    if (node.isCollapsed)
        return;
    for (const MindMapNode &child : node.children)
        append(items, child, depth + 1);
}

} // namespace

QList<MindMapOutlineItem> flattenOutline(const MindMapNode &node, int depth)
{
    QList<MindMapOutlineItem> items;
    append(items, node, depth);
    return items;
}
