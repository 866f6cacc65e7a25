/*
 * Draws the chart and turns mouse, wheel and pinch input into calls on the view model, whose
 * signals bring the result back as repaints. scene() joins the model's state with what only the
 * widget knows (a running ease, an unfinished pan, hover and fades); painting, hit tests and the
 * inline editor's placement read it, so they agree. A press stores what it hit and picks a
 * gesture, moves act on that gesture, and the release settles it as a click, a drag or a drop.
 * Changes of the model pass through m_refresh to onViewModelChanged(), which brings the toolbar,
 * the overlays and the editor up to date before it asks for a repaint.
 */
#include "features/flowchart/views/FlowchartCanvasView.h"

#include "features/flowchart/FlowchartPainter.h"
#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DiagramCanvasControls.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QDateTime>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kOverlayInset = 20; // zoom panel and hints from the corners
constexpr int kBannerTop = 16;
constexpr int kQuickToolbarMs = 150; // the toolbar's insertion and removal
constexpr int kHoverMs = 150; // a node's hover look in and out
constexpr int kDeselectMs = 150; // a cleared selection's ring and handles
constexpr int kCanvasShadowRoom = 10; // the overlays' own room for their shadows

double hypotOf(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

} // namespace

// Builds the child widgets and the animations first and connects the model last, because
// onViewModelChanged() uses the banner, the zoom panel, the hints, the editor and the viewport
// animation without null checks.
FlowchartCanvasView::FlowchartCanvasView(FlowchartViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_refresh([this] { onViewModelChanged(); })
    , m_clock([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; })
{
    // Moves with no button pressed must arrive too, or updateHover() would run only at the end of
    // a gesture.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not clear the background before a paint with this attribute, so paintEvent() has to
    // cover the whole area it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(200, 200);

    m_banner = new FlowchartConnectBanner(viewModel, this);
    m_zoomPanel = new DiagramZoomControl(
        [this] { return m_viewModel.scale(); }, &FlowchartCanvas::zoomPercentText, this);
    m_zoomPanel->zoomOutButton()->setObjectName(QStringLiteral("zoomOut"));
    m_zoomPanel->zoomInButton()->setObjectName(QStringLiteral("zoomIn"));
    m_zoomPanel->percentButton()->setObjectName(QStringLiteral("zoomReset"));
    m_zoomPanel->centreButton()->setObjectName(QStringLiteral("zoomCentre"));
    m_zoomPanel->centreButton()->setToolTip(QStringLiteral("视口居中当前内容"));
    m_hints
        = new ShortcutHintsBar({ { QStringLiteral("快速连线"), QStringLiteral("点两图元即连") },
                                   { QStringLiteral("手柄拖线"), QStringLiteral("整块磁吸") },
                                   { QStringLiteral("双击"), QStringLiteral("编辑文字") },
                                   { shortcutText(Qt::Key_Delete), QStringLiteral("删除") },
                                   { shortcutText(Qt::CTRL | Qt::Key_Z), QStringLiteral("撤销") },
                                   { shortcutText(Qt::CTRL | Qt::Key_S), QStringLiteral("保存") } },
            this);
    connect(m_zoomPanel->zoomOutButton(), &QAbstractButton::clicked, this,
        &FlowchartCanvasView::zoomOutStep);
    connect(m_zoomPanel->zoomInButton(), &QAbstractButton::clicked, this,
        &FlowchartCanvasView::zoomInStep);
    connect(m_zoomPanel->percentButton(), &QAbstractButton::clicked, this,
        &FlowchartCanvasView::resetZoomAnimated);
    connect(m_zoomPanel->centreButton(), &QAbstractButton::clicked, this,
        &FlowchartCanvasView::centreOnContent);

    // One line edit serves whichever node is being edited; syncEditor() places, fills, shows and
    // hides it. It has no frame or background, so the node painted beneath shows through.
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("flowchartInlineEditor"));
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_editor->hide();
    // textEdited comes from the user's typing only, not from setText(), so the text syncEditor()
    // writes into the field does not come back to the model as an edit.
    connect(m_editor, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setEditingNodeText(text); });
    connect(m_editor, &QLineEdit::returnPressed, this, &FlowchartCanvasView::commitEditor);

    // Runs a bare progress from 0 to 1 rather than the viewport itself; scene() mixes the start
    // and the target from it. With OutCubic, half the time gives 1 - 0.5³ = 0.875 of the way.
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] {
        update();
        syncEditor();
    });
    // Emitted when the ease reaches its end, not when stop() cuts it short. From here the shown
    // values are the model's, ready as the start of the next ease.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_shownScale = m_viewModel.scale();
        m_shownOffset = m_viewModel.offset();
        update();
        syncEditor();
    });

    // One animation drives both toolbars, the one coming in and the one going out, so that they
    // change over in step.
    m_toolbarAnimation = new QVariantAnimation(this);
    m_toolbarAnimation->setDuration(kQuickToolbarMs);
    m_toolbarAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_toolbarAnimation->setStartValue(0.0);
    m_toolbarAnimation->setEndValue(1.0);
    connect(
        m_toolbarAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            const double t = value.toDouble();
            if (m_toolbarNodeId)
                m_toolbarAmount = t;
            // Scaled from the amount the toolbar had when it left: one that had come in to 0.6 is
            // at 0.3 when t is 0.5.
            m_leavingAmount = m_leavingFrom * (1 - t);
            update();
        });
    connect(m_toolbarAnimation, &QVariantAnimation::finished, this, [this] {
        m_toolbarAmount = 1;
        m_leavingToolbar.reset();
        m_leavingAmount = 0;
        update();
    });

    // Brings the new node's hover in while the previous node's goes out. A node that starts from
    // 0.4 is at 0.4 + 0.6 × 0.5 = 0.7 when t is 0.5, so it reaches 1 from wherever it began.
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(kHoverMs);
    m_hoverAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_hoverAnimation->setStartValue(0.0);
    m_hoverAnimation->setEndValue(1.0);
    connect(
        m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            const double t = value.toDouble();
            m_hoverAmount = m_hoverFrom + (1 - m_hoverFrom) * t;
            m_fadingHoverAmount = m_fadingHoverFrom * (1 - t);
            update();
        });
    connect(m_hoverAnimation, &QVariantAnimation::finished, this, [this] {
        m_hoverAmount = 1;
        m_fadingHoverNodeId.reset();
        m_fadingHoverAmount = 0;
        update();
    });

    // Runs from 1 down to 0, so its value is the remaining strength of the ring and handles and
    // needs no conversion.
    m_selectionAnimation = new QVariantAnimation(this);
    m_selectionAnimation->setDuration(kDeselectMs);
    m_selectionAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_selectionAnimation->setStartValue(1.0);
    m_selectionAnimation->setEndValue(0.0);
    connect(m_selectionAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) {
            m_fadingSelectionAmount = value.toDouble();
            update();
        });
    connect(m_selectionAnimation, &QVariantAnimation::finished, this, [this] {
        m_fadingSelectionNodeId.reset();
        m_fadingSelectionAmount = 0;
        update();
    });

    m_shownScale = viewModel.scale();
    m_shownOffset = viewModel.offset();
    // Several changes within one turn of the event loop lead to a single onViewModelChanged(),
    // which therefore reads the model's final state and not the steps between.
    connect(&viewModel, &FlowchartViewModel::changed, this, [this] { m_refresh.request(); });
    connect(&viewModel, &FlowchartViewModel::viewportChanged, this,
        &FlowchartCanvasView::onViewportChanged);
    connect(&viewModel, &FlowchartViewModel::viewportCentred, this, [this] {
        // The new values are set but not yet published: ease from what is shown.
        animateViewport(m_shownScale, m_shownOffset, FlowchartCanvas::centerAnimationMs);
    });
    Painting::repaintOnThemeChange(this);
    Painting::onThemeChange(this, [this] { syncEditor(); });
    // Called directly, since no signal has come in yet; it gives the overlays their first
    // positions and the toolbar its first state.
    onViewModelChanged();
}

FlowchartCanvasView::~FlowchartCanvasView() = default;

// Tells only of the viewport's ease. The toolbar, hover and selection transitions have their own
// animations and do not count here.
bool FlowchartCanvasView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

// Starts from the model's scene and adds the widget's passing state. It is built afresh at each
// call, so a caller that needs several answers about one moment should keep one result.
FlowchartCanvas::Scene FlowchartCanvasView::scene() const
{
    FlowchartCanvas::Scene scene = FlowchartCanvas::sceneOf(m_viewModel);
    if (isAnimating()) {
        const double t = m_animation->currentValue().toDouble();
        // The target is read from the model at each call, not stored with the ease: from 1 to 2 at
        // t = 0.5 gives 1.5, and a target changed midway is followed from the next frame.
        scene.scale = m_fromScale + (m_viewModel.scale() - m_fromScale) * t;
        const QSizeF to = m_viewModel.offset();
        scene.offset = QSizeF(m_fromOffset.width() + (to.width() - m_fromOffset.width()) * t,
            m_fromOffset.height() + (to.height() - m_fromOffset.height()) * t);
    }
    // A background pan lives only in m_dragCurrent until the release, so it is added to the offset
    // here for painting and for pointer conversion alike.
    scene.offset += m_dragCurrent;
    scene.hoveredNodeId = m_hoveredNodeId;
    scene.hoverAmount = m_hoverAmount;
    scene.fadingHoverNodeId = m_fadingHoverNodeId;
    scene.fadingHoverAmount = m_fadingHoverAmount;
    scene.fadingSelectionNodeId = m_fadingSelectionNodeId;
    scene.fadingSelectionAmount = m_fadingSelectionAmount;
    // A toolbar not yet taken in by updateQuickToolbar starts from nothing.
    const std::optional<QString> toolbar
        = scene.showsQuickToolbar() ? scene.selectedNodeId : std::nullopt;
    scene.quickToolbarAmount = toolbar == m_toolbarNodeId ? m_toolbarAmount : 0;
    return scene;
}

// Compares the node whose toolbar the model now calls for with the one held here, and starts the
// change-over when they differ. The dereferences of node() rely on showsQuickToolbar() being true
// only while the selected node is in the scene.
void FlowchartCanvasView::updateQuickToolbar()
{
    const FlowchartCanvas::Scene now = FlowchartCanvas::sceneOf(m_viewModel);
    const std::optional<QString> shown
        = now.showsQuickToolbar() ? now.selectedNodeId : std::nullopt;
    if (shown == m_toolbarNodeId) {
        if (shown)
            m_toolbarNode = *now.node(*shown); // where it goes out from, if it does
        return;
    }
    // The copy of the node lets the old toolbar fade in place even if the node has been deleted
    // meanwhile. It starts from the amount it had reached, so one interrupted at 0.4 does not jump
    // to full strength.
    if (m_toolbarNodeId && m_toolbarNode) {
        m_leavingToolbar = m_toolbarNode;
        m_leavingFrom = m_toolbarAmount;
        m_leavingAmount = m_leavingFrom;
    }
    m_toolbarNodeId = shown;
    m_toolbarNode = shown ? std::optional<FlowchartNode>(*now.node(*shown)) : std::nullopt;
    // With no toolbar shown the amount rests at 1, and the animation then moves only the leaving
    // one.
    m_toolbarAmount = shown ? 0 : 1;
    // start() does nothing on a running animation, so it is stopped first to begin again from 0.
    m_toolbarAnimation->stop();
    m_toolbarAnimation->start();
}

// Jumps each running animation to its last moment, which makes its finished handler run and clear
// the fading state; stop() alone would leave that state half-way. The viewport's ease is not
// touched.
void FlowchartCanvasView::finishAnimations()
{
    for (QVariantAnimation *animation :
        { m_toolbarAnimation, m_hoverAnimation, m_selectionAnimation }) {
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    }
}

// Only one node is kept as fading. Going from A to B and on to C makes B the fading one and cuts
// off what was left of A's hover. Returning to A while it is at 0.6 brings it in again from 0.6.
void FlowchartCanvasView::setHoveredNode(const std::optional<QString> &nodeId)
{
    if (nodeId == m_hoveredNodeId)
        return;
    // A node coming back while it still fades out starts from what is left of its hover.
    const double start = nodeId && nodeId == m_fadingHoverNodeId ? m_fadingHoverAmount : 0;
    // The start value has to be read before this line, which replaces the fading node it is
    // compared with.
    m_fadingHoverNodeId = m_hoveredNodeId;
    m_fadingHoverFrom = m_hoveredNodeId ? m_hoverAmount : 0;
    m_fadingHoverAmount = m_fadingHoverFrom;
    m_hoveredNodeId = nodeId;
    m_hoverFrom = start;
    m_hoverAmount = nodeId ? start : 1;
    m_hoverAnimation->stop();
    m_hoverAnimation->start();
    update();
}

// Keeps the id of the node apart from the model's selection, which the caller clears right
// afterwards, so the ring can still be drawn while it fades.
void FlowchartCanvasView::fadeOutSelection(const QString &nodeId)
{
    m_fadingSelectionNodeId = nodeId;
    m_fadingSelectionAmount = 1;
    m_selectionAnimation->stop();
    m_selectionAnimation->start();
    update();
}

QPointF FlowchartCanvasView::canvasPoint(QPointF viewPoint) const
{
    return scene().toCanvas(viewPoint);
}

// Brings the widget in line with the model. The toolbar comes first because scene() compares its
// node with the scene's, and the banner is refreshed before layoutOverlays() asks for its size.
void FlowchartCanvasView::onViewModelChanged()
{
    updateQuickToolbar();
    m_banner->setVisible(m_viewModel.isConnectMode());
    m_banner->refresh();
    layoutOverlays();
    m_zoomPanel->refresh();
    syncEditor();
    // A drag step repaints only where the node and its lines were and are now.
    const FlowchartCanvas::Scene now = scene();
    // Without an earlier scene to compare with, or when dragStepArea() gives no area, the whole
    // widget is repainted.
    const std::optional<QRect> area
        = m_requestedScene ? FlowchartPainter::dragStepArea(*m_requestedScene, now) : std::nullopt;
    if (area)
        update(area->intersected(rect()));
    else
        update();
    // Noted at the request and not only at the paint: Qt adds up the requested areas, so the next
    // change has to cover only its own step from here.
    m_requestedScene = now;
}

// During an ease the shown values stay as they are, and the finished handler takes over the
// model's. Without an ease the change is visible at once and is recorded here.
void FlowchartCanvasView::onViewportChanged()
{
    if (!isAnimating()) {
        m_shownScale = m_viewModel.scale();
        m_shownOffset = m_viewModel.offset();
    }
    m_refresh.request();
}

// Takes only the start, as scene() reads the target from the model. The new scale and offset must
// therefore be in the model when the ease begins.
void FlowchartCanvasView::animateViewport(double fromScale, QSizeF fromOffset, int durationMs)
{
    m_fromScale = fromScale;
    m_fromOffset = fromOffset;
    m_animation->stop();
    m_animation->setDuration(durationMs);
    m_animation->start();
}

// Works from the model's scale and offset, not from a half-way eased view. A request that changes
// nothing, as at a limit of the range, returns before a running ease is stopped.
void FlowchartCanvasView::zoomTo(double requestedScale, QPointF anchor)
{
    const FlowchartCanvas::Zoom zoom = FlowchartCanvas::zoomAbout(
        m_viewModel.scale(), m_viewModel.offset(), requestedScale, anchor);
    if (!zoom.changed)
        return;
    // Stopped before the model changes, so that onViewportChanged() records the new values as
    // shown and scene() uses them without easing.
    m_animation->stop();
    m_viewModel.setScale(zoom.scale);
    m_viewModel.setOffset(zoom.offset);
}

void FlowchartCanvasView::zoomInStep()
{
    m_animation->stop();
    m_viewModel.setScale(FlowchartCanvas::zoomedIn(m_viewModel.scale()));
}

void FlowchartCanvasView::zoomOutStep()
{
    m_animation->stop();
    m_viewModel.setScale(FlowchartCanvas::zoomedOut(m_viewModel.scale()));
}

void FlowchartCanvasView::resetZoomAnimated()
{
    // Copied before resetZoom(): with the animation stopped, a viewportChanged would set the shown
    // values to the new ones and leave nothing to ease from.
    const double fromScale = m_shownScale;
    const QSizeF fromOffset = m_shownOffset;
    m_animation->stop();
    m_viewModel.resetZoom();
    animateViewport(fromScale, fromOffset, FlowchartCanvas::resetAnimationMs);
}

// Passes the visible size and leaves the easing to the viewportCentred handler connected in the
// constructor.
void FlowchartCanvasView::centreOnContent()
{
    m_viewModel.centerOnContent(width(), height());
}

void FlowchartCanvasView::layoutOverlays()
{
    // As on the mind-map canvas: the controls' widgets (shadows included) kOverlayInset from the
    // corners.
    const QSize zoom = m_zoomPanel->sizeHint();
    m_zoomPanel->setGeometry(width() - kOverlayInset - zoom.width(),
        height() - kOverlayInset - zoom.height(), zoom.width(), zoom.height());
    // With a canvas 600 wide and a panel 200 wide, the panel begins at 600 - 20 - 200 = 380. Hints
    // 300 wide end at 319, and 319 + 8 is below 380, so they show; at 360 wide they end at 379 and
    // are hidden.
    const QSize hints = m_hints->sizeHint();
    m_hints->setGeometry(
        kOverlayInset, height() - kOverlayInset - hints.height(), hints.width(), hints.height());
    // The hints give way to the zoom panel on a narrow canvas.
    m_hints->setVisible(m_hints->geometry().right() + 8 < m_zoomPanel->geometry().left());
    const QSize banner = m_banner->sizeHint();
    // The widget's top is at 16 - 10 = 6, so that the capsule inside its shadow room appears at
    // 16. On a canvas narrower than the banner, x turns negative and both ends are cut alike.
    m_banner->setGeometry((width() - banner.width()) / 2, kBannerTop - kCanvasShadowRoom,
        banner.width(), banner.height());
    // The banner is created before the other child widgets and would otherwise lie beneath them
    // where they meet.
    m_banner->raise();
}

// The overlays and the editor are placed at once instead of waiting for a coalesced refresh, so
// they do not lag behind the edge while the window is resized.
void FlowchartCanvasView::resizeEvent(QResizeEvent *)
{
    m_viewModel.setViewSize(size());
    layoutOverlays();
    syncEditor();
}

// Makes the line edit match the model's editing state and the scene on screen. It can be called at
// any time and is repeated wherever the viewport moves, since a child widget does not follow the
// painted canvas by itself.
void FlowchartCanvasView::syncEditor()
{
    const std::optional<QString> &editing = m_viewModel.editingNodeId();
    // The node is copied out of the document, so nothing below depends on a pointer into the
    // model. No editing id, no open document and an id no longer in it all count as not editing.
    const std::optional<FlowchartNode> node = [&]() -> std::optional<FlowchartNode> {
        if (!editing || !m_viewModel.selectedDocument())
            return std::nullopt;
        if (const FlowchartNode *found = m_viewModel.selectedDocument()->node(*editing))
            return *found;
        return std::nullopt;
    }();
    if (!node) {
        // Asked before hide(), which takes the focus from the field. Giving the focus back to the
        // canvas keeps it from passing to some other widget.
        const bool hadFocus = m_editor->hasFocus();
        // With the id cleared, editing the same node again counts as a new start and selects its
        // text afresh.
        m_editorNodeId.clear();
        m_editor->hide();
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
        return;
    }
    const FlowchartCanvas::Scene shown = scene();
    const QPointF topLeft = shown.toView(QPointF(node->x, node->y));
    const QRectF frame(topLeft, QSizeF(node->width * shown.scale, node->height * shown.scale));
    // The margin grows with the zoom: a node 120 × 40 at scale 1.5 is 180 × 60 on screen, and with
    // 15 off either side the field is 150 wide.
    const double inset = 10 * shown.scale;
    m_editor->setGeometry(frame.adjusted(inset, 0, -inset, 0).toAlignedRect());
    // Held at 1 or more, since Qt does not accept a font size of zero or less.
    QFont font = Painting::font(std::max(1.0, node->fontSize * shown.scale), QFont::DemiBold);
    m_editor->setFont(font);
    // The node's own text colour, or the theme's kept legible on a fill of the node's own.
    const FlowchartThemeType theme = m_viewModel.currentTheme();
    QColor text = FlowchartPalette::nodeTextColor(theme);
    if (node->textColorHex)
        text = colorFromHex(*node->textColorHex);
    else if (node->fillColorHex)
        text = Painting::legibleOn(text, colorFromHex(*node->fillColorHex));
    m_editor->setPalette(TextFieldLook::palette(m_editor->palette(), text));
    // Only the first call for a node fills the field, takes the focus and selects all. Later calls
    // set the text only when it differs, because setText() moves the cursor to the end and would
    // disturb typing on every refresh.
    if (m_editorNodeId != node->id) {
        m_editorNodeId = node->id;
        m_editor->setText(m_viewModel.editingNodeText());
        m_editor->show();
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->selectAll();
    } else if (m_editor->text() != m_viewModel.editingNodeText()) {
        m_editor->setText(m_viewModel.editingNodeText());
    }
}

// Runs on Return. The text comes from the model, which textEdited has kept current, and is stored
// before editing ends; the next syncEditor() then hides the field.
void FlowchartCanvasView::commitEditor()
{
    // A copy, because the last call below clears the model's own value.
    const std::optional<QString> editing = m_viewModel.editingNodeId();
    if (!editing)
        return;
    m_viewModel.setNodeText(*editing, m_viewModel.editingNodeText());
    m_viewModel.setEditingNodeId(std::nullopt);
}

void FlowchartCanvasView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const FlowchartCanvas::Scene shown = scene();
    FlowchartPainter::paintCanvas(painter, shown, QSizeF(size()));
    m_requestedScene = shown;
    // The leaving toolbar belongs to a node the scene may no longer hold, so it is painted
    // separately and on top. This relies on paintCanvas() handing the painter back untransformed.
    if (m_leavingToolbar && m_leavingAmount > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The offset is in view units, so it goes before the scale: a canvas x of 100 at scale 1.5
        // and offset 20 lands at 100 × 1.5 + 20 = 170.
        painter.translate(shown.offset.width(), shown.offset.height());
        painter.scale(shown.scale, shown.scale);
        FlowchartPainter::paintQuickToolbar(painter, *m_leavingToolbar, m_leavingAmount);
    }
}

void FlowchartCanvasView::updateHover(QPointF viewPoint)
{
    const FlowchartCanvas::Scene shown = scene();
    const QPointF point = shown.toCanvas(viewPoint);
    std::optional<QString> hovered;
    // The search runs from the end of the list, so the later of two overlapping nodes wins. Only
    // the node already hovered gets the wider area, so a pointer on the outer half of its handle
    // does not end the hover, yet a node cannot be entered from outside its frame.
    if (shown.hasDocument) {
        // The node under the pointer; a hovered node keeps its hover over its own handles.
        const double reach = FlowchartCanvas::handleHitSize / 2;
        for (qsizetype i = shown.nodes.size() - 1; i >= 0 && !hovered; --i) {
            const FlowchartNode &node = shown.nodes.at(i);
            QRectF area = node.frame().normalized();
            if (m_hoveredNodeId == node.id)
                area.adjust(-reach, -reach, reach, reach);
            if (area.contains(point))
                hovered = node.id;
        }
    }
    setHoveredNode(hovered);
    const FlowchartCanvas::Hit hit = FlowchartCanvas::hitTest(shown, point);
    setCursor(hit.kind == FlowchartCanvas::Hit::Kind::toolbar
                || hit.kind == FlowchartCanvas::Hit::Kind::handle
            ? Qt::PointingHandCursor
            : Qt::ArrowCursor);
    const QString tip = hit.kind == FlowchartCanvas::Hit::Kind::handle
        ? QStringLiteral("拖拽建立连线，或点击快速连接")
        : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

// Mostly just records the press and leaves the action to the release, when a click can be told
// from a drag. Selecting is the exception and happens here.
void FlowchartCanvasView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const FlowchartCanvas::Scene shown = scene();
    // Both positions are kept. Nodes and handles measure their travel in canvas units, but a pan
    // carries the canvas along with the pointer, so its travel there would stay near zero and has
    // to be measured in the view.
    m_pressView = event->position();
    m_pressCanvas = shown.toCanvas(m_pressView);
    m_pressHit = FlowchartCanvas::hitTest(shown, m_pressCanvas);
    m_anchorDragStarted = false;
    m_nodeMoved = false;
    using Kind = FlowchartCanvas::Hit::Kind;
    switch (m_pressHit.kind) {
    case Kind::toolbar:
        m_gesture = Gesture::toolbar;
        break;
    case Kind::handle:
        m_gesture = Gesture::handle;
        break;
    case Kind::node:
        m_gesture = Gesture::node;
        break;
    case Kind::label:
    case Kind::edge:
        // A line needs no more than this selection; moves and the release have no case for the
        // gesture and do nothing further with it.
        m_gesture = Gesture::edge;
        m_viewModel.setSelectedEdgeId(m_pressHit.id);
        m_viewModel.setSelectedNodeId(std::nullopt);
        break;
    case Kind::background:
        m_gesture = Gesture::background;
        break;
    }
    // In connect mode a node's click chooses an end of a connection, so the selection is left
    // alone.
    if (m_gesture == Gesture::node && !m_viewModel.isConnectMode()
        && m_viewModel.selectedNodeId() != m_pressHit.id) {
        m_viewModel.setSelectedNodeId(m_pressHit.id);
        m_viewModel.setSelectedEdgeId(std::nullopt);
    }
}

void FlowchartCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    // Without the left button, or when its press did not begin a gesture here, a move only updates
    // the hover.
    if (!(event->buttons() & Qt::LeftButton) || m_gesture == Gesture::none) {
        updateHover(event->position());
        return;
    }
    const QPointF view = event->position();
    const QPointF point = canvasPoint(view);
    const QPointF travel = point - m_pressCanvas;
    switch (m_gesture) {
    case Gesture::node: {
        if (m_viewModel.isConnectMode())
            break;
        const QString &id = m_pressHit.id;
        if (m_viewModel.selectedNodeId() != id) {
            m_viewModel.setSelectedNodeId(id);
            m_viewModel.setSelectedEdgeId(std::nullopt);
        }
        // updateDrag() gets the whole travel since the press, not the last step: from (100, 100)
        // to (130, 90) it is (30, -10). It is called from the first move on, and m_nodeMoved tells
        // the release that a movement too small for a drag has to be withdrawn.
        if (m_viewModel.editingNodeId() != id) {
            m_nodeMoved = true;
            m_viewModel.updateDrag(id, QSizeF(travel.x(), travel.y()));
        }
        break;
    }
    case Gesture::handle:
        // Once begun, the drag stays begun even when the pointer comes back near its start. The
        // release needs this to tell a returned drag from a plain click on the handle.
        if (!m_anchorDragStarted && hypotOf(travel) < FlowchartCanvas::anchorDragStart)
            break;
        m_anchorDragStarted = true;
        if (!m_viewModel.connectingStartNodeId())
            m_viewModel.beginAnchorDrag(m_pressHit.id, *m_pressHit.anchor);
        m_viewModel.setConnectingCurrentPoint(point);
        break;
    // While a connection is open the background does not pan, and the release below skips the same
    // case, so m_dragCurrent stays unchanged.
    case Gesture::background:
        if (m_viewModel.connectingStartNodeId())
            break;
        // The pan in progress moves the canvas by whole device pixels, so what the canvas keeps
        // from the last paint is copied rather than drawn again; the release applies the exact
        // travel.
        {
            // At a ratio of 2 a travel of 10.3 becomes round(20.6) / 2 = 10.5, which is 21 device
            // pixels.
            const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
            m_dragCurrent = QSizeF(std::round((view.x() - m_pressView.x()) * ratio) / ratio,
                std::round((view.y() - m_pressView.y()) * ratio) / ratio);
        }
        // The model does not change during a pan and sends no signal, so the repaint and the
        // editor's move are asked for here.
        update();
        syncEditor();
        break;
    default:
        break;
    }
}

// Selects the node, and opens its label for editing when the previous click was on the same node
// within 0.35 s: clicks at 10.00 and 10.30 open it, at 10.00 and 10.35 they do not. Two quick
// clicks on different nodes are two single clicks.
void FlowchartCanvasView::finishNodeClick(const QString &nodeId)
{
    const double now = m_clock();
    // 0.35 s apart is two clicks, also when the clock's sum comes out a hair below.
    const bool isDouble = m_lastClickNodeId == nodeId
        && now - m_lastClickTime < FlowchartCanvas::doubleClickSeconds - 1e-9;
    if (isDouble) {
        const std::optional<FlowchartNode> node = [&]() -> std::optional<FlowchartNode> {
            if (const FlowchartNode *found = m_viewModel.selectedDocument()
                    ? m_viewModel.selectedDocument()->node(nodeId)
                    : nullptr)
                return *found;
            return std::nullopt;
        }();
        if (node) {
            m_viewModel.setEditingNodeId(nodeId);
            m_viewModel.setEditingNodeText(node->text);
        }
    }
    m_viewModel.setSelectedNodeId(nodeId);
    m_viewModel.setSelectedEdgeId(std::nullopt);
    m_lastClickNodeId = nodeId;
    m_lastClickTime = now;
}

void FlowchartCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::none) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Gesture gesture = m_gesture;
    // Cleared before the work below, which leaves by many ways, so that the next move is a hover
    // again in all of them.
    m_gesture = Gesture::none;
    const QPointF view = event->position();
    const QPointF point = canvasPoint(view);
    const QPointF travel = point - m_pressCanvas;
    switch (gesture) {
    case Gesture::toolbar: {
        // Tested anew at the release: a button acts only when the press and the release are on the
        // same one, so sliding off it cancels.
        const FlowchartCanvas::Hit hit = FlowchartCanvas::hitTest(scene(), point);
        if (hit.kind != FlowchartCanvas::Hit::Kind::toolbar || !hit.button
            || hit.button != m_pressHit.button || !m_viewModel.selectedNodeId())
            break;
        const QString nodeId = *m_viewModel.selectedNodeId();
        switch (*hit.button) {
        case FlowchartCanvas::ToolbarButton::connect:
            m_viewModel.toggleConnectMode(nodeId);
            break;
        case FlowchartCanvas::ToolbarButton::edit:
            if (const std::optional<FlowchartNode> node = m_viewModel.selectedNode()) {
                m_viewModel.setEditingNodeId(node->id);
                m_viewModel.setEditingNodeText(node->text);
            }
            break;
        case FlowchartCanvas::ToolbarButton::duplicate:
            m_viewModel.duplicateSelectedNode();
            break;
        case FlowchartCanvas::ToolbarButton::remove:
            m_viewModel.deleteSelection();
            break;
        }
        break;
    }
    case Gesture::node: {
        const QString id = m_pressHit.id;
        // In connect mode the travel is not looked at: a press that began on a node counts as its
        // click.
        if (m_viewModel.isConnectMode()) {
            m_viewModel.handleConnectClick(id);
            break;
        }
        // Measured in canvas units, so the limit of 3 is 6 view points at scale 2. Up to it the
        // release is a click, and the small movement already passed to updateDrag() is dropped
        // first.
        if (hypotOf(travel) > FlowchartCanvas::clickTravel) {
            if (m_viewModel.editingNodeId() == id) // a node edited in place stays put
                m_viewModel.cancelDrag();
            else
                m_viewModel.endDrag(id, QSizeF(travel.x(), travel.y()));
            break;
        }
        if (m_nodeMoved)
            m_viewModel.cancelDrag();
        finishNodeClick(id);
        break;
    }
    case Gesture::handle: {
        const QString id = m_pressHit.id;
        if (!m_anchorDragStarted) { // a press on a handle that never became a drag: the node's
                                    // click
            if (m_viewModel.isConnectMode())
                m_viewModel.handleConnectClick(id);
            else
                finishNodeClick(id);
            break;
        }
        // A drag that went out 30 units and came back to within 3 of its start switches to
        // click-to-connect. One that ends farther off connects if dropTarget() finds a node there
        // and is given up if not.
        if (hypotOf(travel) < FlowchartCanvas::anchorClickTravel) {
            m_viewModel.toggleConnectMode(id);
            m_viewModel.resetAnchorDrag();
            break;
        }
        const std::optional<FlowchartCanvas::DropTarget> target
            = FlowchartCanvas::dropTarget(m_viewModel.liveNodes(), id, point);
        if (target)
            m_viewModel.endAnchorDrag(target->nodeId, target->anchor);
        else
            m_viewModel.resetAnchorDrag();
        break;
    }
    case Gesture::background: {
        if (m_viewModel.connectingStartNodeId())
            break;
        // Reset before the exact travel goes into the model's offset; otherwise scene() would add
        // the pan a second time.
        m_dragCurrent = QSizeF(0, 0);
        // Measured in view points, so a click on the background needs the same steadiness of hand
        // at any zoom.
        if (std::hypot(view.x() - m_pressView.x(), view.y() - m_pressView.y())
            < FlowchartCanvas::backgroundClickTravel) {
            // The cleared selection's ring and handles ease out.
            if (const std::optional<QString> selected = m_viewModel.selectedNodeId())
                fadeOutSelection(*selected);
            m_viewModel.setSelectedNodeId(std::nullopt);
            m_viewModel.setSelectedEdgeId(std::nullopt);
            m_viewModel.setEditingNodeId(std::nullopt);
            m_viewModel.resetAnchorDrag();
        } else {
            const QSizeF offset = m_viewModel.offset();
            m_viewModel.setOffset(QSizeF(offset.width() + view.x() - m_pressView.x(),
                offset.height() + view.y() - m_pressView.y()));
        }
        update();
        break;
    }
    default:
        break;
    }
    // The hover was not followed during the gesture, and the node under the pointer may have
    // moved, gone or changed, so it is worked out again.
    updateHover(view);
}

void FlowchartCanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The canvas tells double clicks from the time of the previous click itself: Qt's second
    // press is an ordinary press here.
    mousePressEvent(event);
}

// No more moves arrive once the pointer is outside, so the hover has to be ended here.
void FlowchartCanvasView::leaveEvent(QEvent *event)
{
    setHoveredNode(std::nullopt);
    QWidget::leaveEvent(event);
}

void FlowchartCanvasView::wheelEvent(QWheelEvent *event)
{
    // While a label is edited in place the wheel is not the canvas's.
    if (m_viewModel.editingNodeId()) {
        event->ignore();
        return;
    }
    // Trackpads report pixel deltas, while a plain wheel leaves them null. Pixel deltas without
    // Ctrl pan; the rest zooms.
    const bool precise = !event->pixelDelta().isNull();
    // Qt gives the Command key as ControlModifier on macOS.
    const bool command = event->modifiers().testFlag(Qt::ControlModifier);
    if (precise && !command) {
        const QPoint delta = event->pixelDelta();
        if (std::abs(delta.x()) > 0.1 || std::abs(delta.y()) > 0.1) {
            const QSizeF offset = m_viewModel.offset();
            m_animation->stop();
            // The delta is in view units like the offset, so it is added without dividing by the
            // scale.
            m_viewModel.setOffset(QSizeF(offset.width() + delta.x(), offset.height() + delta.y()));
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    // A wheel notch (120 eighths of a degree) counts one unit, as a line of a mouse wheel.
    const double d = precise ? double(event->pixelDelta().y()) : event->angleDelta().y() / 120.0;
    // A purely sideways turn has no vertical part and ends here; ignoring the event lets the
    // parent widget have it.
    if (std::abs(d) <= 0.01) {
        event->ignore();
        return;
    }
    const double k
        = precise ? FlowchartCanvas::preciseZoomFactor : FlowchartCanvas::wheelZoomFactor;
    // One notch up multiplies the scale by 1 + wheelZoomFactor and one notch down by 1 -
    // wheelZoomFactor, with the point under the pointer as the anchor.
    zoomTo(m_viewModel.scale() * (1 + d * k), event->position());
    event->accept();
}

bool FlowchartCanvasView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        // The value of a zoom gesture is the change since its last event, so the steps multiply:
        // three of 0.02 give 1.02³, about 1.06. Other gestures, and a pinch while a label is
        // edited, go to QWidget.
        if (gesture->gestureType() == Qt::ZoomNativeGesture && !m_viewModel.editingNodeId()) {
            zoomTo(m_viewModel.scale() * (1 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}
