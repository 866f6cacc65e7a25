// The design canvas widget and the toolbar: gestures and keys through real events, the wheel,
// the toolbar's enabling, tooltips and menus, and the canvas picture against the export.
#include "features/uidesign/views/UIDesignCanvasView.h"
#include "features/uidesign/views/UIDesignDocumentMenu.h"
#include "features/uidesign/views/UIDesignToolbarView.h"

#include "core/Theme.h"
#include "features/uidesign/UIDesignCanvasPainter.h"
#include "features/uidesign/UIDesignExportService.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "../UIDesignOpenDesign.h"
#include "support/Paths.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace UIDesignTest;

namespace {

// Drives a real canvas widget with synthetic mouse, key and wheel events and reads the outcome
// back from the view model it was built on. openWith opens the given elements first and then shows
// an 800 × 600 canvas over them, so a test calls it before it touches canvas. State is checked
// through vm, through get(id) for a stored element, or through the canvas's controller for guides,
// the space key and point conversion. The picture tests compare pixels instead, and the toolbar
// test puts a second widget on the same view model.
class UIDesignCanvasViewTest : public OpenDesignTest
{
protected:
    // Returns nothing because the ASSERT macros of GoogleTest can only be used in functions
    // returning void.
    void openWith(const QList<UIDesignElement> &elements)
    {
        // A failure while opening stops here, before a canvas is built on a view model without its
        // design.
        ASSERT_NO_FATAL_FAILURE(openDesign(elements));
        canvas = std::make_unique<UIDesignCanvasView>(*vm);
        canvas->resize(800, 600);
        canvas->show();
        // Waits until the window is on screen, since the tests go on to send input and count paint
        // events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }

    // Null until openWith has run.
    std::unique_ptr<UIDesignCanvasView> canvas;
};

} // namespace

// Widget points serve directly as canvas points here: the rectangle dragged from (600, 50) to
// (700, 90) ends up with exactly that box.
TEST_F(UIDesignCanvasViewTest, ClicksDoubleClicksAndDrags)
{
    // The member and its group share one box, so the point (120, 120) hits both, and only the kind
    // of click decides which of them is selected.
    openWith({ child(element(UIElementType::rectangle, 100, 100, 40, 40, "member"), "group"),
        element(UIElementType::group, 100, 100, 40, 40, "group"),
        element(UIElementType::rectangle, 300, 100, 20, 20, "small"),
        element(UIElementType::rectangle, 500, 300, 60, 60, "target") });
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "group" });
    QTest::mouseDClick(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "member" });

    // The corner ring of a selected 20 × 20 element rotates it.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(310, 110));
    // The centre is (310, 110). The press at (303, 103) lies up and to the left of it, at -135°,
    // and the move to (310, 90) is straight above, at -90°, so the drag turns the element by 45°.
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(303, 103));
    QTest::mouseMove(canvas.get(), QPoint(310, 90));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(310, 90));
    EXPECT_NEAR(get("small").rotation, 45, 1e-9);

    // Dragging the target near the small one's left edge shows a guide until the release.
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(530, 330));
    QTest::mouseMove(canvas.get(), QPoint(332, 330)); // left edge 302
    // The drag moves by 332 - 530 = -198, which puts the left edge at 302, and snapping pulls it
    // on to 300. The small element is still rotated by 45°, so its turned outline would begin near
    // 295.9: the guide follows the unrotated box.
    EXPECT_EQ(canvas->controller().verticalGuides(), QList<double> { 300 });
    EXPECT_EQ(get("target").x, 300);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(332, 330));
    EXPECT_TRUE(canvas->controller().verticalGuides().isEmpty());

    // Tool keys act while the canvas has the focus; a rectangle by drag.
    QTest::keyClick(canvas.get(), Qt::Key_R);
    EXPECT_EQ(vm->currentTool(), UIDesignTool::rectangle);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(600, 50));
    QTest::mouseMove(canvas.get(), QPoint(700, 90));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(700, 90));
    // Has to be fatal, because the next line dereferences the first id of the set. It also shows
    // that the drawn rectangle becomes the sole selection.
    ASSERT_EQ(vm->selectedElementIds().size(), 1);
    EXPECT_EQ(get(*vm->selectedElementIds().cbegin()).box(), QRectF(600, 50, 100, 40));
    QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back the whole drag, leaving the four elements the design was opened with.
    EXPECT_EQ(vm->selectedDocument()->elements.size(), 4);
}

namespace {

// The regions the canvas repaints.
class PaintSpy final : public QObject
{
public:
    // Adds up over several paint events, because one change may be painted in pieces. A test
    // clears it just before the step it measures.
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        // False passes the event on, so the canvas still paints. True would swallow the paint.
        return false;
    }
};

// True only if the whole rectangle lies in the region, even when it is pieced together from
// several paints. QRegion::contains with a rectangle would not do, as it is already true for a
// mere overlap.
bool covers(const QRegion &region, const QRect &rect)
{
    return region.intersected(rect) == QRegion(rect);
}

} // namespace

TEST_F(UIDesignCanvasViewTest, ADragStepRepaintsWhereTheElementWasAndIsOnly)
{
    openWith({ element(UIElementType::rectangle, 100, 100, 40, 40, "moved"),
        element(UIElementType::rectangle, 600, 420, 40, 40, "far") });
    // With no pan, the element boxes can be compared with the painted widget rectangles as they
    // are.
    vm->setPanOffset(QPointF(0, 0));
    PaintSpy spy;
    canvas->installEventFilter(&spy);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    // Lets the repaint caused by the press itself finish. Otherwise it could arrive after the
    // reset below and be counted as part of the drag step.
    ASSERT_TRUE(TestSupport::settle());
    spy.painted = QRegion();
    spy.paints = 0;
    QTest::mouseMove(canvas.get(), QPoint(190, 160));
    // A widget update is only scheduled and painted later from the event loop, so the paint has to
    // be waited for.
    ASSERT_TRUE(TestSupport::waitFor([&] { return spy.paints > 0; }));
    // The pointer went from (120, 120) to (190, 160), a step of (70, 40), which takes the corner
    // from (100, 100) to (170, 140).
    EXPECT_EQ(get("moved").box(), QRectF(170, 140, 40, 40));
    EXPECT_TRUE(covers(spy.painted, QRect(100, 100, 40, 40)));
    EXPECT_TRUE(covers(spy.painted, QRect(170, 140, 40, 40)));
    // The untouched element far from the drag shows that the step did not simply repaint
    // everything, which the two checks above would also accept.
    EXPECT_FALSE(spy.painted.intersects(QRect(600, 420, 40, 40)));
    // The release publishes the finished move: the whole picture again.
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(190, 160));
    ASSERT_TRUE(TestSupport::waitFor([&] { return covers(spy.painted, canvas->rect()); }));
}

TEST_F(UIDesignCanvasViewTest, ControlWheelZoomsAboutThePointerAndSpaceLetsGoOnFocusLoss)
{
    openWith({});
    const QPointF pointer(400, 300);
    // Taken before the zoom, as the reference for the point that must stay under the pointer.
    const QPointF under = canvas->controller().canvasPoint(pointer);
    // The pixel delta is empty and the angle delta is 120, one notch of an ordinary mouse wheel.
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
    QWheelEvent wheel(pointer, canvas->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.get(), &wheel);
    EXPECT_DOUBLE_EQ(vm->zoom(), 1.2); // a notch counts 40 points: f = 1 + 40 · 0.005
    const QPointF after = canvas->controller().canvasPoint(pointer);
    EXPECT_NEAR(after.x(), under.x(), 1e-9);
    EXPECT_NEAR(after.y(), under.y(), 1e-9);
    // Carries both a pixel and an angle delta. The pan follows the pixels alone, and at zoom 1.2
    // they are added to the offset unscaled.
    QWheelEvent pan(pointer, canvas->mapToGlobal(pointer), QPoint(3, -7), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const QPointF before = vm->panOffset();
    QApplication::sendEvent(canvas.get(), &pan);
    EXPECT_EQ(vm->panOffset(), before + QPointF(3, -7)); // a touchpad's pixels count as points

    canvas->activateWindow();
    // A widget only gets the keyboard focus in an active window, and without the focus clearFocus
    // would have nothing to take away.
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
    canvas->setFocus();
    ASSERT_TRUE(canvas->hasFocus());
    // Pressed and not released: once the focus is gone the release would no longer reach the
    // canvas, so losing the focus must itself end the space state and restore the cursor.
    QTest::keyPress(canvas.get(), Qt::Key_Space);
    EXPECT_TRUE(canvas->controller().isSpacePressed());
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
    canvas->clearFocus();
    EXPECT_FALSE(canvas->controller().isSpacePressed());
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(UIDesignCanvasViewTest, CanvasAtZoomOneEqualsTheExportOverTheBackground)
{
    UIDesignElement ellipse = element(UIElementType::ellipse, 180, 40, 80, 60, "e");
    ellipse.hasStroke = true;
    ellipse.strokeStyle = StrokeStyleType::dashed;
    ellipse.strokeWidth = 3;
    UIDesignElement star = element(UIElementType::star, 230, 120, 60, 60, "s");
    star.rotation = 20;
    star.hasShadow = true;
    // The text lies on the rectangle: glyphs blended onto a transparent bitmap and onto an
    // opaque one differ by the rasteriser's text gamma, however alike the two routes are, so in
    // both routes its glyphs land on the same opaque fill.
    UIDesignElement text = element(UIElementType::text, 48, 40, 104, 40, "t");
    text.text = QStringLiteral("Kelo 设计稿\n第二行");
    text.fontSize = 14;
    text.fillColor = QStringLiteral("#FFFFFF");
    text.textAlign = TextAlignmentType::center;
    openWith({ element(UIElementType::rectangle, 40, 30, 120, 80, "r"), text, ellipse, star });
    // These calls flip the current state, so the comparison relies on the grid and the rulers
    // being on in a fresh view model.
    vm->toggleShowGrid();
    vm->toggleShowRulers();
    const auto area = UIDesignExportService::exportArea(*vm->selectedDocument(), {});
    ASSERT_TRUE(area);
    // Brings the corner of the export area to pixel (0, 0) of the canvas picture. If the area
    // began at (40, 30), the pan would be (-40, -30). Together with zoom 1 and export scale 1, a
    // pixel then has the same coordinates in both pictures.
    vm->setPanOffset(-area->topLeft());
    vm->setZoom(1);
    const auto exported = UIDesignExportService::renderImage(*vm->selectedDocument(), {}, 1);
    ASSERT_TRUE(exported.picture);
    const QImage &bitmap = exported.picture->bitmap;
    QImage expected(bitmap.size(), QImage::Format_ARGB32_Premultiplied);
    // The opaque background goes in first and the exported bitmap is blended over it, giving the
    // picture the canvas is expected to draw.
    expected.fill(colorFromHex(vm->canvasBackgroundHex()));
    QPainter painter(&expected);
    painter.drawImage(0, 0, bitmap);
    // Finishes painting before the pixels of the image are read.
    painter.end();
    const QImage drawn
        = UIDesignCanvasPainter::render(UIDesignCanvasPainter::sceneOf(*vm), bitmap.size());
    // The largest difference in a single colour channel, with the first pixel where it occurs kept
    // for the failure message. Alpha is not compared.
    int worst = 0;
    QPoint where;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = expected.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            const int difference = std::max({ std::abs(qRed(a) - qRed(b)),
                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    }
    // Leaves room for rounding between the two routes: channel values of 200 and 202 pass, 200 and
    // 203 do not.
    EXPECT_LE(worst, 2) << "at " << where.x() << ", " << where.y();
    // The text is really there: white glyph pixels on the blue rectangle.
    const QRect textBox = QRectF(text.box().translated(-area->topLeft())).toAlignedRect();
    int glyphPixels = 0;
    for (int y = textBox.top(); y <= textBox.bottom(); ++y) {
        for (int x = textBox.left(); x <= textBox.right(); ++x)
            glyphPixels += qRed(drawn.pixel(x, y)) > 200 ? 1 : 0;
    }
    // The comparison alone would also pass if both routes left the text out.
    EXPECT_GT(glyphPixels, 50);
    // On a mismatch both pictures are written to the build directory, so they can be compared by
    // eye.
    if (worst > 2) {
        expected.save(
            TestSupport::buildPath(QStringLiteral("uidesign-export-over-background.png")));
        drawn.save(TestSupport::buildPath(QStringLiteral("uidesign-canvas.png")));
    }
}

TEST_F(UIDesignCanvasViewTest, ShadowsLandUnderTheirElementWhereverTheCanvasSits)
{
    UIDesignElement card = element(UIElementType::rectangle, 100, 100, 100, 40, "card");
    card.fillColor = QStringLiteral("#FFFFFF");
    card.hasShadow = true;
    card.shadowColor = QStringLiteral("#000000");
    card.shadowOpacity = 1;
    card.shadowX = 0;
    // The card spans y 100 to 140, so its shadow spans 124 to 164 before the small blur. The point
    // (150, 152) is thus 12 below the card and 12 inside the shadow.
    card.shadowY = 24;
    card.shadowBlur = 2;
    openWith({ card });
    vm->toggleShowGrid();
    vm->toggleShowRulers();
    vm->setPanOffset(QPointF(0, 0));
    vm->setZoom(1);
    // The canvas well inside its window: its painter's device transform holds that offset.
    QWidget window;
    window.resize(900, 700);
    // A child of the window that also lives on the stack. Declared after the window, it is
    // destroyed first and leaves its parent, so the window does not delete it again.
    UIDesignCanvasView placed(*vm, &window);
    placed.setGeometry(300, 150, 500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QColor background = colorFromHex(vm->canvasBackgroundHex());
    // Takes a point of the placed canvas and reads the window's pixel there. At pan 0 and zoom 1
    // it is also the point in the design.
    const auto at = [&](QPoint canvasPoint) {
        return TestSupport::pixel(&window, placed.mapTo(&window, canvasPoint));
    };
    // Below the card's bottom edge, inside the shadow's reach: dark.
    EXPECT_LT(at(QPoint(150, 152)).lightness(), 40);
    // The card itself stays white, and where a shadow drawn at the window's origin would fall
    // (shifted by the canvas's place) there is only background.
    EXPECT_EQ(at(QPoint(150, 120)), QColor(Qt::white));
    // A shadow shifted once more by (300, 150) would cover x 400 to 500 and y 274 to 314, which
    // includes the point (450, 302) tested here.
    EXPECT_EQ(at(QPoint(150 + 300, 152 + 150)).rgb(), background.rgb());
    EXPECT_EQ(at(QPoint(150, 100 - 10)).rgb(), background.rgb());
}

TEST_F(UIDesignCanvasViewTest, ToolbarEnablingTooltipsAndMenus)
{
    openWith({ element(UIElementType::rectangle, 0, 0, 10, 10, "a"),
        element(UIElementType::rectangle, 20, 0, 10, 10, "b") });
    UIDesignToolbarView bar(*vm);
    bar.resize(800, UIDesignToolbarView::barHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(bar.row()->width(), UIDesignToolbarView::rowWidth); // scrolls sideways
    // The row is wider than the bar can be trusted to show, yet no scroll bar takes up height.
    EXPECT_FALSE(bar.scrollArea()->horizontalScrollBar()->isVisible());

    struct Case
    {
        QSet<QString> selection;
        bool group;
        const char *groupTip;
        bool ungroup;
        const char *ungroupTip;
    };
    // The last case selects two ids the design does not contain, and grouping is still enabled:
    // the button goes by the number of selected ids, not by elements found.
    const Case cases[] = {
        { {}, false, "请至少选中两个图元进行编组", false, "请选中已编组的图元进行解散" },
        { { "a", "b" }, true, "编组所选图元 (Ctrl+G)", false, "请选中已编组的图元进行解散" },
        { { "x", "y" }, true, "编组所选图元 (Ctrl+G)", false, "请选中已编组的图元进行解散" },
    };
    for (const Case &c : cases) {
        vm->setSelectedElementIds(c.selection);
        EXPECT_EQ(bar.groupButton()->isEnabled(), c.group);
        EXPECT_EQ(bar.groupButton()->toolTip(), QString::fromUtf8(c.groupTip));
        EXPECT_EQ(bar.ungroupButton()->isEnabled(), c.ungroup);
        EXPECT_EQ(bar.ungroupButton()->toolTip(), QString::fromUtf8(c.ungroupTip));
    }
    // The loop ended on ids without elements, so two real ones are selected again before grouping.
    vm->setSelectedElementIds({ "a", "b" });
    QTest::mouseClick(bar.groupButton(), Qt::LeftButton);
    EXPECT_TRUE(bar.ungroupButton()->isEnabled());
    EXPECT_EQ(bar.ungroupButton()->toolTip(), QStringLiteral("解散所选编组 (Ctrl+Shift+G)"));
    // Ungrouping is offered and grouping is not, as the selection has passed from the two members
    // to the new group.
    EXPECT_FALSE(bar.groupButton()->isEnabled());
    EXPECT_TRUE(bar.undoButton()->isEnabled());
    EXPECT_FALSE(bar.redoButton()->isEnabled());
    QTest::mouseClick(bar.undoButton(), Qt::LeftButton);
    // A single undo empties the history: grouping is one step, and the selection changes before it
    // recorded none.
    EXPECT_FALSE(bar.undoButton()->isEnabled());
    EXPECT_TRUE(bar.redoButton()->isEnabled());

    // Tools, the panel toggle's tooltip, the grid switch.
    QTest::mouseClick(bar.toolButton(UIDesignTool::star), Qt::LeftButton);
    EXPECT_EQ(vm->currentTool(), UIDesignTool::star);
    EXPECT_EQ(
        bar.toolButton(UIDesignTool::hand)->toolTip(), QStringLiteral("抓手漫游 (H / 长按空格键)"));
    EXPECT_EQ(bar.sidebarToggle()->toolTip(), QStringLiteral("收起左侧图层与资产面板"));
    QTest::mouseClick(bar.sidebarToggle(), Qt::LeftButton);
    EXPECT_FALSE(vm->isSidebarOpen());
    EXPECT_EQ(bar.sidebarToggle()->toolTip(), QStringLiteral("展开左侧图层与资产面板"));
    QTest::mouseClick(bar.inspectorToggle(), Qt::LeftButton);
    EXPECT_EQ(bar.inspectorToggle()->toolTip(), QStringLiteral("展开右侧属性检查器"));
    QTest::mouseClick(bar.gridSwitch(), Qt::LeftButton);
    EXPECT_FALSE(vm->showGrid());

    // The zoom menu steps by 1.25 within the limits; the preset menu names sizes.
    vm->setZoom(30);
    bar.zoomMenu()->actions().at(3)->trigger(); // 放大 25%
    // 30 · 1.25 would be 37.5, so the step stops at the upper limit of 32.
    EXPECT_EQ(vm->zoom(), 32);
    bar.zoomMenu()->actions().at(0)->trigger(); // 适应屏幕
    EXPECT_EQ(vm->zoom(), 1);
    EXPECT_EQ(
        bar.presetMenu()->actions().first()->text(), QStringLiteral("iPhone 16 Pro (393×852)"));
    bar.presetMenu()->actions().at(5)->trigger();
    // The star tool was still active from the click above. Choosing a preset goes back to the
    // select tool and leaves the inserted element selected.
    EXPECT_EQ(vm->currentTool(), UIDesignTool::select);
    EXPECT_EQ(get(*vm->selectedElementIds().cbegin()).box().size(), QSizeF(198, 242));

    // The document menu: the open design checked, and a new one.
    UIDesignDocumentMenu *menu = bar.documentMenu();
    EXPECT_EQ(menu->checkedTitles(), QStringList { "Design" });
    menu->newDocumentButton()->click();
    EXPECT_EQ(vm->selectedDocument()->title, QStringLiteral("未命名设计稿"));
    EXPECT_EQ(menu->checkedTitles(), QStringList { QStringLiteral("未命名设计稿") });
    EXPECT_EQ(menu->rowTitles().first(), QStringLiteral("未命名设计稿"));
    // The preset inserted above is not offered for undo in the new document.
    EXPECT_FALSE(bar.undoButton()->isEnabled());
}

// A slash or a control character turns into one underscore each, so "line\nbreak\t" gives
// "line_break_". Spaces and Chinese characters stay, and an empty title falls back to the default
// one.
TEST(UIDesignExportName, ProposedFileNames)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("首页 v2"), QStringLiteral("首页 v2.png") },
        { QStringLiteral("a/b"), QStringLiteral("a_b.png") },
        { QStringLiteral("line\nbreak\t"), QStringLiteral("line_break_.png") },
        { QString(), QStringLiteral("未命名设计稿.png") },
    };
    for (const auto &[title, name] : cases)
        EXPECT_EQ(UIDesignExportService::suggestedFileName(title, UIDesignExportFormat::png), name);
    EXPECT_EQ(UIDesignExportService::suggestedFileName("x", UIDesignExportFormat::jpg), "x.jpg");
}
