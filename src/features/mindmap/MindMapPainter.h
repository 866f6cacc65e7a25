#pragma once

#include "core/diagrams/DiagramExportService.h"
#include "features/mindmap/MindMapDocument.h"
#include "features/mindmap/MindMapLayout.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <utility>

#include <optional>

class QPainter;

// Draws a laid-out mind map: the connector curves and the node bubbles in their export look
// (the picture export's sizes, fills, outlines, shadows and collapsed badge), and the canvas's
// screen look (bubbles with their selection ring, notes button and action cluster, and the
// action bar of the selected node), all in plane coordinates. The export functions work on
// copies and may run on a worker thread; the screen ones belong to the GUI thread.
namespace MindMapPainter {

// The origin of the export's layout.
constexpr double exportOriginX = 100;
constexpr double exportCenterY = 100;

// The cubic curve of a connector: control points (from.x + c, from.y) and (to.x − c, to.y),
// c = max(0.48 × (to.x − from.x), 22).
QPainterPath connectorPath(QPointF from, QPointF to);
// The part of that curve whose points lie within area's vertical span (the curve runs
// monotonically from one end's height to the other's): the whole curve when it lies inside,
// empty when no part does. The canvas strokes only this piece of a connector that leaves the
// view: the rest could not show, and the rasterizer would still walk it.
QPainterPath connectorPathWithin(QPointF from, QPointF to, const QRectF &area);

// The collapsed badge of a node in the export look: a capsule right-aligned with the frame and
// then moved 30 points right. Empty when the node shows none (expanded, or no children).
QRectF collapsedBadgeRect(const MindMapLayoutNode &node, const QRectF &frame);

// The whole picture of a layout in picture coordinates (document point p at p − bounds'
// top-left): the theme's background, every connector, then every node.
void paintPicture(QPainter &painter, const MindMapLayoutResult &layout, MindMapThemeType theme);
void paintConnectors(QPainter &painter, const QList<MindMapConnectionLine> &lines, QPointF shift);
// The canvas's connectors: only their pieces within area (plane coordinates, the view grown by
// what antialiasing touches), each stroked as paintConnectors strokes the whole; a piece that
// cannot reach shown (when given: the part of the view being painted) is left out.
void paintConnectorsWithin(QPainter &painter, const QList<MindMapConnectionLine> &lines,
    const QRectF &area, const QRectF &shown = QRectF());
// The piece of one line that paintConnectorsWithin strokes; empty for none.
QPainterPath connectorPieceWithin(
    const MindMapConnectionLine &line, const QRectF &area, const QRectF &shown = QRectF());
// One node in the export look, in the given frame.
void paintExportNode(QPainter &painter, const MindMapLayoutNode &node, const QRectF &frame);

// The export picture of a document: laid out at (100, 100) in the theme, sized to the layout's
// bounds. Nothing for a layout without nodes or extent.
std::optional<DiagramPicture> exportPicture(
    const MindMapDocument &document, MindMapThemeType theme);

// Screen look

// How one bubble is shown on the canvas.
struct ScreenNodeState
{
    bool isSelected = false;
    bool isEditing = false; // the in-place editor covers the title; no action cluster
    bool showsActions = false; // hovered or selected, and not edited
    bool isPlusHovered = false; // the add-child button grows to 115 %
    // The buttons shown by hover (collapse and add child) fade in and out: their opacity now.
    double actionsOpacity = 1;
    // The add-child button's size against its rest size while it springs toward 115 % and back;
    // none: 115 % while hovered.
    std::optional<double> plusScale;
};

// The cluster right of a bubble: the expand badge (collapsed) or collapse button, then the
// add-child button. Its bounds, padding included, keep the buttons while the pointer crosses.
struct ActionCluster
{
    QRectF bounds; // empty: nothing shown
    QRectF collapseControl; // empty: none
    bool isExpandBadge = false;
    QRectF addChild; // empty: none
};
ActionCluster actionCluster(const MindMapLayoutNode &node, const ScreenNodeState &state);

// The notes button inside a bubble; empty when the node has no notes.
QRectF notesButtonRect(const MindMapLayoutNode &node);

// A bubble's text (its title and the expand badge's count), or all of it but the text: text
// blends onto a transparent image differently from onto the canvas, so a bubble kept as an
// image is kept without it.
enum class BubbleParts { all, withoutText, textOnly };
void paintScreenNode(QPainter &painter, const MindMapLayoutNode &node, const ScreenNodeState &state,
    BubbleParts parts = BubbleParts::all);

// The action bar of the selected node, centred over it with its centre 26 points above the top.
enum class ActionBarButton { child, sibling, edit, remove };
struct ActionBar
{
    QRectF bounds;
    QList<std::pair<ActionBarButton, QRectF>> buttons;
    QList<QRectF> dividers;
};
ActionBar actionBar(const MindMapLayoutNode &node);
void paintActionBar(QPainter &painter, const ActionBar &bar, double opacity = 1);

} // namespace MindMapPainter
