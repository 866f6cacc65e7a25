// The stitching studio as a person uses it: files dropped on the page, the preview's overlays
// clicked and dragged, the zoom, the list's rows and drops, every setting, and the export bar.
#include "features/imagetools/views/ImageStitchStudioView.h"
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageStitchCanvas.h"
#include "features/imagetools/views/ImageStitchImageList.h"
#include "features/imagetools/views/ImageStitchSettingsPanel.h"
#include "features/imagetools/views/ImageToolsMainView.h"

#include "core/ui/PaintedButton.h"
#include "platform/UserFolders.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the stitching page through a user's actions: files dropped in, images swapped on the canvas
// or in the list, settings changed, the result exported. SetUp writes four pictures and a text
// file and shows a page bound to the fixture's state; widgets and helpers then work on the one
// view model that vm() returns. Imports and exports go on after the event that starts them, so
// tests call waitIdle() before reading their results. Many tests count stitchPreviewRequested with
// a spy, because the number of rebuilds an action asks for is part of what they check.
class StitchStudioPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaced by a call that does nothing, so that a request to reveal a file has no effect
        // outside the test.
        vm().revealFile = [](const QString &) {};
        // Clears earlier output, so the export test can count the files it finds as its own.
        QDir(UserFolders::downloadsFolder()).removeRecursively();
        // One plain colour and one size for each file, so an image can be recognised in a stitched
        // result from a single pixel.
        const QColor colors[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
        const QSize sizes[] = { { 400, 300 }, { 300, 400 }, { 400, 400 }, { 600, 300 } };
        for (int i = 0; i < 4; ++i) {
            QImage image(sizes[i], QImage::Format_ARGB32);
            image.fill(colors[i]);
            // Gives a.png to d.png. The first letters are what order() strings together, so the
            // names must keep starting with different letters.
            const QString path = folder.filePath(QStringLiteral("%1.png").arg(QChar('a' + i)));
            image.save(path);
            files.append(QUrl::fromLocalFile(path));
        }
        QFile text(folder.filePath(QStringLiteral("notes.txt")));
        text.open(QIODevice::WriteOnly);
        text.write("not an image");
        text.close();
        // Created after the files and the replaced callback, so the page does not exist before its
        // surroundings are ready.
        view = std::make_unique<ImageStitchStudioView>(vm(), state, nullptr);
        view->resize(1100, 720);
        view->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // page that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Lets running work end before the page is destroyed. The outcome of the wait is ignored:
    // after a timeout the page is taken down all the same. It goes before the state, to which it
    // was given references.
    void TearDown() override
    {
        TestSupport::waitFor([this] { return !vm().hasWorkInFlight(); });
        view.reset();
    }

    ImageToolsViewModel &vm() { return state.viewModel<ImageToolsViewModel>(); }
    StitchStudioState &studio() { return view->studioState(); }
    // The panel belongs to the view, so this reference is good only while the view exists.
    ImageStitchSettingsPanel &panel() { return *view->settingsPanel(); }

    // Waits for the workers, then lets the page catch up with their results. The assertion returns
    // from this helper alone, so after a timeout the calling test still goes on with its next
    // line.
    void waitIdle()
    {
        ASSERT_TRUE(TestSupport::waitFor([this] { return !vm().hasWorkInFlight(); }));
        TestSupport::settle();
    }

    // Drops urls on the page as a file manager does.
    bool drop(const QList<QUrl> &urls, QWidget *target = nullptr)
    {
        // Without a target the drop goes to the page itself, at its centre.
        target = target ? target : view.get();
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    // Drops the first count files and returns when their preview has been built, which centreOf()
    // needs for its layout. It expects an empty list, since it waits for exactly count items, and
    // a count of at most 4, as there are no more files.
    void addAll(int count = 4)
    {
        drop(files.mid(0, count));
        ASSERT_TRUE(TestSupport::waitFor([&] { return vm().stitchItems().size() == count; }));
        waitIdle();
    }

    // Turns the list into a short string, such as "ba" for b.png before a.png, so one comparison
    // checks both the items and their order.
    QString order() const
    {
        QString names;
        // The cast is needed because vm() is not const; the items are only read here.
        for (const StitchImageItem &item : const_cast<StitchStudioPage *>(this)->vm().stitchItems())
            names += item.originalName.left(1);
        return names;
    }

    // The centre of an image on the canvas, in the canvas widget.
    QPoint centreOf(int index)
    {
        // The layout is keyed by the item's id and not by its place in the list. An id the layout
        // does not know would give an empty rectangle and so a wrong point, which is why the
        // preview must be up to date.
        const QUuid id = vm().stitchItems().at(index).id;
        const QRectF rect = vm().stitchLayoutInfo()->itemRects.value(id);
        ImageStitchCanvas *canvas = view->canvas();
        // Goes from the layout's units to the size shown at the present zoom, then adds the offset
        // at which the picture starts within the canvas.
        return (canvas->geometry().mapped(rect).center() + canvas->imageOrigin()).toPoint();
    }

    // Follows Qt's convention: a move names no button of its own, and buttons is what is held
    // after the event. Callers therefore pass LeftButton while dragging and NoButton for a
    // release.
    void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    QTemporaryDir dir;
    // Built from dir.path(), so it has to stay declared after dir.
    QDir folder { dir.path() };
    QList<QUrl> files;
    KeloState state { { ImageToolsFeature::model() } };
    std::unique_ptr<ImageStitchStudioView> view;
};

// Goes from the empty page to the preview, then checks that a drop with nothing to load leaves
// everything as it was.
TEST_F(StitchStudioPage, ADropAddsItsImagesInOneCallAndShowsThePreview)
{
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_FALSE(view->exportBar()->isVisible());
    EXPECT_FALSE(view->countBadge()->isVisible());
    EXPECT_FALSE(view->zoomInButton()->isVisible());
    EXPECT_FALSE(panel().clearButton()->isVisible());
    TestSupport::saveScreenshot(view.get(), QStringLiteral("imagetools-stitch-page-empty"));

    // Dragging files over the page lights the empty state; leaving puts it back.
    QMimeData mime;
    mime.setUrls(files);
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(studio().isTargetedForDrop());
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(studio().isTargetedForDrop());

    QSignalSpy rebuilds(&vm(), &ImageToolsViewModel::stitchPreviewRequested);
    // An image, a text file, a second image and a folder: two of the four can be loaded, and they
    // keep the order in which they were dropped.
    const QList<QUrl> dropped { files.at(0), QUrl::fromLocalFile(folder.filePath("notes.txt")),
        files.at(1), QUrl::fromLocalFile(dir.path()) };
    EXPECT_TRUE(drop(dropped));
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm().stitchItems().size() == 2; }));
    waitIdle();
    EXPECT_EQ(order(), QStringLiteral("ab"));
    // One request for the whole drop. Adding the images one at a time would ask for a rebuild for
    // each.
    EXPECT_EQ(rebuilds.size(), 1);
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已添加 2 张图片至拼图"));
    EXPECT_FALSE(view->emptyState()->isVisible());
    EXPECT_TRUE(view->exportBar()->isVisible());
    EXPECT_TRUE(view->countBadge()->isVisible());
    EXPECT_TRUE(view->dragBadge()->isVisible());
    EXPECT_TRUE(view->sizeLabel()->isVisible());
    EXPECT_FALSE(view->smartTag()->isVisible());
    EXPECT_FALSE(view->progress()->isVisible());
    EXPECT_EQ(studio().countBadgeText(), QStringLiteral("2 张素材"));

    // A drop of nothing that loads adds nothing and says nothing.
    state.hideToast();
    rebuilds.clear();
    drop({ QUrl::fromLocalFile(folder.filePath("notes.txt")) });
    waitIdle();
    EXPECT_EQ(vm().stitchItems().size(), 2);
    EXPECT_EQ(rebuilds.size(), 0);
    EXPECT_FALSE(state.isToastVisible());

    // The preview area's content is the visible area plus 24 points on each side at least.
    const QSize area = view->previewArea()->size();
    // Twice 24 makes the 48. This margin keeps some background around the picture at any size,
    // which the next test clicks on.
    EXPECT_GE(view->canvas()->width(), area.width() + 48);
    EXPECT_GE(view->canvas()->height(), area.height() + 48);
}

// Tells a click from a drag by distance: 3 points between press and release still select, while 10
// points start a drag.
TEST_F(StitchStudioPage, ClicksSelectAndADragOntoAnotherImageSwapsThem)
{
    addAll(2);
    ImageStitchCanvas *canvas = view->canvas();
    // Both centres are taken once and reused. They hold until the swap, since selecting and
    // hovering do not change the layout.
    const QPoint a = centreOf(0);
    const QPoint b = centreOf(1);

    mouse(canvas, QEvent::MouseMove, a, Qt::NoButton);
    // Hovering on the canvas goes through the view model to the matching row of the list, which
    // must light up without waiting for events.
    EXPECT_EQ(vm().hoveredStitchItemId(), vm().stitchItems().at(0).id);
    EXPECT_TRUE(panel().imageList()->rows().at(0)->look().hovered);

    mouse(canvas, QEvent::MouseButtonPress, a, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, a + QPoint(3, 0), Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, a + QPoint(3, 0), Qt::NoButton);
    EXPECT_EQ(vm().selectedStitchItemId(), vm().stitchItems().at(0).id);
    TestSupport::saveScreenshot(view.get(), QStringLiteral("imagetools-stitch-page-selected"));

    // A click on the background clears the selection.
    mouse(canvas, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
    EXPECT_FALSE(vm().selectedStitchItemId());

    QSignalSpy rebuilds(&vm(), &ImageToolsViewModel::stitchPreviewRequested);
    // The id is kept because indexes change their meaning with the swap: afterwards index 0 is b,
    // while the selection stays with a.
    const QUuid first = vm().stitchItems().at(0).id;
    mouse(canvas, QEvent::MouseButtonPress, a, Qt::LeftButton);
    // Ten points down is still over image a. The drag has begun, but there is no other image under
    // the pointer until the move to b.
    mouse(canvas, QEvent::MouseMove, a + QPoint(0, 10), Qt::LeftButton);
    EXPECT_EQ(studio().canvasDraggingItemId(), first);
    mouse(canvas, QEvent::MouseMove, b, Qt::LeftButton);
    EXPECT_EQ(studio().canvasDropTargetItemId(), vm().stitchItems().at(1).id);
    TestSupport::saveScreenshot(view.get(), QStringLiteral("imagetools-stitch-page-drag"));
    mouse(canvas, QEvent::MouseButtonRelease, b, Qt::NoButton);
    // Read right after the release: the new order and the request for one rebuild are there at
    // once, and only the building itself is waited for below.
    EXPECT_EQ(order(), QStringLiteral("ba"));
    EXPECT_EQ(rebuilds.size(), 1);
    EXPECT_EQ(vm().selectedStitchItemId(), first);
    EXPECT_FALSE(vm().hoveredStitchItemId());
    waitIdle();
}

TEST_F(StitchStudioPage, ZoomOnlyRescalesThePreview)
{
    // The spy is made after the images are in, so the rebuild caused by adding them is not
    // counted.
    addAll(2);
    QSignalSpy rebuilds(&vm(), &ImageToolsViewModel::stitchPreviewRequested);
    const QSize before = view->canvas()->size();
    QStringList texts;
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(view->zoomOutButton(), Qt::LeftButton);
        texts.append(view->zoomText());
    }
    // Each click takes off about 15 points of the percentage. The sixth would go from 24 to about
    // 9 and is held at 20, the smallest zoom.
    EXPECT_EQ(texts, QStringList({ "85%", "70%", "54%", "39%", "24%", "20%" }));
    QTest::mouseClick(view->zoomResetButton(), Qt::LeftButton);
    // The step in starts from 100 after the reset, hence 114%. Without the reset it would start
    // from 20.
    QTest::mouseClick(view->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(view->zoomText(), QStringLiteral("114%"));
    TestSupport::settle();
    // Width and height are added because the canvas is never smaller than the visible area and its
    // margin, so one side may stay the same while the other grows.
    EXPECT_GT(view->canvas()->width() + view->canvas()->height(), before.width() + before.height());
    EXPECT_EQ(rebuilds.size(), 0);
}

// Takes the list through an arrow, row clicks, a drop inside the list, foreign text and a removal.
// The order left by one step is the start of the next: abcd, bacd, acbd, abd.
TEST_F(StitchStudioPage, RowsMoveWithArrowsAndDropsAndRemoveTheirImage)
{
    addAll(4);
    QList<ImageStitchRow *> rows = panel().imageList()->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows.first()->upButton()->isEnabled());
    EXPECT_FALSE(rows.last()->downButton()->isEnabled());
    EXPECT_TRUE(rows.at(1)->upButton()->isEnabled());
    EXPECT_EQ(panel().listTitle()->text(), QStringLiteral("拼图片段 (4)"));
    EXPECT_TRUE(panel().listHint()->isVisible());

    QSignalSpy rebuilds(&vm(), &ImageToolsViewModel::stitchPreviewRequested);
    QTest::mouseClick(rows.at(0)->downButton(), Qt::LeftButton);
    EXPECT_EQ(order(), QStringLiteral("bacd"));
    EXPECT_EQ(rebuilds.size(), 1);

    // A click on a row's body selects its image, a second clears it.
    TestSupport::settle();
    // The rows are fetched again after a change of order, since the pointers taken before it need
    // not match the list any more.
    rows = panel().imageList()->rows();
    ImageStitchRow *row = rows.at(2);
    // Aims 19 points below the top of the row's body. The position is taken from bodyTop() because
    // the body does not have to begin at the row's own top.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, int(row->bodyTop() + 19)));
    EXPECT_EQ(vm().selectedStitchItemId(), vm().stitchItems().at(2).id);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, int(row->bodyTop() + 19)));
    EXPECT_FALSE(vm().selectedStitchItemId());

    // A row dragged onto the lower part of another: after it.
    const QUuid dragged = vm().stitchItems().at(0).id; // b
    // Called directly in place of a real drag, because QDrag::exec() runs an event loop of its own
    // until the mouse is let go.
    studio().listDragStart(dragged);
    QMimeData mime;
    // The row's drag data is the item's id as plain text without braces. The foreign drag further
    // down uses text as well, but "hello" is no id.
    mime.setData(QStringLiteral("text/plain"), dragged.toString(QUuid::WithoutBraces).toUtf8());
    ImageStitchRow *target = rows.at(2); // c
    // At a height of 30 the pointer is over the lower part of row c, which means "insert after".
    // With b taken out of bacd, acd remains, and b after c gives acbd.
    QDragEnterEvent enter(QPoint(60, 30), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(QPoint(60, 30), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_TRUE(target->look().indicatorBelow);
    TestSupport::settle();
    TestSupport::saveScreenshot(view.get(), QStringLiteral("imagetools-stitch-page-list-drag"));
    rebuilds.clear();
    QDropEvent dropped(QPointF(60, 30), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_EQ(order(), QStringLiteral("acbd"));
    EXPECT_EQ(rebuilds.size(), 1);
    // The drop has to end the drag in the state too, or the row would go on counting as dragged.
    EXPECT_FALSE(studio().listDraggingItemId());

    // Text dragged in from elsewhere: proposed nothing, taken nothing.
    rows = panel().imageList()->rows();
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent textEnter(
        QPoint(60, 10), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows.at(1), &textEnter);
    QDragMoveEvent textMove(QPoint(60, 10), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows.at(1), &textMove);
    EXPECT_FALSE(textMove.isAccepted());
    EXPECT_EQ(order(), QStringLiteral("acbd"));

    // In acbd index 1 is c. It is selected first, so the test can see that removing an item also
    // drops a selection that points to it.
    const QUuid removed = vm().stitchItems().at(1).id;
    vm().setSelectedStitchItemId(removed);
    QTest::mouseClick(rows.at(1)->removeButton(), Qt::LeftButton);
    EXPECT_EQ(order(), QStringLiteral("abd"));
    EXPECT_FALSE(vm().selectedStitchItemId());
    // The order is right at once, but the row widgets are counted only after events have run.
    TestSupport::settle();
    EXPECT_EQ(panel().imageList()->rows().size(), 3);
    waitIdle();
}

// Checks for each control what it writes and how many rebuilds it asks for. The spy is cleared
// between groups, so each expected number belongs to the actions since the last clear.
TEST_F(StitchStudioPage, EverySettingWritesAndRebuildsAsItShould)
{
    addAll(3);
    QSignalSpy rebuilds(&vm(), &ImageToolsViewModel::stitchPreviewRequested);
    using Slider = StitchStudioState::Slider;

    // A slider dragged: each step written, one rebuild when let go.
    QSlider *spacing = panel().slider(Slider::spacing);
    // Puts the slider in the state it has while held by the mouse. Values changed now are written
    // to the options, and the rebuild is put off until the slider is let go.
    spacing->setSliderDown(true);
    for (int position = 9; position <= 15; ++position)
        spacing->setSliderPosition(position);
    // A slider position stands for two pixels: 15 gives 30, and the key step to 16 gives the 32
    // expected below.
    EXPECT_EQ(vm().stitchOptions().spacing, 30);
    TestSupport::settle();
    EXPECT_EQ(panel().sliderValueLabel(Slider::spacing)->text(), QStringLiteral("30 px"));
    EXPECT_EQ(rebuilds.size(), 0);
    spacing->setSliderDown(false);
    EXPECT_EQ(rebuilds.size(), 1);
    // A keyboard step: one rebuild.
    spacing->setFocus();
    QTest::keyClick(spacing, Qt::Key_Right);
    EXPECT_EQ(vm().stitchOptions().spacing, 32);
    EXPECT_EQ(rebuilds.size(), 2);

    rebuilds.clear();
    panel().shadowToggle()->click();
    EXPECT_TRUE(vm().stitchOptions().isShadowEnabled);
    EXPECT_EQ(rebuilds.size(), 1);

    rebuilds.clear();
    QTest::mouseClick(panel().directionTile(StitchLayoutDirection::grid), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_TRUE(panel().gridSection()->isVisible());
    EXPECT_FALSE(panel().smartSection()->isVisible());
    EXPECT_EQ(panel().columnsValueLabel()->text(), QStringLiteral("2 列"));
    QTest::mouseClick(panel().columnButton(3), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_EQ(panel().columnsValueLabel()->text(), QStringLiteral("3 列"));
    QTest::mouseClick(panel().columnButton(3), Qt::LeftButton); // the same again rebuilds too
    QTest::mouseClick(panel().fitButton(StitchFitMode::fit, true), Qt::LeftButton);
    EXPECT_EQ(vm().stitchOptions().fitMode, StitchFitMode::fit);
    EXPECT_EQ(panel().fitButton(StitchFitMode::fill, true)->toolTip(),
        QStringLiteral("保持原图比例并裁切溢出边缘，占满全部空间，无黑白留白"));
    // Counts the grid tile, column button 3 twice and the fit button. Pressing the chosen column
    // again is not filtered out.
    EXPECT_EQ(rebuilds.size(), 4);

    QTest::mouseClick(panel().directionTile(StitchLayoutDirection::smartCollage), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_TRUE(panel().smartSection()->isVisible());
    EXPECT_FALSE(panel().gridSection()->isVisible());
    EXPECT_EQ(panel().canvasSizeLabel()->text(), QStringLiteral("2048 × 2048"));
    QTest::mouseClick(panel().presetTile(SmartCollagePreset::wide16x9), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_EQ(panel().canvasSizeLabel()->text(), QStringLiteral("2560 × 1440"));
    EXPECT_FALSE(panel().customFields()->isVisible());
    QTest::mouseClick(panel().presetTile(SmartCollagePreset::custom), Qt::LeftButton);
    TestSupport::settle();
    ASSERT_TRUE(panel().customFields()->isVisible());
    using Side = StitchStudioState::CustomSide;
    // The field starts from the default side of 2048 and not from the 2560 of the preset chosen
    // just before.
    QLineEdit *width = panel().customField(Side::width);
    EXPECT_EQ(width->text(), QStringLiteral("2048"));

    rebuilds.clear();
    width->setFocus();
    width->selectAll();
    // The selected text is replaced by the first key. Three keys are typed, yet only two rebuilds
    // are counted below, so a key press does not rebuild by itself.
    QTest::keyClicks(width, QStringLiteral("150"));
    QTest::keyClick(width, Qt::Key_Return);
    TestSupport::settle();
    EXPECT_EQ(vm().stitchOptions().customWidth, 150);
    EXPECT_EQ(width->text(), QStringLiteral("150"));
    // The option and the field keep the 150 that was typed, while the canvas is held to at least
    // 200 on a side. The label tells the size really used.
    EXPECT_EQ(panel().canvasSizeLabel()->text(), QStringLiteral("200 × 2048"));
    EXPECT_EQ(rebuilds.size(), 2); // the changed value, and Return
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("99999999"));
    QTest::keyClick(width, Qt::Key_Return);
    TestSupport::settle();
    // A number that is too large is cut to 32767 in the option, and the field is rewritten to show
    // the value that was taken.
    EXPECT_EQ(vm().stitchOptions().customWidth, 32767);
    EXPECT_EQ(width->text(), QStringLiteral("32767"));
    waitIdle();
    EXPECT_TRUE(view->smartTag()->isVisible());
    TestSupport::saveScreenshot(view.get(), QStringLiteral("imagetools-stitch-page-collage"));

    // Background: a swatch by its hex; transparency hides the swatches and keeps the choice.
    rebuilds.clear();
    QTest::mouseClick(panel().swatch(3), Qt::LeftButton);
    EXPECT_EQ(vm().stitchOptions().backgroundColorHex, QStringLiteral("1F2328"));
    EXPECT_EQ(panel().swatch(3)->toolTip(), QStringLiteral("深黑"));
    panel().transparencyToggle()->click();
    TestSupport::settle();
    EXPECT_FALSE(panel().swatchRow()->isVisible());
    panel().transparencyToggle()->click();
    TestSupport::settle();
    EXPECT_TRUE(panel().swatchRow()->isVisible());
    EXPECT_EQ(vm().stitchOptions().backgroundColorHex, QStringLiteral("1F2328"));
    // The swatch, transparency on and transparency off, one rebuild each.
    EXPECT_EQ(rebuilds.size(), 3);
    waitIdle();
}

// Saves, copies and sends in turn, using the same two images throughout. The swap in the middle
// stays in force for the sending.
TEST_F(StitchStudioPage, TheExportBarSavesTwiceCopiesTheCurrentOrderAndSends)
{
    addAll(2);
    // The button looks as it did while a save is written, and each press saves.
    QTest::mouseMove(view->saveButton());
    TestSupport::settle();
    const QImage look = view->saveButton()->grab().toImage();
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(vm().hasWorkInFlight());
    EXPECT_EQ(view->saveButton()->grab().toImage(), look);
    EXPECT_TRUE(view->saveButton()->isEnabled());
    // Pressed again without waiting for the first save. Both files are expected, so their names
    // have to differ even when the saves follow closely on each other.
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    waitIdle();
    const QStringList saved = QDir(UserFolders::downloadsFolder())
                                  .entryList({ QStringLiteral("Kelo_拼图_*.png") }, QDir::Files);
    EXPECT_EQ(saved.size(), 2) << saved.join(' ').toStdString();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("✨ 拼图已成功保存至「下载」文件夹"));

    // Swapped and copied at once, before the rebuild: the copy shows the new order.
    vm().swapStitchItems(vm().stitchItems().at(0).id, vm().stitchItems().at(1).id);
    QTest::mouseClick(view->copyButton(), Qt::LeftButton);
    waitIdle();
    // The reference is stitched here from the items and options as they now stand, by the same
    // service.
    const auto expected
        = ImageProcessingService::shared().stitch(vm().stitchItems(), vm().stitchOptions());
    ASSERT_TRUE(expected);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), expected->image.size());
    // Samples the middle of the image that is now first, b.png, which is plain green. The size
    // alone may not tell the two orders apart, but the colour does.
    const QRectF firstRect = expected->layoutInfo.itemRects.value(vm().stitchItems().at(0).id);
    EXPECT_EQ(copied.pixelColor(firstRect.center().toPoint()),
        expected->image.pixelColor(firstRect.center().toPoint()));

    QTest::mouseClick(view->sendButton(), Qt::LeftButton);
    waitIdle();
    // Sending changes to the editor's tab and hands over the stitched picture. The list is left as
    // it is, so the user can come back to it.
    EXPECT_EQ(vm().selectedTab(), ImageToolTab::editor);
    EXPECT_EQ(vm().currentEditorImage().size(), expected->image.size());
    EXPECT_EQ(vm().stitchItems().size(), 2);
}

// Needs no files and no fixture: a single image made in memory is enough to show what outlasts a
// change of tab and what does not.
TEST(StitchStudioTab, ComingBackShowsTheSameListAtAHundredPercent)
{
    KeloState state { { ImageToolsFeature::model() } };
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    StitchImageItem item;
    // A QImage made from a size has undefined pixels, so it is filled before use.
    item.image = QImage(40, 30, QImage::Format_ARGB32);
    item.image.fill(Qt::red);
    item.originalName = QStringLiteral("x.png");
    vm.setStitchItems({ item });
    StitchOptions options;
    // Set explicitly, so that the direction found after the return can be compared with a known
    // value.
    options.direction = StitchLayoutDirection::horizontal;
    vm.setStitchOptions(options);
    vm.setSelectedTab(ImageToolTab::stitch);
    ImageToolsMainView page(state);
    page.resize(1200, 720);
    page.show();
    auto *studio = qobject_cast<ImageStitchStudioView *>(page.studio());
    ASSERT_TRUE(studio);
    // Changes the zoom in the page's own state, which lives with the page and not in the view
    // model.
    studio->studioState().zoomIn();
    EXPECT_EQ(studio->zoomText(), QStringLiteral("114%"));
    vm.setSelectedTab(ImageToolTab::editor);
    vm.setSelectedTab(ImageToolTab::stitch);
    // Fetched again because the return to the tab brings a new studio, whose zoom starts at 100%.
    studio = qobject_cast<ImageStitchStudioView *>(page.studio());
    ASSERT_TRUE(studio);
    EXPECT_EQ(studio->zoomText(), QStringLiteral("100%"));
    EXPECT_EQ(vm.stitchItems().size(), 1);
    EXPECT_EQ(vm.stitchOptions().direction, StitchLayoutDirection::horizontal);
    // Lets running work finish before the locals are destroyed, the page first and the state after
    // it.
    TestSupport::waitFor([&] { return !vm.hasWorkInFlight(); });
}

} // namespace
