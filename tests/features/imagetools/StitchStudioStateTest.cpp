// The stitching studio's rules without widgets: zoom steps, the canvas fit and mapping, the hit
// test, click versus drag, the list's drop rules and the settings' rebuilds.
#include "features/imagetools/StitchStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "support/Waiting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

StitchImageItem item(const QString &name, int width = 20, int height = 10)
{
    StitchImageItem made;
    made.image = QImage(width, height, QImage::Format_ARGB32);
    made.image.fill(Qt::blue);
    made.originalDimensions = QSizeF(width, height);
    made.originalName = name;
    return made;
}

// Tests call the state object directly and read the outcome from the view model, with the rebuilds
// spy counting requests for a new preview. fill() must come before id() and publish(), because
// both look items up by name in the view model's list.
class StitchStudio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vm.revealFile = [](const QString &) {};
    }
    void TearDown() override
    {
        // The view model is a member and is destroyed after TearDown, so the wait gives work
        // already started the chance to finish while the object still exists.
        TestSupport::waitFor([this] { return !vm.hasWorkInFlight(); });
    }

    // Items named by the letters of names, in that order.
    void fill(const QString &names)
    {
        QList<StitchImageItem> items;
        for (QChar c : names)
            items.append(item(QString(c)));
        vm.setStitchItems(items);
    }
    QString order() const
    {
        QString names;
        for (const StitchImageItem &i : vm.stitchItems())
            names += i.originalName;
        return names;
    }
    QUuid id(const QString &name) const
    {
        for (const StitchImageItem &i : vm.stitchItems())
            if (i.originalName == name)
                return i.id;
        return {};
    }
    QString nameOf(const std::optional<QUuid> &id) const
    {
        // An empty optional equals no item's id, so "nothing hit" falls through to the empty
        // string, which compares equal to the "" in the hit test's table.
        for (const StitchImageItem &i : vm.stitchItems())
            if (i.id == id)
                return i.originalName;
        return QString();
    }
    // The position of the letter is the row only because names are one character long; an absent
    // name gives -1.
    int indexOf(const QString &name) const { return int(order().indexOf(name)); }
    // A published preview of size image whose layout holds rects (canvas units) by name.
    void publish(QSizeF image, QSizeF canvas, const QList<QPair<QString, QRectF>> &rects)
    {
        QImage picture(int(image.width()), int(image.height()), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        StitchLayoutInfo info;
        info.canvasSize = canvas;
        for (const auto &[name, rect] : rects)
            info.itemRects.insert(id(name), rect);
        vm.setStitchedPreviewImage(picture);
        vm.setStitchLayoutInfo(info);
    }

    // Order matters: state and rebuilds are built from vm and, being declared after it, are
    // destroyed before it. The spy listens from the start, so tests clear it right before the step
    // they measure.
    ImageToolsViewModel vm;
    StitchStudioState state { vm };
    QSignalSpy rebuilds { &vm, &ImageToolsViewModel::stitchPreviewRequested };
};

TEST_F(StitchStudio, ZoomStepsTruncateAndStopAtTheLimits)
{
    // A click changes the scale by 0.15, and the text cuts the decimals off instead of rounding.
    // Some sums fall just short in binary, so 1.15 shows as 114% and 0.55 as 54%. The last step is
    // shortened to the limit, 24% to 20% and 294% to 300%, and further clicks stay there.
    const struct
    {
        bool in;
        QStringList texts;
    } cases[] = {
        { false, { "85%", "70%", "54%", "39%", "24%", "20%", "20%" } },
        { true,
            { "114%", "129%", "144%", "159%", "174%", "189%", "204%", "219%", "234%", "249%",
                "264%", "279%", "294%", "300%", "300%" } },
    };
    for (const auto &c : cases) {
        state.resetZoom();
        EXPECT_EQ(StitchStudioState::zoomText(state.previewZoomScale()), QStringLiteral("100%"));
        QStringList shown;
        for (qsizetype i = 0; i < c.texts.size(); ++i) {
            c.in ? state.zoomIn() : state.zoomOut();
            shown.append(StitchStudioState::zoomText(state.previewZoomScale()));
        }
        EXPECT_EQ(shown, c.texts);
    }
}

TEST_F(StitchStudio, FitNeverEnlargesAndKeepsAHundredPointsOfRoom)
{
    const struct
    {
        QSizeF area;
        QSizeF image;
        qreal zoom;
        qreal fit;
        QSizeF displayed;
    } cases[] = {
        { { 1048, 648 }, { 4000, 1000 }, 1, 0.25, { 1000, 250 } },
        { { 1048, 648 }, { 4000, 1000 }, 2, 0.25, { 2000, 500 } },
        // Narrower than 148: fitted as if 148 wide (100 after the margin).
        { { 120, 648 }, { 400, 100 }, 1, 0.25, { 100, 25 } },
        { { 1048, 648 }, { 300, 200 }, 1, 1, { 300, 200 } },
        { { 1048, 648 }, { 300, 200 }, 1.15, 1, { 345, 230 } },
    };
    for (const auto &c : cases) {
        // The image serves as its own canvas, so only fit and zoom are under test. First row: 1048
        // less a margin of 48 leaves 1000, and 1000 / 4000 gives 0.25; zoom 2 then doubles the
        // displayed size but not the fit. The 300 × 200 image would have room to grow, so its fit
        // is held at 1.
        const StitchCanvasGeometry g
            = StitchCanvasGeometry::compute(c.area, c.image, c.image, c.zoom);
        EXPECT_DOUBLE_EQ(g.fit, c.fit);
        EXPECT_NEAR(g.displayed.width(), c.displayed.width(), 1e-9);
        EXPECT_NEAR(g.displayed.height(), c.displayed.height(), 1e-9);
    }
    // A canvas twice the image's pixels: its rectangles map to the displayed image, also zoomed.
    const StitchCanvasGeometry zoomed
        = StitchCanvasGeometry::compute({ 1048, 648 }, { 4000, 1000 }, { 8000, 2000 }, 2);
    // The image is shown 2000 wide for a canvas of 8000, so one canvas unit is a quarter of a
    // point: 4000 becomes 1000 and 1000 becomes 250.
    EXPECT_EQ(zoomed.mapped(QRectF(4000, 1000, 4000, 1000)), QRectF(1000, 250, 1000, 250));
    // A frame thinner than 1 is widened to 1 around its centre: the centre is 10 + 0.1 = 10.1, and
    // half a point to the left of it is 9.6. The height of 4 is enough and stays.
    EXPECT_EQ(StitchCanvasGeometry::overlayFrame(QRectF(10, 10, 0.2, 4)), QRectF(9.6, 10, 1, 4));
}

TEST_F(StitchStudio, HitTestTakesLeftAndTopEdgesAndSkipsTheDraggedImage)
{
    fill(QStringLiteral("AB"));
    // Side by side, touching at x = 100 on a 200 × 100 canvas shown at its own size.
    publish(
        { 200, 100 }, { 200, 100 }, { { "A", { 0, 0, 100, 100 } }, { "B", { 100, 0, 100, 100 } } });
    // The area is larger than the picture needs, so fit and zoom are both 1 and the points in the
    // table can be read as canvas units.
    const StitchCanvasGeometry g = state.canvasGeometry({ 1000, 1000 });
    const struct
    {
        QPointF point;
        std::optional<QString> skip;
        QString hit; // empty: none
    } cases[] = {
        { { 0, 0 }, {}, "A" },
        { { 99.9, 50 }, {}, "A" },
        { { 100, 50 }, {}, "B" },
        { { 200, 50 }, {}, "" },
        { { 50, 100 }, {}, "" },
        { { 50, 50 }, QStringLiteral("A"), "" },
        { { 150, 50 }, QStringLiteral("A"), "B" },
    };
    // Right and bottom edges do not belong to a rectangle: x = 100 is B's alone although A ends
    // there, and x = 200 or y = 100 hits nothing. With A skipped, (50, 50) finds nothing because
    // no other image lies there.
    for (const auto &c : cases) {
        const auto found
            = state.hitTest(g, c.point, c.skip ? std::optional(id(*c.skip)) : std::nullopt);
        EXPECT_EQ(nameOf(found), c.hit) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(StitchStudio, APressThatMovesUnderFourPointsIsAClickAndLongerSwaps)
{
    fill(QStringLiteral("AB"));
    publish(
        { 200, 100 }, { 200, 100 }, { { "A", { 0, 0, 100, 100 } }, { "B", { 100, 0, 100, 100 } } });
    const StitchCanvasGeometry g = state.canvasGeometry({ 1000, 1000 });

    // 3.9 points: a click toggles the selection, twice back to none.
    for (const auto &expected : { std::optional(id("A")), std::optional<QUuid>() }) {
        state.canvasPress(id("A"), { 10, 10 });
        state.canvasMove(g, { 13.9, 10 });
        EXPECT_FALSE(state.canvasDraggingItemId());
        state.canvasRelease();
        EXPECT_EQ(vm.selectedStitchItemId(), expected);
    }
    EXPECT_EQ(order(), QStringLiteral("AB"));

    // 4 points: a drag; the pointer over B makes it the target, over the gap-free edge too.
    state.canvasEnter(id("A"));
    state.canvasPress(id("A"), { 10, 10 });
    state.canvasMove(g, { 14, 10 });
    EXPECT_EQ(state.canvasDraggingItemId(), id("A"));
    // The hover that canvasEnter() set is dropped once the drag starts, and the dragged image
    // becomes the selection, which the second click above had left empty.
    EXPECT_FALSE(state.canvasHoveredItemId());
    EXPECT_EQ(vm.selectedStitchItemId(), id("A"));
    EXPECT_FALSE(state.canvasDropTargetItemId());
    state.canvasEnter(id("B")); // entering during a drag changes no hover
    EXPECT_FALSE(state.canvasHoveredItemId());
    state.canvasMove(g, { 150, 50 });
    EXPECT_EQ(state.canvasDropTargetItemId(), id("B"));
    EXPECT_TRUE(state.overlayLook(id("B")).dropTarget);
    EXPECT_EQ(state.overlayLook(id("A")).fill(), StitchOverlayLook::Fill::dragged);
    rebuilds.clear();
    state.canvasRelease();
    EXPECT_EQ(order(), QStringLiteral("BA"));
    EXPECT_EQ(rebuilds.size(), 1);
    EXPECT_EQ(vm.selectedStitchItemId(), id("A"));
    EXPECT_FALSE(state.canvasDraggingItemId());
    EXPECT_FALSE(state.canvasDropTargetItemId());
    EXPECT_FALSE(vm.hoveredStitchItemId());

    // Released over the dragged image itself (B's rectangle is still at the right until the
    // rebuild) or off the image: no swap, no rebuild.
    rebuilds.clear();
    state.canvasPress(id("B"), { 110, 10 });
    // From (110, 10) to (130, 30) is about 28 points, so this is a drag and not a click; only the
    // missing target keeps the list unchanged.
    state.canvasMove(g, { 130, 30 });
    state.canvasRelease();
    state.canvasPress(id("B"), { 110, 10 });
    state.canvasMove(g, { 250, 30 });
    state.canvasRelease();
    EXPECT_EQ(order(), QStringLiteral("BA"));
    EXPECT_EQ(rebuilds.size(), 0);
}

TEST_F(StitchStudio, OverlayLooksFollowTheirOrder)
{
    // Several flags can be set at once, so precedence decides: selected wins over hovered, and
    // dragged over selected, as the drag test above shows with A being both. The hover counts only
    // while noDrag is true, which it is by default.
    StitchOverlayLook look;
    EXPECT_EQ(look.fill(), StitchOverlayLook::Fill::none);
    EXPECT_FALSE(look.showsLabel());
    look.hovered = true;
    look.selected = true;
    EXPECT_EQ(look.fill(), StitchOverlayLook::Fill::selected);
    EXPECT_EQ(look.outline(), StitchOverlayLook::Outline::selected);
    EXPECT_TRUE(look.labelOnAccent());
    look.selected = false;
    EXPECT_EQ(look.outline(), StitchOverlayLook::Outline::hovered);
    EXPECT_FALSE(look.labelOnAccent());
    look.noDrag = false; // another image is dragged: no hover look
    EXPECT_EQ(look.fill(), StitchOverlayLook::Fill::none);
    EXPECT_EQ(look.outline(), StitchOverlayLook::Outline::none);
    look.dragged = true;
    EXPECT_EQ(look.fill(), StitchOverlayLook::Fill::dragged);
    EXPECT_FALSE(look.showsLabel());
}

TEST_F(StitchStudio, RowDropsReorderAsTheWorkedExamplesSay)
{
    const struct
    {
        QString dragged;
        QString target;
        qreal y;
        QString result;
        bool accepted;
        int rebuilds;
    } cases[] = {
        { "A", "C", 10, "BACD", true, 1 },
        { "A", "C", 18, "BACD", true, 1 }, // 18 is still the upper part
        { "A", "C", 18.5, "BCAD", true, 1 },
        { "D", "A", 5, "DABC", true, 1 },
        { "D", "C", 30, "ABCD", true, 0 },
        { "B", "C", 2, "ABCD", true, 0 },
        { "B", "B", 30, "ABCD", false, 0 },
    };
    // The side of the target row picks the gap. A on the lower part of C goes behind C, and with A
    // taken from the front the list is BCAD; on the upper part it goes before C, giving BACD. D
    // behind C and B before C are already in place, so those drops are accepted without a rebuild.
    for (const auto &c : cases) {
        fill(QStringLiteral("ABCD"));
        rebuilds.clear();
        // Taken before the drop, since the order may be different afterwards.
        const int target = indexOf(c.target);
        state.listDragStart(id(c.dragged));
        state.listDropEntered(target);
        const bool proposed = state.listDropUpdated(target, c.y);
        EXPECT_EQ(proposed, c.dragged != c.target);
        if (proposed) {
            EXPECT_EQ(state.rowLook(target).indicatorBelow, c.y > 18);
            EXPECT_EQ(state.rowLook(target).indicatorAbove, c.y <= 18);
        }
        EXPECT_EQ(state.listPerformDrop(target), c.accepted) << c.dragged.toStdString();
        EXPECT_EQ(order(), c.result) << c.dragged.toStdString() << " on " << c.target.toStdString();
        EXPECT_EQ(rebuilds.size(), c.rebuilds);
        // A refused drop clears the drag state just like an accepted one, as the last case, B on
        // itself, shows.
        EXPECT_FALSE(state.listDraggingItemId());
        EXPECT_FALSE(state.listDropTargetIndex());
    }
}

TEST_F(StitchStudio, DropDelegateTransitions)
{
    fill(QStringLiteral("ABC"));
    // Text dragged in from elsewhere: nothing is proposed or taken.
    state.listDropEntered(1);
    EXPECT_FALSE(state.listDropTargetIndex());
    EXPECT_FALSE(state.listDropUpdated(1, 30));
    EXPECT_FALSE(state.listPerformDrop(1));
    EXPECT_EQ(order(), QStringLiteral("ABC"));

    state.listDragStart(id("A"));
    EXPECT_TRUE(state.rowLook(0).dragged);
    state.listDropEntered(0); // its own row: nothing
    EXPECT_FALSE(state.listDropTargetIndex());
    EXPECT_FALSE(state.listDropUpdated(0, 30));
    state.listDropEntered(1);
    EXPECT_EQ(state.listDropTargetIndex(), 1);
    // y = 30 is in the lower part, so this update sets the insert-after side to true. The checks
    // below see that value outlive a change of row and the end of the drag.
    EXPECT_TRUE(state.listDropUpdated(1, 30));
    EXPECT_TRUE(state.listDropInsertAfter());
    state.listDropEntered(2);
    state.listDropExited(1); // the old row's exit after the new row's entry leaves the new one
    EXPECT_EQ(state.listDropTargetIndex(), 2);
    EXPECT_TRUE(state.rowLook(2).indicatorBelow); // the side is kept until the next update
    // An exit clears the target only if the row being left is still the target: 1 was not, 2 is.
    // Clearing it on any exit would lose row 2's indicator when the events arrive in the order
    // above.
    state.listDropExited(2);
    EXPECT_FALSE(state.listDropTargetIndex());
    EXPECT_EQ(state.listDraggingItemId(), id("A"));

    // The drag ends outside every row: its state is cleared all the same.
    state.listDragEnded();
    EXPECT_FALSE(state.listDraggingItemId());
    EXPECT_FALSE(state.rowLook(0).dragged);
    EXPECT_TRUE(state.listDropInsertAfter()); // never reset
    EXPECT_EQ(order(), QStringLiteral("ABC"));
}

TEST_F(StitchStudio, ArrowsStopAtTheEnds)
{
    fill(QStringLiteral("A"));
    EXPECT_FALSE(state.rowLook(0).canMoveUp);
    EXPECT_FALSE(state.rowLook(0).canMoveDown);
    fill(QStringLiteral("ABC"));
    EXPECT_FALSE(state.rowLook(0).canMoveUp);
    EXPECT_TRUE(state.rowLook(0).canMoveDown);
    EXPECT_TRUE(state.rowLook(2).canMoveUp);
    EXPECT_FALSE(state.rowLook(2).canMoveDown);
    rebuilds.clear();
    // First row up, last row down and a row that does not exist: each call is ignored without a
    // rebuild.
    state.moveUp(0);
    state.moveDown(2);
    state.moveUp(7);
    EXPECT_EQ(order(), QStringLiteral("ABC"));
    EXPECT_EQ(rebuilds.size(), 0);
    state.moveUp(2);
    EXPECT_EQ(order(), QStringLiteral("ACB"));
    state.moveDown(0);
    EXPECT_EQ(order(), QStringLiteral("CAB"));
    EXPECT_EQ(rebuilds.size(), 2);
}

TEST_F(StitchStudio, SettingsRebuildAsThePanelAsks)
{
    fill(QStringLiteral("AB"));
    const struct
    {
        const char *what;
        std::function<void()> act;
        int rebuilds;
    } cases[] = {
        { "slider steps, then let go",
            [this] {
                for (qreal v : { 18.0, 20.0, 22.0, 30.0 })
                    state.slideTo(StitchStudioState::Slider::spacing, v);
                state.sliderReleased();
            },
            1 },
        { "shadow on, on again, off",
            [this] {
                state.setShadowEnabled(true);
                state.setShadowEnabled(true);
                state.setShadowEnabled(false);
            },
            2 },
        { "transparency on", [this] { state.setTransparentBackground(true); }, 1 },
        { "the selected tile again",
            [this] { state.chooseDirection(StitchLayoutDirection::vertical); }, 1 },
        { "the selected swatch again", [this] { state.chooseBackground(QStringLiteral("FFFFFF")); },
            1 },
        { "three columns", [this] { state.chooseGridColumns(3); }, 1 },
        { "a preset", [this] { state.choosePreset(SmartCollagePreset::wide16x9); }, 1 },
        { "a fit mode", [this] { state.chooseFitMode(StitchFitMode::fit); }, 1 },
    };
    // The cases run in order on one state, and the checks after the loop read what they leave
    // together. Switching the shadow on twice asks for one rebuild, because the second call
    // changes nothing, while choosing the selected tile or swatch again does ask. Four slider
    // steps and the release add up to one.
    for (const auto &c : cases) {
        rebuilds.clear();
        c.act();
        EXPECT_EQ(rebuilds.size(), c.rebuilds) << c.what;
    }
    const StitchOptions &o = vm.stitchOptions();
    EXPECT_EQ(o.spacing, 30);
    EXPECT_FALSE(o.isShadowEnabled);
    EXPECT_TRUE(o.isTransparentBackground);
    EXPECT_EQ(o.gridColumns, 3);
    EXPECT_EQ(o.smartPreset, SmartCollagePreset::wide16x9);
    EXPECT_EQ(o.fitMode, StitchFitMode::fit);
}

TEST_F(StitchStudio, CustomSidesAreWholeNumbersUpToTheLargestCanvasSide)
{
    const struct
    {
        QString typed;
        QString shown;
        int stored;
        int rebuilds;
    } cases[] = {
        { "150", "150", 150, 1 },
        { "150", "150", 150, 0 }, // unchanged
        { "abc", "150", 150, 0 },
        { "", "150", 150, 0 },
        { "99999", "32767", 32767, 1 },
        { "99999999999999999999999", "32767", 32767, 0 },
        { "0042", "42", 42, 1 },
        { "-5", "-5", -5, 1 },
    };
    // Each case starts from the side the previous one stored, so "abc" and "" fall back to 150.
    // The long row of nines is too big for an int yet still ends at 32767, which is already
    // stored, so nothing is rebuilt. A negative number is stored as typed.
    for (const auto &c : cases) {
        rebuilds.clear();
        EXPECT_EQ(state.commitCustomSide(StitchStudioState::CustomSide::width, c.typed), c.shown)
            << c.typed.toStdString();
        EXPECT_EQ(vm.stitchOptions().customWidth, c.stored);
        EXPECT_EQ(rebuilds.size(), c.rebuilds) << c.typed.toStdString();
    }
    state.commitCustomSide(StitchStudioState::CustomSide::width, QStringLiteral("150"));
    state.choosePreset(SmartCollagePreset::custom);
    // The lower limit is applied when the canvas size is worked out, not when the side is
    // committed: 150 stays stored but 200 is used. The height was not typed and counts as 2048.
    EXPECT_EQ(vm.stitchOptions().targetCanvasSize(), QSizeF(200, 2048));
    rebuilds.clear();
    state.customSideReturn();
    EXPECT_EQ(rebuilds.size(), 1);
}

TEST_F(StitchStudio, HeaderTextsFollowTheListAndThePreview)
{
    fill(QStringLiteral("ABC"));
    EXPECT_EQ(state.countBadgeText(), QStringLiteral("3 张素材"));
    EXPECT_EQ(state.previewSizeText(), QString());
    EXPECT_FALSE(state.showsSmartTag());
    // Only the size is read, so the pixels stay unfilled. 1081 must appear in full, neither
    // rounded nor grouped by thousands.
    QImage picture(1081, 20, QImage::Format_ARGB32);
    picture.setDevicePixelRatio(1);
    vm.setStitchedPreviewImage(picture);
    EXPECT_EQ(state.previewSizeText(), QStringLiteral("1081 × 20 px"));
    EXPECT_FALSE(state.showsSmartTag());
    StitchOptions options = vm.stitchOptions();
    options.direction = StitchLayoutDirection::smartCollage;
    vm.setStitchOptions(options);
    EXPECT_TRUE(state.showsSmartTag());
}

TEST_F(StitchStudio, PointingAtARowOrAnImageHighlightsBoth)
{
    fill(QStringLiteral("AB"));
    state.rowEnter(id("A"));
    // Row and overlay both follow the hovered id in the view model, which is why entering either
    // side marks the other too.
    EXPECT_TRUE(state.rowLook(0).hovered);
    EXPECT_TRUE(state.overlayLook(id("A")).hovered);
    state.rowLeave(id("A"));
    state.canvasEnter(id("B"));
    EXPECT_TRUE(state.rowLook(1).hovered);
    state.canvasLeave(id("B"));
    EXPECT_FALSE(state.rowLook(1).hovered);
    // During a row drag entering rows changes no hover.
    state.listDragStart(id("A"));
    state.rowEnter(id("B"));
    EXPECT_FALSE(vm.hoveredStitchItemId());
    state.listDragEnded();
    // A click on a row toggles the selection as a click on the canvas does, so the second one
    // clears it.
    state.rowClicked(id("B"));
    EXPECT_EQ(vm.selectedStitchItemId(), id("B"));
    state.rowClicked(id("B"));
    EXPECT_FALSE(vm.selectedStitchItemId());
}

} // namespace
