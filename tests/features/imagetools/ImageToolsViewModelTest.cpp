/*
 * Checks the state of ImageToolsViewModel without loading a picture: its defaults, its signals,
 * the annotation list with its undo and redo history, and the style setters. A fresh fixture for
 * each test holds the view model and records the toasts it sends. Adding an element also selects
 * it, so the style tests can call a setter right away and then compare the toolbar value, the
 * selected element's field and the number of undo steps. Toolbar and element may differ, as after
 * an undo or with sizes shown in points, so they are asserted apart.
 */
#include "features/imagetools/ImageToolsViewModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Toast
{
    QString text;
    ToastKind kind;
};

class ImageToolsViewModelState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vm.onShowToast = [this](const QString &text, ToastKind kind) {
            toasts.append({ text, kind });
        };
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        for (const Toast &toast : toasts)
            texts.append(toast.text);
        return texts;
    }

    // Gives a new element with an id of its own each time, so a second arrow is unknown to
    // updateAnnotation(). Tests that need another style set the fields before adding it.
    static AnnotationElement element(EditorToolType tool, int step = 1)
    {
        AnnotationElement element;
        element.tool = tool;
        element.stepNumber = step;
        element.startPoint = QPointF(10, 10);
        element.endPoint = QPointF(60, 40);
        return element;
    }

    // Reads stepNumber from every annotation without looking at its tool; a plain element counts
    // as 1, so this suits lists made of badges alone.
    QList<int> badgeNumbers() const
    {
        QList<int> numbers;
        for (const AnnotationElement &element : vm.annotations())
            numbers.append(element.stepNumber);
        return numbers;
    }

    // Adds a badge numbered as the canvas numbers it.
    QUuid addBadge()
    {
        // The number has to be taken before the badge is added, since adding one moves
        // nextStepNumber() on.
        const AnnotationElement badge = element(EditorToolType::stepBadge, vm.nextStepNumber());
        vm.addAnnotation(badge);
        return badge.id;
    }

    ImageToolsViewModel vm;
    QList<Toast> toasts;
};

TEST_F(ImageToolsViewModelState, StartsOnTheBatchStudioWithTheDefaults)
{
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::batch);
    EXPECT_TRUE(vm.batchItems().isEmpty());
    // Comparing with default-built options would still pass if a default changed in the record, so
    // some values are spelled out as well.
    EXPECT_EQ(vm.batchOptions(), BatchProcessOptions());
    EXPECT_EQ(vm.batchOptions().targetFormat, TargetImageFormat::png);
    EXPECT_EQ(vm.batchOptions().scalePercentage, 80);
    EXPECT_EQ(vm.batchOptions().renameText, u"_optimized"_qs);
    EXPECT_FALSE(vm.isProcessingBatch());
    EXPECT_EQ(vm.batchOverallProgress(), 0);
    EXPECT_FALSE(vm.lastExportFolderURL());

    EXPECT_TRUE(vm.currentEditorImage().isNull());
    EXPECT_FALSE(vm.currentImageURL());
    EXPECT_EQ(vm.activeTool(), EditorToolType::arrow);
    EXPECT_EQ(vm.selectedColor(), QColor(u"#D32F2F"_qs));
    EXPECT_EQ(vm.strokeWidth(), 3.5);
    EXPECT_EQ(vm.fontSize(), 18);
    EXPECT_EQ(vm.mosaicIntensity(), 14);
    EXPECT_EQ(vm.nextStepNumber(), 1);
    EXPECT_EQ(vm.borderLineStyle(), BorderLineStyle::solid);
    EXPECT_EQ(vm.borderCornerRadius(), 0);
    EXPECT_EQ(vm.borderFillOpacity(), 0);
    EXPECT_TRUE(vm.shapeHasBorder());
    EXPECT_EQ(vm.shapeFillColor(), QColor(u"#1976D2"_qs));
    EXPECT_EQ(vm.shapeFillOpacity(), 0);
    EXPECT_EQ(vm.fontFamily(), AnnotationFontFamily::system);
    EXPECT_EQ(vm.fontWeight(), AnnotationFontWeight::bold);
    EXPECT_EQ(vm.textBgColor(), QColor(Qt::black));
    EXPECT_EQ(vm.textBgOpacity(), 0.65);
    EXPECT_TRUE(vm.annotations().isEmpty());
    EXPECT_FALSE(vm.selectedAnnotationId());
    EXPECT_TRUE(vm.undoStack().isEmpty());
    EXPECT_TRUE(vm.redoStack().isEmpty());
    EXPECT_TRUE(vm.mosaicBaseImage().isNull());
    EXPECT_TRUE(vm.blurBaseImage().isNull());
    EXPECT_FALSE(vm.isCropModeActive());
    EXPECT_EQ(vm.cropRatio(), CropAspectRatio::free);
    EXPECT_FALSE(vm.cropRect());
    EXPECT_EQ(vm.rotationAngle(), 0);
    EXPECT_FALSE(vm.isFlippedH());
    EXPECT_FALSE(vm.isFlippedV());
    EXPECT_EQ(vm.zoomScale(), 1.0);
    EXPECT_EQ(vm.currentDisplayScale(), 1.0);

    EXPECT_TRUE(vm.stitchItems().isEmpty());
    EXPECT_EQ(vm.stitchOptions(), StitchOptions());
    EXPECT_EQ(vm.stitchOptions().direction, StitchLayoutDirection::vertical);
    EXPECT_EQ(vm.stitchOptions().spacing, 16);
    EXPECT_EQ(vm.stitchOptions().padding, 20);
    EXPECT_TRUE(vm.stitchedPreviewImage().isNull());
    EXPECT_FALSE(vm.stitchLayoutInfo());
    EXPECT_FALSE(vm.hoveredStitchItemId());
    EXPECT_FALSE(vm.selectedStitchItemId());
    EXPECT_FALSE(vm.isGeneratingStitchPreview());
    EXPECT_FALSE(vm.hasWorkInFlight());
}

TEST_F(ImageToolsViewModelState, SettersStoreAndAnnounceThroughTheirFinerSignal)
{
    QSignalSpy changed(&vm, &ImageToolsViewModel::changed);
    QSignalSpy tab(&vm, &ImageToolsViewModel::selectedTabChanged);
    QSignalSpy stitch(&vm, &ImageToolsViewModel::stitchChanged);
    QSignalSpy preview(&vm, &ImageToolsViewModel::stitchPreviewChanged);
    vm.setSelectedTab(ImageToolTab::stitch);
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::stitch);
    EXPECT_EQ(tab.count(), 1);
    StitchOptions options;
    options.spacing = 4;
    vm.setStitchOptions(options);
    EXPECT_EQ(vm.stitchOptions().spacing, 4);
    EXPECT_EQ(stitch.count(), 1);
    // Options alone re-render nothing.
    EXPECT_EQ(preview.count(), 0);
    EXPECT_FALSE(vm.isGeneratingStitchPreview());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ImageToolsViewModelState, ChoosingAFilterToolWithoutAnImageStartsNoWork)
{
    // With no picture loaded a filter has nothing to work on: the tool is still chosen, but no
    // background work may start.
    vm.setActiveTool(EditorToolType::mosaic);
    EXPECT_EQ(vm.activeTool(), EditorToolType::mosaic);
    EXPECT_FALSE(vm.hasWorkInFlight());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ImageToolsViewModelState, OperationsWithoutAToastReceiverStillWork)
{
    // A second view model with onShowToast left unset. Deleting sends a toast when there is a
    // receiver, so this covers the path without one.
    ImageToolsViewModel silent;
    silent.addAnnotation(element(EditorToolType::rectangle));
    silent.deleteSelectedAnnotation();
    EXPECT_TRUE(silent.annotations().isEmpty());
}

TEST_F(ImageToolsViewModelState, StepBadgesKeepTheirNumbersAndTheNextFollowsTheLargest)
{
    addBadge();
    const QUuid second = addBadge();
    const QUuid third = addBadge();
    EXPECT_EQ(vm.nextStepNumber(), 4);

    vm.selectAnnotation(second);
    vm.deleteSelectedAnnotation();
    // Badges are not renumbered. With 1 and 3 left the next is 3 + 1 = 4, where counting the
    // badges would give 3, a duplicate.
    EXPECT_EQ(badgeNumbers(), (QList<int> { 1, 3 }));
    EXPECT_EQ(vm.nextStepNumber(), 4);
    EXPECT_EQ(toastTexts(), QStringList { u"已删除选中的标注"_qs });
    // The undo brings badge 2 back, so that deleting the third leaves 1 and 2 and the next number
    // falls to 2 + 1 = 3.
    vm.undo();

    vm.selectAnnotation(third);
    vm.deleteSelectedAnnotation();
    EXPECT_EQ(badgeNumbers(), (QList<int> { 1, 2 }));
    EXPECT_EQ(vm.nextStepNumber(), 3);
}

TEST_F(ImageToolsViewModelState, UndoAndRedoFollowTheBadgesAndTheSelection)
{
    addBadge();
    addBadge();
    const QUuid third = addBadge();
    EXPECT_EQ(vm.selectedAnnotationId(), third);
    vm.undo();
    EXPECT_EQ(vm.nextStepNumber(), 3);
    EXPECT_FALSE(vm.selectedAnnotationId()); // the selected element went away
    vm.redo();
    EXPECT_EQ(vm.nextStepNumber(), 4);
    EXPECT_EQ(vm.annotations().size(), 3);

    // Clearing is one step in the history, so a single undo brings all three badges back and the
    // next number to 4.
    vm.clearAnnotations();
    EXPECT_EQ(vm.nextStepNumber(), 1);
    EXPECT_TRUE(vm.annotations().isEmpty());
    vm.undo();
    EXPECT_EQ(vm.annotations().size(), 3);
    EXPECT_EQ(vm.nextStepNumber(), 4);
    EXPECT_TRUE(toastTexts().contains(u"已清空所有标注"_qs));
}

TEST_F(ImageToolsViewModelState, EmptyHistoriesAndEmptyListsChangeNothing)
{
    QSignalSpy annotations(&vm, &ImageToolsViewModel::annotationsChanged);
    vm.undo();
    vm.redo();
    vm.clearAnnotations();
    // With no selection the delete stops early: no step, no toast, no signal. A selected id that
    // matches no element is treated differently and does record a step.
    vm.deleteSelectedAnnotation();
    EXPECT_EQ(annotations.count(), 0);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(vm.undoStack().isEmpty());
}

TEST_F(ImageToolsViewModelState, ANewEditAfterAnUndoForgetsTheRedo)
{
    vm.addAnnotation(element(EditorToolType::arrow));
    vm.undo();
    EXPECT_EQ(vm.redoStack().size(), 1);
    vm.addAnnotation(element(EditorToolType::circle));
    EXPECT_TRUE(vm.redoStack().isEmpty());
    vm.redo();
    EXPECT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().tool, EditorToolType::circle);
}

TEST_F(ImageToolsViewModelState, DeletingAnIdThatNoElementHasStillRecordsAStep)
{
    vm.addAnnotation(element(EditorToolType::arrow));
    vm.selectAnnotation(QUuid::createUuid());
    EXPECT_FALSE(vm.selectedAnnotation());
    vm.deleteSelectedAnnotation();
    // One step comes from adding and one from deleting: a selected id is enough to record a step,
    // even if no element has it and the list stays the same.
    EXPECT_EQ(vm.undoStack().size(), 2);
    EXPECT_EQ(vm.annotations().size(), 1);
}

TEST_F(ImageToolsViewModelState, TheHistoryKeepsItsLatestSnapshots)
{
    // Each add stores the list as it was before, so the snapshots run from 0 to historyLimit + 4
    // elements. The five oldest are dropped, and the last still has historyLimit + 4.
    for (int i = 0; i < ImageToolsViewModel::historyLimit + 5; ++i)
        vm.addAnnotation(element(EditorToolType::arrow));
    EXPECT_EQ(vm.undoStack().size(), ImageToolsViewModel::historyLimit);
    EXPECT_EQ(vm.undoStack().last().size(), ImageToolsViewModel::historyLimit + 4);
}

TEST_F(ImageToolsViewModelState, UndoingAColourChangeKeepsTheSelectionAndTheToolbarColour)
{
    vm.addAnnotation(element(EditorToolType::rectangle));
    vm.setSelectedColor(QColor(u"#00FF00"_qs));
    // Undo restores the annotation list, not the toolbar. The rectangle is in the restored list,
    // so it stays selected and gets its old stroke back, while selectedColor() keeps the green.
    vm.undo();
    ASSERT_TRUE(vm.selectedAnnotation());
    EXPECT_EQ(vm.selectedColor(), QColor(u"#00FF00"_qs));
    EXPECT_NE(vm.selectedAnnotation()->strokeColor, QColor(u"#00FF00"_qs));
}

TEST_F(ImageToolsViewModelState, SelectingATextLoadsItsSizeInPointsWithinBounds)
{
    struct Case
    {
        qreal pixels;
        qreal scale;
        qreal points;
    };
    // Points are the element's pixels times the display scale, rounded and held within 8 to 150:
    // 200 × 0.5 = 100, 200 × 1 is cut to 150, 25 × 0.5 = 12.5 becomes 13, and 4 × 1 is raised to
    // 8.
    for (const Case &c : { Case { 200, 0.5, 100 }, Case { 200, 1, 150 }, Case { 4, 1, 8 },
             Case { 25, 0.5, 13 }, Case { 40, 0.0001, 8 } }) {
        AnnotationElement text = element(EditorToolType::text);
        text.fontSize = c.pixels;
        text.fontFamily = AnnotationFontFamily::mono;
        vm.setAnnotations({ text });
        vm.setCurrentDisplayScale(c.scale);
        vm.selectAnnotation(text.id);
        EXPECT_EQ(vm.fontSize(), c.points) << c.pixels << " " << c.scale;
        EXPECT_EQ(vm.fontFamily(), AnnotationFontFamily::mono);
    }
}

TEST_F(ImageToolsViewModelState, SelectingAShapeLoadsOnlyItsShapeStyle)
{
    AnnotationElement box = element(EditorToolType::rectangle);
    box.strokeColor = QColor(u"#123456"_qs);
    box.fillOpacity = 0.4;
    box.fontFamily = AnnotationFontFamily::kaiti;
    box.fontSize = 300;
    vm.setAnnotations({ box });
    vm.selectAnnotation(box.id);
    EXPECT_EQ(vm.selectedColor(), QColor(u"#123456"_qs));
    EXPECT_EQ(vm.shapeFillOpacity(), 0.4);
    EXPECT_EQ(vm.borderFillOpacity(), 0.4);
    // The font values stay at their defaults: the rectangle's kaiti and 300 are ignored, as it is
    // not a text.
    EXPECT_EQ(vm.fontFamily(), AnnotationFontFamily::system);
    EXPECT_EQ(vm.fontSize(), 18);
    // Deselecting leaves the toolbar as last loaded, and neither selecting nor setAnnotations()
    // adds an undo step.
    vm.selectAnnotation(std::nullopt);
    EXPECT_EQ(vm.selectedColor(), QColor(u"#123456"_qs));
    EXPECT_TRUE(vm.undoStack().isEmpty());
}

TEST_F(ImageToolsViewModelState, UpdatingReplacesInPlaceWithoutAStep)
{
    const AnnotationElement first = element(EditorToolType::arrow);
    vm.addAnnotation(first);
    vm.addAnnotation(element(EditorToolType::circle));
    // offsetBy() returns a moved copy that keeps the id, which is how updateAnnotation() finds the
    // element to replace.
    AnnotationElement moved = first.offsetBy(5, 5);
    vm.updateAnnotation(moved);
    EXPECT_EQ(vm.annotations().first(), moved);
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(15, 15));
    EXPECT_EQ(vm.undoStack().size(), 2);
    vm.updateAnnotation(element(EditorToolType::arrow)); // unknown id
    EXPECT_EQ(vm.annotations().size(), 2);
}

// Style operations.

TEST_F(ImageToolsViewModelState, StrokeWidthAndRadiusAreKeptInTheirRanges)
{
    vm.addAnnotation(element(EditorToolType::rectangle));
    struct Case
    {
        qreal given;
        qreal kept;
    };
    // Widths are held to 1–50: 0 becomes 1, 80 becomes 50 and 7 stays. Toolbar and element must
    // both get the clamped value.
    for (const Case &c : { Case { 0, 1 }, Case { 80, 50 }, Case { 7, 7 } }) {
        vm.setStrokeWidth(c.given);
        EXPECT_EQ(vm.strokeWidth(), c.kept);
        EXPECT_EQ(vm.selectedAnnotation()->strokeWidth, c.kept);
    }
    vm.setBorderCornerRadius(500);
    EXPECT_EQ(vm.borderCornerRadius(), 200);
    vm.setBorderCornerRadius(-3);
    EXPECT_EQ(vm.selectedAnnotation()->borderCornerRadius, 0);
    // One step for the add, three for the widths and two for the radii; a clamped value still
    // counts as an edit.
    EXPECT_EQ(vm.undoStack().size(), 1 + 3 + 2);
}

TEST_F(ImageToolsViewModelState, TurningTheBorderOffRaisesANearlyEmptyFill)
{
    // The two values sit on either side of the limit: 0.05 is still raised to 0.35, 0.06 is left
    // alone. Without the raise, a shape with no border and nearly no fill could hardly be seen.
    for (const double fill : { 0.05, 0.06 }) {
        toasts.clear();
        AnnotationElement box = element(EditorToolType::rectangle);
        box.fillOpacity = fill;
        vm.addAnnotation(box);
        vm.setShapeHasBorder(false);
        const AnnotationElement now = *vm.selectedAnnotation();
        EXPECT_FALSE(now.hasBorder);
        if (fill == 0.05) {
            EXPECT_EQ(now.fillOpacity, 0.35);
            EXPECT_EQ(vm.shapeFillOpacity(), 0.35);
            EXPECT_EQ(vm.borderFillOpacity(), 0.35);
            EXPECT_EQ(toastTexts(), QStringList { u"已自动开启 35% 底衬填充，避免形状隐形"_qs });
            // Border and fill were changed in one step, so one undo brings back both.
            vm.undo();
            EXPECT_TRUE(vm.selectedAnnotation()->hasBorder);
            EXPECT_EQ(vm.selectedAnnotation()->fillOpacity, 0.05);
        } else {
            EXPECT_EQ(now.fillOpacity, 0.06);
            EXPECT_TRUE(toasts.isEmpty());
        }
    }
}

TEST_F(ImageToolsViewModelState, AnEmptyFillOfABorderlessShapeTurnsTheBorderOn)
{
    // The reverse rescue: at 0.01 the border comes back with one toast, at 0.02 the shape stays
    // borderless. In both cases the opacity asked for is kept as given.
    for (const double opacity : { 0.01, 0.02 }) {
        toasts.clear();
        AnnotationElement box = element(EditorToolType::rectangle);
        box.hasBorder = false;
        box.fillOpacity = 0.5;
        vm.addAnnotation(box);
        vm.setShapeFillOpacity(opacity);
        EXPECT_EQ(vm.selectedAnnotation()->fillOpacity, opacity);
        EXPECT_EQ(vm.borderFillOpacity(), opacity);
        EXPECT_EQ(vm.selectedAnnotation()->hasBorder, opacity == 0.01);
        EXPECT_EQ(toasts.size(), opacity == 0.01 ? 1 : 0);
    }
    vm.setShapeFillOpacity(3);
    EXPECT_EQ(vm.shapeFillOpacity(), 1);
}

TEST_F(ImageToolsViewModelState, AFillColourRaisesAnAlmostInvisibleFillSilently)
{
    AnnotationElement box = element(EditorToolType::circle);
    // The 0.02 fill goes to 0.35 so that the new colour shows; unlike turning the border off, this
    // sends no toast.
    box.fillOpacity = 0.02;
    vm.addAnnotation(box);
    vm.setShapeFillColor(QColor(u"#FF0000"_qs));
    EXPECT_EQ(vm.selectedAnnotation()->fillOpacity, 0.35);
    EXPECT_EQ(vm.selectedAnnotation()->fillColor, QColor(u"#FF0000"_qs));
    EXPECT_EQ(vm.shapeFillOpacity(), 0.35);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ImageToolsViewModelState, WithNothingSelectedOnlyTheStyleChanges)
{
    // Border off plus fill 0 would trigger the rescue on a selected shape. With no selection no
    // element can vanish, so both values stand, with no toast and no step.
    vm.setShapeHasBorder(false);
    vm.setShapeFillOpacity(0);
    EXPECT_FALSE(vm.shapeHasBorder());
    EXPECT_EQ(vm.shapeFillOpacity(), 0);
    EXPECT_TRUE(toasts.isEmpty());
    vm.applyBorderPreset(BorderPresetStyle::classicRed);
    vm.applyTextPreset(TextPresetStyle::greenTag);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(vm.undoStack().isEmpty());
}

TEST_F(ImageToolsViewModelState, TextOperationsLeaveOtherElementsAlone)
{
    const AnnotationElement arrow = element(EditorToolType::arrow);
    vm.addAnnotation(arrow);
    // The arrow is still selected from the add. The font family and the preset move toolbar
    // values, whereas the later background colour and size are not taken over: the plate expected
    // below is the preset's and the size stays 18.
    vm.setFontFamily(AnnotationFontFamily::songti);
    vm.applyTextPreset(TextPresetStyle::prominentRed);
    vm.setTextBackgroundColor(QColor(u"#FFFFFF"_qs));
    vm.setFontSize(40);
    EXPECT_EQ(vm.fontFamily(), AnnotationFontFamily::songti);
    EXPECT_EQ(vm.textBgColor(), styleValues(TextPresetStyle::prominentRed).plateColor);
    EXPECT_EQ(vm.fontSize(), 18);
    EXPECT_EQ(vm.annotations().first(), arrow);
    EXPECT_EQ(vm.annotations().first().fontFamily, arrow.fontFamily);
    EXPECT_EQ(vm.undoStack().size(), 1);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ImageToolsViewModelState, FontSizeStepsInPixelsAndShowsPointsWithinBounds)
{
    AnnotationElement text = element(EditorToolType::textBox);
    text.fontSize = 24;
    vm.addAnnotation(text);
    vm.setCurrentDisplayScale(0.5);
    // Two points at a scale of 0.5 are 2 / 0.5 = 4 pixels: 24 + 4 = 28 in the element and 28 × 0.5
    // = 14 in the toolbar.
    vm.adjustFontSize(2 / 0.5);
    EXPECT_EQ(vm.selectedAnnotation()->fontSize, 28);
    EXPECT_EQ(vm.fontSize(), 14);
    // Pixels are held to 8–800 and points to 10–96, each apart: 800 × 0.5 = 400 shows as 96, and 8
    // × 0.5 = 4 shows as 10. Loading a selected text uses the wider 8–150 for its points.
    vm.setFontSize(900);
    EXPECT_EQ(vm.selectedAnnotation()->fontSize, 800);
    EXPECT_EQ(vm.fontSize(), 96);
    vm.adjustFontSize(4);
    EXPECT_EQ(vm.selectedAnnotation()->fontSize, 800);
    vm.setFontSize(1);
    EXPECT_EQ(vm.selectedAnnotation()->fontSize, 8);
    EXPECT_EQ(vm.fontSize(), 10);
}

TEST_F(ImageToolsViewModelState, TextBackgroundAndTextWriteTheSelectedText)
{
    const AnnotationElement text = element(EditorToolType::text);
    vm.addAnnotation(text);
    vm.setTextBackgroundOpacity(2);
    vm.setTextBackgroundColor(QColor(u"#00FF00"_qs));
    vm.setSelectedAnnotationText(u"  标注 "_qs);
    EXPECT_EQ(vm.textBgOpacity(), 1);
    EXPECT_EQ(vm.selectedAnnotation()->textBackgroundOpacity, 1);
    EXPECT_EQ(vm.textBgColor(), QColor(u"#00FF00"_qs));
    EXPECT_EQ(vm.selectedAnnotation()->text, u"  标注 "_qs);
    EXPECT_EQ(vm.undoStack().size(), 4);
}

TEST_F(ImageToolsViewModelState, BorderPresetsAreWrittenAsTheyAre)
{
    vm.addAnnotation(element(EditorToolType::rectangle));
    vm.applyBorderPreset(BorderPresetStyle::solidBlock);
    const BorderStyleValues block = styleValues(BorderPresetStyle::solidBlock);
    EXPECT_FALSE(vm.shapeHasBorder());
    EXPECT_EQ(vm.strokeWidth(), block.lineWidth); // below 1, unclamped
    EXPECT_EQ(vm.shapeFillOpacity(), block.fillOpacity);
    EXPECT_EQ(vm.selectedAnnotation()->strokeWidth, block.lineWidth);
    EXPECT_FALSE(vm.selectedAnnotation()->hasBorder);
    EXPECT_EQ(toastTexts().last(),
        u"已应用预置样式「"_qs + EnumText::label(BorderPresetStyle::solidBlock) + u"」"_qs);

    vm.applyBorderPreset(BorderPresetStyle::capsuleBadge);
    EXPECT_EQ(vm.borderCornerRadius(), styleValues(BorderPresetStyle::capsuleBadge).cornerRadius);
    // A preset's radius may exceed the 200 that setBorderCornerRadius() allows, so passing preset
    // values through the clamping setters would change them.
    EXPECT_GT(vm.selectedAnnotation()->borderCornerRadius, 200);
    EXPECT_EQ(vm.selectedAnnotation()->fillColor, strokeColor(BorderPresetStyle::capsuleBadge));

    struct Case
    {
        BorderPresetStyle preset;
        BorderLineStyle line;
    };
    for (const Case &c : { Case { BorderPresetStyle::dashedFocus, BorderLineStyle::dashed },
             Case { BorderPresetStyle::dottedAttention, BorderLineStyle::dotted },
             Case { BorderPresetStyle::classicRed, BorderLineStyle::solid } }) {
        vm.applyBorderPreset(c.preset);
        EXPECT_EQ(vm.borderLineStyle(), c.line);
        EXPECT_EQ(vm.selectedAnnotation()->borderLineStyle, c.line);
    }
    // One step for the add and one for each of the five presets, though a preset writes several
    // fields.
    EXPECT_EQ(vm.undoStack().size(), 1 + 5);
}

TEST_F(ImageToolsViewModelState, TextPresetsWriteColourPlateAndWeight)
{
    vm.addAnnotation(element(EditorToolType::text));
    vm.applyTextPreset(TextPresetStyle::warningYellow);
    const TextStyleValues values = styleValues(TextPresetStyle::warningYellow);
    const AnnotationElement text = *vm.selectedAnnotation();
    // An annotation keeps its text colour in strokeColor, so the preset's textColor lands there
    // and in selectedColor().
    EXPECT_EQ(text.strokeColor, values.textColor);
    EXPECT_EQ(text.textBackgroundColor, values.plateColor);
    EXPECT_EQ(text.textBackgroundOpacity, values.plateOpacity);
    EXPECT_EQ(text.fontWeight, values.weight);
    EXPECT_EQ(vm.selectedColor(), values.textColor);
    EXPECT_EQ(toastTexts().last(),
        u"已应用预置文本「"_qs + EnumText::label(TextPresetStyle::warningYellow) + u"」"_qs);
}

} // namespace
