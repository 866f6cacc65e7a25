#pragma once

#include "core/EnumText.h"
#include "features/flowchart/FlowchartDocument.h"
#include "features/flowchart/FlowchartGeometry.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class FlowchartViewModel;

// What the flowchart canvas shows and where a pointer lands on it, without widgets: the numbers
// of the grid, the zoom, the gestures and the quick toolbar, the scene one paint draws and the
// hit test in z-order. The canvas page, the probe and the benchmark share it, so what is painted
// and what is hit are decided in one place.
//
// Canvas coordinates are the nodes' units; a canvas point c is shown at c × scale + offset in the
// viewport (offset includes a pan still in progress).
namespace FlowchartCanvas {

constexpr double gridStep = 20; // canvas units between grid lines
constexpr double gridLineWidth = 0.7; // viewport points, whatever the zoom
constexpr double gridOpacity = 0.85;
// Pinch and wheel zoom about the pointer; the panel's buttons step within narrower limits.
constexpr double minZoom = 0.25;
constexpr double maxZoom = 3.0;
constexpr double buttonMinZoom = 0.4;
constexpr double buttonMaxZoom = 2.5;
constexpr double buttonZoomStep = 0.15;
constexpr double wheelZoomFactor = 0.035; // per unit of a mouse wheel's delta
constexpr double preciseZoomFactor = 0.005; // per unit of a precise (trackpad) delta
// Gestures, in canvas units (the background's in viewport points).
constexpr double clickTravel = 3; // a node press moving at most this far is a click
constexpr double doubleClickSeconds = 0.35;
constexpr double anchorDragStart = 10; // an anchor drag starts after this much travel
constexpr double anchorClickTravel = 4; // ending nearer than this to its start: a click
constexpr double magnetMargin = 45; // a drop this close to a node's frame connects to it
constexpr double backgroundClickTravel = 4;
constexpr double handleHitSize = 36;
constexpr double handleSize = 16;
constexpr double lineHitWidth = 16;
constexpr double quickToolbarLift = 24; // centre of the quick toolbar above the node's top
constexpr int centerAnimationMs = 250;
constexpr int resetAnimationMs = 200;

// Grid line positions along one axis of extent points: from the first line at or below −step
// while below extent + step, starting where the pan puts the canvas origin (fmod twice, so the
// first position is in [−step, 0)).
QList<double> gridLines(double origin, double step, double extent);

// Zoom to requested (limited to [minZoom, maxZoom]) keeping the canvas point under anchor (a
// viewport point) in place. Nothing changes when the limited value is within 0.0001 of scale.
struct Zoom
{
    double scale = 1;
    QSizeF offset { 0, 0 };
    bool changed = false;
};
Zoom zoomAbout(double scale, QSizeF offset, double requested, QPointF anchor);
// The zoom panel's buttons: one step of buttonZoomStep within [buttonMinZoom, buttonMaxZoom].
double zoomedIn(double scale);
double zoomedOut(double scale);
// "100%": the percentage with its fraction dropped.
QString zoomPercentText(double scale);

// The quick toolbar above the selected node, in canvas units: its card and its four buttons
// (connect, edit, duplicate, delete) left to right.
enum class ToolbarButton { connect, edit, duplicate, remove };
struct QuickToolbar
{
    QRectF card;
    QList<std::pair<ToolbarButton, QRectF>> buttons;
};
// Its name ("connect", "edit", "duplicate", "delete"), title ("连线", ...) and symbol.
EnumTextTable<ToolbarButton, 3> enumTextTable(ToolbarButton);
QuickToolbar quickToolbar(const FlowchartNode &node);
QString toolbarButtonBadge(ToolbarButton button); // "C", "Space", "Ctrl+D", "Del"

// Everything one paint of the canvas draws, copied from the view model at the moment of the
// paint, plus the pointer's hover and the viewport.
struct Scene
{
    bool hasDocument = false;
    QList<FlowchartNode> nodes; // live nodes: the dragged one moved by its drag
    QList<FlowchartEdge> edges;
    FlowchartThemeType theme = FlowchartThemeType::classicLight;
    std::optional<QString> selectedNodeId;
    std::optional<QString> selectedEdgeId;
    std::optional<QString> editingNodeId;
    std::optional<QString> draggingNodeId;
    bool isConnectMode = false;
    std::optional<QString> connectSourceNodeId;
    std::optional<QString> connectingStartNodeId;
    std::optional<FlowchartAnchor> connectingStartAnchor;
    std::optional<QPointF> connectingCurrentPoint;
    std::optional<QString> hoveredNodeId;
    double scale = 1;
    QSizeF offset { 0, 0 }; // QSizeF() would be −1 × −1
    // How far the quick toolbar has come in (0...1): its opacity, and its scale from 0.88.
    double quickToolbarAmount = 1;
    // Looks still fading (0...1): the hovered node's hover (its handles and, in connect mode, the
    // stronger colour of its ring) has come in by hoverAmount; the node the pointer left keeps
    // fadingHoverAmount of it; the node whose selection a click cleared keeps
    // fadingSelectionAmount of its selection ring and handles.
    double hoverAmount = 1;
    std::optional<QString> fadingHoverNodeId;
    double fadingHoverAmount = 0;
    std::optional<QString> fadingSelectionNodeId;
    double fadingSelectionAmount = 0;

    QPointF toView(QPointF canvas) const;
    QPointF toCanvas(QPointF view) const;
    const FlowchartNode *node(const QString &id) const;
    bool showsQuickToolbar() const;
    bool showsHandles(const FlowchartNode &node) const;
    // The node's frame grown by magnetMargin holds the pointer of a running anchor drag.
    bool isMagneticTarget(const FlowchartNode &node) const;
    bool operator==(const Scene &) const = default;
};
Scene sceneOf(const FlowchartViewModel &viewModel);

// The drawable edges of a scene (both nodes present) with their geometry, in document order.
struct SceneEdge
{
    const FlowchartEdge *edge = nullptr;
    FlowchartGeometry::EdgeGeometry geometry;
};
QList<SceneEdge> sceneEdges(const Scene &scene);

// What lies under a canvas point, top first: the quick toolbar, an anchor handle (36-point
// square, above its node), the nodes from the last, the labels and the 16-point stroked outline
// of each line from the last edge, else the background.
struct Hit
{
    enum class Kind { background, toolbar, handle, node, label, edge };
    Kind kind = Kind::background;
    QString id; // node or edge id; the button's name for the toolbar
    std::optional<FlowchartAnchor> anchor; // for handles
    std::optional<ToolbarButton> button;

    // Its case name ("background", "toolbar", ...).
    friend EnumTextTable<Kind> enumTextTable(Kind);
};
Hit hitTest(const Scene &scene, QPointF canvasPoint);
// The same with the edges' geometry computed once for the paint.
Hit hitTest(const Scene &scene, const QList<SceneEdge> &edges, QPointF canvasPoint);

// Where an anchor drag from source dropped at point connects: the first node (document order),
// other than source, whose frame grown by magnetMargin holds the point, at its nearest anchor.
struct DropTarget
{
    QString nodeId;
    FlowchartAnchor anchor = FlowchartAnchor::top;
};
std::optional<DropTarget> dropTarget(
    const QList<FlowchartNode> &nodes, const QString &sourceNodeId, QPointF point);

} // namespace FlowchartCanvas
