// The editor studio's view state and readouts: drags with their bookkeeping, tool choice and crop
// mode, ratios, turns, apply and cancel, zoom steps, and what the toolbar, the popovers, the
// text background menu and the bottom bar show.
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/EditorReadouts.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "ImageToolsFixtures.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

namespace {

namespace R = EditorReadouts;

// For frames that come out of a division. Where a frame has to stay untouched the tests compare
// with EXPECT_EQ instead.
void expectStudioRect(const QRectF &actual, const QRectF &expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

// GoogleTest builds a new fixture for each test, so every test begins with a fresh view model, the
// default crop frame and no toasts.
class EditorStudio : public ::testing::Test
{
protected:
    EditorStudio()
    {
        vm.onShowToast = [this](const QString &text) { toasts.append(text); };
    }

    // Gives the editor a picture of this size. Tests that skip it run without an image, and
    // several rely on that.
    void open(int width, int height)
    {
        vm.setCurrentEditorImage(ImageToolsFixtures::picture(width, height));
    }

    // Adds an annotation, which also becomes the selected one and leaves one step on the undo
    // stack; the tests count on both. The returned copy can be changed and handed to
    // updateAnnotation.
    AnnotationElement add(EditorToolType tool)
    {
        AnnotationElement element;
        element.tool = tool;
        element.startPoint = QPointF(10, 10);
        element.endPoint = QPointF(60, 40);
        element.strokeColor = QColor(0xD3, 0x2F, 0x2F);
        element.text = QStringLiteral("注");
        vm.addAnnotation(element);
        return element;
    }

    ImageToolsViewModel vm;
    // Works on the view model above, so vm has to be declared first: members are built in this
    // order and destroyed in the reverse one.
    EditorStudioState state { vm };
    QStringList toasts;
};

// Translations count from the frame at the start of the gesture, not from the last movement. The
// frame starts at x = 0.1, and 80 of 400 points are 0.2; that would put it at 0.3, but with a
// width of 0.8 it can go no further than 0.2.
TEST_F(EditorStudio, ASecondDragStartsFromTheRectangleTheFirstLeft)
{
    const QSizeF display(400, 200);
    state.handleCropMove(QPointF(40, 0), display);
    EXPECT_EQ(state.activeCropHandle(), DragCropHandle::inside);
    state.handleCropMove(QPointF(80, 0), display); // the total translation, from the same start
    expectStudioRect(
        state.unitCropRect(), QRectF(0.2, 0.1, 0.8, 0.8)); // stopped at the right border
    // Ends the gesture, so that the next movement takes the current frame as its new start.
    // Without it the following resize would still count from the frame before the first drag.
    state.endCropDrag();
    EXPECT_EQ(state.activeCropHandle(), DragCropHandle::none);
    const QRectF afterFirst = state.unitCropRect();
    state.handleCropResize(QPointF(-40, 0), DragCropHandle::trailing, display, QSizeF(400, 200));
    EXPECT_EQ(state.dragStartUnitRect(), afterFirst);
    EXPECT_EQ(state.activeCropHandle(), DragCropHandle::trailing);
    // The gesture's own handle decides even when another drag is still marked active.
    state.handleCropResize(QPointF(0, -20), DragCropHandle::top, display, QSizeF(400, 200));
    // The width is back at 0.8, although the trailing drag had made it 0.7: no drag was ended in
    // between, so the top drag counts from the same start. The top goes from 0.1 to 0 with 20 of
    // 200 points, and the height becomes 0.9.
    expectStudioRect(state.unitCropRect(), QRectF(afterFirst.x(), 0, afterFirst.width(), 0.9));
}

// The colour is replaced when the tool is chosen and only if it equals the default red. Blue stays
// blue, so a colour the user picked is not lost.
TEST_F(EditorStudio, ChoosingTheCensorBarTurnsOnlyTheDefaultRedBlack)
{
    struct Case
    {
        QColor before;
        QColor after;
    };
    const Case cases[] = {
        { QColor(0xD3, 0x2F, 0x2F), QColor(0, 0, 0) },
        { QColor(0x19, 0x76, 0xD2), QColor(0x19, 0x76, 0xD2) },
        { QColor(0, 0, 0), QColor(0, 0, 0) },
    };
    for (const Case &c : cases) {
        // Sets the colour for new annotations without going through the selection, which is why
        // the selected rectangle further down keeps its own.
        vm.assignSelectedColor(c.before);
        state.selectTool(EditorToolType::censorBar);
        EXPECT_TRUE(R::sameColor(vm.selectedColor(), c.after)) << c.before.name().toStdString();
    }
    // A selected annotation keeps its colour.
    add(EditorToolType::rectangle);
    vm.assignSelectedColor(QColor(0xD3, 0x2F, 0x2F));
    state.selectTool(EditorToolType::censorBar);
    EXPECT_TRUE(R::sameColor(vm.selectedAnnotation()->strokeColor, QColor(0xD3, 0x2F, 0x2F)));
    // The one step is the adding of the rectangle. Choosing the tool must not add another.
    EXPECT_TRUE(vm.undoStack().size() == 1);
}

// The view model keeps its active tool during crop mode, but the toolbar shows none as selected;
// leaving the mode brings the highlight back. Entering with a ratio set replaces the frame by the
// ratio's centred one, whereas free leaves it alone.
TEST_F(EditorStudio, CropModeAndToolsShareTheToolbar)
{
    open(2000, 1000);
    state.toggleCropMode(); // free: the frame stays
    EXPECT_TRUE(vm.isCropModeActive());
    EXPECT_EQ(state.unitCropRect(), CropGeometry::defaultUnitRect());
    EXPECT_FALSE(R::isToolSelected(vm, vm.activeTool()));
    state.toggleCropMode();
    EXPECT_TRUE(R::isToolSelected(vm, EditorToolType::arrow));

    vm.setCropRatio(CropAspectRatio::ratio1x1);
    state.toggleCropMode();
    expectStudioRect(state.unitCropRect(), QRectF(0.2875, 0.075, 0.425, 0.85));
    // A value that no frame here would produce, so the last check shows that choosing a tool left
    // the stored crop as it was.
    vm.setCropRect(QRectF(1, 2, 3, 4));
    state.selectTool(EditorToolType::pencil);
    EXPECT_FALSE(vm.isCropModeActive());
    EXPECT_TRUE(R::isToolSelected(vm, EditorToolType::pencil));
    expectStudioRect(state.unitCropRect(), QRectF(0.2875, 0.075, 0.425, 0.85));
    EXPECT_EQ(vm.cropRect(), QRectF(1, 2, 3, 4));
}

// The ratio is stored in any case, but fitting a frame needs the image's proportions. Without an
// image the default frame therefore stays even for 16:9.
TEST_F(EditorStudio, RatioChipsOnlyReplaceTheFrameWithAnImage)
{
    state.chooseCropRatio(CropAspectRatio::ratio16x9);
    EXPECT_EQ(vm.cropRatio(), CropAspectRatio::ratio16x9);
    EXPECT_EQ(state.unitCropRect(), CropGeometry::defaultUnitRect());
    open(1000, 500);
    // Differs from the default and from any ratio's frame, so the next check can tell that free
    // neither reset nor fitted it.
    state.setUnitCropRect(QRectF(0.3, 0.3, 0.2, 0.2));
    state.chooseCropRatio(CropAspectRatio::free);
    EXPECT_EQ(state.unitCropRect(), QRectF(0.3, 0.3, 0.2, 0.2));
    state.chooseCropRatio(CropAspectRatio::ratio16x9);
    expectStudioRect(state.unitCropRect(), QRectF(0.12222, 0.075, 0.75556, 0.85));
    // The drawn frame follows over the animation and ends on the frame.
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return state.shownUnitCropRect() == state.unitCropRect(); }));
}

// Turning left from 0 gives 270, not -90. Four turns to the right pass 0, 90 and 180 and come back
// to 270, and the fifth gives 0, not 360.
TEST_F(EditorStudio, TurnsStayWithinAWholeTurn)
{
    state.turnLeft();
    EXPECT_EQ(vm.rotationAngle(), 270);
    for (int i = 0; i < 4; ++i)
        state.turnRight();
    EXPECT_EQ(vm.rotationAngle(), 270);
    state.turnRight();
    EXPECT_EQ(vm.rotationAngle(), 0);
    state.toggleMirror();
    EXPECT_TRUE(vm.isFlippedH());
    state.toggleMirror();
    EXPECT_FALSE(vm.isFlippedH());
}

// Applying draws the annotations into the picture and cuts it, so the annotations and their undo
// steps have nothing left to refer to and are emptied. The zoom, crop mode and frame go back to
// their defaults, while the chosen ratio stays.
TEST_F(EditorStudio, ApplyingFlattensTheEditsIntoTheNewImage)
{
    open(1000, 500);
    // Set on the view model directly, as crop mode is below. Going through the state's
    // chooseCropRatio or toggleCropMode would fit a 4:3 frame, and the crop would no longer be the
    // default frame's (100, 50, 800, 400).
    vm.setCropRatio(CropAspectRatio::ratio4x3);
    add(EditorToolType::rectangle);
    vm.setZoomScale(1.3);
    vm.setIsCropModeActive(true);
    bool applied = false;
    bool finished = false;
    state.applyCrop([&](bool ok) {
        applied = ok;
        finished = true;
    });
    // Known as soon as applyCrop returns; the new image and the reset state are checked only after
    // the callback has reported.
    EXPECT_EQ(state.lastAppliedCrop(), QRectF(100, 50, 800, 400));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished; }));
    EXPECT_TRUE(applied);
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(800, 400));
    EXPECT_TRUE(vm.annotations().isEmpty());
    EXPECT_TRUE(vm.undoStack().isEmpty());
    EXPECT_FALSE(vm.isCropModeActive());
    EXPECT_FALSE(vm.cropRect());
    EXPECT_EQ(vm.zoomScale(), 1.0);
    EXPECT_EQ(vm.cropRatio(), CropAspectRatio::ratio4x3);
    EXPECT_EQ(state.unitCropRect(), CropGeometry::defaultUnitRect());
    EXPECT_EQ(toasts.last(), QStringLiteral("裁切已成功应用"));
}

TEST_F(EditorStudio, ApplyingAfterATurnCutsWhatTheFrameShows)
{
    // 100 × 60, its top rows red and the rest a gradient, so every row can be told apart.
    QImage image(100, 60, QImage::Format_ARGB32);
    // Red runs from 0 to 198 along x and green from 0 to 236 along y. Both stay within a byte, so
    // no two pixels share a colour and a shifted or wrongly turned cut cannot pass.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 4, 90));
    vm.setCurrentEditorImage(image);
    state.turnRight();
    // Cancelling the crop leaves the turn in place, so the apply below still has 90 degrees to
    // take into account.
    state.cancelCrop();
    EXPECT_EQ(vm.rotationAngle(), 90);
    EXPECT_FALSE(vm.cropRect());
    EXPECT_EQ(state.shownImageSize(), QSizeF(60, 100)) << "the stage shows it standing";

    // The frame over the right half of the picture as shown: its upper 30 rows, turned.
    bool finished = false;
    state.setUnitCropRect(QRectF(0.5, 0, 0.5, 1));
    state.applyCrop([&](bool) { finished = true; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished; }));
    // In points of the image before the turn. Turned right, the shown x runs from the image's
    // bottom to its top, so the shown columns 30 to 60 are the rows 0 to 30.
    EXPECT_EQ(state.lastAppliedCrop(), QRectF(0, 0, 100, 30));
    // The turn is now part of the pixels. An angle left at 90 would turn the picture a second
    // time.
    EXPECT_EQ(vm.rotationAngle(), 0);
    // QImage's comparison also looks at the format, so both sides are brought to the same one.
    const QImage cut = vm.currentEditorImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(cut.size(), QSize(30, 100));
    const QImage shown = image.transformed(QTransform().rotate(90));
    EXPECT_EQ(cut, shown.copy(30, 0, 30, 100).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(EditorStudio, ApplyingWithoutAnImageDoesNothing)
{
    bool called = false;
    state.applyCrop([&](bool) { called = true; });
    // Gives a callback that should not come the time to arrive; checking at once could miss it.
    // Without an image the callback is not called at all, not even with false.
    TestSupport::settle();
    EXPECT_FALSE(called);
    EXPECT_FALSE(vm.cropRect());
}

// Each step is 0.15, and the text cuts off decimals instead of rounding. 1.15 × 100 is slightly
// less than 115 in floating point, hence 114%; the same effect gives 129%, 54% and 39%.
TEST_F(EditorStudio, ZoomStepsAddAndClampAndThePercentageTruncates)
{
    const auto zoomText = [&] { return R::zoomText(vm.zoomScale()); };
    state.zoomIn();
    EXPECT_EQ(zoomText(), QStringLiteral("114%"));
    state.zoomIn();
    EXPECT_EQ(zoomText(), QStringLiteral("129%"));
    state.zoomReset();
    QStringList outs;
    for (int i = 0; i < 6; ++i) {
        state.zoomOut();
        outs << zoomText();
    }
    // The fifth step reaches the lower limit of 0.25 and the sixth stays there.
    EXPECT_EQ(outs, QStringList({ "85%", "70%", "54%", "39%", "25%", "25%" }));
    state.zoomReset();
    // Thirteen steps reach 2.95; the fourteenth would give 3.10 and is held at 3.0.
    for (int i = 0; i < 14; ++i)
        state.zoomIn();
    EXPECT_EQ(vm.zoomScale(), 3.0);
    EXPECT_EQ(zoomText(), QStringLiteral("300%"));
    state.zoomIn();
    EXPECT_EQ(vm.zoomScale(), 3.0);
    state.zoomReset();
    EXPECT_EQ(zoomText(), QStringLiteral("100%"));
}

TEST_F(EditorStudio, TheBottomBarTellsSizeAndCount)
{
    // Both sides are cut to whole pixels, not rounded: 768.9 shows as 768.
    EXPECT_EQ(R::imageSizeText(QSizeF(1024.6, 768.9)), QStringLiteral("1024 × 768 px"));
    EXPECT_EQ(R::annotationCountText(0), QString());
    EXPECT_EQ(R::annotationCountText(3), QStringLiteral("3 项标注"));
    open(40, 30);
    add(EditorToolType::arrow);
    // Changing the image clears the current one together with its annotations, since they belong
    // to that picture.
    state.changeImage();
    EXPECT_TRUE(vm.currentEditorImage().isNull());
    EXPECT_TRUE(vm.annotations().isEmpty());
}

TEST(EditorReadoutsBorder, ChipsAndHeadersFollowTheirRanges)
{
    struct Corner
    {
        qreal radius;
        BorderCornerStyle chip;
    };
    // Each chip stands for a range of radii, so a value set by other means still lights one: 10,
    // 12 and 15 all light medium, and 999 still lights capsule.
    const Corner corners[] = { { 0, BorderCornerStyle::sharp }, { 1, BorderCornerStyle::sharp },
        { 6, BorderCornerStyle::small }, { 8, BorderCornerStyle::small },
        { 10, BorderCornerStyle::medium }, { 12, BorderCornerStyle::medium },
        { 15, BorderCornerStyle::medium }, { 20, BorderCornerStyle::large },
        { 40, BorderCornerStyle::large }, { 200, BorderCornerStyle::capsule },
        { 999, BorderCornerStyle::capsule } };
    for (const Corner &c : corners)
        EXPECT_EQ(R::cornerChipFor(c.radius), c.chip) << c.radius;

    // Collects every chip that lights up, so two at once would fail the checks just as a wrong one
    // would.
    const auto highlightedWidth = [](qreal width) {
        QStringList labels;
        for (const R::WidthChip &chip : R::widthChips())
            if (R::isWidthChipHighlighted(chip.value, width))
                labels << chip.label;
        return labels;
    };
    // A width lights a chip when it is near its value, not only when equal: 5.2 lights 5.0. Half a
    // point is already too far, so 3 and 4 both leave 3.5 dark.
    EXPECT_EQ(highlightedWidth(3), QStringList());
    EXPECT_EQ(highlightedWidth(4), QStringList());
    EXPECT_EQ(highlightedWidth(3.5), QStringList({ "3.5" }));
    EXPECT_EQ(highlightedWidth(0), QStringList());
    EXPECT_EQ(highlightedWidth(5.2), QStringList({ "5.0" }));

    struct Fill
    {
        double opacity;
        std::optional<BorderFillPreset> chip;
        const char *header;
    };
    // The chip allows a small difference (0.33 is still medium, 0.29 is none), while the header
    // shows the rounded value: 12.5 becomes 13%. Up to 0.01 the fill counts as hollow in both.
    const Fill fills[] = { { 0.33, BorderFillPreset::medium, "33%" }, { 0.29, std::nullopt, "29%" },
        { 0, BorderFillPreset::none, "空心 (0%)" }, { 0.01, BorderFillPreset::none, "空心 (0%)" },
        { 0.125, BorderFillPreset::subtle, "13%" }, { 0.985, BorderFillPreset::solid, "99%" } };
    for (const Fill &f : fills) {
        EXPECT_EQ(R::fillChipFor(f.opacity), f.chip) << f.opacity;
        EXPECT_EQ(R::fillValueText(f.opacity), QString::fromUtf8(f.header));
    }
    const QColor blue(0x19, 0x76, 0xD2);
    EXPECT_EQ(R::fillSwatchNameFor(blue, 0.35), QStringLiteral("科技蓝"));
    // A fill this faint counts as none, so no swatch is named even though the colour matches one.
    EXPECT_EQ(R::fillSwatchNameFor(blue, 0.01), std::nullopt);
    EXPECT_EQ(R::fillSwatchNameFor(QColor(0x12, 0x34, 0x56), 0.5), std::nullopt);
    EXPECT_EQ(R::borderValueText(true, 3.5), QStringLiteral("3.5 pt"));
    // A border of width 0 still shows its width; only a border switched off reads as hidden.
    EXPECT_EQ(R::borderValueText(true, 0), QStringLiteral("0.0 pt"));
    EXPECT_EQ(R::borderValueText(false, 3.5), QStringLiteral("隐藏"));
}

TEST_F(EditorStudio, TheBorderLauncherShowsFillLineAndWidth)
{
    struct Case
    {
        const char *what;
        EditorToolType tool;
        double opacity;
        bool border;
        qreal width;
        // Holds "swatch" where the launcher shows the fill's swatch in place of a symbol. The loop
        // maps showsSwatch to that word, so one column covers both.
        const char *symbol;
        const char *text;
    };
    // The swatch needs a shape tool and a fill above 0.01: the rectangle at 0.01 shows the line,
    // the circle at 0.02 the swatch, and the arrow at 0.5 no swatch because it is not a shape. The
    // text depends on the border alone.
    const Case cases[] = {
        { "a shape with no fill", EditorToolType::rectangle, 0.01, true, 3.5, "line.diagonal",
            "边框 3.5pt" },
        { "a shape with a visible fill", EditorToolType::circle, 0.02, true, 3, "swatch",
            "边框 3.0pt" },
        { "no border", EditorToolType::arrow, 0.5, false, 12, "square.dashed", "无边框色块" },
        { "a shape without border, filled", EditorToolType::rectangle, 0.5, false, 12, "swatch",
            "无边框色块" },
        { "any tool shows the width", EditorToolType::pencil, 0, true, 12, "line.diagonal",
            "边框 12.0pt" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        vm.setActiveTool(c.tool);
        vm.assignShapeFillOpacity(c.opacity);
        vm.assignShapeHasBorder(c.border);
        vm.assignStrokeWidth(c.width);
        const R::BorderLauncher launcher = R::borderLauncher(vm);
        EXPECT_EQ(launcher.showsSwatch ? QStringLiteral("swatch") : launcher.symbol,
            QString::fromUtf8(c.symbol));
        EXPECT_EQ(launcher.text, QString::fromUtf8(c.text));
    }
    // The pencil from the last case is still active and the fill is 0, so the launcher shows the
    // line's style, here the dotted one.
    vm.assignShapeHasBorder(true);
    vm.setBorderLineStyle(BorderLineStyle::dotted);
    vm.assignShapeFillOpacity(0);
    EXPECT_EQ(R::borderLauncher(vm).symbol, QStringLiteral("ellipsis"));
}

// Either a text tool or a selected text is enough for the launcher: the arrow tool is active again
// when the text is added. The delete button depends on the selection alone.
TEST_F(EditorStudio, TheTextBackgroundLauncherAndDeleteShowInTheirContext)
{
    vm.setActiveTool(EditorToolType::arrow);
    EXPECT_FALSE(R::showsTextBackgroundLauncher(vm));
    EXPECT_FALSE(R::showsDeleteButton(vm));
    vm.setActiveTool(EditorToolType::textBox);
    EXPECT_TRUE(R::showsTextBackgroundLauncher(vm));
    vm.setActiveTool(EditorToolType::arrow);
    add(EditorToolType::text);
    EXPECT_TRUE(R::showsTextBackgroundLauncher(vm));
    EXPECT_TRUE(R::showsDeleteButton(vm));
    vm.selectAnnotation(std::nullopt);
    EXPECT_FALSE(R::showsTextBackgroundLauncher(vm));
    EXPECT_FALSE(R::showsDeleteButton(vm));
}

TEST(EditorReadoutsTextBackground, LabelAndTitleRoundTheOpacity)
{
    struct Case
    {
        double opacity;
        const char *label;
        const char *title;
        bool absent;
    };
    // The plate counts as absent up to 0.01. Above that the percentage is rounded, so 0.015 reads
    // 2% and 0.125 reads 13%.
    const Case cases[] = { { 0.65, "底衬 65%", "65%", false }, { 0.005, "无底衬", "透明", true },
        { 0.015, "底衬 2%", "2%", false }, { 0.125, "底衬 13%", "13%", false },
        { 0.01, "无底衬", "透明", true } };
    for (const Case &c : cases) {
        EXPECT_EQ(R::textBackgroundLabel(c.opacity), QString::fromUtf8(c.label)) << c.opacity;
        EXPECT_EQ(R::textBackgroundTitleValue(c.opacity), QString::fromUtf8(c.title));
        EXPECT_EQ(R::isTextBackgroundAbsent(c.opacity), c.absent);
    }
}

TEST_F(EditorStudio, TextBackgroundEntriesReachOnlyASelectedText)
{
    // The selected rectangle is no text, so the colour and opacity below go to the style for new
    // texts and leave no undo step.
    add(EditorToolType::rectangle);
    state.changeTextBackgroundColor(QColor(0x19, 0x76, 0xD2));
    state.changeTextBackgroundOpacity(0);
    EXPECT_EQ(vm.undoStack().size(), 1); // only the adding
    EXPECT_EQ(vm.textBgOpacity(), 0);
    EXPECT_EQ(
        R::textBackgroundLabel(R::effectiveStyle(vm).textBgOpacity), QStringLiteral("无底衬"));
    // A colour keeps the plate absent.
    state.changeTextBackgroundColor(QColor(0xFB, 0xC0, 0x2D));
    EXPECT_EQ(
        R::textBackgroundLabel(R::effectiveStyle(vm).textBgOpacity), QStringLiteral("无底衬"));

    add(EditorToolType::text);
    const qsizetype before = vm.undoStack().size();
    state.resetTextBackground();
    // The reset writes the colour and the opacity separately, so it takes two undo steps to go
    // back.
    EXPECT_EQ(vm.undoStack().size(), before + 2);
    EXPECT_EQ(vm.selectedAnnotation()->textBackgroundOpacity, 0.65);
    EXPECT_TRUE(R::sameColor(vm.selectedAnnotation()->textBackgroundColor, QColor(0, 0, 0)));
}

TEST_F(EditorStudio, TheFontReadoutsFollowTheSelection)
{
    // The readout cuts off the decimals: 18.9 shows as 18.
    vm.assignFontSize(18.9);
    EXPECT_EQ(R::displayedFontSize(vm), 18);
    EXPECT_EQ(R::fontLauncherText(R::effectiveStyle(vm).fontFamily, R::displayedFontSize(vm)),
        QStringLiteral("系统 18pt"));
    EXPECT_EQ(R::fontHeaderText(18), QStringLiteral("18 pt"));

    AnnotationElement text = add(EditorToolType::text);
    text.fontSize = 9;
    vm.updateAnnotation(text);
    vm.setCurrentDisplayScale(0.5);
    // A selected text shows its size times the display scale, but no less than 8: 9 × 0.5 = 4.5
    // reads as 8.
    EXPECT_EQ(R::displayedFontSize(vm), 8);
    vm.setCurrentDisplayScale(0);
    // A scale of 0 is treated as 1, so the text's own 9 appears.
    EXPECT_EQ(R::displayedFontSize(vm), 9);

    // A rectangle: the size shows the style's, family and weight the rectangle's own.
    AnnotationElement shape = add(EditorToolType::rectangle);
    shape.fontFamily = AnnotationFontFamily::kaiti;
    vm.updateAnnotation(shape);
    vm.assignFontSize(19);
    EXPECT_EQ(R::displayedFontSize(vm), 19);
    EXPECT_EQ(R::effectiveStyle(vm).fontFamily, AnnotationFontFamily::kaiti);
    state.chooseFontFamily(AnnotationFontFamily::songti);
    EXPECT_EQ(vm.fontFamily(), AnnotationFontFamily::songti);
    // The choice went to the style only. The readout still shows the selected rectangle's own
    // family, which the choice does not change.
    EXPECT_EQ(R::effectiveStyle(vm).fontFamily, AnnotationFontFamily::kaiti);
}

TEST_F(EditorStudio, TheSizeSliderWritesImagePointsToASelectedText)
{
    add(EditorToolType::text);
    vm.setCurrentDisplayScale(1);
    const qsizetype before = vm.undoStack().size();
    state.changeFontSize(8);
    EXPECT_EQ(vm.selectedAnnotation()->fontSize, 8);
    // The text takes the 8 as given while the style's size reads 10, so the readout below has to
    // come from the text.
    EXPECT_EQ(vm.fontSize(), 10);
    EXPECT_EQ(R::displayedFontSize(vm), 8);
    EXPECT_EQ(vm.undoStack().size(), before + 1);
    vm.setCurrentDisplayScale(2);
    state.changeFontSize(8);
    // The slider's value is stored without dividing by the scale: the text still holds 8 image
    // points, and the readout shows 8 × 2 = 16.
    EXPECT_EQ(R::displayedFontSize(vm), 16);
    // Without a text selected only the style changes.
    vm.selectAnnotation(std::nullopt);
    state.changeFontSize(19);
    EXPECT_EQ(vm.fontSize(), 19);
}

// Choosing a colour changes both the selected annotation and the swatch shown as selected. A
// single undo brings the red back and keeps the annotation selected, which the last check needs
// because it reads the selection.
TEST_F(EditorStudio, PaletteColoursRecolourTheSelectionAsOneStep)
{
    add(EditorToolType::arrow);
    const QColor blue(0x19, 0x76, 0xD2);
    state.choosePaletteColor(blue);
    EXPECT_TRUE(R::sameColor(vm.selectedAnnotation()->strokeColor, blue));
    EXPECT_TRUE(R::isPaletteSwatchSelected(vm, blue));
    vm.undo();
    EXPECT_TRUE(R::sameColor(vm.selectedAnnotation()->strokeColor, QColor(0xD3, 0x2F, 0x2F)));
}

} // namespace
