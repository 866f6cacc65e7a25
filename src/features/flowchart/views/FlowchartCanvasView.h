#pragma once

#include "features/flowchart/FlowchartCanvasLayout.h"
#include "platform/CoalescedWork.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class FlowchartViewModel;
class QLineEdit;
class QVariantAnimation;
class FlowchartConnectBanner;
class DiagramZoomControl;
class ShortcutHintsBar;

// The flowchart's editing surface: one custom-painted widget showing the open chart over the
// theme's grid through FlowchartPainter, with the connect banner, the zoom panel and the hints
// bar as child widgets and a line edit over a node whose label is edited in place.
//
// Presses are routed by FlowchartCanvas::hitTest: the quick toolbar, an anchor handle (a drag of
// 10 canvas units starts a connection, dropped within 45 of another node it connects to that
// node's nearest side; ending within 4 of its start toggles click-to-connect mode), a node (up to
// 3 units of travel is a click, a second click within 0.35 s edits its label, more travel moves
// it), a line or its label (selects it), else the background (under 4 points a click that clears
// the selection, more a pan). The wheel zooms about the pointer (a trackpad pans unless Ctrl is
// held), as does a pinch. Every change goes through the view model; its changes repaint once per
// turn of the event loop.
class FlowchartCanvasView final : public QWidget
{
    Q_OBJECT

public:
    explicit FlowchartCanvasView(FlowchartViewModel &viewModel, QWidget *parent = nullptr);
    ~FlowchartCanvasView() override;

    FlowchartViewModel &viewModel() const { return m_viewModel; }
    // What one paint draws now (the pan in progress and a running ease included).
    FlowchartCanvas::Scene scene() const;
    QLineEdit *inlineEditor() const { return m_editor; }
    DiagramZoomControl *zoomPanel() const { return m_zoomPanel; }
    FlowchartConnectBanner *connectBanner() const { return m_banner; }
    bool isAnimating() const;
    // The quick toolbar comes in and goes out over 0.15 s (opacity, and scale from 0.88): how far
    // the shown one has come, and whether one that went away is still fading.
    double quickToolbarAmount() const { return m_toolbarAmount; }
    bool isQuickToolbarLeaving() const { return m_leavingToolbar.has_value(); }
    // The hovered node's hover look comes in over 0.15 s (and the one left goes out); the ring
    // and handles of a node whose selection a click cleared fade over 0.15 s.
    double hoverAmount() const { return m_hoverAmount; }
    const std::optional<QString> &fadingSelectionNodeId() const { return m_fadingSelectionNodeId; }
    double fadingSelectionAmount() const { return m_fadingSelectionAmount; }
    // Ends the toolbar's, the hover's and the selection's transitions at once (screenshots and
    // tests).
    void finishAnimations();
    // The clock of double clicks in seconds; tests set their own.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }
    // Zoom about a viewport point, limited to the pinch and wheel range.
    void zoomTo(double requestedScale, QPointF anchor);
    // The zoom panel's actions.
    void zoomInStep();
    void zoomOutStep();
    void resetZoomAnimated();
    void centreOnContent();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Gesture { none, toolbar, handle, node, edge, background };

    void onViewModelChanged();
    void onViewportChanged();
    void animateViewport(double fromScale, QSizeF fromOffset, int durationMs);
    void layoutOverlays();
    void syncEditor();
    void commitEditor();
    void updateHover(QPointF viewPoint);
    void setHoveredNode(const std::optional<QString> &nodeId);
    void fadeOutSelection(const QString &nodeId);
    void updateQuickToolbar();
    void finishNodeClick(const QString &nodeId);
    QPointF canvasPoint(QPointF viewPoint) const;

    FlowchartViewModel &m_viewModel;
    CoalescedWork m_refresh;
    FlowchartConnectBanner *m_banner = nullptr;
    DiagramZoomControl *m_zoomPanel = nullptr;
    ShortcutHintsBar *m_hints = nullptr;
    QLineEdit *m_editor = nullptr;
    QString m_editorNodeId;

    // The gesture of the pressed button.
    Gesture m_gesture = Gesture::none;
    FlowchartCanvas::Hit m_pressHit;
    QPointF m_pressView;
    QPointF m_pressCanvas;
    bool m_anchorDragStarted = false;
    bool m_nodeMoved = false;
    QSizeF m_dragCurrent { 0, 0 }; // a background pan in progress, viewport points
    // The scene of the last paint or repaint request: a drag step from it repaints only its area.
    std::optional<FlowchartCanvas::Scene> m_requestedScene;
    std::optional<QString> m_hoveredNodeId;
    QString m_lastClickNodeId;
    double m_lastClickTime = 0;
    std::function<double()> m_clock;

    // The viewport as last shown, and the ease toward the view model's values.
    double m_shownScale = 1;
    QSizeF m_shownOffset { 0, 0 };
    double m_fromScale = 1;
    QSizeF m_fromOffset { 0, 0 };
    QVariantAnimation *m_animation = nullptr;

    // The quick toolbar's transition: the node it is shown over and how far it has come in, and
    // the one that went away (as last shown) fading out.
    std::optional<QString> m_toolbarNodeId;
    std::optional<FlowchartNode> m_toolbarNode;
    double m_toolbarAmount = 1;
    std::optional<FlowchartNode> m_leavingToolbar;
    double m_leavingFrom = 0;
    double m_leavingAmount = 0;
    QVariantAnimation *m_toolbarAnimation = nullptr;

    // The hover's transition: how far the hovered node's look has come in (from where it
    // started), and the node left fading out.
    double m_hoverAmount = 1;
    double m_hoverFrom = 0;
    std::optional<QString> m_fadingHoverNodeId;
    double m_fadingHoverFrom = 0;
    double m_fadingHoverAmount = 0;
    QVariantAnimation *m_hoverAnimation = nullptr;
    // A cleared selection's ring and handles fading out.
    std::optional<QString> m_fadingSelectionNodeId;
    double m_fadingSelectionAmount = 0;
    QVariantAnimation *m_selectionAnimation = nullptr;
};
