/*
 * Routes input by state: a press chooses one alternative of m_dragMode from the tool, the Space
 * flag and what lies under the pointer, mouseDrag visits that alternative, and commitDrag swaps it
 * for None and finishes the edit. Moves, resizes and rotations are worked out from values captured
 * at the press, not from the previous step, so many small steps add up no error. Hit tests,
 * snapping and box arithmetic live in UIDesignCanvasGeometry. The model is held by a QPointer that
 * turns null when it is destroyed, so the public handlers test it first, while moveStep and
 * zoomAbout rely on their callers having done so.
 */
#include "features/uidesign/UIDesignCanvasController.h"

#include "core/Overloaded.h"

#include "features/uidesign/UIDesignCanvasMarks.h"
#include "features/uidesign/UIDesignViewModel.h"

#include <algorithm>
#include <cmath>

namespace Geometry = UIDesignCanvasGeometry;

namespace {

// The pointer leads into the list and holds only until the list changes, so the drag lambdas look
// it up afresh within each step. Null means the id is gone, and the step then changes nothing.
UIDesignElement *elementWithId(QList<UIDesignElement> &elements, const QString &id)
{
    for (UIDesignElement &e : elements) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

// Covers the tools that draw by dragging. The rest yield nullopt, which lets mousePress go on to
// text and image, where the press alone is enough.
std::optional<UIElementType> drawnType(UIDesignTool tool)
{
    switch (tool) {
    case UIDesignTool::frame:
        return UIElementType::frame;
    case UIDesignTool::rectangle:
        return UIElementType::rectangle;
    case UIDesignTool::ellipse:
        return UIElementType::ellipse;
    case UIDesignTool::line:
        return UIElementType::line;
    case UIDesignTool::arrow:
        return UIElementType::arrow;
    case UIDesignTool::polygon:
        return UIElementType::polygon;
    case UIDesignTool::star:
        return UIElementType::star;
    default:
        return std::nullopt;
    }
}

} // namespace

UIDesignCanvasController::UIDesignCanvasController(UIDesignViewModel *viewModel)
    : m_viewModel(viewModel)
{ }

UIDesignViewModel *UIDesignCanvasController::viewModel() const
{
    return m_viewModel.data();
}

// The inverse of viewPoint: with zoom 2 and pan (100, 50), the view point (300, 250) becomes the
// canvas point (100, 100).
QPointF UIDesignCanvasController::canvasPoint(QPointF view) const
{
    if (!m_viewModel)
        return view;
    // The floor keeps the division away from zero. viewPoint applies no floor, so the two are
    // exact inverses only from zoom 0.01 upwards.
    const double zoom = std::max(m_viewModel->zoom(), 0.01);
    return (view - m_viewModel->panOffset()) / zoom;
}

QPointF UIDesignCanvasController::viewPoint(QPointF canvas) const
{
    if (!m_viewModel)
        return canvas;
    return canvas * m_viewModel->zoom() + m_viewModel->panOffset();
}

void UIDesignCanvasController::repaint() const
{
    // Calling an empty std::function throws, so a controller without a listener has to skip the
    // call.
    if (repaintRequested)
        repaintRequested();
}

// Pointer

void UIDesignCanvasController::mousePress(
    QPointF view, Qt::KeyboardModifiers modifiers, int clickCount)
{
    UIDesignViewModel *vm = m_viewModel.data();
    if (!vm || !vm->selectedDocument())
        return;
    const QPointF p = canvasPoint(view);
    const double zoom = vm->zoom();
    const UIDesignTool tool = vm->currentTool();

    // Tested before the tools so that holding Space pans whichever tool is chosen. The start is
    // kept in view points because the pan itself changes during the drag, and canvas points would
    // shift along with it.
    if (tool == UIDesignTool::hand || m_isSpacePressed) {
        m_dragMode = CanvasDragMode::Panning { view, vm->panOffset() };
        m_cursor = Qt::ClosedHandCursor;
        return;
    }

    if (tool == UIDesignTool::select) {
        // The snapshot of a gesture is taken only where the gesture can change something.
        const auto snapshot = [vm] {
            if (vm->isEditable())
                vm->pushUndo();
        };
        // The selected element's knob and handles come before the general hit test, as they may
        // lie outside its box or under another element.
        if (const std::optional<UIDesignElement> selected = vm->selectedElement()) {
            // Rotation is asked before resizing because their areas overlap at the corners of a
            // handle's square. At zoom 1 a press 5 right and 5 below a corner is 7.07 away and
            // rotates; one 5 to the right only is too near for the ring and resizes.
            if (Geometry::startsRotation(*selected, p, zoom)) {
                snapshot();
                const QPointF centre = Geometry::centre(*selected);
                // Keeping the pointer's starting angle beside the element's rotation lets later
                // steps add only the difference, so the element does not jump to face the pointer.
                m_dragMode = CanvasDragMode::Rotating { centre, Geometry::angleAbout(centre, p),
                    selected->rotation };
                m_rotationIndicatorAngle = selected->rotation;
                repaint();
                return;
            }
            if (const auto handle = Geometry::handleAt(*selected, p, zoom)) {
                snapshot();
                m_dragMode = CanvasDragMode::Resizing { *handle, p, selected->box() };
                m_cursor = Geometry::cursorFor(*handle);
                return;
            }
        }
        const QList<UIDesignElement> &elements = vm->selectedDocument()->elements;
        // A single click passes true and picks the outermost group; the second press of a double
        // click passes false and reaches the member inside it.
        const UIDesignElement *hit = Geometry::hitTest(elements, p, clickCount < 2);
        const bool shift = modifiers.testFlag(Qt::ShiftModifier);
        // On empty canvas Shift spares the selection at the press only: from the first drag step
        // the marquee replaces it, with or without Shift.
        if (!hit) {
            if (!shift)
                vm->setSelectedElementIds({});
            m_dragMode = CanvasDragMode::Marquee { p, p };
            repaint();
            return;
        }
        // hit points into the model's list, so the id is copied out before the model is changed,
        // and the list is fetched again afterwards.
        const QString hitId = hit->id;
        QSet<QString> selection = vm->selectedElementIds();
        if (shift) {
            if (selection.contains(hitId))
                selection.remove(hitId);
            else
                selection.insert(hitId);
        } else if (!selection.contains(hitId)) {
            // An element that is already selected leaves the selection as it is, so that several
            // elements can be dragged by pressing one of them.
            selection = { hitId };
        }
        vm->setSelectedElementIds(selection);
        const QList<UIDesignElement> &current = vm->selectedDocument()->elements;
        // Element positions are canvas coordinates, not offsets from the parent, so descendants
        // must be captured too and shifted by the same amount. If Shift has just removed the last
        // id, nothing is captured and the drag moves nothing.
        const QSet<QString> moved = Geometry::idsWithDescendants(selection, current);
        CanvasDragMode::Moving moving { p, {} };
        for (const UIDesignElement &e : current) {
            if (moved.contains(e.id))
                moving.initialFrames.insert(e.id, e.box());
        }
        snapshot();
        m_dragMode = std::move(moving);
        repaint();
        return;
    }

    if (const auto type = drawnType(tool)) {
        // Only the two points are recorded here; the element enters the design in commitDrag, once
        // its size is known.
        m_dragMode = CanvasDragMode::Creating { *type, p, p };
        repaint();
        return;
    }
    if (tool == UIDesignTool::text) {
        vm->addElement(UIElementType::text, p);
        // With the mode at None, the drag and release that follow this press add nothing more.
        m_dragMode = CanvasDragMode::None {};
        repaint();
        return;
    }
    if (tool == UIDesignTool::image) {
        m_dragMode = CanvasDragMode::None {};
        if (imageRequested)
            imageRequested();
        repaint();
    }
}

// Adds the whole offset since the press to each captured frame. An element that began at x 40 goes
// to 50 and then 65 as the pointer reaches 10 and then 25 to the right, not to 75. The caller has
// checked the model.
void UIDesignCanvasController::moveStep(const CanvasDragMode::Moving &moving, QPointF p)
{
    UIDesignViewModel *vm = m_viewModel.data();
    double dx = p.x() - moving.startCanvasPt.x();
    double dy = p.y() - moving.startCanvasPt.y();
    // Cleared at each step, or a guide would stay on the canvas after the element has left it.
    m_verticalGuides.clear();
    m_horizontalGuides.clear();
    const QSet<QString> &selection = vm->selectedElementIds();
    // Snapping needs one box to compare, so a larger selection moves freely. The frame is looked
    // up too, as the selection may differ from the one captured at the press. Descendants share
    // the snapped dx and dy and so keep their places relative to the parent.
    if (selection.size() == 1 && moving.initialFrames.contains(*selection.cbegin())) {
        const QString id = *selection.cbegin();
        const Geometry::Snap snapped = Geometry::snap(vm->selectedDocument()->elements, id,
            moving.initialFrames.value(id), dx, dy, vm->zoom());
        dx = snapped.dx;
        dy = snapped.dy;
        m_verticalGuides = snapped.verticalGuides;
        m_horizontalGuides = snapped.horizontalGuides;
    }
    vm->applyGestureStep([&](QList<UIDesignElement> &elements) {
        for (UIDesignElement &e : elements) {
            const auto found = moving.initialFrames.constFind(e.id);
            // Elements that were not captured at the press stay where they are.
            if (found == moving.initialFrames.cend())
                continue;
            e.x = found->x() + dx;
            e.y = found->y() + dy;
        }
    });
}

void UIDesignCanvasController::mouseDrag(QPointF view, Qt::KeyboardModifiers modifiers)
{
    UIDesignViewModel *vm = m_viewModel.data();
    if (!vm || !vm->selectedDocument())
        return;
    const QPointF p = canvasPoint(view);
    // Each lambda receives a reference into m_dragMode itself, so whatever it still needs must be
    // read before that variant is assigned.
    std::visit(
        Overloaded {
            [](const CanvasDragMode::None &) {},
            [&](const CanvasDragMode::Panning &panning) {
                // Pan and pointer are both in view points, so zoom plays no part: a pan of 10
                // becomes 40 after 30 to the right.
                vm->setPanOffset(panning.startPan + (view - panning.startMouse));
                repaint();
            },
            [&](const CanvasDragMode::Marquee &marquee) {
                const QPointF start = marquee.startPoint;
                m_dragMode = CanvasDragMode::Marquee { start, p };
                // Dragging up or left gives a negative width or height, which normalized() turns
                // round.
                const QRectF area = QRectF(start, p).normalized();
                QSet<QString> ids;
                for (const UIDesignElement &e : vm->selectedDocument()->elements) {
                    // Partial overlap with the unrotated box is enough. The set is built anew at
                    // each step, so shrinking the marquee drops elements again.
                    if (e.isVisible && !e.isLocked && e.box().intersects(area))
                        ids.insert(e.id);
                }
                vm->setSelectedElementIds(ids);
                repaint();
            },
            [&](const CanvasDragMode::Moving &moving) {
                // The copy keeps the captured frames valid even if a change in the model leads
                // back here and replaces m_dragMode during the step. QHash shares its data, so
                // copying is cheap.
                const CanvasDragMode::Moving copy = moving;
                moveStep(copy, p);
                repaint();
            },
            [&](const CanvasDragMode::Resizing &resizing) {
                const QSet<QString> &selection = vm->selectedElementIds();
                if (selection.size() == 1) {
                    const QString id = *selection.cbegin();
                    const auto box = Geometry::resizedBox(resizing.handle, resizing.initialFrame,
                        p.x() - resizing.startCanvasPt.x(), p.y() - resizing.startCanvasPt.y());
                    // Without a box the new size would be too small, and the element keeps the one
                    // from the last accepted step.
                    if (box) {
                        vm->applyGestureStep([&](QList<UIDesignElement> &elements) {
                            if (UIDesignElement *e = elementWithId(elements, id)) {
                                e->x = box->x();
                                e->y = box->y();
                                e->width = box->width();
                                e->height = box->height();
                            }
                        });
                    }
                }
                repaint();
            },
            [&](const CanvasDragMode::Rotating &rotating) {
                const double r = Geometry::rotationFor(Geometry::angleAbout(rotating.center, p),
                    rotating.startAngle, rotating.initialRotation,
                    modifiers.testFlag(Qt::ShiftModifier));
                m_rotationIndicatorAngle = r;
                const QSet<QString> &selection = vm->selectedElementIds();
                if (selection.size() == 1) {
                    const QString id = *selection.cbegin();
                    vm->applyGestureStep([&](QList<UIDesignElement> &elements) {
                        if (UIDesignElement *e = elementWithId(elements, id))
                            e->rotation = r;
                    });
                }
                repaint();
            },
            [&](const CanvasDragMode::Creating &creating) {
                // The new value is complete before the assignment starts, so reading the fields of
                // creating, which lives in m_dragMode, is sound.
                m_dragMode = CanvasDragMode::Creating { creating.type, creating.startCanvasPt, p };
                repaint();
            },
        },
        m_dragMode);
}

void UIDesignCanvasController::mouseRelease()
{
    commitDrag();
}

// Ends whatever gesture is under way. Panning and marquee have already written their results step
// by step, so only the modes that edit elements have work left here.
void UIDesignCanvasController::commitDrag()
{
    UIDesignViewModel *vm = m_viewModel.data();
    if (!vm)
        return;
    m_verticalGuides.clear();
    m_horizontalGuides.clear();
    m_rotationIndicatorAngle.reset();
    // The mode is taken out before the model is called, so anything that reads dragMode() in
    // response sees no gesture, and a second release commits nothing twice.
    const CanvasDragMode::Mode mode = std::exchange(m_dragMode, CanvasDragMode::None {});
    if (vm->selectedDocument()) {
        if (std::holds_alternative<CanvasDragMode::Resizing>(mode)
            || std::holds_alternative<CanvasDragMode::Rotating>(mode)) {
            vm->finishGesture();
        } else if (std::holds_alternative<CanvasDragMode::Moving>(mode)) {
            // A copy, so that the set stays unchanged while finishGesture works on the model.
            // Parents are settled only at the drop because they depend on where the centre comes
            // to rest.
            const QSet<QString> selection = vm->selectedElementIds();
            vm->finishGesture([&selection](QList<UIDesignElement> &elements) {
                Geometry::reparentAtDrop(elements, selection);
            });
        } else if (const auto *creating = std::get_if<CanvasDragMode::Creating>(&mode)) {
            const Geometry::Creation made = Geometry::creation(
                creating->type, creating->startCanvasPt, creating->currentCanvasPt);
            // creation() fills one of the two: a click passes only a point, a drag a finished
            // element.
            if (made.clickPoint)
                vm->addElement(creating->type, *made.clickPoint);
            else if (made.element)
                vm->addElementInRect(*made.element);
        }
    }
    m_cursor = Qt::ArrowCursor;
    repaint();
}

void UIDesignCanvasController::mouseMove(QPointF view, Qt::KeyboardModifiers modifiers)
{
    UIDesignViewModel *vm = m_viewModel.data();
    if (!vm || !vm->selectedDocument())
        return;
    if (vm->currentTool() == UIDesignTool::hand) {
        m_cursor = Qt::OpenHandCursor;
        return;
    }
    const QPointF p = canvasPoint(view);
    const double zoom = vm->zoom();
    const std::optional<UIDesignElement> selected = vm->selectedElement();
    if (selected) {
        const QPointF local = Geometry::localPoint(*selected, p);
        const QPointF knob = Geometry::knobCentre(*selected, zoom);
        // Dividing by zoom keeps the radius at 12 view points: 6 canvas units at zoom 2. The knob
        // is placed in the element's unrotated frame, hence the use of local.
        if (std::hypot(local.x() - knob.x(), local.y() - knob.y()) <= 12 / zoom) {
            m_cursor = Qt::CrossCursor;
            return;
        }
        if (const auto handle = Geometry::handleAt(*selected, p, zoom)) {
            m_cursor = Geometry::cursorFor(*handle);
            return;
        }
    }
    m_cursor = m_isSpacePressed ? Qt::OpenHandCursor : Qt::ArrowCursor;
    const UIDesignElement *target = nullptr;
    // Groups are not climbed here, so single members can be the target. The selected element
    // itself is dropped.
    if (modifiers.testFlag(Qt::AltModifier) && selected) {
        target = Geometry::hitTest(vm->selectedDocument()->elements, p, false);
        if (target && target->id == selected->id)
            target = nullptr;
    }
    if (target) {
        // An empty optional also counts as different. Comparing first avoids a repaint for every
        // mouse move over the same element.
        if (m_altHoverTarget != *target) {
            m_altHoverTarget = *target;
            repaint();
        }
    } else if (m_altHoverTarget) {
        m_altHoverTarget.reset();
        repaint();
    }
}

// Clears the target when Alt is let go with the pointer at rest, as no mouseMove would come to do
// it. Pressing Alt sets none; the next mouseMove finds it.
void UIDesignCanvasController::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::AltModifier) && m_altHoverTarget) {
        m_altHoverTarget.reset();
        repaint();
    }
}

// Keys

bool UIDesignCanvasController::keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    UIDesignViewModel *vm = m_viewModel.data();
    if (!vm)
        return false;
    // On macOS Qt reports the Command key as ControlModifier.
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (key == Qt::Key_Space) {
        // Repeats while Space is held change nothing but still count as handled, so they are not
        // passed on.
        if (!autoRepeat && !m_isSpacePressed) {
            m_isSpacePressed = true;
            if (vm->currentTool() != UIDesignTool::hand)
                m_cursor = Qt::OpenHandCursor;
        }
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        vm->deleteSelection();
        repaint();
        return true;
    }
    if (command && key == Qt::Key_D && !shift) {
        vm->duplicateSelection();
        repaint();
        return true;
    }
    if (command && key == Qt::Key_G) {
        if (shift)
            vm->ungroupSelection();
        else
            vm->groupSelection();
        repaint();
        return true;
    }
    if (command && key == Qt::Key_Z) {
        if (shift)
            vm->redo();
        else
            vm->undo();
        repaint();
        return true;
    }
    std::optional<UIDesignTool> tool;
    // Shift matters only for L, which then picks the arrow. A key without a tool leaves the
    // optional empty and is reported as not handled.
    switch (key) {
    case Qt::Key_V:
        tool = UIDesignTool::select;
        break;
    case Qt::Key_H:
        tool = UIDesignTool::hand;
        break;
    case Qt::Key_R:
        tool = UIDesignTool::rectangle;
        break;
    case Qt::Key_O:
        tool = UIDesignTool::ellipse;
        break;
    case Qt::Key_L:
        tool = shift ? UIDesignTool::arrow : UIDesignTool::line;
        break;
    case Qt::Key_T:
        tool = UIDesignTool::text;
        break;
    case Qt::Key_F:
        tool = UIDesignTool::frame;
        break;
    default:
        break;
    }
    if (!tool)
        return false;
    vm->setCurrentTool(*tool);
    return true;
}

bool UIDesignCanvasController::keyRelease(int key, bool autoRepeat)
{
    if (key != Qt::Key_Space)
        return false;
    // A held key also sends releases marked as auto-repeat; acting on them would end the panning
    // state while Space is still down.
    if (!autoRepeat)
        releaseSpace();
    return true;
}

// Harmless to call when Space is not held. A pan already begun goes on until the release, since
// m_dragMode is left alone.
void UIDesignCanvasController::releaseSpace()
{
    if (!m_isSpacePressed)
        return;
    m_isSpacePressed = false;
    m_cursor = m_viewModel && m_viewModel->currentTool() == UIDesignTool::hand ? Qt::OpenHandCursor
                                                                               : Qt::ArrowCursor;
}

// Wheel and pinch

void UIDesignCanvasController::zoomAbout(QPointF view, double factor)
{
    UIDesignViewModel *vm = m_viewModel.data();
    // The canvas point under the pointer has to be read before setZoom, because canvasPoint would
    // give another answer afterwards.
    const QPointF c = canvasPoint(view);
    const double z = std::max(
        std::min(vm->zoom() * factor, UIDesignCanvasMarks::maxZoom), UIDesignCanvasMarks::minZoom);
    // NaN passes through both std::min and std::max in this order of arguments, while infinities
    // are clamped, so this stops NaN before it reaches the model.
    if (!std::isfinite(z))
        return;
    vm->setZoom(z);
    vm->setPanOffset(UIDesignCanvasMarks::panKeeping(view, c, z));
}

void UIDesignCanvasController::scroll(QPointF view, QPointF delta, bool zoom)
{
    UIDesignViewModel *vm = m_viewModel.data();
    if (!vm)
        return;
    // A delta of 20 gives the factor 1.1 and -20 gives 0.9, so one step in and one out end at 0.99
    // of the old zoom. Without zoom the delta is added to the pan undivided, as both are in view
    // points.
    if (zoom)
        zoomAbout(view, 1 + delta.y() * 0.005);
    else
        vm->setPanOffset(vm->panOffset() + delta);
    repaint();
}

void UIDesignCanvasController::pinch(QPointF view, double magnification)
{
    if (!m_viewModel)
        return;
    zoomAbout(view, 1 + magnification);
    repaint();
}
