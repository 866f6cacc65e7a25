/*
 * Flattens a design's element list, where nesting exists only as parent ids, into the rows of a
 * tree. visibleRows takes its starting points from rootLayers and its descents from childrenById,
 * then walks depth first. Rows and roots carry indexes into the list they were computed from, so
 * they must be recomputed once that list changes.
 */
#include "features/uidesign/UIDesignLayerTree.h"

#include <QHash>

#include <cmath>

namespace UIDesignLayerTree {

namespace {

bool isContainer(const UIDesignElement &element)
{
    return element.type == UIElementType::frame || element.type == UIElementType::group;
}

} // namespace

QList<qsizetype> rootLayers(const QList<UIDesignElement> &elements)
{
    // All ids are gathered first because a parent may stand later in the list than its child.
    QSet<QString> ids;
    ids.reserve(elements.size());
    for (const UIDesignElement &element : elements)
        ids.insert(element.id);
    QList<qsizetype> roots;
    for (qsizetype i = elements.size() - 1; i >= 0; --i) {
        const UIDesignElement &element = elements.at(i);
        if (!element.parentId || !ids.contains(*element.parentId))
            roots.append(i);
    }
    return roots;
}

// Keys are parent ids as stored, so one that names no element gets an entry too. The ascending
// order matters: visibleRows relies on it to show the last child first.
QHash<QString, QList<qsizetype>> childrenById(const QList<UIDesignElement> &elements)
{
    QHash<QString, QList<qsizetype>> children;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements.at(i).parentId)
            children[*elements.at(i).parentId].append(i);
    }
    return children;
}

QList<Row> visibleRows(const QList<UIDesignElement> &elements, const QSet<QString> &collapsed)
{
    const QHash<QString, QList<qsizetype>> children = childrenById(elements);
    QList<Row> rows;
    QList<bool> listed(elements.size(), false);
    // Depth first with an explicit stack, so deep nesting cannot exhaust the call stack.
    struct Pending
    {
        qsizetype index;
        int level;
    };
    QList<Pending> stack;
    const QList<qsizetype> roots = rootLayers(elements);
    // Roots are pushed in reverse so the first is popped first. With frame 0 holding 1 and 2, and
    // a root 3, the rows come out as 3, 0, 2, 1.
    for (auto it = roots.crbegin(); it != roots.crend(); ++it)
        stack.append({ *it, 0 });
    while (!stack.isEmpty()) {
        const Pending next = stack.takeLast();
        // When two elements share an id, both push the same children; the second visit is dropped
        // here.
        if (listed.at(next.index))
            continue;
        listed[next.index] = true;
        const UIDesignElement &element = elements.at(next.index);
        const auto found = children.constFind(element.id);
        Row row;
        row.index = next.index;
        row.level = next.level;
        row.hasChildren = isContainer(element) && found != children.cend() && !found->isEmpty();
        // Set from the id alone, so a row without children can carry it too.
        row.isCollapsed = collapsed.contains(element.id);
        rows.append(row);
        if (row.hasChildren && !row.isCollapsed) {
            // Children show last-drawn first; the stack pops the last pushed first.
            for (const qsizetype child : *found)
                stack.append({ child, next.level + 1 });
        }
    }
    return rows;
}

QString presetSizeText(const FramePreset &preset)
{
    const auto whole
        = [](double value) { return QString::number(static_cast<long long>(std::trunc(value))); };
    return whole(preset.width) + QStringLiteral(" × ") + whole(preset.height);
}

} // namespace UIDesignLayerTree
