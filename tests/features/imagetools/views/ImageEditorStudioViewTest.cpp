// The editor studio as a person uses it: drops and the import page, the Delete key, the crop
// overlay's presses, the toolbar's launchers and menu, and a new page on each visit of the tab.
#include "features/imagetools/views/ImageEditorStudioView.h"
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/AnnotationCanvasView.h"
#include "features/imagetools/views/CropOverlay.h"
#include "features/imagetools/views/ImageEditorBottomBar.h"
#include "features/imagetools/views/ImageEditorPopovers.h"
#include "features/imagetools/views/ImageEditorStage.h"
#include "features/imagetools/views/ImageEditorToolbar.h"
#include "features/imagetools/views/ImageToolsMainView.h"

#include "../ImageToolsFixtures.h"
#include "core/ui/PaintedButton.h"
#include "platform/UserFolders.h"
#include "state/KeloState.h"
#include "support/Waiting.h"

#include <QDir>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Drives the image editor page with hand-made Qt events and reads the outcome from the view model,
// the page's own state or the pixels on screen. The fixture owns a temporary folder and an
// application state; the page under test and the test body share one view model through vm(), so a
// test can put a picture or an annotation there and then act on the widgets. Loading, saving and
// scaling may finish after the call that starts them, so such results are read after waiting for a
// condition or letting events settle.
class EditorStudioPage : public ::testing::Test
{
protected:
    ImageToolsViewModel &vm() { return state.viewModel<ImageToolsViewModel>(); }

    // Tests tell their files apart by size, so give each picture of one test its own width or
    // height. A failed save is reported but does not stop the test, and the path comes back either
    // way.
    QString picture(const QString &name, int width, int height)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(ImageToolsFixtures::picture(width, height).save(path));
        return path;
    }

    // Sends the enter and the drop straight to the target, both synchronously, so the mime data on
    // the stack outlives their handling. The result is the drop event's acceptance alone: it says
    // nothing about whether a file loaded, which callers must wait for separately.
    bool drop(QWidget &target, const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &dropped);
        return dropped.isAccepted();
    }

    // Adds a rectangle through the view model without touching the canvas. The new element ends up
    // as the selected one, which the Delete and popover tests rely on.
    void annotate()
    {
        AnnotationElement element;
        element.tool = EditorToolType::rectangle;
        element.startPoint = QPointF(5, 5);
        element.endPoint = QPointF(30, 20);
        vm().addAnnotation(element);
    }

    // Declared before the state, so it is destroyed after it: the files stay on disk for as long
    // as the view model exists.
    QTemporaryDir dir;
    KeloState state { { ImageToolsFeature::model() } };
};

TEST_F(EditorStudioPage, DroppedFilesLoadInTurnAndTheLastStays)
{
    ImageEditorStudioView page(vm());
    page.resize(1000, 700);
    page.show();
    EXPECT_FALSE(page.showsEditor());
    // The widths 30, 40 and 50 identify the files, so the size found at the end tells which of
    // them stayed.
    const QList<QUrl> files = { QUrl::fromLocalFile(picture(QStringLiteral("a.png"), 30, 20)),
        QUrl::fromLocalFile(picture(QStringLiteral("b.png"), 40, 20)),
        QUrl::fromLocalFile(picture(QStringLiteral("c.png"), 50, 20)) };
    EXPECT_TRUE(drop(page, files));
    // This wait may already end at the first picture of the three. The settling after it gives the
    // others time to load before the last one is expected.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm().currentEditorImage().isNull(); }));
    TestSupport::settle();
    EXPECT_EQ(vm().currentEditorImage().size(), QSize(50, 20));
    EXPECT_EQ(vm().currentImageURL(), files.last());
    EXPECT_TRUE(page.showsEditor());
    EXPECT_FALSE(page.state().isTargetedForDrop());

    // A drop onto the editor replaces the image and its edits.
    annotate();
    // Rotation and crop mode are moved off their resting values first, so that the checks below
    // can see the drop put them back.
    vm().setRotationAngle(90);
    vm().setIsCropModeActive(true);
    EXPECT_TRUE(drop(page, { files.first() }));
    // The editor still holds the picture 50 wide here, so a width of 30 can only come from the new
    // drop.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm().currentEditorImage().width() == 30; }));
    EXPECT_TRUE(vm().annotations().isEmpty());
    EXPECT_EQ(vm().rotationAngle(), 0);
    EXPECT_FALSE(vm().isCropModeActive());
    EXPECT_EQ(vm().zoomScale(), 1.0);
}

TEST_F(EditorStudioPage, AFolderOrAnythingButAnImageChangesNothing)
{
    ImageEditorStudioView page(vm());
    page.show();
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // The page accepts the drop although a folder gives it nothing to load. The empty list below
    // is accepted in the same way, so acceptance must not be read as success.
    EXPECT_TRUE(drop(page, { QUrl::fromLocalFile(dir.path()) }));
    EXPECT_TRUE(drop(
        page, { QUrl::fromLocalFile(text), QUrl(QStringLiteral("https://example.com/a.png")) }));
    EXPECT_TRUE(drop(page, {}));
    // Gives a load started by mistake the time to show itself; checked at once, the image would be
    // null in any case.
    TestSupport::settle();
    EXPECT_TRUE(vm().currentEditorImage().isNull());
    EXPECT_FALSE(page.showsEditor());
    // The filter looks at where a URL points, not at what the file holds: the web address goes,
    // while the text file stays and is turned down later, when it fails to load as an image.
    EXPECT_EQ(ImageEditorStudioView::droppedFiles(
                  { QUrl(QStringLiteral("https://example.com/a.png")), QUrl::fromLocalFile(text) }),
        QList<QUrl>({ QUrl::fromLocalFile(text) }));
}

// A file of the drop that is no image is passed over: the drop's last image stays, also when
// the failing files come after it.
TEST_F(EditorStudioPage, ADropKeepsItsLastImageWhenLaterFilesAreNoImages)
{
    ImageEditorStudioView page(vm());
    page.show();
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QUrl a = QUrl::fromLocalFile(picture(QStringLiteral("a.png"), 30, 20));
    const QUrl b = QUrl::fromLocalFile(picture(QStringLiteral("b.png"), 40, 20));
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    // No file of this name is ever written, so loading it fails for want of a file, where note.txt
    // fails for its content.
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png")));

    struct Case
    {
        QList<QUrl> dropped;
        QUrl shown;
    };
    // The failing entries stand after the image, on both sides of it, and before it. In the third
    // row a and b both load, so b has to win by its place in the list and not by being the sole
    // image.
    const Case cases[] = {
        { { a, folder }, a },
        { { b, QUrl::fromLocalFile(text), missing }, b },
        { { folder, a, b, folder, QUrl::fromLocalFile(text) }, b },
        { { missing, a }, a },
    };
    for (const Case &c : cases) {
        // Each case starts again from an empty editor. Without this the second case would leave b
        // showing, and the third, which expects b as well, would pass even if its drop did
        // nothing.
        vm().setCurrentEditorImage(QImage());
        vm().setCurrentImageURL(std::nullopt);
        EXPECT_TRUE(drop(page, c.dropped));
        TestSupport::settle();
        EXPECT_EQ(vm().currentImageURL(), c.shown) << c.dropped.size() << " files";
        // The expected size is read back from the file itself, 30 by 20 for a and 40 by 20 for b,
        // so the picture is checked as well as the URL.
        EXPECT_EQ(vm().currentEditorImage().size(), QImage(c.shown.toLocalFile()).size());
        EXPECT_TRUE(page.showsEditor());
    }
}

// Puts a line edit beside the page in one window, so the focus can move between the two while the
// same annotations are watched.
TEST_F(EditorStudioPage, DeleteRemovesTheSelectionUnlessATextFieldHasTheFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    layout->addWidget(field);
    auto *page = new ImageEditorStudioView(vm(), &window);
    layout->addWidget(page, 1);
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The import page: the key does nothing.
    QTest::keyClick(&window, Qt::Key_Delete);
    vm().setCurrentEditorImage(ImageToolsFixtures::picture(200, 100));
    // Two annotations, so that one deletion leaves one behind and a key that removed everything
    // would be noticed.
    annotate();
    annotate();
    field->setFocus();
    // The field is empty and has nothing of its own to delete. Should the key get through to the
    // page, the count of annotations would drop from 2.
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(vm().annotations().size(), 2);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(vm().annotations().size(), 2);

    page->setFocus();
    QTest::keyClick(page, Qt::Key_Delete);
    EXPECT_EQ(vm().annotations().size(), 1);
    // Deleting clears the selection and does not pass it to the remaining element. That is why the
    // next key press changes nothing and the element has to be selected by hand before Backspace
    // can remove it.
    EXPECT_FALSE(vm().selectedAnnotationId());
    QTest::keyClick(page, Qt::Key_Delete); // nothing selected
    EXPECT_EQ(vm().annotations().size(), 1);
    vm().selectAnnotation(vm().annotations().first().id);
    QTest::keyClick(page, Qt::Key_Backspace);
    EXPECT_TRUE(vm().annotations().isEmpty());
}

// Covers the hit area of the crop overlay, the start and end of a frame drag, and the geometry
// after a quarter turn. The steps build on each other: the later ones need crop mode still on from
// the start.
TEST_F(EditorStudioPage, TheOverlayTakesOnlyPressesOnItsFrameAndHandles)
{
    // Twice as wide as high, so that a quarter turn changes the displayed shape and the test can
    // tell width from height.
    vm().setCurrentEditorImage(ImageToolsFixtures::picture(800, 400));
    ImageEditorStudioView page(vm());
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.state().toggleCropMode();
    TestSupport::settle();
    ImageEditorStage *stage = page.stage();
    const QRect shown = stage->displayedRect();
    ASSERT_FALSE(shown.isEmpty());
    CropHandleArea *handles = stage->cropHandles();
    ASSERT_TRUE(handles->isVisible());
    QWidget *content = stage->content();

    // The frame is 10 % in from each side: the dimmed band outside it reaches the layers below.
    const QPoint dimmed = shown.topLeft() + QPoint(shown.width() / 2, shown.height() / 20);
    EXPECT_NE(content->childAt(dimmed), handles);
    // At 70 % of the width and half the height, well within the frame and away from its edges and
    // corners, so a press here takes hold of the whole frame.
    const QPoint inside = shown.center() + QPoint(shown.width() / 5, 0);
    EXPECT_EQ(content->childAt(inside), handles);

    // A press that moves less than a point changes nothing; a drag moves the frame.
    const QPoint local = handles->mapFrom(content, inside);
    QTest::mousePress(handles, Qt::LeftButton, {}, local);
    // Built by hand because QTest::mouseMove takes whole points and this step is half a point. A
    // move carries no button of its own; the held one is given in the buttons argument.
    QMouseEvent tiny(QEvent::MouseMove, QPointF(local) + QPointF(0.5, 0),
        handles->mapToGlobal(QPointF(local)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(handles, &tiny);
    EXPECT_EQ(page.state().activeCropHandle(), DragCropHandle::none);
    // One twentieth of the width shifts the frame by 0.05, which takes its left side from 0.10 to
    // the 0.15 expected below.
    QMouseEvent move(QEvent::MouseMove, QPointF(local) + QPointF(shown.width() / 20.0, 0),
        handles->mapToGlobal(QPointF(local)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(handles, &move);
    EXPECT_EQ(page.state().activeCropHandle(), DragCropHandle::inside);
    QTest::mouseRelease(handles, Qt::LeftButton, {}, local + QPoint(shown.width() / 20, 0));
    EXPECT_EQ(page.state().activeCropHandle(), DragCropHandle::none);
    // The tolerance covers the rounding to whole points: the release uses an integer twentieth of
    // the width, the move before it a fractional one.
    EXPECT_NEAR(page.state().unitCropRect().x(), 0.15, 0.01);

    // Turned, the picture stands: the overlay and the annotations' canvas lie on it as shown.
    page.state().turnRight();
    TestSupport::settle();
    const QRect standing = stage->displayedRect();
    // The 2 to 1 picture now stands 1 to 2. The one point of slack is for rounding the displayed
    // rectangle to whole points.
    EXPECT_NEAR(standing.height(), 2 * standing.width(), 1);
    EXPECT_EQ(stage->canvas()->geometry(), standing);
    EXPECT_TRUE(handles->isVisible());
    // The image's top-left corner is shown at the top right, its top-right at the bottom right.
    const QTransform &turned = stage->canvas()->shown();
    // The canvas keeps the size of the picture before the turn, so its width is the standing
    // height. The transform then takes a point (x, y) to (standing width - y, x), which puts the
    // origin at the top right.
    const QSizeF unturned = stage->canvas()->displayedSize();
    EXPECT_EQ(unturned, QSizeF(standing.height(), standing.width()));
    EXPECT_EQ(turned.map(QPointF(0, 0)), QPointF(standing.width(), 0));
    EXPECT_EQ(
        turned.map(QPointF(unturned.width(), 0)), QPointF(standing.width(), standing.height()));
    page.state().cancelCrop();
    TestSupport::settle();
    EXPECT_FALSE(handles->isVisible());
    EXPECT_FALSE(page.cropPanel()->isVisible());
}

// A drag repaints only what moved, from a dimmed copy of what lies beneath: at every step the
// window shows what a repaint of all of it shows.
TEST_F(EditorStudioPage, ACropDragShowsWhatAFullRepaintShows)
{
    // Every part of this picture looks different from its surroundings. On a plain one, a dimmed
    // copy drawn a few points off would give the same pixels and go unnoticed.
    QImage photo(900, 600, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 900, 600);
    gradient.setColorAt(0, QColor(0xf7, 0x97, 0x1e));
    gradient.setColorAt(1, QColor(0x1e, 0x3c, 0x8f));
    painter.fillRect(photo.rect(), gradient);
    // The tiles start 45 apart, the last at 855, so they span the 900 wide picture. The remainder
    // wraps the row: tile 17 would start at 629 and starts at 29.
    for (int i = 0; i < 20; ++i)
        painter.fillRect(QRect(i * 45, (i * 37) % 600, 30, 50), QColor::fromHsv(i * 17, 200, 230));
    painter.end();
    vm().setCurrentEditorImage(photo);
    annotate();
    ImageEditorStudioView page(vm());
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.state().toggleCropMode();
    ASSERT_TRUE(TestSupport::settle());
    CropHandleArea *handles = page.stage()->cropHandles();
    // Runs the pending repaints and then reads the window's pixels from the screen.
    // QWidget::grab() would not do here, since it renders the widgets afresh and so hides a region
    // that the drag failed to repaint.
    const auto shown = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return page.screen()->grabWindow(page.winId()).toImage();
    };
    // The reference picture: the whole page is painted again at once, then read in the same way as
    // the dragged one.
    const auto repainted = [&] {
        page.repaint();
        return shown();
    };

    // A corner pulled inwards, then the frame moved, each in steps of fractions of a point.
    const QPointF corner(CropOverlay::kMargin + page.stage()->displayedRect().width() * 0.1,
        CropOverlay::kMargin + page.stage()->displayedRect().height() * 0.1);
    const QPointF middle(handles->width() / 2.0, handles->height() / 2.0);
    for (const auto &[from, step] :
        { std::pair { corner, QPointF(5.3, 3.1) }, std::pair { middle, QPointF(-1.7, 0.9) } }) {
        QTest::mousePress(handles, Qt::LeftButton, {}, from.toPoint());
        QImage midway;
        for (int k = 1; k <= 12; ++k) {
            // Counted from the rounded start, because the press was made on a whole point. After
            // twelve steps the corner has gone (63.6, 37.2) and the middle (-20.4, 10.8).
            const QPointF to = from.toPoint() + step * k;
            QMouseEvent move(
                QEvent::MouseMove, to, handles->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(handles, &move);
            if (k == 6)
                midway = shown();
        }
        const QImage dragged = shown();
        // Shows that the frame was still moving between steps 6 and 12. A drag that did nothing
        // would otherwise pass the comparison with the full repaint.
        EXPECT_NE(dragged, midway);
        // The release falls on a whole point, for the corner (64, 37) from the start where the
        // last move was at (63.6, 37.2). The picture taken before it must equal the repaint after
        // it, so letting go may not shift the frame.
        QTest::mouseRelease(handles, Qt::LeftButton, {}, (from.toPoint() + step * 12).toPoint());
        EXPECT_EQ(dragged, repainted());
    }
}

// Checks the link between launchers and popovers in both directions: a click or a close changes
// the page's state, and a change of the state opens or removes the popover.
TEST_F(EditorStudioPage, LaunchersOpenTheirPopoversAndTheMenuTellsTheOpacity)
{
    vm().setCurrentEditorImage(ImageToolsFixtures::picture(200, 100));
    ImageEditorStudioView page(vm());
    page.resize(1400, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ImageEditorToolbar *toolbar = page.toolbar();

    QTest::mouseClick(toolbar->toolButton(EditorToolType::text), Qt::LeftButton);
    EXPECT_EQ(vm().activeTool(), EditorToolType::text);
    ASSERT_TRUE(toolbar->textBackgroundLauncher()->isVisible());
    QMenu menu;
    // The menu is filled from the state without being opened, so its entries can be read and
    // triggered directly, with no popup waiting for input.
    ImageEditorToolbar::fillTextBackgroundMenu(menu, page.state());
    const QList<QAction *> entries = menu.actions();
    // An assertion, because the entries are taken by index below. The count is of all actions, and
    // Qt counts separators among them.
    ASSERT_EQ(entries.size(), 5);
    // Qt shows what follows the tab in the menu's shortcut column. The percentage is the opacity
    // in force when the menu was filled.
    EXPECT_EQ(entries.at(0)->text(), QStringLiteral("底衬透明度\t65%"));
    EXPECT_EQ(entries.at(0)->menu()->actions().size(), 6);
    EXPECT_EQ(entries.at(1)->menu()->actions().size(), 7);
    entries.at(3)->trigger(); // 设为无底衬 (0%)
    EXPECT_EQ(vm().textBgOpacity(), 0);

    // No annotation has been added in this test, so there is nothing to delete and the button
    // stays hidden.
    EXPECT_FALSE(toolbar->deleteButton()->isVisible());
    QTest::mouseClick(toolbar->borderLauncher(), Qt::LeftButton);
    EXPECT_TRUE(page.state().isShowingToolbarBorderPopover());
    ASSERT_TRUE(toolbar->borderPopover());
    EXPECT_TRUE(toolbar->borderPopover()->isVisible());
    // Switching the border off hides the width, line and corner blocks behind the note.
    vm().setShapeHasBorder(false);
    EXPECT_FALSE(toolbar->borderPopover()->borderBlocks()->isVisible());
    EXPECT_TRUE(toolbar->borderPopover()->hiddenNote()->isVisible());
    // Closing the widget itself must clear the flag in the state; a flag left on would claim a
    // popover that is gone.
    toolbar->borderPopover()->close();
    EXPECT_FALSE(page.state().isShowingToolbarBorderPopover());

    QTest::mouseClick(toolbar->fontLauncher(), Qt::LeftButton);
    ASSERT_TRUE(toolbar->fontPopover());
    // Every slider step goes to the style.
    toolbar->fontPopover()->sizeSlider()->setValue(30);
    EXPECT_EQ(vm().fontSize(), 30);
    // The other direction: clearing the flag removes the popover. The pointer is read after events
    // have run, so it is not expected to be null within the call.
    page.state().setShowingToolbarFontPopover(false);
    TestSupport::settle();
    EXPECT_FALSE(toolbar->fontPopover());
}

// What belongs to the view model (picture, annotations) outlives a change of tab, while what
// belongs to the page (crop frame, open popovers) starts afresh.
TEST_F(EditorStudioPage, ComingBackToTheTabKeepsTheEditsButNotTheViewState)
{
    vm().setCurrentEditorImage(ImageToolsFixtures::picture(200, 100));
    annotate();
    vm().setSelectedTab(ImageToolTab::editor);
    ImageToolsMainView main(state);
    main.resize(1100, 700);
    main.show();
    auto *page = qobject_cast<ImageEditorStudioView *>(main.studio());
    ASSERT_TRUE(page);
    // Both values are moved off their defaults, so that finding the defaults later proves a fresh
    // state.
    page->state().setUnitCropRect(QRectF(0.2, 0.2, 0.3, 0.3));
    page->state().setShowingToolbarFontPopover(true);
    vm().setSelectedTab(ImageToolTab::batch);
    vm().setSelectedTab(ImageToolTab::editor);
    TestSupport::settle();
    // The page must be asked for again: each visit of the tab makes a new one, and the earlier
    // pointer may no longer be used.
    page = qobject_cast<ImageEditorStudioView *>(main.studio());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->state().unitCropRect(), QRectF(0.1, 0.1, 0.8, 0.8));
    EXPECT_FALSE(page->state().isShowingToolbarFontPopover());
    EXPECT_FALSE(page->toolbar()->fontPopover());
    EXPECT_TRUE(page->showsEditor());
    EXPECT_EQ(vm().annotations().size(), 1);
}

TEST_F(EditorStudioPage, PopoverControlsEditTheSelectionOneStepEach)
{
    vm().setCurrentEditorImage(ImageToolsFixtures::picture(200, 100));
    annotate();
    ImageEditorStudioView page(vm());
    page.resize(1400, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.state().setShowingToolbarBorderPopover(true);
    ImageEditorBorderPopover *border = page.toolbar()->borderPopover();
    ASSERT_TRUE(border);
    // Finds a control by its object name, so these names are part of what the test depends on. The
    // assertion leaves only the lambda: after a missing control the test goes on to its next
    // check.
    const auto click = [](QWidget *root, const QString &name) {
        auto *control = root->findChild<PaintedButton *>(name);
        ASSERT_TRUE(control) << name.toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    };
    // The undo depth after the annotation was added. Width, corner, fill and two slider steps
    // follow, hence before + 5.
    const qsizetype before = vm().undoStack().size();
    click(border, QStringLiteral("widthChip:8.0"));
    EXPECT_EQ(vm().selectedAnnotation()->strokeWidth, 8);
    click(border, QStringLiteral("corner:capsule"));
    EXPECT_EQ(vm().selectedAnnotation()->borderCornerRadius, 200);
    click(border, QStringLiteral("fillSwatch:科技蓝"));
    EXPECT_EQ(vm().selectedAnnotation()->fillOpacity, 0.35);
    // Every step of the slider is its own undo step.
    border->opacitySlider()->setValue(50);
    border->opacitySlider()->setValue(51);
    EXPECT_EQ(vm().selectedAnnotation()->fillOpacity, 0.51);
    EXPECT_EQ(vm().undoStack().size(), before + 5);
    page.state().setShowingToolbarBorderPopover(false);

    page.state().setShowingToolbarFontPopover(true);
    ImageEditorFontPopover *font = page.toolbar()->fontPopover();
    ASSERT_TRUE(font);
    // The selected element is a rectangle, so the font choices are checked on the view model's own
    // style and not on the selection.
    click(font, QStringLiteral("fontFamily:kaiti"));
    EXPECT_EQ(vm().fontFamily(), AnnotationFontFamily::kaiti);
    click(font, QStringLiteral("fontSize:24"));
    EXPECT_EQ(vm().fontSize(), 24);
    click(font, QStringLiteral("textPreset:warningYellow"));
    EXPECT_EQ(vm().textBgOpacity(), 0.92);
}

// The save button looks as it did and takes presses while a save is being written: each press
// writes one picture.
TEST_F(EditorStudioPage, TheSaveButtonStaysAsItIsWhileAPictureIsWritten)
{
    // Leaves no earlier files behind, so the count at the end is of this test's saves alone.
    QDir(UserFolders::downloadsFolder()).removeRecursively();
    vm().setCurrentEditorImage(ImageToolsFixtures::picture(200, 100));
    ImageEditorStudioView page(vm());
    page.resize(1400, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto *save = page.bottomBar()->findChild<PaintedButton *>(QStringLiteral("save"));
    ASSERT_TRUE(save);
    // The pointer is brought onto the button before the reference picture is taken. Otherwise the
    // hover look brought on by the click would count as a difference.
    QTest::mouseMove(save);
    TestSupport::settle();
    const QImage look = save->grab().toImage();
    // The second press follows without waiting for the first save. Two files at the end also mean
    // that the second save did not overwrite the first.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(vm().hasWorkInFlight()) << "written on a worker";
        EXPECT_EQ(save->grab().toImage(), look) << "press " << press;
        EXPECT_TRUE(save->isEnabled());
    }
    ASSERT_TRUE(TestSupport::waitFor([this] { return !vm().hasWorkInFlight(); }));
    EXPECT_EQ(QDir(UserFolders::downloadsFolder()).entryList(QDir::Files).size(), 2);
}

} // namespace

// The stage shows the picture loaded, always: a small picture after a large one (whose copy is
// still being made on a worker) is what the stage draws, and a zoom never leaves it empty.
TEST_F(EditorStudioPage, TheStageShowsTheLoadedPictureThroughLoadsAndZooms)
{
    QImage large(5000, 2500, QImage::Format_RGB32);
    large.fill(QColor(200, 30, 30));
    vm().setCurrentEditorImage(large);
    ImageEditorStudioView page(vm());
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ImageEditorStage *stage = page.stage();
    // Grabbing renders the content at once, with no need for events to run. The grabbed image is
    // in device pixels, so the point is scaled: at a ratio of 2, (400, 200) is read at (800, 400).
    const auto centreColour = [stage] {
        const QImage shot = stage->content()->grab().toImage();
        return QColor(shot.pixel(stage->displayedRect().center() * shot.devicePixelRatio()));
    };
    // Drawn from the picture itself until its copy arrives.
    EXPECT_EQ(centreColour(), QColor(200, 30, 30));

    QImage small(400, 200, QImage::Format_RGB32);
    small.fill(QColor(30, 30, 200));
    // Set and checked with no waiting between, so the stage has to switch to the new picture
    // before any scaled copy of it can be expected.
    vm().setCurrentEditorImage(small);
    EXPECT_EQ(centreColour(), QColor(30, 30, 200));
    TestSupport::settle(500);
    EXPECT_EQ(centreColour(), QColor(30, 30, 200)) << "the large picture's late copy never shows";
    EXPECT_EQ(stage->scaledImage().pixelColor(0, 0), QColor(30, 30, 200));

    vm().setCurrentEditorImage(large);
    // Waits on the scaled copy itself. The colour at the centre would prove nothing, as it turns
    // red as soon as the picture is set.
    ASSERT_TRUE(TestSupport::waitFor(
        [stage] { return stage->scaledImage().pixelColor(0, 0) == QColor(200, 30, 30); }));
    // No wait between the steps, so each check falls where the copy for the new zoom may still be
    // missing and something else has to fill the stage.
    for (int step = 0; step < 14; ++step) {
        page.state().zoomIn();
        EXPECT_EQ(centreColour(), QColor(200, 30, 30)) << "zoom step " << step;
    }
    // Zoomed in, only the part in view (and some room around it) is scaled.
    ASSERT_TRUE(TestSupport::waitFor([stage] {
        // A null image has width 0 and would pass the comparison of widths, so it is ruled out
        // first.
        return !stage->scaledImage().isNull()
            && stage->scaledImage().width() < stage->displayedRect().width();
    }));
    EXPECT_EQ(centreColour(), QColor(200, 30, 30));
}
