/*
 * Shows the open design and turns Qt's mouse, key, wheel and pinch events into calls on the
 * controller, which holds the tool logic. Drawing is left to the painter, which works from a scene
 * built out of the view model and the controller. Changes come back as view model signals, which
 * repaint everything, or during a drag as repaintRequested, which repaints just the area that
 * changed. m_changing remembers that area between steps, and m_inDragStep keeps the two ways from
 * both firing for one step.
 */
#include "features/uidesign/views/UIDesignCanvasView.h"

#include "features/uidesign/UIDesignCanvasPainter.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignImageDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// A wheel notch (120 eighths of a degree) moves the canvas by this many points.
constexpr double kPointsPerNotch = 40;

} // namespace

UIDesignCanvasView::UIDesignCanvasView(UIDesignViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_controller(&viewModel)
{
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // follow what lies beneath the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background, so the painter has to cover every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 120);
    // update() coalesces: several changes in one turn of the event loop paint once. What the
    // canvas shows is its scene (UIDesignCanvasPainter::sceneOf): the list of designs, the
    // panels and the export settings are not in it.
    for (auto signal :
        { &UIDesignViewModel::documentChanged, &UIDesignViewModel::selectionChanged }) {
        connect(&viewModel, signal, this, &UIDesignCanvasView::modelChanged);
    }
    for (auto signal : { &UIDesignViewModel::viewportChanged, &UIDesignViewModel::canvasChanged,
             &UIDesignViewModel::toolChanged }) {
        // QWidget::update has several overloads; qOverload picks the one without arguments.
        connect(&viewModel, signal, this, qOverload<>(&QWidget::update));
    }
    m_controller.repaintRequested = [this] { repaintChanges(); };
    m_controller.imageRequested
        = [this] { UIDesignImageDialog::chooseAndInsert(this, m_viewModel); };
}

void UIDesignCanvasView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion &exposed = event->region();
    // A repaint of the full widget is passed on as an empty region, a partial one as the exposed
    // parts.
    const bool whole = exposed.rectCount() == 1 && exposed.boundingRect().contains(rect());
    UIDesignCanvasPainter::paint(painter, QSizeF(size()),
        UIDesignCanvasPainter::sceneOf(m_viewModel, &m_controller), whole ? QRegion() : exposed);
}

void UIDesignCanvasView::modelChanged()
{
    // The drag step that wrote the elements asks for its own repaint.
    if (m_inDragStep)
        return;
    // Noted even though everything is repainted, so that the first drag step afterwards knows
    // which area to clear.
    m_changing = UIDesignCanvasPainter::changingRegion(
        UIDesignCanvasPainter::sceneOf(m_viewModel, &m_controller), QSizeF(size()));
    update();
}

void UIDesignCanvasView::repaintChanges()
{
    const QRegion now = UIDesignCanvasPainter::changingRegion(
        UIDesignCanvasPainter::sceneOf(m_viewModel, &m_controller), QSizeF(size()));
    // Both the old and the new area are needed: the new one alone would leave the previous picture
    // of a moved element behind.
    update(m_changing.united(now));
    m_changing = now;
}

void UIDesignCanvasView::applyCursor()
{
    // Runs after nearly every event, so the cursor is set only when its shape differs.
    if (cursor().shape() != m_controller.cursor())
        setCursor(m_controller.cursor());
}

void UIDesignCanvasView::press(QMouseEvent *event, int clickCount)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Marks a press this widget accepted. Drags and releases count only while it is set.
    m_pressed = true;
    m_controller.mousePress(event->position(), event->modifiers(), clickCount);
    applyCursor();
    event->accept();
}

void UIDesignCanvasView::mousePressEvent(QMouseEvent *event)
{
    press(event, 1);
}

void UIDesignCanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click here.
    press(event, 2);
}

void UIDesignCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && event->buttons().testFlag(Qt::LeftButton)) {
        // The drag can write elements and so trigger modelChanged() before mouseDrag() returns.
        // The flag makes that call return early, or each step would repaint the whole canvas.
        m_inDragStep = true;
        m_controller.mouseDrag(event->position(), event->modifiers());
        m_inDragStep = false;
    } else
        m_controller.mouseMove(event->position(), event->modifiers());
    applyCursor();
}

void UIDesignCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // Cleared before the controller finishes the gesture, so a move arriving afterwards counts as
    // hovering.
    m_pressed = false;
    m_controller.mouseRelease();
    applyCursor();
}

void UIDesignCanvasView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Shift
        || event->key() == Qt::Key_Control || event->key() == Qt::Key_Meta) {
        // A modifier can change a running gesture without a mouse move, so the controller hears of
        // it at once. The base class still gets the event.
        m_controller.modifiersChanged(event->modifiers());
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_controller.keyPress(event->key(), event->modifiers(), event->isAutoRepeat())) {
        applyCursor();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UIDesignCanvasView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Alt) {
        // Whether the event still reports the key being released varies by platform, so Alt is
        // taken out explicitly.
        m_controller.modifiersChanged(event->modifiers() & ~Qt::AltModifier);
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (m_controller.keyRelease(event->key(), event->isAutoRepeat())) {
        applyCursor();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void UIDesignCanvasView::focusOutEvent(QFocusEvent *event)
{
    // A Space let go while another widget or window had the keys would leave the hand stuck.
    m_controller.releaseSpace();
    applyCursor();
    QWidget::focusOutEvent(event);
}

void UIDesignCanvasView::changeEvent(QEvent *event)
{
    // ActivationChange arrives for gaining and losing activation alike; only the loss releases
    // Space.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        m_controller.releaseSpace();
        applyCursor();
    }
    QWidget::changeEvent(event);
}

// A wheel turn of 120 gives 40 points and a finer step of 30 gives 10. Whether Ctrl is held goes
// to the controller as a flag.
void UIDesignCanvasView::wheelEvent(QWheelEvent *event)
{
    // A touchpad's pixel delta counts as points; a wheel notch as 40 points.
    const QPointF delta = !event->pixelDelta().isNull()
        ? QPointF(event->pixelDelta())
        : QPointF(event->angleDelta()) / 120.0 * kPointsPerNotch;
    m_controller.scroll(event->position(), delta, event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

bool UIDesignCanvasView::event(QEvent *event)
{
    // Qt has no separate handler for native gestures, so they are picked out here. Gestures other
    // than zoom go on to the base class.
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_controller.pinch(gesture->position(), gesture->value());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}
