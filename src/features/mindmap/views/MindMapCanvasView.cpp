/*
 * Draws the mind map and turns mouse, wheel and gesture input into view-model calls. Each scene
 * combines the view model's state with the widget's own hover, drag and fade values, and hit tests
 * run on it. Painting keeps the scene's layout, so pointer events can reuse it until the view
 * model, the theme or the size changes. A press is remembered with what it hit, then becomes a pan
 * once it travels far enough, or a click on release. The title editor is a child widget that must
 * be moved along whenever the drawing moves.
 */
#include "features/mindmap/views/MindMapCanvasView.h"

#include "features/mindmap/MindMapViewModel.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DiagramCanvasControls.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QInputDevice>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kControlInset = 20;
constexpr int kControlGap = 8; // between the controls over the canvas
constexpr int kResetZoomMs = 200;
constexpr int kCentreMs = 250;
constexpr int kDeselectMs = 150;
constexpr int kHoverFadeMs = 120;
// The add-child button's spring: response 0.2 s, damping fraction 0.7; settled after 0.4 s.
constexpr double kSpringResponse = 0.2;
constexpr double kSpringDamping = 0.7;
constexpr int kSpringMs = 400;

// The spring's progress toward its target at a fraction of kSpringMs (it overshoots a little).
qreal springProgress(qreal fraction)
{
    // Elapsed time in seconds: a fraction of 0.5 is 0.2 s.
    const double t = fraction * kSpringMs / 1000.0;
    const double omega = 2 * M_PI / kSpringResponse;
    // Real and above zero only while the damping fraction is below 1; the sine term below divides
    // by it.
    const double damped = omega * std::sqrt(1 - kSpringDamping * kSpringDamping);
    // At the start this is 1, which makes the result 0. After 0.4 s it is exp(-8.8), about
    // 0.00015, so the curve ends almost, but not exactly, on 1.
    const double decay = std::exp(-kSpringDamping * omega * t);
    return 1
        - decay * (std::cos(damped * t) + kSpringDamping * omega / damped * std::sin(damped * t));
}

// The background, the action bar and the bar's buttons count as no hover, so moving onto them
// fades the hovered node out.
bool isHoverTarget(MindMapCanvasTarget target)
{
    switch (target) {
    case MindMapCanvasTarget::bubble:
    case MindMapCanvasTarget::notesButton:
    case MindMapCanvasTarget::expandBadge:
    case MindMapCanvasTarget::collapseButton:
    case MindMapCanvasTarget::addChildButton:
    case MindMapCanvasTarget::cluster:
        return true;
    default:
        return false;
    }
}

} // namespace

MindMapCanvasView::MindMapCanvasView(MindMapViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_clock([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; })
{
    // Without tracking, move events arrive only while a button is held, and neither hover nor the
    // cursor shape would follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background first, so paintEvent has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_hoverFade = new QVariantAnimation(this);
    m_hoverFade->setDuration(kHoverFadeMs);
    m_hoverFade->setEasingCurve(QEasingCurve::InOutQuad);
    m_hoverFade->setStartValue(0.0);
    m_hoverFade->setEndValue(1.0);
    connect(m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        // One run drives both fades: the hovered node rises to 1 while the left one falls from
        // m_leftFrom. A node left at 0.6 is at 0.3 when t is 0.5.
        if (!m_hoveredNodeId.isEmpty())
            m_hoverOpacity = t;
        m_leftOpacity = m_leftFrom * (1 - t);
        update();
    });
    // Runs only when the fade reaches its end; the stop() in setHover does not emit finished, so
    // an interrupted fade does not clear the node that is now fading.
    connect(m_hoverFade, &QVariantAnimation::finished, this, [this] {
        m_hoverOpacity = 1;
        m_leftNodeId.clear();
        m_leftOpacity = 0;
        update();
    });
    m_plusSpring = new QVariantAnimation(this);
    m_plusSpring->setDuration(kSpringMs);
    // A custom curve is made by setCustomType alone: QEasingCurve(Custom) is refused with a
    // warning.
    QEasingCurve spring;
    spring.setCustomType(&springProgress);
    m_plusSpring->setEasingCurve(spring);
    connect(m_plusSpring, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_plusScale = value.toDouble();
        update();
    });
    connect(m_plusSpring, &QVariantAnimation::finished, this, [this] {
        // The spring curve stops just short of its target, so the exact scale is set here.
        m_plusScale = m_plusHovered ? 1.15 : 1.0;
        update();
    });

    m_zoom = new DiagramZoomControl(
        [this] { return m_viewModel.scale(); }, &MindMapViewport::percentText, this);
    // The buttons change the scale and leave the offset alone, so unlike zoomTo they hold no
    // chosen point in place.
    connect(m_zoom->zoomOutButton(), &QAbstractButton::clicked, this,
        [this] { m_viewModel.setScale(MindMapViewport::zoomedOut(m_viewModel.scale())); });
    connect(m_zoom->zoomInButton(), &QAbstractButton::clicked, this,
        [this] { m_viewModel.setScale(MindMapViewport::zoomedIn(m_viewModel.scale())); });
    connect(m_zoom->percentButton(), &QAbstractButton::clicked, this,
        [this] { animateViewport([this] { m_viewModel.resetZoom(); }, kResetZoomMs); });
    // resetViewport only calls resetZoom, so this button and the percentage reach the same scale
    // and offset; the durations differ.
    connect(m_zoom->centreButton(), &QAbstractButton::clicked, this,
        [this] { animateViewport([this] { m_viewModel.resetViewport(); }, kCentreMs); });

    m_hints
        = new ShortcutHintsBar({ { shortcutText(Qt::Key_Tab), QStringLiteral("子节点") },
                                   { shortcutText(Qt::Key_Return), QStringLiteral("兄弟节点") },
                                   { shortcutText(Qt::Key_Delete), QStringLiteral("删除") },
                                   { shortcutText(Qt::Key_Space), QStringLiteral("重命名") },
                                   { shortcutText(Qt::CTRL | Qt::Key_S), QStringLiteral("保存") } },
            this);

    m_editor = new QLineEdit(this);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setFrame(false);
    m_editor->setAutoFillBackground(false);
    // The field lies over the painted bubble, which has to show through it.
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_editor->hide();
    // textEdited fires for typing but not for setText, so the text that syncEditor writes does not
    // come back to the view model as an edit.
    connect(m_editor, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setEditingNodeText(text); });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] {
        if (m_viewModel.editingNodeId())
            m_viewModel.commitEditing();
    });

    connect(&m_viewModel, &MindMapViewModel::changed, this, [this] {
        // Dropped at once and not in refresh(), so a pointer event that arrives before the refresh
        // is tested against a new layout.
        m_shownLayout.reset();
        m_refresh.request();
    });
    Painting::repaintOnThemeChange(this);
    Painting::onThemeChange(this, [this] {
        m_shownLayout.reset();
        // The editor's palette takes Theme::textPrimary(), which has to be read again for the new
        // theme.
        syncEditor();
    });
    refresh();
}

MindMapCanvasView::~MindMapCanvasView() = default;

MindMapCanvasInput MindMapCanvasView::input() const
{
    MindMapCanvasInput input;
    input.canvasSize = QSizeF(size());
    const std::optional<MindMapDocument> &document = m_viewModel.selectedDocument();
    // Points into the view model's document, so an input or a scene built from it must not be used
    // after that document changes.
    input.root = document ? &document->rootNode : nullptr;
    input.theme = m_viewModel.currentTheme();
    input.scale = m_viewModel.scale();
    input.offset = m_viewModel.offset();
    input.drag = m_drag;
    input.selectedNodeId = m_viewModel.selectedNodeId();
    input.editingNodeId = m_viewModel.editingNodeId();
    input.hoveredNodeId = m_hoveredNodeId;
    input.isPlusHovered = m_plusHovered;
    input.hoverOpacity = m_hoverOpacity;
    input.fadingNodeId = m_leftNodeId;
    input.fadingOpacity = m_leftOpacity;
    input.plusScale = m_plusScale;
    input.overlayArea = m_overlayArea;
    return input;
}

MindMapCanvasScene MindMapCanvasView::scene() const
{
    return MindMapCanvasScene(input());
}

// Combines the last painted layout with the present zoom, offset and drag, so hit tests match what
// is on screen without laying the map out again. Before the first paint, or after the layout was
// dropped, it builds a full scene.
MindMapCanvasScene MindMapCanvasView::shownScene() const
{
    return m_shownLayout ? MindMapCanvasScene(input(), *m_shownLayout) : scene();
}

void MindMapCanvasView::refresh()
{
    m_zoom->refresh();
    placeControls();
    syncEditor();
    update();
}

void MindMapCanvasView::placeControls()
{
    // The zoom control at the bottom right, the hints at the bottom left: side by side where
    // both fit, else the hints a row higher, and none where they do not fit at all.
    const QSize zoom = m_zoom->sizeHint();
    const QRect zoomFrame(
        QPoint(width() - kControlInset - zoom.width(), height() - kControlInset - zoom.height()),
        zoom);
    m_zoom->setGeometry(zoomFrame);
    const QSize hints = m_hints->sizeHint();
    QRect hintsFrame(QPoint(kControlInset, height() - kControlInset - hints.height()), hints);
    // QRect::right() is the last column inside. On a canvas 500 wide with hints of 300 and a zoom
    // control of 160, the hints end at 319 and the zoom control starts at 320, so the hints move
    // up.
    if (hintsFrame.right() + kControlGap >= zoomFrame.left())
        hintsFrame.moveBottom(zoomFrame.top() - kControlGap - 1);
    const bool hintsFit = hintsFrame.right() + kControlInset < width() && hintsFrame.top() >= 0;
    m_hints->setGeometry(hintsFrame);
    m_hints->setVisible(hintsFit);
    // The action bar stays above them.
    const int controlsTop
        = hintsFit ? std::min(hintsFrame.top(), zoomFrame.top()) : zoomFrame.top();
    // Hints that are hidden take no room from the action bar. The lower limit of 0 covers a widget
    // shorter than the controls.
    m_overlayArea = QRectF(0, 0, width(), std::max(0, controlsTop));
}

// Makes the editor match the view model: hidden when no laid-out node is being edited, otherwise
// placed over its bubble at the present zoom and drag. It runs on refreshes, resizes, theme
// changes and drag steps, so repeated calls must not disturb typing.
void MindMapCanvasView::syncEditor()
{
    const std::optional<QString> editing = m_viewModel.editingNodeId();
    // Laid out only while a title is edited: a drag step asks for its place too.
    const std::optional<MindMapCanvasScene> current
        = editing ? std::optional(shownScene()) : std::nullopt;
    const MindMapLayoutNode *node = current ? current->node(*editing) : nullptr;
    if (!node) {
        if (!m_editor->isHidden()) {
            // Hiding a widget takes its focus away, so this is read first. The canvas then takes
            // over the focus and keys do not go elsewhere.
            const bool hadFocus = m_editor->hasFocus();
            m_editor->hide();
            m_editorNodeId.clear();
            if (hadFocus)
                setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    const double scale = current->input().scale;
    const QRectF frame = current->transform().mapRect(node->frame);
    // Computed in plane units and then scaled: a bubble 120 wide at zoom 1.5 gives (120 - 16) ×
    // 1.5 = 156. The lower limit keeps a short title editable.
    const double width = std::max(40.0, node->frame.width() - 16) * scale;
    QFont font = mindMapTitleFont(node->depth);
    // Qt accepts only pixel sizes above zero, so a tiny zoom is held at 1.
    font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    const int height = int(std::ceil(QFontMetricsF(font).height())) + 4;
    m_editor->setFont(font);
    m_editor->setPalette(TextFieldLook::palette(
        m_editor->palette(), node->depth <= 0 ? QColor(Qt::white) : Theme::textPrimary()));
    m_editor->setGeometry(
        QRectF(frame.center().x() - width / 2, frame.center().y() - height / 2.0, width, height)
            .toAlignedRect());
    // setText moves the caret to the end, so it is skipped while the field already holds the same
    // text; otherwise a refresh during typing would move the caret.
    if (m_editor->text() != m_viewModel.editingNodeText())
        m_editor->setText(m_viewModel.editingNodeText());
    // Focus and selection are set only when the editor opens or changes node. Doing so on each
    // call would select the half-typed title, and the next key would replace it.
    if (m_editor->isHidden() || m_editorNodeId != node->id) {
        m_editorNodeId = node->id;
        m_editor->show();
        m_editor->raise();
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->selectAll();
    }
}

void MindMapCanvasView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Painting lays the map out anew and keeps the result below; the pointer handlers then work on
    // exactly that layout.
    const MindMapCanvasScene current = scene();
    // Only what was exposed: a blinking caret in the title editor or a hovered zoom button
    // repaints a small part of the canvas.
    current.paint(painter, QRectF(event->rect()));
    m_shownLayout = current.layout();
    // The fading bar is drawn only while no node has a live one, so selecting another node during
    // the fade replaces it at once. It uses the scene's transform and so follows a pan or zoom.
    if (m_fadingBar && m_fadingOpacity > 0 && !current.actionBarNode()) {
        painter.setTransform(current.transform());
        MindMapPainter::paintActionBar(painter, *m_fadingBar, m_fadingOpacity);
    }
}

void MindMapCanvasView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_shownLayout.reset();
    // Runs before syncEditor because it sets m_overlayArea, which input() passes to the scene.
    placeControls();
    syncEditor();
}

void MindMapCanvasView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    MindMapCanvasScene::releaseKeptImages();
}

void MindMapCanvasView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressed = true;
    m_panning = false;
    m_pressPosition = event->position();
    // What was under the press decides the click. Small travel before the release does not change
    // the target.
    m_pressHit = shownScene().hitTest(event->position());
    event->accept();
}

// Qt sends this in place of the second press. Without passing it on, m_pressed would stay false
// and the second release would be ignored.
void MindMapCanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Every click counts by itself: the bubbles time their own second clicks.
    mousePressEvent(event);
}

void MindMapCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const QPointF travel = event->position() - m_pressPosition;
        // Travel of (6, 8) is exactly 10 and starts the pan. Once started it stays a pan, even if
        // the pointer returns to where it was pressed.
        if (!m_panning && std::hypot(travel.x(), travel.y()) >= MindMapViewport::dragThreshold)
            m_panning = true;
        if (m_panning) {
            // The view model's offset stays as it is until release; the drag is added only in the
            // scene's input. The editor is a widget of its own and has to be moved with each step.
            m_drag = travel;
            syncEditor();
            update();
        }
        return;
    }
    const MindMapCanvasHit hit = shownScene().hitTest(event->position());
    if (isHoverTarget(hit.target))
        setHover(hit.nodeId, hit.target == MindMapCanvasTarget::addChildButton);
    else
        setHover(QString(), false);
    // A cluster keeps its node hovered but does nothing when clicked, so it gets the plain arrow.
    const bool clickable = hit.target != MindMapCanvasTarget::background
        && hit.target != MindMapCanvasTarget::cluster && hit.target != MindMapCanvasTarget::bar;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MindMapCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (m_panning) {
        m_panning = false;
        const QPointF drag = event->position() - m_pressPosition;
        // Cleared before setOffset reports the change, or a scene built then would count the
        // travel twice: a drag of 30 would show as 60.
        m_drag = QPointF();
        const QSizeF offset = m_viewModel.offset();
        m_viewModel.setOffset(QSizeF(offset.width() + drag.x(), offset.height() + drag.y()));
        return;
    }
    click(m_pressHit);
}

void MindMapCanvasView::leaveEvent(QEvent *event)
{
    setHover(QString(), false);
    QWidget::leaveEvent(event);
}

// Records what the pointer is over and starts the matching animations. An unchanged node and
// button return early, so moving within a bubble does not restart the fade.
void MindMapCanvasView::setHover(const QString &nodeId, bool plus)
{
    if (nodeId == m_hoveredNodeId && plus == m_plusHovered)
        return;
    if (nodeId != m_hoveredNodeId) {
        // The node left fades out from where it was; the new one fades in.
        m_leftNodeId = m_hoveredNodeId;
        // A node left halfway through its fade-in starts fading out from 0.5 instead of jumping to
        // full strength.
        m_leftFrom = m_hoveredNodeId.isEmpty() ? 0 : m_hoverOpacity;
        m_leftOpacity = m_leftFrom;
        m_hoverOpacity = nodeId.isEmpty() ? 1 : 0;
        // There is one button scale for the whole view, so the new node must not inherit the size
        // reached on the old one.
        m_plusSpring->stop();
        m_plusScale = 1;
        m_hoverFade->stop();
        m_hoverFade->start();
    }
    m_hoveredNodeId = nodeId;
    if (plus != m_plusHovered) {
        m_plusSpring->stop();
        // Starting from the present scale lets the button turn back midway without a jump.
        m_plusSpring->setStartValue(m_plusScale);
        m_plusSpring->setEndValue(plus ? 1.15 : 1.0);
        m_plusSpring->start();
    }
    m_plusHovered = plus;
    update();
}

void MindMapCanvasView::click(const MindMapCanvasHit &hit)
{
    const QString &id = hit.nodeId;
    switch (hit.target) {
    case MindMapCanvasTarget::background:
        backgroundTapped();
        return;
    case MindMapCanvasTarget::bubble: {
        const double now = m_clock();
        const auto last = m_lastClick.constFind(id);
        // Times are kept for each node id, so quick clicks on two different bubbles select one
        // after the other. On the same bubble, clicks at 10.0 s and 10.2 s are 0.2 s apart, and
        // the second opens the editor.
        if (last != m_lastClick.constEnd() && MindMapViewport::isSecondClick(now, *last))
            m_viewModel.startEditing(id);
        else
            m_viewModel.setSelectedNodeId(id);
        m_lastClick.insert(id, now);
        return;
    }
    case MindMapCanvasTarget::notesButton:
        m_viewModel.setSelectedNodeId(id);
        m_viewModel.setInspectorOpen(true);
        m_viewModel.setInspectorTab(MindMapInspectorTab::properties);
        return;
    case MindMapCanvasTarget::expandBadge:
    case MindMapCanvasTarget::collapseButton:
        m_viewModel.toggleCollapse(id);
        return;
    case MindMapCanvasTarget::addChildButton:
    case MindMapCanvasTarget::barChild:
        m_viewModel.addChildNode(id);
        return;
    case MindMapCanvasTarget::barSibling:
        m_viewModel.addSiblingNode(id);
        return;
    case MindMapCanvasTarget::barEdit:
        m_viewModel.startEditing(id);
        return;
    case MindMapCanvasTarget::barDelete:
        // Works on the view model's selection and not on the id of the hit.
        m_viewModel.requestDeleteSelectedNode();
        return;
    // These take the click without acting, so unlike the background they leave the selection
    // alone.
    case MindMapCanvasTarget::cluster:
    case MindMapCanvasTarget::bar:
        return;
    }
}

void MindMapCanvasView::backgroundTapped()
{
    // Committing can replace the document, so it comes before the scene, which points into that
    // document, is built.
    if (m_viewModel.editingNodeId())
        m_viewModel.commitEditing();
    const MindMapCanvasScene current = shownScene();
    if (const std::optional<MindMapPainter::ActionBar> bar = current.actionBar()) {
        // The bar fades out over 0.15 s while the selection is already gone.
        m_fadingBar = *bar;
        if (m_fade)
            m_fade->stop();
        auto *fade = new QVariantAnimation(this);
        fade->setDuration(kDeselectMs);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_fadingOpacity = value.toDouble();
            update();
        });
        connect(fade, &QVariantAnimation::finished, this, [this] {
            m_fadingBar.reset();
            update();
        });
        m_fade = fade;
        m_fadingOpacity = 1;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    m_viewModel.setSelectedNodeId(std::nullopt);
}

// Animates a change whose end is known only by making it: the change is applied, the resulting
// scale and offset are read, the old ones are put back and the view then moves between them. From
// scale 2 to 1, t = 0.5 shows 1.5.
void MindMapCanvasView::animateViewport(const std::function<void()> &change, int durationMs)
{
    if (m_viewportAnimation)
        m_viewportAnimation->stop();
    const double fromScale = m_viewModel.scale();
    const QSizeF fromOffset = m_viewModel.offset();
    change();
    const double toScale = m_viewModel.scale();
    const QSizeF toOffset = m_viewModel.offset();
    // When nothing moved, the change has already been made and there is nothing to put back.
    if (fromScale == toScale && fromOffset == toOffset)
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this, fromScale, fromOffset, toScale, toOffset](const QVariant &value) {
            const double t = value.toDouble();
            m_viewModel.setScale(fromScale + (toScale - fromScale) * t);
            m_viewModel.setOffset(fromOffset + (toOffset - fromOffset) * t);
        });
    connect(animation, &QVariantAnimation::finished, this, [this, toScale, toOffset] {
        // Interpolation may miss the target by a rounding error, so the exact values are set at
        // the end.
        m_viewModel.setScale(toScale);
        m_viewModel.setOffset(toOffset);
    });
    m_viewportAnimation = animation;
    m_viewModel.setScale(fromScale);
    m_viewModel.setOffset(fromOffset);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Setting the time to the full duration makes an animation deliver its last value and emit
// finished, so the end state comes from the same handlers as in a normal run.
void MindMapCanvasView::finishAnimations()
{
    if (m_viewportAnimation)
        m_viewportAnimation->setCurrentTime(m_viewportAnimation->duration());
    for (QVariantAnimation *animation : { m_hoverFade, m_plusSpring }) {
        // These two are reused for the life of the view and may be idle, and an idle one has no
        // run to complete.
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    }
    if (m_fade)
        m_fade->setCurrentTime(m_fade->duration());
}

void MindMapCanvasView::zoomTo(double requested, QPointF anchor)
{
    const MindMapViewport::Plane plane = MindMapViewport::plane(QSizeF(size()));
    const MindMapViewport::Zoom zoom = MindMapViewport::zoomAbout(
        requested, anchor, m_viewModel.scale(), m_viewModel.offset(), plane.baseOrigin);
    // A request beyond a limit already reached, such as 3.1 at scale 3, changes nothing and leaves
    // the view model untouched.
    if (!zoom.changed)
        return;
    m_viewModel.setScale(zoom.scale);
    // The new offset is worked out for the new scale; only the two together keep the anchor in
    // place.
    m_viewModel.setOffset(zoom.offset);
}

void MindMapCanvasView::wheelEvent(QWheelEvent *event)
{
    // The map holds still while a title is edited. Ignoring the event lets the parent widget have
    // it.
    if (m_viewModel.editingNodeId()) {
        event->ignore();
        return;
    }
    MindMapViewport::ScrollInput scroll;
    scroll.angleDelta = QPointF(event->angleDelta());
    scroll.pixelDelta = QPointF(event->pixelDelta());
    scroll.isTouchpad
        = event->device() && event->device()->type() == QInputDevice::DeviceType::TouchPad;
    scroll.command = event->modifiers().testFlag(Qt::ControlModifier);
    const MindMapViewport::ScrollOutcome outcome
        = MindMapViewport::scroll(scroll, m_viewModel.scale());
    switch (outcome.kind) {
    case MindMapViewport::ScrollOutcome::Kind::pass:
        event->ignore();
        return;
    case MindMapViewport::ScrollOutcome::Kind::pan:
        m_viewModel.setOffset(m_viewModel.offset() + outcome.pan);
        break;
    case MindMapViewport::ScrollOutcome::Kind::zoom:
        zoomTo(outcome.zoom, event->position());
        break;
    }
    event->accept();
}

bool MindMapCanvasView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The text depends on the spot in the scene, so the event is handled here and not left to
        // the widget's single tooltip. An empty answer hides one still showing from another spot.
        const QString tip = shownScene().toolTip(QPointF(help->pos()));
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        // While a title is edited the gesture falls through to QWidget. Otherwise a value of 0.1
        // at scale 1.5 requests 1.65, held about the gesture's position.
        if (gesture->gestureType() == Qt::ZoomNativeGesture && !m_viewModel.editingNodeId()) {
            zoomTo(MindMapViewport::pinchZoom(gesture->value(), m_viewModel.scale()),
                gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}
