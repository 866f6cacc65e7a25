// The annotation canvas without widgets: scale upkeep, the pointer gestures that draw, select,
// move and resize, gestures that lose their release, and where the toolbar goes.
#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"
#include "support/Waiting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Pointer positions go in as view points and annotations come out in image units, so expected
// values are twice the pointer's. The view model is declared before the canvas because the canvas
// is constructed with it and has to be destroyed first.
class CanvasGestures : public ::testing::Test
{
protected:
    // An 800 × 600 image shown at 400 × 300: ratio 2 on both axes.
    ImageToolsViewModel vm;
    AnnotationCanvasController canvas { vm, QSizeF(800, 600), QSizeF(400, 300) };

    // The first point is sent as a change at the start position, which is the press, and every
    // later change carries that same start. A path of one point is therefore a click. The path
    // must not be empty.
    void drag(QList<QPointF> path)
    {
        const QPointF start = path.first();
        for (const QPointF &p : path)
            canvas.handleDragChanged(p, start);
        canvas.handleDragEnded(path.last());
    }

    // Takes corners in image units, unlike drag(), so halve them to find where the element is
    // pressed.
    AnnotationElement box(QPointF from, QPointF to, EditorToolType tool = EditorToolType::rectangle)
    {
        AnnotationElement e;
        e.tool = tool;
        e.startPoint = from;
        e.endPoint = to;
        e.strokeColor = QColor(Qt::red);
        return e;
    }
};

TEST_F(CanvasGestures, ScaleFactorsGuardEmptySidesAndTheDisplayScaleFollowsOnlyTheDisplayedSize)
{
    EXPECT_DOUBLE_EQ(canvas.scaleX(), 0.5);
    EXPECT_EQ(canvas.ratio(), QPointF(2, 2));
    canvas.appear();
    EXPECT_DOUBLE_EQ(vm.currentDisplayScale(), 0.5);
    // Across, 200 ÷ 800 is 0.25; down, 300 ÷ 600 would be 0.5. The view model gets 0.25.
    canvas.setDisplayedSize(QSizeF(200, 300));
    EXPECT_DOUBLE_EQ(vm.currentDisplayScale(), 0.25);
    // The scale across would now be 200 ÷ 100 = 2, but a new image size is not passed on to the
    // view model.
    canvas.setImageSize(QSizeF(100, 100));
    EXPECT_DOUBLE_EQ(vm.currentDisplayScale(), 0.25);

    // An empty side divides as 1: 50 ÷ 1 gives the vertical scale 50, and 0 ÷ 1 gives 0, without
    // dividing by zero.
    AnnotationCanvasController empty(vm, QSizeF(0, 0), QSizeF(0, 50));
    EXPECT_DOUBLE_EQ(empty.scaleX(), 0);
    EXPECT_DOUBLE_EQ(empty.scaleY(), 50);
    EXPECT_EQ(empty.ratio(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(empty.displayScale(), 0);
}

TEST_F(CanvasGestures, ADragDrawsARectangleInImageUnitsThatIsSelectedAndOneUndoStep)
{
    vm.setActiveTool(EditorToolType::rectangle);
    canvas.handleDragChanged(QPointF(10, 10), QPointF(10, 10));
    EXPECT_EQ(rawValue(canvas.interactionMode()), QStringLiteral("drawing"));
    canvas.handleDragChanged(QPointF(60, 40), QPointF(10, 10));
    const auto preview = canvas.currentPreviewElement();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->endPoint, QPointF(120, 80));
    // Each call builds a preview with a new id, so two previews can't be matched by id.
    EXPECT_NE(preview->id, canvas.currentPreviewElement()->id);
    canvas.handleDragEnded(QPointF(70, 70)); // the release point is not applied
    ASSERT_EQ(vm.annotations().size(), 1);
    const AnnotationElement &made = vm.annotations().first();
    EXPECT_EQ(made.startPoint, QPointF(20, 20));
    EXPECT_EQ(made.endPoint, QPointF(120, 80));
    EXPECT_EQ(vm.selectedAnnotationId(), made.id);
    EXPECT_EQ(rawValue(canvas.interactionMode()), QStringLiteral("idle"));
    EXPECT_FALSE(canvas.currentPreviewElement());
    vm.undo();
    EXPECT_TRUE(vm.annotations().isEmpty());
}

TEST_F(CanvasGestures, ShapesNeedMoreThanFourPointsAndAClickClearsTheSelection)
{
    // Shown at (300, 250) to (350, 290), well clear of the presses at (10, 10). Adding it also
    // selects it, which is what the click then clears.
    vm.addAnnotation(box(QPointF(600, 500), QPointF(700, 580)));
    vm.setActiveTool(EditorToolType::arrow);
    drag({ QPointF(10, 10) });
    EXPECT_EQ(vm.annotations().size(), 1);
    EXPECT_FALSE(vm.selectedAnnotationId());
    // Exactly 4 view points is still too short and 4.5 is enough. The limit applies to view
    // points: 4 of them are already 8 image units.
    drag({ QPointF(10, 10), QPointF(14, 10) });
    EXPECT_EQ(vm.annotations().size(), 1);
    drag({ QPointF(10, 10), QPointF(14.5, 10) });
    ASSERT_EQ(vm.annotations().size(), 2);
    EXPECT_EQ(vm.annotations().last().tool, EditorToolType::arrow);
    EXPECT_EQ(vm.selectedAnnotationId(), vm.annotations().last().id);
}

TEST_F(CanvasGestures, APressOnAnAnnotationMovesItWhateverTheToolAndOneUndoRevertsTheMove)
{
    vm.addAnnotation(box(QPointF(100, 100), QPointF(200, 200)));
    vm.selectAnnotation(std::nullopt);
    vm.setActiveTool(EditorToolType::rectangle);
    const int undoBefore = vm.undoStack().size();
    // The move is 20 × 15 view points from the press, or 40 × 30 image units, which takes (100,
    // 100) to (140, 130). Both steps share one undo entry.
    drag({ QPointF(50, 75), QPointF(60, 80), QPointF(70, 90) });
    ASSERT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(140, 130));
    EXPECT_EQ(vm.undoStack().size(), undoBefore + 1);
    vm.undo();
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(100, 100));
}

TEST_F(CanvasGestures, OverlapsPickTheTopmostUnlessTheSelectedOneIsUnderThePointer)
{
    const AnnotationElement below = box(QPointF(0, 0), QPointF(200, 200));
    const AnnotationElement above = box(QPointF(100, 100), QPointF(300, 300));
    vm.addAnnotation(below);
    vm.addAnnotation(above);
    vm.selectAnnotation(std::nullopt);
    // Shown, the boxes cover 0 to 100 and 50 to 150, so (75, 75) lies in both. With nothing
    // selected the one added last wins.
    canvas.handleDragChanged(QPointF(75, 75), QPointF(75, 75));
    canvas.handleDragEnded(QPointF(75, 75));
    EXPECT_EQ(vm.selectedAnnotationId(), above.id);
    vm.selectAnnotation(below.id);
    canvas.handleDragChanged(QPointF(75, 75), QPointF(75, 75));
    canvas.handleDragEnded(QPointF(75, 75));
    EXPECT_EQ(vm.selectedAnnotationId(), below.id);
}

TEST_F(CanvasGestures, AHandleOfTheSelectedElementResizesEvenOverAnotherElement)
{
    const AnnotationElement selected = box(QPointF(100, 100), QPointF(200, 200));
    // Shown from 75 to 200, this box contains the press at (105, 100), while the selected one ends
    // at 100. Only the handle's tolerance lets the selected element win.
    vm.addAnnotation(box(QPointF(150, 150), QPointF(400, 400)));
    vm.addAnnotation(selected);
    // The bottom-right corner (100, 100) in view points, pressed 5 points off.
    drag({ QPointF(105, 100), QPointF(150, 120) });
    const auto resized = vm.selectedAnnotation();
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->id, selected.id);
    // The corner goes to the pointer itself, (150, 120) × 2. Keeping the 5 points of offset would
    // give 290 across.
    EXPECT_EQ(resized->endPoint, QPointF(300, 240));
}

TEST_F(CanvasGestures, ResizingATextSetsTheFontSizeReadoutClamped)
{
    AnnotationElement text = box(QPointF(100, 100), QPointF(100, 100), EditorToolType::text);
    text.text = QStringLiteral("标注");
    text.fontSize = 40;
    vm.addAnnotation(text);
    canvas.appear();
    // This text has equal start and end points, so its handle can't be derived from them;
    // displayRect() gives the shown rectangle in view points.
    const QPointF corner
        = vm.selectedAnnotation()->displayRect(QSizeF(400, 300), QSizeF(800, 600)).bottomRight();
    drag({ corner, corner + QPointF(40, 30) });
    const qreal size = vm.selectedAnnotation()->fontSize;
    EXPECT_GT(size, 40);
    // The element keeps its size in image units and the readout is in view points: an element size
    // of 61 would read round(30.5) = 31. Readouts stay within 10 and 96.
    EXPECT_DOUBLE_EQ(vm.fontSize(), std::clamp(std::round(size * 0.5), 10.0, 96.0));
}

TEST_F(CanvasGestures, TheSelectToolOnEmptyCanvasClearsTheSelectionAndDrawsNothing)
{
    vm.addAnnotation(box(QPointF(600, 500), QPointF(700, 580)));
    vm.setActiveTool(EditorToolType::select);
    canvas.handleDragChanged(QPointF(10, 10), QPointF(10, 10));
    EXPECT_FALSE(vm.selectedAnnotationId());
    canvas.handleDragChanged(QPointF(80, 80), QPointF(10, 10));
    // While the mode stays idle every change is a press again.
    EXPECT_EQ(rawValue(canvas.interactionMode()), QStringLiteral("idle"));
    EXPECT_FALSE(canvas.currentPreviewElement());
    canvas.handleDragEnded(QPointF(80, 80));
    EXPECT_EQ(vm.annotations().size(), 1);
}

TEST_F(CanvasGestures, FreehandStrokesKeepEveryPointAndAClickMakesTwoEqualPoints)
{
    vm.setActiveTool(EditorToolType::pencil);
    // The repeated (20, 10) stays in the stroke, so equal neighbours are not merged.
    drag({ QPointF(10, 10), QPointF(20, 10), QPointF(20, 10), QPointF(30, 15) });
    ASSERT_EQ(vm.annotations().size(), 1);
    // The press gives the first two points (start and current), then every change.
    EXPECT_EQ(vm.annotations().first().points,
        (QList<QPointF> {
            QPointF(20, 20), QPointF(20, 20), QPointF(40, 20), QPointF(40, 20), QPointF(60, 30) }));
    vm.setActiveTool(EditorToolType::highlighter);
    canvas.handleDragChanged(QPointF(100, 100), QPointF(100, 100));
    canvas.handleDragEnded(QPointF(100, 100));
    ASSERT_EQ(vm.annotations().size(), 2);
    EXPECT_EQ(
        vm.annotations().last().points, (QList<QPointF> { QPointF(200, 200), QPointF(200, 200) }));
    EXPECT_EQ(vm.annotations().last().textBackgroundOpacity, 0.65);
}

TEST_F(CanvasGestures, StepBadgesLandAtThePressAndCountOn)
{
    vm.setActiveTool(EditorToolType::stepBadge);
    // The badge stays where the press was, (10, 10) × 2, and the drag to (200, 200) neither moves
    // nor stretches it.
    drag({ QPointF(10, 10), QPointF(200, 200) });
    vm.setActiveTool(EditorToolType::stepBadge);
    // Pressed away from the first badge, because a press on an annotation would move that one
    // instead of adding another.
    drag({ QPointF(50, 50) });
    ASSERT_EQ(vm.annotations().size(), 2);
    EXPECT_EQ(vm.annotations().at(0).startPoint, QPointF(20, 20));
    EXPECT_EQ(vm.annotations().at(0).endPoint, QPointF(20, 20));
    EXPECT_EQ(vm.annotations().at(0).stepNumber, 1);
    EXPECT_EQ(vm.annotations().at(1).stepNumber, 2);
    EXPECT_EQ(vm.annotations().at(1).fontSize, 16);
}

TEST_F(CanvasGestures, CensorBarsOfTheDefaultRedComeOutBlack)
{
    vm.setActiveTool(EditorToolType::censorBar);
    // This red is swapped for black, whereas the white chosen below is kept, in the preview as
    // well as in the result.
    vm.assignSelectedColor(colorFromHex(QStringLiteral("D32F2F")));
    drag({ QPointF(10, 10), QPointF(60, 40) });
    EXPECT_EQ(vm.annotations().last().strokeColor, QColor(0, 0, 0));
    vm.assignSelectedColor(QColor(Qt::white));
    canvas.handleDragChanged(QPointF(100, 100), QPointF(100, 100));
    canvas.handleDragChanged(QPointF(160, 140), QPointF(100, 100));
    EXPECT_EQ(canvas.currentPreviewElement()->strokeColor, QColor(Qt::white));
    canvas.handleDragEnded(QPointF(160, 140));
    EXPECT_EQ(vm.annotations().last().strokeColor, QColor(Qt::white));
}

TEST_F(CanvasGestures, TextBoxClicksAndSmallDragsOpenTheEditorWithTheBoxInImageUnits)
{
    // rect is in image units and anchor in view points: the anchor is the middle of the box. For
    // the click, the middle of the 440 × 160 box at (20, 20) is (240, 100), which is shown at
    // (120, 50).
    struct Case
    {
        QPointF to;
        QRectF rect;
        QPointF anchor;
    };
    // A click gives a box of 220 × 80 view points. A drag of 15 points still counts as a click,
    // one of 20 across does not, and its 20 × 10 is raised to 60 × 30, or 120 × 60 in image units.
    const Case cases[] = {
        { QPointF(10, 10), QRectF(20, 20, 440, 160), QPointF(120, 50) }, // click
        { QPointF(25, 10), QRectF(20, 20, 440, 160), QPointF(120, 50) }, // 15 points: a click
        { QPointF(30, 20), QRectF(20, 20, 120, 60), QPointF(40, 25) }, // 60 × 30 at least
        { QPointF(110, 70), QRectF(20, 20, 200, 120), QPointF(60, 40) },
    };
    for (const Case &c : cases) {
        vm.setActiveTool(EditorToolType::textBox);
        drag({ QPointF(10, 10), c.to });
        EXPECT_TRUE(canvas.isEditingText());
        EXPECT_EQ(canvas.editingTextTool(), EditorToolType::textBox);
        EXPECT_EQ(canvas.pendingTextBoxRect(), c.rect);
        EXPECT_EQ(canvas.textInputPosition(), c.anchor);
        EXPECT_TRUE(vm.annotations().isEmpty());
        canvas.cancelTextEditing();
        EXPECT_FALSE(canvas.pendingTextBoxRect());
    }
}

TEST_F(CanvasGestures, ATextClickOpensTheEditorAndTakesTheFocusLater)
{
    vm.setActiveTool(EditorToolType::text);
    QSignalSpy opened(&canvas, &AnnotationCanvasController::textEditorOpened);
    // The editor opens at the last point, (35, 45), not at the press.
    drag({ QPointF(30, 40), QPointF(35, 45) });
    EXPECT_TRUE(canvas.isEditingText());
    EXPECT_EQ(canvas.textInputPosition(), QPointF(35, 45));
    EXPECT_FALSE(canvas.editingAnnotationId());
    EXPECT_EQ(opened.size(), 1);
    // The focus does not come within the gesture, even though the signal does, so it has to be
    // waited for.
    EXPECT_FALSE(canvas.isTextFieldFocused());
    EXPECT_TRUE(TestSupport::waitFor([&] { return canvas.isTextFieldFocused(); }));
}

TEST_F(CanvasGestures, CropModeIgnoresEveryEvent)
{
    vm.addAnnotation(box(QPointF(100, 100), QPointF(200, 200)));
    vm.setIsCropModeActive(true);
    // The first drag starts on the annotation and the second on empty canvas, so moving, drawing
    // and clearing the selection are all tried.
    drag({ QPointF(75, 75), QPointF(90, 90) });
    drag({ QPointF(10, 10), QPointF(90, 90) });
    EXPECT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(100, 100));
    EXPECT_TRUE(vm.selectedAnnotationId());
    EXPECT_FALSE(canvas.isSelectionOverlayVisible());
    EXPECT_FALSE(canvas.toolbarCenter());
}

TEST_F(CanvasGestures, AGestureThatLosesItsReleaseEndsCancelled)
{
    vm.setActiveTool(EditorToolType::rectangle);
    canvas.handleDragChanged(QPointF(10, 10), QPointF(10, 10));
    canvas.handleDragChanged(QPointF(90, 90), QPointF(10, 10));
    canvas.cancelGesture();
    EXPECT_EQ(rawValue(canvas.interactionMode()), QStringLiteral("idle"));
    EXPECT_FALSE(canvas.dragStart());
    EXPECT_FALSE(canvas.currentPreviewElement());
    // A release that arrives after the cancel finds no gesture and creates nothing.
    canvas.handleDragEnded(QPointF(90, 90));
    EXPECT_TRUE(vm.annotations().isEmpty());

    // A move keeps its last step, and one undo reverts it.
    vm.addAnnotation(box(QPointF(100, 100), QPointF(200, 200)));
    canvas.handleDragChanged(QPointF(75, 75), QPointF(75, 75));
    // 10 view points to the right are 20 image units. Unlike a drawing, which a cancel discards,
    // the moved position stays.
    canvas.handleDragChanged(QPointF(85, 75), QPointF(75, 75));
    canvas.cancelGesture();
    EXPECT_EQ(rawValue(canvas.interactionMode()), QStringLiteral("idle"));
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(120, 100));
    vm.undo();
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(100, 100));
}

TEST_F(CanvasGestures, DraggingPastTheEdgeStoresPointsOutsideTheImage)
{
    vm.setActiveTool(EditorToolType::rectangle);
    // The shown image ends at (400, 300); (450, 330) is stored as (900, 660) without clamping to
    // 800 × 600.
    drag({ QPointF(380, 280), QPointF(450, 330) });
    ASSERT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().endPoint, QPointF(900, 660));
}

// Opens the editor for a new text at a view point and types.
void typeNewText(AnnotationCanvasController &canvas, ImageToolsViewModel &vm, QPointF at,
    const QString &text, EditorToolType tool = EditorToolType::text)
{
    vm.setActiveTool(tool);
    canvas.handleDragChanged(at, at);
    canvas.handleDragEnded(at);
    canvas.setTempText(text);
}

TEST_F(CanvasGestures, CommittingTrimsTheTextCreatesItSelectedAndSwitchesToSelect)
{
    canvas.appear();
    vm.assignFontSize(18);
    typeNewText(canvas, vm, QPointF(50, 40), QStringLiteral("  词  "));
    canvas.commitTextEditing();
    ASSERT_EQ(vm.annotations().size(), 1);
    const AnnotationElement &text = vm.annotations().first();
    EXPECT_EQ(text.text, QStringLiteral("词"));
    EXPECT_EQ(text.startPoint, QPointF(100, 80));
    EXPECT_EQ(text.endPoint, text.startPoint);
    EXPECT_DOUBLE_EQ(text.fontSize, 36); // 18 points at scale 0.5
    EXPECT_EQ(vm.selectedAnnotationId(), text.id);
    EXPECT_EQ(vm.activeTool(), EditorToolType::select);
    EXPECT_FALSE(canvas.isEditingText());
    EXPECT_TRUE(canvas.tempText().isEmpty());

    // Blank lines inside the text are kept; those at the end are trimmed.
    typeNewText(canvas, vm, QPointF(10, 10), QStringLiteral("第一行\n\n第三行\n\n"),
        EditorToolType::textBox);
    canvas.commitTextEditing();
    EXPECT_EQ(vm.annotations().last().text, QStringLiteral("第一行\n\n第三行"));

    // Text that is nothing but whitespace adds no annotation, and the tool stays on text instead
    // of switching to select.
    typeNewText(canvas, vm, QPointF(10, 10), QStringLiteral(" \n\t "));
    canvas.commitTextEditing();
    EXPECT_EQ(vm.annotations().size(), 2);
    EXPECT_EQ(vm.activeTool(), EditorToolType::text);
    EXPECT_FALSE(canvas.isEditingText());
}

TEST_F(CanvasGestures, ANewTextBoxTakesItsDraggedBoxUnchangedAndCancelLeavesNothing)
{
    typeNewText(canvas, vm, QPointF(10, 10), QString(), EditorToolType::textBox);
    canvas.cancelTextEditing();
    vm.setActiveTool(EditorToolType::textBox);
    canvas.handleDragChanged(QPointF(10, 10), QPointF(10, 10));
    canvas.handleDragChanged(QPointF(110, 70), QPointF(10, 10));
    canvas.handleDragEnded(QPointF(110, 70));
    canvas.cancelTextEditing();
    EXPECT_TRUE(vm.annotations().isEmpty());
    EXPECT_FALSE(canvas.pendingTextBoxRect());

    // The same drag again, to show that the cancelled box leaves nothing behind. The box keeps its
    // dragged size, (20, 20) to (220, 140), however short the text.
    vm.setActiveTool(EditorToolType::textBox);
    canvas.handleDragChanged(QPointF(10, 10), QPointF(10, 10));
    canvas.handleDragChanged(QPointF(110, 70), QPointF(10, 10));
    canvas.handleDragEnded(QPointF(110, 70));
    canvas.setTempText(QStringLiteral("框"));
    canvas.commitTextEditing();
    ASSERT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(20, 20));
    EXPECT_EQ(vm.annotations().first().endPoint, QPointF(220, 140));
}

TEST_F(CanvasGestures, EditorSizesFollowTheStyleOrTheEditedElement)
{
    struct Case
    {
        qreal styleSize;
        QString label;
    };
    vm.setActiveTool(EditorToolType::text);
    // A new text is edited at the style size, not multiplied by the scale. The label drops the
    // fraction, so 17.9 reads 17pt while the editor still uses 17.9.
    for (const Case &c : { Case { 18, QStringLiteral("(18pt)") },
             Case { 30, QStringLiteral("(30pt)") }, Case { 17.9, QStringLiteral("(17pt)") } }) {
        vm.assignFontSize(c.styleSize);
        typeNewText(canvas, vm, QPointF(10, 10), QString());
        EXPECT_DOUBLE_EQ(canvas.textEditorFontSize(canvas.displayScale()), c.styleSize);
        EXPECT_EQ(canvas.editorSizeLabel(), c.label);
        canvas.cancelTextEditing();
    }

    AnnotationElement text;
    text.tool = EditorToolType::text;
    text.text = QStringLiteral("旧");
    text.fontSize = 40;
    vm.addAnnotation(text);
    canvas.setDisplayedSize(QSizeF(200, 150)); // scale 0.25
    canvas.beginTextEditing(text);
    // An existing text is shown at its own size times the scale passed in: 40 × 0.25 = 10, and 40
    // × 0.3 = 12 below. The label takes the canvas's own scale.
    EXPECT_DOUBLE_EQ(canvas.textEditorFontSize(0.25), 10);
    EXPECT_EQ(canvas.editorSizeLabel(), QStringLiteral("(10pt)"));
    EXPECT_DOUBLE_EQ(canvas.textEditorFontSize(0.3), 12);
    EXPECT_EQ(canvas.editorTitle(), QStringLiteral("编辑文本"));
    EXPECT_EQ(canvas.editorKeyHint(), QStringLiteral("↩确认 · Esc取消"));
    EXPECT_EQ(canvas.editorCommitTitle(), QStringLiteral("完成 (Enter)"));
    canvas.cancelTextEditing();
    AnnotationElement small = text;
    small.id = QUuid::createUuid();
    small.fontSize = 20;
    vm.addAnnotation(small);
    canvas.beginTextEditing(small);
    EXPECT_DOUBLE_EQ(canvas.textEditorFontSize(0.3), 10); // 6 raised to 10
    canvas.cancelTextEditing();

    AnnotationElement box = text;
    box.id = QUuid::createUuid();
    box.tool = EditorToolType::textBox;
    box.endPoint = QPointF(400, 300);
    vm.addAnnotation(box);
    canvas.beginTextEditing(box);
    EXPECT_EQ(canvas.editorTitle(), QStringLiteral("编辑文字框"));
    EXPECT_EQ(canvas.editorKeyHint(), QStringLiteral("↩换行 · Ctrl+↩完成"));
    EXPECT_EQ(canvas.editorCommitTitle(), QStringLiteral("完成 (Ctrl+Enter)"));
    EXPECT_EQ(canvas.editorPanelWidth(), 300);
}

TEST_F(CanvasGestures, AnEditedTextIsWrittenIntoItsOwnAnnotationWhateverIsSelected)
{
    AnnotationElement first;
    first.tool = EditorToolType::text;
    first.text = QStringLiteral("一");
    AnnotationElement second = first;
    second.id = QUuid::createUuid();
    second.text = QStringLiteral("二");
    AnnotationElement shape;
    shape.tool = EditorToolType::rectangle;
    vm.addAnnotation(first);
    vm.addAnnotation(second);
    vm.addAnnotation(shape);

    canvas.beginTextEditing(first);
    EXPECT_EQ(canvas.tempText(), QStringLiteral("一"));
    // The selection moves elsewhere during the edit, so a commit that wrote into the selected
    // annotation would change 二 instead of 一.
    vm.selectAnnotation(second.id);
    canvas.setTempText(QStringLiteral("改"));
    const int steps = vm.undoStack().size();
    canvas.commitTextEditing();
    EXPECT_EQ(vm.annotations().at(0).text, QStringLiteral("改"));
    EXPECT_EQ(vm.annotations().at(1).text, QStringLiteral("二"));
    EXPECT_EQ(vm.undoStack().size(), steps + 1);
    EXPECT_EQ(vm.selectedAnnotationId(), second.id);

    // Cleared text keeps the old one; a vanished annotation closes the editor unchanged.
    canvas.beginTextEditing(vm.annotations().at(1));
    canvas.setTempText(QStringLiteral("  "));
    canvas.commitTextEditing();
    EXPECT_EQ(vm.annotations().at(1).text, QStringLiteral("二"));
    canvas.beginTextEditing(vm.annotations().at(1));
    // deleteSelectedAnnotation() works on the selection, so the edited text is selected first and
    // removed. Another one is then selected to show that the commit doesn't fall back on it.
    vm.selectAnnotation(vm.annotations().at(1).id);
    vm.deleteSelectedAnnotation();
    vm.selectAnnotation(vm.annotations().at(0).id);
    canvas.setTempText(QStringLiteral("新"));
    canvas.commitTextEditing();
    EXPECT_FALSE(canvas.isEditingText());
    EXPECT_EQ(vm.annotations().at(0).text, QStringLiteral("改"));
}

TEST(CanvasEditorPanel, StaysInsideTheCanvas)
{
    ImageToolsViewModel vm;
    AnnotationCanvasController canvas(vm, QSizeF(1000, 1000), QSizeF(1000, 600));
    vm.setActiveTool(EditorToolType::textBox);
    // The box of 220 × 80 is centred at (610, 600). The panel's centre is held 55 above the lower
    // edge, so 600 becomes 545.
    canvas.handleDragChanged(QPointF(500, 560), QPointF(500, 560));
    canvas.handleDragEnded(QPointF(500, 560));
    EXPECT_EQ(canvas.editorPanelCenter(), QPointF(610, 545));
    canvas.cancelTextEditing();
    vm.setActiveTool(EditorToolType::text);
    // Near the corner both limits apply: the centre stays 135 from the left and 55 from the top.
    canvas.handleDragChanged(QPointF(3, 3), QPointF(3, 3));
    canvas.handleDragEnded(QPointF(3, 3));
    EXPECT_EQ(canvas.editorPanelCenter(), QPointF(135, 55));
}

TEST(CanvasToolbarPosition, SitsAboveOrBelowTheTopEdgeAndStaysInside)
{
    const QSizeF image(1000, 1000);
    const QSizeF shown(1000, 1000);
    auto rectAt = [](qreal top) {
        AnnotationElement e;
        e.tool = EditorToolType::rectangle;
        e.startPoint = QPointF(400, top);
        e.endPoint = QPointF(600, top + 100);
        return e;
    };
    // The toolbar sits 22 above the top edge when there is room, 40 − 22 = 18. At 30 that would
    // leave 8, so it goes 36 below the edge instead: 30 + 36 = 66.
    EXPECT_EQ(
        AnnotationCanvasController::toolbarPosition(rectAt(30), shown, image), QPointF(500, 66));
    EXPECT_EQ(
        AnnotationCanvasController::toolbarPosition(rectAt(40), shown, image), QPointF(500, 18));
    AnnotationElement left = rectAt(500);
    // The middle of 0 to 20 is 10, which is raised to the left limit of 90. At a width of 150 the
    // limits cross, since the right one is 150 − 90 = 60.
    left.startPoint.setX(0);
    left.endPoint.setX(20);
    EXPECT_EQ(AnnotationCanvasController::toolbarPosition(left, shown, image).x(), 90);
    // 1020 − 22 = 998 is held at 986, 14 above the lower edge.
    EXPECT_EQ(AnnotationCanvasController::toolbarPosition(rectAt(1020), shown, image).y(), 986);
    // Narrower than 180 points: the upper bound wins.
    EXPECT_EQ(AnnotationCanvasController::toolbarPosition(left, QSizeF(150, 1000), image).x(), 60);
    // The arrow's bounding box counts, not its start: the middle is (200 + 400) ÷ 2 = 300 and the
    // top gives 300 − 22 = 278.
    AnnotationElement arrow = rectAt(500);
    arrow.tool = EditorToolType::arrow;
    arrow.startPoint = QPointF(200, 600);
    arrow.endPoint = QPointF(400, 300);
    EXPECT_EQ(AnnotationCanvasController::toolbarPosition(arrow, shown, image), QPointF(300, 278));
}

} // namespace
