#pragma once

#include "features/mindmap/MindMapCanvasScene.h"
#include "platform/CoalescedWork.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DiagramZoomControl;
class MindMapViewModel;
class QLineEdit;
class QVariantAnimation;
class ShortcutHintsBar;

// The canvas of the mind-map page: one custom-painted widget that lays the open map out at every
// paint and draws it through MindMapCanvasScene (dotted background, connectors, bubbles, the
// action cluster of the hovered or selected bubble and the selected node's action bar), with the
// zoom control and the hints bar as child widgets and one line edit for the title edited in place.
// The controls keep apart inside the canvas (the hints a row higher where the canvas is narrow)
// and the action bar keeps above them, off other bubbles where it can.
//
// A press that travels 10 points pans (also from a bubble), less is a click; a second click on a
// bubble within 0.35 s edits its title. The wheel zooms about the pointer, a touchpad pans (or
// zooms with Ctrl held), a pinch zooms, all within 25–300 % and not while a title is edited.
// Zoom, pan and selection live in the view model; the canvas keeps only the drag in progress,
// the pointer's hover and each bubble's last click.
class MindMapCanvasView final : public QWidget
{
    Q_OBJECT

public:
    explicit MindMapCanvasView(MindMapViewModel &viewModel, QWidget *parent = nullptr);
    ~MindMapCanvasView() override;

    // The frame as painted now.
    MindMapCanvasScene scene() const;
    DiagramZoomControl *zoomControl() const { return m_zoom; }
    ShortcutHintsBar *hintsBar() const { return m_hints; }
    QLineEdit *inlineEditor() const { return m_editor; }
    QPointF dragOffset() const { return m_drag; }

    // The time of clicks in seconds; the tests set their own clock.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }
    // The zoom requested by wheel or pinch, clamped, about a point of the canvas.
    void zoomTo(double requested, QPointF anchor);
    // Ends the running eases at once (screenshots and tests).
    void finishAnimations();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    MindMapCanvasInput input() const;
    // The frame as painted last, for hit tests: laid out anew only after a change.
    MindMapCanvasScene shownScene() const;
    void refresh();
    void syncEditor();
    void placeControls();
    void click(const MindMapCanvasHit &hit);
    void backgroundTapped();
    void setHover(const QString &nodeId, bool plus);
    // Runs change, then eases the zoom and pan from their old values to the new ones.
    void animateViewport(const std::function<void()> &change, int durationMs);

    MindMapViewModel &m_viewModel;
    // The layout of the last paint, while the map, its theme and the canvas size are unchanged.
    std::optional<MindMapLayoutResult> m_shownLayout;
    CoalescedWork m_refresh { [this] { refresh(); } };
    DiagramZoomControl *m_zoom = nullptr;
    ShortcutHintsBar *m_hints = nullptr;
    QLineEdit *m_editor = nullptr;
    QString m_editorNodeId;
    QRectF m_overlayArea; // the canvas above the controls, where the action bar keeps to

    bool m_pressed = false;
    bool m_panning = false;
    QPointF m_pressPosition;
    MindMapCanvasHit m_pressHit;
    QPointF m_drag;
    QString m_hoveredNodeId;
    bool m_plusHovered = false;
    // The hover's buttons fade in on the hovered node and out on the one left (0.12 s); the
    // add-child button springs to 115 % and back.
    double m_hoverOpacity = 1;
    QString m_leftNodeId;
    double m_leftOpacity = 0;
    double m_leftFrom = 0;
    QVariantAnimation *m_hoverFade = nullptr;
    double m_plusScale = 1;
    QVariantAnimation *m_plusSpring = nullptr;
    QHash<QString, double> m_lastClick;
    std::function<double()> m_clock;

    QPointer<QVariantAnimation> m_viewportAnimation;
    // The action bar fading out after the selection was cleared, in plane coordinates.
    std::optional<MindMapPainter::ActionBar> m_fadingBar;
    double m_fadingOpacity = 0;
    QPointer<QVariantAnimation> m_fade;
};
