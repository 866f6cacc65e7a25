#pragma once

#include "features/mindmap/MindMapNode.h"
#include "features/mindmap/MindMapTheme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// One placed node: its frame in canvas points and the colour it is drawn in.
struct MindMapLayoutNode
{
    QString id;
    QString title;
    std::optional<QString> notes;
    bool isCollapsed = false;
    int depth = 0; // 0 for the root
    int branchIndex = 0; // the first-level branch it belongs to; 0 for the root
    QRectF frame;
    QColor branchColor; // its own colour when it has one, else its branch's
    int childrenCount = 0; // direct children, whether collapsed or not

    bool operator==(const MindMapLayoutNode &) const = default;
};

// One connector from the middle of a parent's right edge to the middle of a child's left edge.
struct MindMapConnectionLine
{
    QString id;
    QPointF fromPoint;
    QPointF toPoint;
    QColor color;
    double lineWidth = 2;

    bool operator==(const MindMapConnectionLine &) const = default;
};

struct MindMapLayoutResult
{
    QList<MindMapLayoutNode> nodes; // depth-first pre-order, the root first
    QList<MindMapConnectionLine> lines; // one per node but the root, in the nodes' order
    QRectF bounds; // every frame, grown by 40 on each side
};

// The title font of a node bubble by depth: bold 16 at the root, demi-bold 14 at depth 1,
// medium 13 deeper. The layout measures deeper titles in the regular weight.
QFont mindMapTitleFont(int depth);

// The one layout of a mind map: a horizontal tree, the root at the left, its branches fanning
// out to the right. Deterministic and without a cache: every call measures every visible title
// once and keeps nothing.
namespace MindMapLayoutEngine {

// Origin x is the root's left edge; centre y the vertical centre of the root and its branches.
// The canvas passes its own origin, the picture export (100, 100).
MindMapLayoutResult layout(
    const MindMapNode &root, MindMapThemeType theme, double originX, double centerY);

// The size of one bubble: the title ("分支主题" when empty) measured in the depth's font, plus
// the depth's margins and 18 when the node has notes, at least the depth's minimum, each side
// rounded up to a whole point.
QSizeF nodeSize(const QString &title, int depth, bool hasNotes);

// The text of a connector id for one coordinate: the shortest decimal text that reads back as
// the same number, with ".0" when it has no fraction (300 → "300.0").
QString coordinateText(double value);

} // namespace MindMapLayoutEngine
