#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The layer tree of a design as the layers panel lists it, without widgets.
namespace UIDesignLayerTree {

// Indexes into the design's element list of the elements listed at the top: those without a
// parent or whose parent id names no element of the design, the top-most (last drawn) first.
QList<qsizetype> rootLayers(const QList<UIDesignElement> &elements);

// One row of the tree as it shows now.
struct Row
{
    qsizetype index = 0; // into the element list
    int level = 0;
    bool hasChildren = false; // a frame or group with at least one child: shows a chevron
    bool isCollapsed = false;
};

// The rows on show: every root, and below each frame or group with children that is not in
// collapsed its children in reverse order, one level deeper, and so on. Every element is listed
// at most once (a damaged list in which ids repeat cannot make it loop).
QList<Row> visibleRows(const QList<UIDesignElement> &elements, const QSet<QString> &collapsed);

// Indexes of the children of each id, in list order.
QHash<QString, QList<qsizetype>> childrenById(const QList<UIDesignElement> &elements);

// The size text of a frame preset: whole width and height joined by " × " ("393 × 852").
QString presetSizeText(const FramePreset &preset);

} // namespace UIDesignLayerTree
