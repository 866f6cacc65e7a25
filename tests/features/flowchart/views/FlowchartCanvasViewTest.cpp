#include "features/flowchart/views/FlowchartCanvasView.h"

#include "FlowchartViewsTestSupport.h"
#include "core/ui/DiagramCanvasControls.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

namespace {

using namespace FlowchartViewsTest;
using FlowchartTest::node;

class FlowchartCanvasViewTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        open({ node(QStringLiteral("A"), 100, 100, 100, 60),
            node(QStringLiteral("B"), 400, 100, 100, 60) });
        canvas = new FlowchartCanvasView(*vm);
        canvas->resize(800, 600);
        canvas->setClock([this] { return now; });
        canvas->show();
        TestSupport::settle();
    }

    void TearDown() override { delete canvas; }

    FlowchartCanvasView *canvas = nullptr;
    double now = 100;
};

TEST_F(FlowchartCanvasViewTest, NodePressTravellingThreeIsAClickMoreMovesIt)
{
    vm->setSnapToGrid(false);
    drag(canvas, { 150, 130 }, { { 152, 130 }, { 153, 130 } });
    EXPECT_EQ(vm->selectedNodeId(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("A")).x, 100);
    EXPECT_FALSE(vm->draggingNodeId());
    EXPECT_EQ(vm->undoCount(), 0);

    drag(canvas, { 150, 130 }, { { 152, 130 }, { 153.01, 130 } });
    EXPECT_NEAR(stored(QStringLiteral("A")).x, 103.01, 1e-9);
    EXPECT_FALSE(vm->draggingNodeId());
    EXPECT_EQ(vm->undoCount(), 1);

    // The travel is measured in canvas units: at zoom 2, 6 points are 3 units.
    now += 1;
    vm->setScale(2);
    vm->setSnapToGrid(true);
    const QPointF a = QPointF(150, 140) * 2; // the middle of A, clear of its handles
    drag(canvas, a, { a + QPointF(6, 0) });
    now += 1;
    EXPECT_NEAR(stored(QStringLiteral("A")).x, 103.01, 1e-9);
    drag(canvas, a, { a + QPointF(20, 0) }); // 10 units, snapped
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("A")).x, 110);
}

TEST_F(FlowchartCanvasViewTest, SecondClickWithinTheDoubleClickTimeEditsTheLabel)
{
    click(canvas, { 150, 130 });
    now += 0.35;
    click(canvas, { 150, 130 });
    EXPECT_FALSE(vm->editingNodeId());

    now += 0.34;
    click(canvas, { 150, 130 });
    EXPECT_EQ(vm->editingNodeId(), QStringLiteral("A"));
    EXPECT_EQ(vm->editingNodeText(), QStringLiteral("A"));
    TestSupport::settle();
    QLineEdit *editor = canvas->inlineEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(QRect(100, 100, 100, 60).contains(editor->geometry().center()));

    // The editor opens with its text selected; typing and Return store the new text as one
    // step and close the editor.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("A"));
    typeText(editor, QStringLiteral("甲乙"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("甲乙"));
    EXPECT_FALSE(vm->editingNodeId());
    EXPECT_EQ(vm->undoCount(), 1);

    // A drag of a node edited in place leaves it where it is.
    vm->setEditingNodeId(QStringLiteral("A"));
    drag(canvas, { 150, 130 }, { { 170, 150 }, { 190, 170 } });
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("A")).x, 100);
    EXPECT_FALSE(vm->draggingNodeId());
}

TEST_F(FlowchartCanvasViewTest, ConnectModePressConnectsInsteadOfMoving)
{
    vm->toggleConnectMode(QStringLiteral("A"));
    drag(canvas, { 450, 130 }, { { 470, 150 }, { 490, 170 } });
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("B")).x, 400);
    ASSERT_EQ(vm->selectedDocument()->edges.size(), 1);
    EXPECT_EQ(vm->selectedDocument()->edges.first().toNodeId, QStringLiteral("B"));
    EXPECT_FALSE(vm->isConnectMode());
}

TEST_F(FlowchartCanvasViewTest, AnchorDragsConnectToTheNodeNearThePointer)
{
    vm->setSelectedNodeId(QStringLiteral("A"));
    const QPointF handle(200, 130); // A's right side
    // Dropped 40 units left of B: its left side.
    drag(canvas, handle, { { 215, 130 }, { 300, 140 }, { 360, 135 } });
    ASSERT_EQ(vm->selectedDocument()->edges.size(), 1);
    const FlowchartEdge edge = vm->selectedDocument()->edges.first();
    EXPECT_EQ(edge.fromNodeId, QStringLiteral("A"));
    EXPECT_EQ(edge.fromAnchor, FlowchartAnchor::right);
    EXPECT_EQ(edge.toNodeId, QStringLiteral("B"));
    EXPECT_EQ(edge.toAnchor, FlowchartAnchor::left);
    EXPECT_FALSE(vm->connectingStartNodeId());

    // Dropped out of every magnet: nothing, and nothing left behind.
    vm->setSelectedNodeId(QStringLiteral("A"));
    drag(canvas, handle, { { 215, 130 }, { 300, 400 } });
    EXPECT_EQ(vm->selectedDocument()->edges.size(), 1);
    EXPECT_FALSE(vm->connectingStartNodeId());
    EXPECT_FALSE(vm->connectingCurrentPoint());

    // Out and back to within 4 of the start: click-to-connect with A as the source.
    vm->setSelectedNodeId(QStringLiteral("A"));
    drag(canvas, handle, { { 215, 130 }, { 202, 131 } });
    EXPECT_TRUE(vm->isConnectMode());
    EXPECT_EQ(vm->connectSourceNodeId(), QStringLiteral("A"));
    EXPECT_EQ(vm->selectedDocument()->edges.size(), 1);
    EXPECT_FALSE(vm->connectingStartNodeId());
}

TEST_F(FlowchartCanvasViewTest, BackgroundClickClearsAndDragPans)
{
    vm->setSelectedNodeId(QStringLiteral("A"));
    drag(canvas, { 600, 400 }, { { 603.9, 400 } });
    EXPECT_FALSE(vm->selectedNodeId());
    EXPECT_EQ(vm->offset(), QSizeF(0, 0));

    vm->setSelectedNodeId(QStringLiteral("A"));
    drag(canvas, { 600, 400 }, { { 602, 400 }, { 604, 400 } });
    EXPECT_EQ(vm->offset(), QSizeF(4, 0));
    EXPECT_EQ(vm->selectedNodeId(), QStringLiteral("A"));
    // The pan is drawn while it runs and added when it ends.
    press(canvas, { 600, 400 });
    moveTo(canvas, { 650, 420 });
    EXPECT_EQ(canvas->scene().offset, QSizeF(54, 20));
    EXPECT_EQ(vm->offset(), QSizeF(4, 0));
    release(canvas, { 650, 420 });
    EXPECT_EQ(vm->offset(), QSizeF(54, 20));
    EXPECT_EQ(canvas->scene().offset, QSizeF(54, 20));
    // While it runs the pan keeps to whole pixels; the release takes the exact travel.
    press(canvas, { 600, 400 });
    moveTo(canvas, { 610.4, 390.6 });
    EXPECT_EQ(canvas->scene().offset, QSizeF(64, 11));
    release(canvas, { 610.4, 390.6 });
    EXPECT_NEAR(vm->offset().width(), 64.4, 1e-9);
    EXPECT_NEAR(vm->offset().height(), 10.6, 1e-9);
}

TEST_F(FlowchartCanvasViewTest, WheelZoomsAboutThePointerAndPassesWhileEditing)
{
    const auto wheel = [this](QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(100, 100), canvas->mapToGlobal(QPointF(100, 100)), pixels, angle,
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel(QPoint(0, 120), QPoint(), Qt::NoModifier));
    EXPECT_NEAR(vm->scale(), 1.035, 1e-12);
    EXPECT_NEAR(vm->offset().width(), 100 - 100 * 1.035, 1e-9);
    // A trackpad pans by its deltas unless Ctrl is held.
    const QSizeF before = vm->offset();
    EXPECT_TRUE(wheel(QPoint(0, 30), QPoint(5, 7), Qt::NoModifier));
    EXPECT_NEAR(vm->offset().width(), before.width() + 5, 1e-9);
    EXPECT_NEAR(vm->offset().height(), before.height() + 7, 1e-9);
    EXPECT_TRUE(wheel(QPoint(0, 30), QPoint(0, 10), Qt::ControlModifier));
    EXPECT_NEAR(vm->scale(), 1.035 * 1.05, 1e-9);
    // While a label is edited in place the wheel is not the canvas's.
    vm->setEditingNodeId(QStringLiteral("A"));
    const double scale = vm->scale();
    EXPECT_FALSE(wheel(QPoint(0, 120), QPoint(), Qt::NoModifier));
    EXPECT_DOUBLE_EQ(vm->scale(), scale);
}

TEST_F(FlowchartCanvasViewTest, ZoomPanelStepsResetsAndCentres)
{
    vm->setScale(0.5);
    canvas->zoomPanel()->zoomOutButton()->click();
    EXPECT_DOUBLE_EQ(vm->scale(), 0.4);
    canvas->zoomPanel()->zoomOutButton()->click();
    EXPECT_DOUBLE_EQ(vm->scale(), 0.4);
    vm->setScale(2.4);
    canvas->zoomPanel()->zoomInButton()->click();
    EXPECT_DOUBLE_EQ(vm->scale(), 2.5);

    canvas->zoomPanel()->percentButton()->click();
    EXPECT_DOUBLE_EQ(vm->scale(), 1.0);
    EXPECT_TRUE(canvas->isAnimating()); // eases from 2.5 to 1
    EXPECT_GT(canvas->scene().scale, 1.0);
    ASSERT_TRUE(TestSupport::waitFor([this] { return !canvas->isAnimating(); }));
    EXPECT_DOUBLE_EQ(canvas->scene().scale, 1.0);

    // One node (100, 100, 100 × 60) centred in 800 × 600 at zoom 1.
    vm->setSelectedNodeId(QStringLiteral("B"));
    vm->deleteSelection();
    vm->setSelectedNodeId(std::nullopt);
    canvas->zoomPanel()->centreButton()->click();
    EXPECT_EQ(vm->offset(), QSizeF(250, 170));
    EXPECT_TRUE(canvas->isAnimating());
    ASSERT_TRUE(TestSupport::waitFor([this] { return !canvas->isAnimating(); }));
    EXPECT_EQ(canvas->scene().offset, QSizeF(250, 170));
}

TEST_F(FlowchartCanvasViewTest, QuickToolbarComesInAndGoesOut)
{
    // A selection brings the toolbar in from nothing.
    vm->setSelectedNodeId(QStringLiteral("A"));
    EXPECT_TRUE(canvas->scene().showsQuickToolbar());
    EXPECT_EQ(canvas->scene().quickToolbarAmount, 0);
    EXPECT_TRUE(TestSupport::waitFor([&] { return canvas->scene().quickToolbarAmount == 1; }));

    // A click on the background clears the selection at once while the toolbar fades out,
    // taking no clicks.
    click(canvas, { 600, 500 });
    EXPECT_FALSE(vm->selectedNodeId());
    EXPECT_TRUE(TestSupport::waitFor([&] { return canvas->isQuickToolbarLeaving(); }));
    EXPECT_EQ(FlowchartCanvas::hitTest(canvas->scene(),
                  FlowchartCanvas::quickToolbar(stored(QStringLiteral("A"))).card.center())
                  .kind,
        FlowchartCanvas::Hit::Kind::background);
    EXPECT_TRUE(TestSupport::waitFor([&] { return !canvas->isQuickToolbarLeaving(); }));

    // Another node's selection ends early when asked.
    vm->setSelectedNodeId(QStringLiteral("B"));
    TestSupport::settle();
    canvas->finishAnimations();
    EXPECT_EQ(canvas->quickToolbarAmount(), 1);
}

TEST_F(FlowchartCanvasViewTest, HoverAndAClearedSelectionFade)
{
    const auto hoverAt
        = [this](QPointF at) { sendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton); };
    // The pointer on A brings its hover look (handles) in from nothing.
    hoverAt({ 150, 130 });
    EXPECT_EQ(canvas->scene().hoveredNodeId, QStringLiteral("A"));
    EXPECT_LT(canvas->hoverAmount(), 1);
    EXPECT_TRUE(TestSupport::waitFor([&] { return canvas->hoverAmount() == 1; }));
    // Moving to B: A's hover goes out while B's comes in.
    hoverAt({ 450, 130 });
    FlowchartCanvas::Scene shown = canvas->scene();
    EXPECT_EQ(shown.hoveredNodeId, QStringLiteral("B"));
    EXPECT_EQ(shown.fadingHoverNodeId, QStringLiteral("A"));
    EXPECT_GT(shown.fadingHoverAmount, 0);
    EXPECT_TRUE(TestSupport::waitFor([&] { return !canvas->scene().fadingHoverNodeId; }));
    EXPECT_EQ(canvas->hoverAmount(), 1);

    // A click on the background clears the selection at once; the ring and handles fade out.
    vm->setSelectedNodeId(QStringLiteral("A"));
    click(canvas, { 600, 500 });
    EXPECT_FALSE(vm->selectedNodeId());
    EXPECT_EQ(canvas->fadingSelectionNodeId(), QStringLiteral("A"));
    EXPECT_GT(canvas->fadingSelectionAmount(), 0);
    EXPECT_TRUE(TestSupport::waitFor([&] { return !canvas->fadingSelectionNodeId(); }));
    EXPECT_EQ(canvas->fadingSelectionAmount(), 0);
}

TEST_F(FlowchartCanvasViewTest, QuickToolbarButtonsAct)
{
    click(canvas, { 150, 130 });
    const FlowchartCanvas::QuickToolbar toolbar
        = FlowchartCanvas::quickToolbar(stored(QStringLiteral("A")));
    const auto centreOf = [&](FlowchartCanvas::ToolbarButton button) {
        for (const auto &[b, rect] : toolbar.buttons) {
            if (b == button)
                return rect.center();
        }
        return QPointF();
    };
    click(canvas, centreOf(FlowchartCanvas::ToolbarButton::duplicate));
    EXPECT_EQ(vm->selectedDocument()->nodes.size(), 3);
    vm->setSelectedNodeId(QStringLiteral("A"));
    click(canvas, centreOf(FlowchartCanvas::ToolbarButton::connect));
    EXPECT_TRUE(vm->isConnectMode());
    EXPECT_EQ(vm->connectSourceNodeId(), QStringLiteral("A"));
    TestSupport::settle();
    EXPECT_TRUE(canvas->connectBanner()->isVisible());
    EXPECT_EQ(canvas->connectBanner()->prompt(), QStringLiteral("🎯 请点击目标图元建立连接"));
    canvas->connectBanner()->cancelButton()->click();
    EXPECT_FALSE(vm->isConnectMode());
    TestSupport::settle();
    EXPECT_FALSE(canvas->connectBanner()->isVisible());
}

} // namespace
