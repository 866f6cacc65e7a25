// The canvas's input handling without a widget: gestures, keys, wheel and pinch, through the
// view model.
#include "features/uidesign/UIDesignCanvasController.h"

#include "UIDesignOpenDesign.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

using namespace UIDesignTest;

namespace {

constexpr auto kNone = Qt::NoModifier;

// Adds a controller to the base fixture's open design, along with helpers that play whole mouse
// gestures. The controller keeps a plain pointer to the view model; as a member of the derived
// class it is destroyed before the base's view model, so the pointer stays valid.
class UIDesignCanvasControllerTest : public OpenDesignTest
{
protected:
    // The design open with the elements, and a controller on it.
    void openWith(const QList<UIDesignElement> &elements)
    {
        ASSERT_NO_FATAL_FAILURE(openDesign(elements));
        // Made only after the design is open. A new controller for each call also means that no
        // gesture or held key is carried over.
        canvas = std::make_unique<UIDesignCanvasController>(vm.get());
    }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = kNone, int clicks = 1)
    {
        canvas->mousePress(from, modifiers, clicks);
        // Stops halfway before the end point, so each drag has at least two steps. Results must
        // depend on the press and the last point; a controller that added up whole offsets would
        // overshoot.
        canvas->mouseDrag((from + to) / 2, modifiers);
        canvas->mouseDrag(to, modifiers);
        canvas->mouseRelease();
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = kNone, int clicks = 1)
    {
        canvas->mousePress(at, modifiers, clicks);
        canvas->mouseRelease();
    }

    std::unique_ptr<UIDesignCanvasController> canvas;
};

} // namespace

TEST_F(UIDesignCanvasControllerTest, MovingSnapsShowsGuidesAndIsOneUndoStep)
{
    openWith({ element(UIElementType::rectangle, 0, 0, 50, 50, "a"),
        element(UIElementType::rectangle, 200, 300, 100, 40, "b") });
    canvas->mousePress({ 25, 25 }, kNone);
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "a" });
    // The one snapshot is taken at the press, before anything moves. The drag steps then add none,
    // so a single undo brings back the starting position however many steps there were.
    EXPECT_EQ(vm->undoStack().size(), 1);
    canvas->mouseDrag({ 222, 30 }, kNone); // left edge 197: 3 from b's left edge
    EXPECT_EQ(canvas->verticalGuides(), QList<double> { 200 });
    EXPECT_EQ(get("a").x, 200);
    // The pointer went down by 5, from 25 to 30, and no edge is near enough to snap to vertically,
    // so that offset is kept as it is.
    EXPECT_EQ(get("a").y, 5);
    EXPECT_EQ(vm->undoStack().size(), 1); // drag steps take no snapshot
    EXPECT_FALSE(vm->isAutoSavePending());
    canvas->mouseRelease();
    EXPECT_TRUE(canvas->verticalGuides().isEmpty());
    // The save is requested at the release, not during the drag, so half-finished positions are
    // not queued for storage.
    EXPECT_TRUE(vm->isAutoSavePending());
    vm->undo();
    EXPECT_EQ(get("a").box(), QRectF(0, 0, 50, 50));

    // Two selected: nothing snaps, both move.
    vm->setSelectedElementIds({ "a", "b" });
    // The same 197 to the right that snapped to 200 for a single element now stays 197, and the
    // second one goes from 200 to 397.
    drag({ 25, 25 }, { 222, 25 });
    EXPECT_EQ(get("a").x, 197);
    EXPECT_EQ(get("b").x, 397);
}

TEST_F(UIDesignCanvasControllerTest, ClicksSelectGroupsMembersAndShiftToggles)
{
    // The groups are nested: "member" lies in "inner", which lies in "outer". A click picks the
    // outermost group, while a double click goes straight to the member and passes over "inner".
    openWith({ element(UIElementType::frame, 0, 0, 400, 400, "frame"),
        child(element(UIElementType::rectangle, 20, 20, 40, 40, "member"), "inner"),
        child(element(UIElementType::group, 20, 20, 40, 40, "inner"), "outer"),
        element(UIElementType::group, 10, 10, 100, 100, "outer"),
        child(element(UIElementType::rectangle, 300, 300, 40, 40, "child"), "frame") });
    click({ 30, 30 });
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "outer" });
    click({ 30, 30 }, kNone, 2);
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "member" });
    // A frame is not treated like a group: a click on an element inside it selects that element,
    // not the frame.
    click({ 310, 310 });
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "child" });
    click({ 30, 30 }, Qt::ShiftModifier);
    EXPECT_EQ(vm->selectedElementIds(), (QSet<QString> { "child", "outer" }));
    // Shift on a selected element takes it out and leaves the others selected, just as it added
    // one before.
    click({ 310, 310 }, Qt::ShiftModifier);
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "outer" });
    // A click on empty canvas clears the selection (outside the frame).
    click({ 600, 600 });
    EXPECT_TRUE(vm->selectedElementIds().isEmpty());
}

TEST_F(UIDesignCanvasControllerTest, MovingAFrameCarriesItsDescendantsAndDropsReparent)
{
    openWith({ element(UIElementType::frame, 0, 0, 200, 200, "frame"),
        child(element(UIElementType::rectangle, 20, 20, 20, 20, "inside"), "frame"),
        element(UIElementType::rectangle, 500, 500, 60, 60, "outside") });
    // Pressed at a point that lies in the frame but not on "inside". The frame moves by (50, 30)
    // and its child by the same amount once, though only the frame was grabbed.
    drag({ 100, 100 }, { 150, 130 });
    EXPECT_EQ(get("frame").box(), QRectF(50, 30, 200, 200));
    EXPECT_EQ(get("inside").box(), QRectF(70, 50, 20, 20));
    // Dropped into the frame: attached; dragged out again: detached.
    drag({ 530, 530 }, { 130, 130 });
    EXPECT_EQ(get("outside").parentId, QString("frame"));
    // The press lands on the element at its new place, and the move by 500 each way puts it well
    // clear of the frame, which now ends at 250 by 230.
    drag({ 130, 130 }, { 630, 630 });
    EXPECT_EQ(get("outside").parentId, std::nullopt);
}

TEST_F(UIDesignCanvasControllerTest, CornerRingRotatesAndHandlesResizeWithAFloor)
{
    openWith({ element(UIElementType::rectangle, 100, 100, 20, 20, "small"),
        element(UIElementType::rectangle, 300, 100, 100, 50, "big") });
    // Unselected, the small element's centre moves it.
    click({ 110, 110 });
    ASSERT_EQ(vm->selectedElementIds(), QSet<QString> { "small" });
    EXPECT_TRUE(std::holds_alternative<CanvasDragMode::None>(canvas->dragMode()));
    // Selected, its centre lies in the corner ring: a rotation.
    canvas->mousePress({ 110, 110 }, kNone);
    EXPECT_TRUE(std::holds_alternative<CanvasDragMode::Rotating>(canvas->dragMode()));
    canvas->mouseRelease();
    // Pressed at −135° about the centre (17 from the top-right corner), dragged to −90°.
    canvas->mousePress({ 103, 103 }, kNone);
    ASSERT_TRUE(std::holds_alternative<CanvasDragMode::Rotating>(canvas->dragMode()));
    // Present and zero as soon as the rotation starts, and empty once it is over, so the indicator
    // can be tied to whether there is a value.
    EXPECT_EQ(canvas->rotationIndicatorAngle(), 0.0);
    // The angle is measured about the centre (110, 110): from −135° to −90° is a turn of 45°. It
    // is taken from the press, so a later step replaces the turn and does not add to it.
    canvas->mouseDrag({ 110, 90 }, kNone);
    EXPECT_NEAR(get("small").rotation, 45, 1e-9);
    EXPECT_NEAR(*canvas->rotationIndicatorAngle(), 45, 1e-9);
    canvas->mouseDrag({ 118, 90 }, Qt::ShiftModifier); // about 66.8°: 60 with Shift
    EXPECT_DOUBLE_EQ(get("small").rotation, 60);
    canvas->mouseRelease();
    EXPECT_FALSE(canvas->rotationIndicatorAngle());
    vm->undo();
    EXPECT_EQ(get("small").rotation, 0);

    // Resizing the big one by its bottom-right handle; past the floor of 4 the step is ignored.
    click({ 350, 125 });
    // The handles belong to the selected element, hence the click on its middle first. Without it,
    // this press would not begin a resize.
    canvas->mousePress({ 400, 150 }, kNone);
    ASSERT_TRUE(std::holds_alternative<CanvasDragMode::Resizing>(canvas->dragMode()));
    EXPECT_EQ(canvas->cursor(), Qt::CrossCursor);
    canvas->mouseDrag({ 420, 160 }, kNone);
    EXPECT_EQ(get("big").box(), QRectF(300, 100, 120, 60));
    canvas->mouseDrag({ 304, 160 }, kNone); // width 4
    EXPECT_EQ(get("big").width, 4);
    // A step that would go below the floor is dropped whole, so the last accepted size stays. The
    // floor itself is still allowed, as the step before shows.
    canvas->mouseDrag({ 303, 160 }, kNone); // width 3: ignored
    EXPECT_EQ(get("big").width, 4);
    canvas->mouseRelease();
    EXPECT_EQ(canvas->cursor(), Qt::ArrowCursor);
}

TEST_F(UIDesignCanvasControllerTest, DrawingToolsByDragAndByClick)
{
    openWith({});
    vm->setCurrentTool(UIDesignTool::rectangle);
    // The drag is 3 wide and 50 high. The width is raised to 10, the smallest size drawn, and the
    // height stays as dragged.
    drag({ 10, 20 }, { 13, 70 });
    ASSERT_EQ(vm->selectedElementIds().size(), 1);
    EXPECT_EQ(get(*vm->selectedElementIds().cbegin()).box(), QRectF(10, 20, 10, 50));
    EXPECT_EQ(vm->currentTool(), UIDesignTool::select);

    // The tool has to be chosen again each time, because drawing an element switches back to the
    // selection tool.
    vm->setCurrentTool(UIDesignTool::rectangle);
    // A click without a drag gives a default size, with its top-left corner at the pointer.
    click({ 200, 200 });
    EXPECT_EQ(get(*vm->selectedElementIds().cbegin()).box(), QRectF(200, 200, 140, 90));

    vm->setCurrentTool(UIDesignTool::line);
    // The points are 5 apart, and the length is raised to 10 by the same minimum. The direction is
    // kept as a rotation: a step of 3 across and 4 down is about 53.13°.
    drag({ 0, 0 }, { 3, 4 });
    const UIDesignElement line = get(*vm->selectedElementIds().cbegin());
    EXPECT_EQ(line.type, UIElementType::line);
    EXPECT_DOUBLE_EQ(line.width, 10);
    EXPECT_NEAR(line.rotation, 53.13, 0.01);

    vm->setCurrentTool(UIDesignTool::line);
    click({ 50, 60 });
    // The line is 2 high, so its box starts at 59 to centre it on the clicked height of 60.
    EXPECT_EQ(get(*vm->selectedElementIds().cbegin()).box(), QRectF(50, 59, 160, 2));

    vm->setCurrentTool(UIDesignTool::star);
    canvas->mousePress({ 0, 0 }, kNone);
    canvas->mouseDrag({ 100, 100 }, kNone);
    // Points into the controller's current drag mode, so it has to be read before the release ends
    // the gesture.
    const auto *creating = std::get_if<CanvasDragMode::Creating>(&canvas->dragMode());
    ASSERT_TRUE(creating);
    EXPECT_EQ(creating->type, UIElementType::star);
    canvas->mouseRelease();
    // Two rectangles, two lines and the star.
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 5);

    int asked = 0;
    canvas->imageRequested = [&asked] { ++asked; };
    vm->setCurrentTool(UIDesignTool::image);
    click({ 10, 10 });
    // The image tool places nothing by itself; it asks through the callback, once per click.
    EXPECT_EQ(asked, 1);
    vm->setCurrentTool(UIDesignTool::text);
    click({ 10, 10 });
    EXPECT_EQ(get(*vm->selectedElementIds().cbegin()).type, UIElementType::text);
}

TEST_F(UIDesignCanvasControllerTest, MarqueeSelectsOverlappingBoxesOnly)
{
    // Lies fully inside the final marquee, so only the lock can keep it out of the selection.
    UIDesignElement locked = element(UIElementType::rectangle, 10, 10, 10, 10, "locked");
    locked.isLocked = true;
    openWith({ element(UIElementType::rectangle, 90, 90, 50, 50, "overlaps"),
        element(UIElementType::rectangle, 101, 0, 50, 50, "beyond"),
        element(UIElementType::rectangle, 100, 0, 20, 20, "touches"), locked });
    // Selected beforehand to show that a marquee replaces the old selection, here with nothing,
    // since its first step covers only the locked element.
    vm->setSelectedElementIds({ "beyond" });
    canvas->mousePress({ -10, -10 }, kNone);
    canvas->mouseDrag({ 40, 40 }, kNone);
    EXPECT_TRUE(vm->selectedElementIds().isEmpty());
    canvas->mouseDrag({ 100, 100 }, kNone);
    // The marquee ends at x = 100. The box starting at 90 overlaps it, the one at 101 is missed,
    // and the one at exactly 100 shares just an edge, which does not count.
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "overlaps" });
    EXPECT_TRUE(std::holds_alternative<CanvasDragMode::Marquee>(canvas->dragMode()));
    canvas->mouseRelease();
    EXPECT_TRUE(std::holds_alternative<CanvasDragMode::None>(canvas->dragMode()));
}

TEST_F(UIDesignCanvasControllerTest, Keys)
{
    openWith({ element(UIElementType::rectangle, 0, 0, 10, 10, "a"),
        element(UIElementType::rectangle, 20, 0, 10, 10, "b") });
    // The result tells whether the canvas used the key. The last argument marks an auto-repeat,
    // which is not wanted here.
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers = kNone) {
        return canvas->keyPress(key, modifiers, false);
    };
    struct Tool
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        UIDesignTool tool;
    };
    const Tool tools[] = {
        { Qt::Key_H, kNone, UIDesignTool::hand }, { Qt::Key_R, kNone, UIDesignTool::rectangle },
        { Qt::Key_O, kNone, UIDesignTool::ellipse }, { Qt::Key_L, kNone, UIDesignTool::line },
        { Qt::Key_L, Qt::ShiftModifier, UIDesignTool::arrow },
        { Qt::Key_T, kNone, UIDesignTool::text }, { Qt::Key_F, kNone, UIDesignTool::frame },
        { Qt::Key_V, Qt::ControlModifier, UIDesignTool::select }, // whatever the modifiers
    };
    // The selection tool comes last in the table, after the frame tool, so pressing V has to make
    // a real change to pass.
    for (const Tool &t : tools) {
        EXPECT_TRUE(press(t.key, t.modifiers)) << t.key;
        EXPECT_EQ(vm->currentTool(), t.tool) << t.key;
    }
    EXPECT_FALSE(press(Qt::Key_A, Qt::ControlModifier)); // no select-all on the canvas
    EXPECT_FALSE(press(Qt::Key_Escape));
    EXPECT_FALSE(press(Qt::Key_Left));

    vm->setSelectedElementIds({ "a", "b" });
    // The group is an element of its own, so grouping two gives three and ungrouping goes back to
    // two. Undo and redo below are read off the same counts.
    EXPECT_TRUE(press(Qt::Key_G, Qt::ControlModifier));
    EXPECT_TRUE(vm->selectionContainsGroup());
    EXPECT_TRUE(press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(vm->selectionContainsGroup());
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 2);
    EXPECT_TRUE(press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 3); // the group is back
    EXPECT_TRUE(press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 2);

    // The selection is set afresh because grouping and the undo steps may have changed it. Adding
    // Shift must turn the duplicate shortcut off, which the unchanged count confirms.
    vm->setSelectedElementIds({ "a" });
    EXPECT_FALSE(press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 2);
    EXPECT_TRUE(press(Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 3);
    EXPECT_TRUE(press(Qt::Key_Backspace));
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 2);
    // Backspace has just removed what was selected, so Delete needs a new target to be tested.
    vm->setSelectedElementIds({ "b" });
    EXPECT_TRUE(press(Qt::Key_Delete));
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 1);
}

TEST_F(UIDesignCanvasControllerTest, SpaceHandPansAndIsReleased)
{
    openWith({ element(UIElementType::rectangle, 0, 0, 50, 50, "a") });
    EXPECT_TRUE(canvas->keyPress(Qt::Key_Space, kNone, false));
    EXPECT_TRUE(canvas->isSpacePressed());
    EXPECT_EQ(canvas->cursor(), Qt::OpenHandCursor);
    canvas->mousePress({ 10, 10 }, kNone);
    EXPECT_EQ(canvas->cursor(), Qt::ClosedHandCursor);
    canvas->mouseDrag({ 40, 25 }, kNone);
    // The pan equals the pointer's way from the press, 30 across and 15 down.
    EXPECT_EQ(vm->panOffset(), QPointF(30, 15));
    canvas->mouseRelease();
    EXPECT_EQ(get("a").x, 0); // panned, not moved
    EXPECT_TRUE(vm->selectedElementIds().isEmpty());
    // Reported as used although Space is already held, so that the repeats do not travel on to
    // other handlers.
    EXPECT_TRUE(canvas->keyPress(Qt::Key_Space, kNone, true)); // auto-repeat: nothing more
    EXPECT_TRUE(canvas->keyRelease(Qt::Key_Space, false));
    EXPECT_FALSE(canvas->isSpacePressed());
    EXPECT_EQ(canvas->cursor(), Qt::ArrowCursor);
    // Losing the focus lets go of Space too.
    canvas->keyPress(Qt::Key_Space, kNone, false);
    // When the focus goes away no key release arrives, so the hand has to be let go through this
    // call.
    canvas->releaseSpace();
    EXPECT_FALSE(canvas->isSpacePressed());
}

TEST_F(UIDesignCanvasControllerTest, WheelPansAndZoomsAboutThePointer)
{
    openWith({});
    canvas->scroll({ 0, 0 }, { 12, -40 }, false);
    EXPECT_EQ(vm->panOffset(), QPointF(12, -40));
    const QPointF pointer(300, 200);
    // The canvas point below the pointer is noted before zooming and compared afterwards: the pan
    // must change along with the zoom to hold it in place.
    const QPointF under = canvas->canvasPoint(pointer);
    canvas->scroll(pointer, { 0, 100 }, true); // f = 1.5
    EXPECT_DOUBLE_EQ(vm->zoom(), 1.5);
    const QPointF after = canvas->canvasPoint(pointer);
    EXPECT_NEAR(after.x(), under.x(), 1e-9);
    EXPECT_NEAR(after.y(), under.y(), 1e-9);
    // Far more steps than needed, to show that the zoom stops at 32 and stays there.
    for (int i = 0; i < 40; ++i)
        canvas->scroll(pointer, { 0, 120 }, true);
    EXPECT_EQ(vm->zoom(), 32);
    canvas->scroll(pointer, { 0, -1000 }, true); // f below 0: the smallest zoom
    EXPECT_DOUBLE_EQ(vm->zoom(), 0.1);
    // A pinch of 1 doubles the zoom, from 0.1 to 0.2.
    canvas->pinch(pointer, 1);
    EXPECT_DOUBLE_EQ(vm->zoom(), 0.2);
    EXPECT_FALSE(vm->isAutoSavePending()); // zoom and pan request no save
}

TEST_F(UIDesignCanvasControllerTest, OptionHoverPicksTheMeasurementTarget)
{
    openWith({ element(UIElementType::frame, 0, 0, 300, 300, "frame"),
        element(UIElementType::rectangle, 50, 40, 20, 20, "a") });
    vm->setSelectedElementIds({ "a" });
    // The pointer is over the frame but clear of the selected element, so the frame becomes the
    // target to measure to.
    canvas->mouseMove({ 200, 200 }, Qt::AltModifier);
    ASSERT_TRUE(canvas->altHoverTarget());
    EXPECT_EQ(canvas->altHoverTarget()->id, "frame");
    // Letting go of the key clears the target at once, with no mouse movement needed.
    canvas->modifiersChanged(kNone);
    EXPECT_FALSE(canvas->altHoverTarget());
    canvas->mouseMove({ 200, 200 }, kNone);
    EXPECT_FALSE(canvas->altHoverTarget());
    // Over the knob: crosshair; over a side handle: left-right.
    canvas->mouseMove({ 60, 16 }, kNone);
    EXPECT_EQ(canvas->cursor(), Qt::CrossCursor);
    canvas->mouseMove({ 70, 50 }, kNone);
    EXPECT_EQ(canvas->cursor(), Qt::SizeHorCursor);
}

TEST_F(UIDesignCanvasControllerTest, ReadOnlyDesignIsNotChangedByGestures)
{
    // The element's id is a number, which the design cannot be read with, so it opens read-only
    // and without elements. The row is inserted before the design is opened so that it can be
    // selected by its id afterwards.
    ASSERT_TRUE(insertRaw("bad", "Damaged", "[{\"id\": 1}]", "{}", 5000));
    openWith({ element(UIElementType::rectangle, 0, 0, 50, 50, "a") });
    vm->selectDocument("bad");
    ASSERT_TRUE(vm->selectedDocument()->isReadOnly);
    vm->setCurrentTool(UIDesignTool::rectangle);
    drag({ 10, 10 }, { 100, 100 });
    EXPECT_TRUE(vm->selectedDocument()->elements.isEmpty());
    EXPECT_FALSE(vm->isAutoSavePending());
    // The stored text must stay exactly as it was: saving the empty element list that was read
    // would destroy the original data.
    EXPECT_EQ(rawRow("bad").at(2), "[{\"id\": 1}]");
}
