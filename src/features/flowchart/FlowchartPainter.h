#pragma once

#include "core/diagrams/DiagramExportService.h"
#include "features/flowchart/FlowchartCanvasLayout.h"
#include "features/flowchart/FlowchartDocument.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// Draws a flowchart in its export look: the theme's background, every edge (line, arrowhead,
// label box) under every node (shape with its soft shadow, up to three centred lines of text).
// Geometry comes from FlowchartGeometry and FlowchartShapes, so the canvas and the picture show
// the same lines and outlines; the canvas adds its own screen look (selection, handles, grid).
// Everything here works on copies and may run on a worker thread.
namespace FlowchartPainter {

constexpr double exportMargin = 40;
constexpr double labelBoxWidth = 80; // room the bounds keep for a label
constexpr double labelBoxHeight = 32;

// The box of the content: every node frame, every point of every drawable edge's route and an
// 80 × 32 box around each non-empty label, grown by the margin on every side and at least
// 120 × 80. Nothing without nodes or when a coordinate is not finite.
std::optional<QRectF> contentBounds(
    const FlowchartDocument &document, double margin = exportMargin);

// The text box of an edge label centred on position: the text in 11-point demi-bold with 6 and 2
// points of inset.
QRectF labelRect(const QString &label, QPointF position);

// The text of a node: its text, or "步骤" when empty; the rectangle it is laid out in (10 points
// in from the sides, 18 for decisions, 6 from top and bottom).
QString nodeText(const FlowchartNode &node);
QRectF nodeTextRect(const FlowchartNode &node, const QRectF &frame);

// One node in the export look, in the given frame.
void paintExportNode(
    QPainter &painter, const FlowchartNode &node, FlowchartThemeType theme, const QRectF &frame);
// One edge between its two nodes, moved by −shift.
void paintExportEdge(QPainter &painter, const FlowchartEdge &edge, const FlowchartNode &fromNode,
    const FlowchartNode &toNode, FlowchartThemeType theme, QPointF shift);
// The whole picture of the bounds' area in picture coordinates.
void paintPicture(QPainter &painter, const FlowchartDocument &document, FlowchartThemeType theme,
    const QRectF &bounds);

// The export picture of a document sized to its content bounds; nothing when there are none.
std::optional<DiagramPicture> exportPicture(
    const FlowchartDocument &document, FlowchartThemeType theme);

// The canvas as the page shows it, in the viewport's points: the theme's background and grid,
// then (with a document open) every edge on screen in its screen look (selected: 1.2 wider and in
// the accent, labels on their white boxes), the dashed preview of an anchor drag, every node on
// screen with its shadow, outline, label (not while edited in place), ring, start badge and
// handles, and the quick toolbar. What lies wholly off screen is not painted. Main thread only.
void paintCanvas(QPainter &painter, const FlowchartCanvas::Scene &scene, QSizeF viewport);
void paintCanvas(QPainter &painter, const FlowchartCanvas::Scene &scene,
    const QList<FlowchartCanvas::SceneEdge> &edges, QSizeF viewport);

// Where two paints of the canvas differ when the only change between their scenes is where the
// dragged node is (a drag step): the old and new places of the node and its lines with all that
// is drawn around them, in viewport points. Nothing when anything else changed.
std::optional<QRect> dragStepArea(
    const FlowchartCanvas::Scene &before, const FlowchartCanvas::Scene &after);

// The theme's grid over its background, for a pan at offset and the zoom.
// The selected node's quick toolbar in canvas coordinates; amount (0...1) is how far it has come
// in or is still there going out: its opacity, and its scale from 0.88 about its centre.
void paintQuickToolbar(QPainter &painter, const FlowchartNode &node, double amount = 1);
void paintGrid(
    QPainter &painter, FlowchartThemeType theme, double scale, QSizeF offset, QSizeF viewport);

// The colour of an edge's line and arrowhead on screen: the accent when selected, else its own
// colour, else the theme's line colour.
QColor screenLineColor(const FlowchartEdge &edge, bool selected, FlowchartThemeType theme);

} // namespace FlowchartPainter
