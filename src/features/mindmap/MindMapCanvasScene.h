#pragma once

#include "features/mindmap/MindMapLayout.h"
#include "features/mindmap/MindMapPainter.h"
#include "features/mindmap/MindMapViewport.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

class QPainter;

// What the canvas shows at one moment: its size, the open tree (none without a document), the
// theme, the zoom and pan (with a drag in progress), the selection, the node edited in place and
// what the pointer is over.
struct MindMapCanvasInput
{
    QSizeF canvasSize;
    const MindMapNode *root = nullptr;
    MindMapThemeType theme = MindMapThemeType::warmOrange;
    double scale = 1;
    QSizeF offset { 0, 0 }; // a default QSizeF is −1 × −1
    QPointF drag;
    std::optional<QString> selectedNodeId;
    std::optional<QString> editingNodeId;
    QString hoveredNodeId; // the bubble or its action cluster under the pointer
    bool isPlusHovered = false; // the pointer is on that node's add-child button
    // The hover's buttons fading in on the hovered node, and out on the node the pointer left
    // (painted only: a fading-out cluster takes no clicks).
    double hoverOpacity = 1;
    QString fadingNodeId;
    double fadingOpacity = 0;
    // The hovered node's add-child button springing toward 115 % (none: 115 % while hovered).
    std::optional<double> plusScale;
    double actionBarOpacity = 1;
    // The part of the canvas the action bar keeps to (the controls over the canvas left out);
    // empty: the whole canvas.
    QRectF overlayArea;
};

// The parts of the canvas a click can reach.
enum class MindMapCanvasTarget {
    background,
    bubble,
    notesButton,
    expandBadge,
    collapseButton,
    addChildButton,
    cluster, // the cluster's padding: keeps the buttons, does nothing
    barChild,
    barSibling,
    barEdit,
    barDelete,
    bar, // the action bar around its buttons
};

struct MindMapCanvasHit
{
    MindMapCanvasTarget target = MindMapCanvasTarget::background;
    QString nodeId;

    bool operator==(const MindMapCanvasHit &) const = default;
};

// One frame of the canvas: the map laid out on the content plane for the canvas's size (every
// frame anew, nothing kept), the plane's transform, the painting (the theme's dotted background
// fixed to the widget, then the connectors, bubbles and the selected node's action bar, only what
// the view can show) and the hit test of a point. The canvas widget and kelo-probe paint through
// it alike.
class MindMapCanvasScene final
{
public:
    explicit MindMapCanvasScene(const MindMapCanvasInput &input);
    // The frame over a layout made before for the same tree, theme and canvas size: the canvas
    // hit-tests the frame it painted last while nothing has changed since.
    MindMapCanvasScene(const MindMapCanvasInput &input, MindMapLayoutResult layout);

    const MindMapCanvasInput &input() const { return m_input; }
    const MindMapViewport::Plane &plane() const { return m_plane; }
    const MindMapLayoutResult &layout() const { return m_layout; }
    QTransform transform() const { return m_transform; } // plane → canvas

    const MindMapLayoutNode *node(const QString &id) const;
    // The node carrying the action bar: selected, laid out, and no title being edited.
    const MindMapLayoutNode *actionBarNode() const;
    // That node's action bar where it shows, in the plane: centred over the node, its centre
    // 26 points above the node's top edge, whatever bubbles it covers there. Only where that
    // leaves the overlay area is it moved into it, and where that would put it over the node
    // itself, under the node (moved in likewise). A node out of the view keeps its bar by it.
    // Nothing without an action bar node.
    std::optional<MindMapPainter::ActionBar> actionBar() const;
    MindMapPainter::ScreenNodeState stateOf(const MindMapLayoutNode &node) const;
    // As painted: with the hover's fades and the add-child button's spring.
    MindMapPainter::ScreenNodeState paintedStateOf(const MindMapLayoutNode &node) const;

    // Paints the frame, or the part of it within exposed (canvas coordinates) with the same
    // pixels there as the whole frame.
    void paint(QPainter &painter, const QRectF &exposed = QRectF()) const;
    // Frees the canvas-sized images the GUI thread's frames keep for the next one (a hidden
    // canvas paints no frames); the next frame makes them again.
    static void releaseKeptImages();
    MindMapCanvasHit hitTest(QPointF canvasPoint) const;
    // The tooltip of what lies at the point; empty for none.
    QString toolTip(QPointF canvasPoint) const;

private:
    MindMapCanvasInput m_input;
    MindMapViewport::Plane m_plane;
    MindMapLayoutResult m_layout;
    QTransform m_transform;
};
