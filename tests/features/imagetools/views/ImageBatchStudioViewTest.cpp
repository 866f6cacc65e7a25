// The batch studio as a person uses it: dropping and picking files, the header, the queue rows
// and their buttons, the options panel's controls and the run area through a real run.
#include "features/imagetools/views/ImageBatchStudioView.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchOptionsPanel.h"
#include "features/imagetools/views/ImageBatchQueueList.h"
#include "features/imagetools/views/ImageBatchRunArea.h"
#include "features/imagetools/views/ImageToolsMainView.h"

#include "core/ui/ActivitySpinner.h"
#include "core/ui/FormPieces.h"
#include "core/ui/PaintedButton.h"
#include "platform/UserFolders.h"
#include "state/KeloState.h"
#include "support/Paths.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using ImageBatchStudio::HeaderAction;
using ImageBatchStudio::NumberField;
using ImageBatchStudio::OptionSection;
using Menu = ImageBatchOptionsPanel::Menu;
using RowButton = ImageBatchQueueList::RowButton;

namespace {

// Runs a real studio view over a real view model, with the view model's outward calls (toast,
// reveal, open folder) swapped for lambdas that append to lists. Tests drive the page through
// events or set the view model directly, then read both sides back.
class ImageBatchStudioPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test images are written into this folder, so nothing after this point is worth
        // running without it.
        ASSERT_TRUE(sources.isValid());
        // Deletes the whole folder that downloadsFolder() names, contents included, so a test
        // starts without exports left by an earlier one. That path must resolve to a disposable
        // place wherever this fixture runs.
        QDir(UserFolders::downloadsFolder()).removeRecursively();
        // The callbacks are in place before the page exists, so whatever it triggers from its
        // construction on is recorded rather than acted on.
        vm().onShowToast = [this](const QString &text, ToastKind) { toasts.append(text); };
        vm().revealFile = [this](const QString &path) { revealed.append(path); };
        vm().openFolder = [this](const QString &folder) { opened.append(folder); };
        page = std::make_unique<ImageBatchStudioView>(vm(), state, nullptr);
        page->resize(1100, 700);
        page->show();
        // The tests check isVisible(), send mouse clicks and grab pixels, which need a window that
        // is really on screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    ImageToolsViewModel &vm() { return state.viewModel<ImageToolsViewModel>(); }
    ImageBatchOptionsPanel *panel() { return page->optionsPanel(); }
    ImageBatchQueueList *list() { return page->queueList(); }

    // Writes a real, decodable picture for tests whose files are loaded. The format is passed as
    // "png", so the content is PNG whatever the name says; reusing a name overwrites the earlier
    // file. The save is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QUrl image(const QString &name, int width = 40, int height = 30)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        const QString path = sources.filePath(name);
        EXPECT_TRUE(picture.save(path, "png"));
        return QUrl::fromLocalFile(path);
    }

    // Builds a queue entry in memory for a path that is not meant to exist. It suits tests of
    // rows, counts and buttons; a test that loads or converts the picture needs image() instead.
    static ImageBatchItem item(const QString &name, BatchItemStatus status = {})
    {
        ImageBatchItem item;
        item.fileURL = QUrl::fromLocalFile(u"/nowhere/"_qs + name);
        item.originalName = name;
        item.originalFormat = u"PNG"_qs;
        item.originalDimensions = QSizeF(40, 30);
        item.originalByteSize = 1200;
        item.status = status;
        return item;
    }

    // Adding, sending and running finish after the call that starts them, so tests call this
    // before reading results. A timeout is recorded as a fatal failure but leaves just this
    // helper, not the calling test, which is why sizes are asserted again before rows are indexed.
    void waitIdle()
    {
        ASSERT_TRUE(TestSupport::waitFor([this] { return !vm().hasWorkInFlight(); }));
    }

    // Visibility is asserted first because a synthetic click reaches a hidden widget too, and a
    // test could then pass on a button no person could press.
    void click(QWidget *widget)
    {
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // The row buttons are areas of the list rather than widgets, so the click goes to the viewport
    // at the centre of the button's rect. An empty rect means the row does not offer that button,
    // and the helper fails instead of clicking a stray point.
    void clickRowButton(qsizetype row, RowButton button)
    {
        const QRectF rect = list()->buttonRect(row, button);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    }

    // Chooses the menu's entry with this text, as a person does in the pop-up.
    void choose(Menu which, const QString &text)
    {
        // The pop-up is opened and its action triggered directly, with no mouse involved. A text
        // that matches no entry fails the assert below and names what was looked for.
        QMenu *menu = panel()->menu(which)->openMenu();
        ASSERT_TRUE(menu);
        QStringList texts;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            texts.append(action->text());
            if (action->text() == text)
                chosen = action;
        }
        ASSERT_TRUE(chosen) << text.toStdString();
        chosen->trigger();
        menu->close();
    }

    // Selects the old text so that the keys replace it. The keys arrive one at a time, and each is
    // an edit of its own: "640" passes through "6" and "64", and a value that is valid on the way
    // can be stored.
    void type(NumberField field, const QString &text)
    {
        QLineEdit *edit = panel()->numberField(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The caller owns the returned data, as drag events merely point to it. Tests hold it in a
    // unique_ptr that outlives the events.
    static QMimeData *files(const QList<QUrl> &urls)
    {
        auto *data = new QMimeData;
        data->setUrls(urls);
        return data;
    }

    // Sends a drag's enter and drop to target; whether the enter was accepted.
    bool dragAndDrop(QWidget *target, QMimeData *data, bool drop = true)
    {
        // The enter has to come before the drop, since Qt hands a drop to the widget that accepted
        // the enter. With drop false the drag is left hovering, which lets a test look at the
        // highlighted state.
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        const bool accepted = enter.isAccepted();
        if (drop) {
            QDropEvent dropEvent(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(target, &dropEvent);
        }
        return accepted;
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir sources;
    // Declared ahead of page, because members are destroyed in reverse order and the page refers
    // to this state and its view model until it is gone.
    KeloState state { { ImageToolsFeature::model() } };
    std::unique_ptr<ImageBatchStudioView> page;
    QStringList toasts;
    QStringList revealed;
    QStringList opened;
};

// The toasts tell how the files were added: three messages of one picture each, where the file
// dialog's test expects a single message for three.
TEST_F(ImageBatchStudioPage, DroppingThreeFilesQueuesEachInItsOwnCall)
{
    EXPECT_EQ(page->emptyState()->isVisible(), true);
    const QList<QUrl> urls { image(u"a.png"_qs), image(u"b.png"_qs), image(u"c.png"_qs) };
    std::unique_ptr<QMimeData> data(files(urls));
    // Stops after the enter so that the drop highlight can be checked; the drop is then sent by
    // hand with the same data.
    EXPECT_TRUE(dragAndDrop(page.get(), data.get(), false));
    EXPECT_TRUE(page->isTargetedForDrop());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(page.get(), &drop);
    EXPECT_FALSE(page->isTargetedForDrop());
    waitIdle();
    ASSERT_EQ(vm().batchItems().size(), 3);
    EXPECT_EQ(toasts, QStringList(3, u"已成功添加 1 张待处理图片"_qs));
    EXPECT_TRUE(page->queueList()->isVisible());
    EXPECT_FALSE(page->emptyState()->isVisible());

    // The options column takes drops too; a file already queued adds nothing.
    std::unique_ptr<QMimeData> more(files({ image(u"d.png"_qs), urls.first() }));
    // Of the two files, d.png is new and a.png is already queued: 3 + 1 = 4 items and 3 + 1 = 4
    // toasts, so the duplicate is silent as well.
    EXPECT_TRUE(dragAndDrop(panel()->section(OptionSection::privacy), more.get()));
    waitIdle();
    EXPECT_EQ(vm().batchItems().size(), 4);
    EXPECT_EQ(toasts.size(), 4);
}

// Refusal happens at two stages. Plain text and a web address are turned away at the enter, while
// a folder is accepted there and still leaves the queue empty.
TEST_F(ImageBatchStudioPage, FoldersAndTextDragsAddNothing)
{
    std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText(u"just words"_qs);
    EXPECT_FALSE(dragAndDrop(page.get(), text.get()));
    EXPECT_FALSE(page->isTargetedForDrop());

    std::unique_ptr<QMimeData> web(files({ QUrl(u"https://example.com/a.png"_qs) }));
    EXPECT_FALSE(dragAndDrop(page.get(), web.get()));

    std::unique_ptr<QMimeData> folder(files({ QUrl::fromLocalFile(sources.path()) }));
    // Accepted at the enter, unlike the web address; the drop then adds no item and shows no
    // toast.
    EXPECT_TRUE(dragAndDrop(page.get(), folder.get()));
    waitIdle();
    EXPECT_TRUE(vm().batchItems().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ImageBatchStudioPage, PickedFilesAreQueuedInOneCall)
{
    // The dialog is non-modal, so the call returns while it is open and the test can go on to
    // inspect it.
    QFileDialog *dialog = page->openFilePanel();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_TRUE(dialog->nameFilters().join(u' ').contains(u"*.pdf"_qs));
    // Stands in for the person's choice by emitting the dialog's own signal. The queue is expected
    // to keep the order of this list.
    emit dialog->filesSelected({ image(u"a.png"_qs).toLocalFile(), image(u"b.png"_qs).toLocalFile(),
        image(u"c.png"_qs).toLocalFile() });
    dialog->close();
    waitIdle();
    EXPECT_EQ(toasts, QStringList { u"已成功添加 3 张待处理图片"_qs });
    QStringList names;
    for (const ImageBatchItem &queued : vm().batchItems())
        names.append(queued.originalName);
    EXPECT_EQ(names, (QStringList { u"a.png"_qs, u"b.png"_qs, u"c.png"_qs }));
}

TEST_F(ImageBatchStudioPage, HeaderShowsTheCountAndClearsOutsideARun)
{
    PaintedButton *add = page->headerButton(int(HeaderAction::addFiles));
    PaintedButton *stitch = page->headerButton(int(HeaderAction::sendToStitch));
    PaintedButton *clear = page->headerButton(int(HeaderAction::clear));
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(stitch->isVisible());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(page->headerBadgeText(), QString());

    // Sets the queue directly, with no loading, so the header can be read straight away without
    // waitIdle().
    vm().setBatchItems({ item(u"a.png"_qs), item(u"b.png"_qs) });
    EXPECT_EQ(page->headerBadgeText(), u"2 张"_qs);
    EXPECT_TRUE(stitch->isVisible());
    EXPECT_EQ(stitch->toolTip(), u"将当前批量列表的所有图片导入多图拼接工坊"_qs);
    EXPECT_TRUE(clear->isVisible() && clear->isEnabled());

    // Only the flag changes and no run starts. Clearing is locked while it is set, yet adding
    // files and sending to the stitch list stay available.
    vm().setIsProcessingBatch(true);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(add->isEnabled() && stitch->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(vm().batchItems().size(), 2);

    vm().setIsProcessingBatch(false);
    // A finished run's progress is put in place first; otherwise the later check for 0 would hold
    // without the clear resetting anything.
    vm().setBatchOverallProgress(1);
    click(clear);
    EXPECT_TRUE(vm().batchItems().isEmpty());
    EXPECT_EQ(vm().batchOverallProgress(), 0);
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(ImageBatchStudioPage, SendingTheQueueToTheStitchList)
{
    // Real files and two waits: one for the queue to load, one for the stitch list to take the
    // pictures. The batch queue still holds 2 afterwards, so sending copies rather than moves.
    vm().addBatchFiles({ image(u"a.png"_qs), image(u"b.png"_qs) });
    waitIdle();
    click(page->headerButton(int(HeaderAction::sendToStitch)));
    waitIdle();
    EXPECT_EQ(vm().stitchItems().size(), 2);
    EXPECT_EQ(vm().selectedTab(), ImageToolTab::stitch);
    EXPECT_EQ(vm().batchItems().size(), 2);
}

TEST_F(ImageBatchStudioPage, RowButtonsRevealSendAndRemove)
{
    const QUrl output = QUrl::fromLocalFile(u"/out/a.png"_qs);
    // One row per state, success, failed and waiting, so that the differences between rows can be
    // read from a single list.
    vm().setBatchItems({ item(u"a.png"_qs, BatchItemStatus::success(output, 1000, 640)),
        item(u"b.png"_qs, BatchItemStatus::failed(u"无法解码图片数据"_qs)), item(u"c.png"_qs) });
    TestSupport::settle();
    // Only a converted row offers the reveal.
    EXPECT_FALSE(list()->buttonRect(0, RowButton::reveal).isEmpty());
    EXPECT_TRUE(list()->buttonRect(1, RowButton::reveal).isEmpty());
    EXPECT_TRUE(list()->buttonRect(2, RowButton::reveal).isEmpty());
    EXPECT_EQ(list()->toolTipAt(list()->buttonRect(0, RowButton::reveal).center()),
        u"在文件管理器中显示输出文件"_qs);
    EXPECT_EQ(list()->toolTipAt(list()->buttonRect(2, RowButton::editor).center()),
        u"发送到精细标注画布"_qs);
    // A failure's reason shows only as the tooltip of its status.
    EXPECT_EQ(list()->toolTipAt(list()->statusRect(1).center()), u"无法解码图片数据"_qs);
    EXPECT_EQ(list()->toolTipAt(list()->statusRect(2).center()), QString());

    clickRowButton(0, RowButton::reveal);
    EXPECT_EQ(revealed, QStringList { u"/out/a.png"_qs });

    // No removal during a run; the other buttons stay.
    vm().setIsProcessingBatch(true);
    // The enabled state takes no row argument: removal is locked for the whole list at once.
    EXPECT_FALSE(list()->isButtonEnabled(RowButton::remove));
    EXPECT_TRUE(list()->isButtonEnabled(RowButton::editor));
    // The disabled button keeps its rect, which the helper asserts is not empty, so this click
    // lands on it and must change nothing.
    clickRowButton(2, RowButton::remove);
    EXPECT_EQ(vm().batchItems().size(), 3);
    vm().setIsProcessingBatch(false);
    clickRowButton(2, RowButton::remove);
    ASSERT_EQ(vm().batchItems().size(), 2);
    EXPECT_EQ(vm().batchItems().last().originalName, u"b.png"_qs);
    // Rows move up after a removal. The first click takes a.png, b.png becomes row 0, and the
    // second click takes that.
    clickRowButton(0, RowButton::remove);
    clickRowButton(0, RowButton::remove);
    EXPECT_TRUE(vm().batchItems().isEmpty());
    EXPECT_TRUE(page->emptyState()->isVisible());
}

TEST_F(ImageBatchStudioPage, TheEditorButtonOpensTheImageInTheEditor)
{
    // 64 by 48 differs from the helper's default of 40 by 30, so the size check shows that this
    // very picture reached the editor.
    vm().addBatchFiles({ image(u"photo.png"_qs, 64, 48) });
    waitIdle();
    clickRowButton(0, RowButton::editor);
    waitIdle();
    EXPECT_EQ(vm().selectedTab(), ImageToolTab::editor);
    EXPECT_EQ(vm().currentEditorImage().size(), QSize(64, 48));
    EXPECT_EQ(vm().batchItems().size(), 1);
}

// 1-bit paletted PNGs of fine checks: each thumbnail is drawn from the picture's colours, an even
// mix of its two where the checks are too fine to show, small or large, never dithered into
// pixels of one colour or the other.
TEST_F(ImageBatchStudioPage, APalettedPictureThumbnailShowsTheMixOfItsColours)
{
    // The expected mix is the average per channel. For #D02020 with #2040D0: red (208 + 32) / 2 =
    // 120, green (32 + 64) / 2 = 48, blue (32 + 208) / 2 = 120, which is 0x78, 0x30, 0x78.
    const struct
    {
        const char *file;
        QColor mix;
    } cases[] = {
        { "checks-bilevel-small.png", QColor(128, 128, 128) },
        { "checks-bilevel-large.png", QColor(128, 128, 128) },
        { "checks-red-blue-small.png", QColor(0x78, 0x30, 0x78) }, // #D02020 with #2040D0
    };
    QList<QUrl> urls;
    for (const auto &c : cases)
        urls.append(QUrl::fromLocalFile(
            TestSupport::fixturePath(u"images/"_qs + QString::fromUtf8(c.file))));
    vm().addBatchFiles(urls);
    waitIdle();
    // Rows are matched to cases by index below, so the count must agree first and the queue must
    // keep the order of the URLs.
    ASSERT_EQ(vm().batchItems().size(), qsizetype(std::size(cases)));
    const QImage drawn = list()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab is in device pixels while thumbnailRect() is in logical ones, so the rect and its
    // inset are both scaled by this ratio.
    const qreal ratio = drawn.devicePixelRatio();
    for (qsizetype row = 0; row < qsizetype(std::size(cases)); ++row) {
        const QColor mix = cases[row].mix;
        // Inside the rounded corners and the outline.
        const QRect inside
            = QRectF(list()->thumbnailRect(row).topLeft() * ratio,
                list()->thumbnailRect(row).size() * ratio)
                  .toRect()
                  .adjusted(int(4 * ratio), int(4 * ratio), int(-4 * ratio), int(-4 * ratio));
        int off = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                // The limit of 40 leaves room for uneven scaling but not for an unmixed source
                // colour: a pure #D02020 pixel has red 208 against 120, which is 88 off.
                if (std::abs(pixel.red() - mix.red()) > 40
                    || std::abs(pixel.green() - mix.green()) > 40
                    || std::abs(pixel.blue() - mix.blue()) > 40)
                    ++off;
            }
        }
        EXPECT_EQ(off, 0) << cases[row].file << ": " << off << " of "
                          << inside.width() * inside.height() << " pixels far from the mix";
    }
}

TEST_F(ImageBatchStudioPage, OnlyTheRowsOnScreenArePainted)
{
    QList<ImageBatchItem> many;
    for (int i = 0; i < 2000; ++i)
        many.append(item(QStringLiteral("image-%1.png").arg(i),
            i == 1500 ? BatchItemStatus::processing(0.5) : BatchItemStatus()));
    vm().setBatchItems(many);
    // repaint() paints at once, where update() would wait for the event loop, so paintedRows() can
    // be read on the next lines.
    list()->viewport()->repaint();
    // The extra row covers a list scrolled to mid-row. A viewport 10.4 rows high gives 11 + 1 =
    // 12, and from offset 0.7 it spans 0.7 to 11.1, touching 12 rows.
    const int onScreen = int(std::ceil(list()->viewport()->height()
                             / (ImageBatchQueueList::kRowHeight + ImageBatchQueueList::kSpacing)))
        + 1;
    EXPECT_GT(list()->paintedRows(), 0);
    EXPECT_LE(list()->paintedRows(), onScreen);
    // Row 1500 is processing but far below the viewport, so it has no spinner yet.
    EXPECT_TRUE(list()->visibleSpinners().isEmpty());
    // Scrolled to the processing row: its spinner is there, over its status.
    list()->verticalScrollBar()->setValue(int(list()->rowRect(1500).top()));
    list()->viewport()->repaint();
    EXPECT_LE(list()->paintedRows(), onScreen);
    ASSERT_EQ(list()->visibleSpinners().size(), 1);
    EXPECT_TRUE(
        QRectF(list()->visibleSpinners().first()->geometry()).intersects(list()->statusRect(1500)));
    EXPECT_TRUE(list()->visibleSpinners().first()->isSpinning());
}

TEST_F(ImageBatchStudioPage, OptionsPanelShowsTheDefaults)
{
    EXPECT_EQ(panel()->menu(Menu::format)->current(), u"PNG (无损透明)"_qs);
    EXPECT_EQ(panel()->menu(Menu::resize)->current(), u"保持原始尺寸"_qs);
    EXPECT_EQ(panel()->menu(Menu::rename)->current(), u"保持原文件名"_qs);
    // The quality section is absent because the default format is PNG; the next test sees it
    // appear for JPEG.
    EXPECT_EQ(panel()->shownSections(),
        (QList<OptionSection> { OptionSection::format, OptionSection::resize, OptionSection::rename,
            OptionSection::privacy, OptionSection::exportFolder }));
    EXPECT_TRUE(panel()->resizeControls(ResizeMode::none)->isVisible());
    EXPECT_FALSE(panel()->renameField()->isVisible());
    EXPECT_TRUE(panel()->metadataBox()->isChecked());
    EXPECT_TRUE(panel()->exportLineText().endsWith(u"/ (系统下载文件夹)"_qs));
    // The destination follows the queue's size: two pictures get a folder of their own, and going
    // back to one returns to the downloads folder.
    vm().setBatchItems({ item(u"a.png"_qs), item(u"b.png"_qs) });
    EXPECT_TRUE(panel()->exportLineText().endsWith(u"/ (独立批次文件夹)"_qs));
    vm().removeBatchItem(vm().batchItems().first().id);
    EXPECT_TRUE(panel()->exportLineText().endsWith(u"/ (系统下载文件夹)"_qs));
}

TEST_F(ImageBatchStudioPage, ChoosingOptionsWritesThemAndKeepsTheOthers)
{
    choose(Menu::format, u"JPEG (照片兼容)"_qs);
    EXPECT_EQ(vm().batchOptions().targetFormat, TargetImageFormat::jpeg);
    EXPECT_TRUE(panel()->section(OptionSection::quality)->isVisible());
    EXPECT_EQ(panel()->shownSections().at(2), OptionSection::quality);
    EXPECT_EQ(panel()->qualityReadoutText(), u"85%"_qs);
    // One slider step is five points, so 85% becomes 80%, stored as 0.80.
    panel()->qualitySlider()->setValue(panel()->qualitySlider()->value() - 1);
    EXPECT_DOUBLE_EQ(vm().batchOptions().compressionQuality, 0.80);
    EXPECT_EQ(panel()->qualityReadoutText(), u"80%"_qs);
    // Hiding the quality section must not reset its value; the 0.80 set under JPEG is still there.
    choose(Menu::format, u"TIFF (印刷高保真)"_qs);
    EXPECT_FALSE(panel()->section(OptionSection::quality)->isVisible());
    EXPECT_DOUBLE_EQ(vm().batchOptions().compressionQuality, 0.80);

    choose(Menu::resize, u"按比例缩放 (%)"_qs);
    EXPECT_EQ(panel()->scaleReadoutText(), u"80%"_qs);
    // Two steps of five points: 80 + 10 = 90.
    panel()->scaleSlider()->setValue(panel()->scaleSlider()->value() + 2);
    EXPECT_EQ(vm().batchOptions().scalePercentage, 90);
    EXPECT_EQ(panel()->scaleReadoutText(), u"90%"_qs);
    choose(Menu::resize, u"限制长边最大像素"_qs);
    EXPECT_FALSE(panel()->resizeControls(ResizeMode::scale)->isVisible());
    EXPECT_EQ(panel()->numberField(NumberField::maxBoundLength)->text(), u"1920"_qs);
    // A preset has to reach both the stored option and the text field, which are checked
    // separately.
    click(panel()->presetButtons().last());
    EXPECT_EQ(vm().batchOptions().maxBoundLength, 2560);
    EXPECT_EQ(panel()->numberField(NumberField::maxBoundLength)->text(), u"2560"_qs);
    choose(Menu::resize, u"固定精确宽高"_qs);
    EXPECT_EQ(panel()->numberField(NumberField::fixedWidth)->text(), u"1200"_qs);
    EXPECT_EQ(panel()->numberField(NumberField::fixedHeight)->text(), u"800"_qs);
    // The scale set before visiting two other resize modes is still 90, so switching modes does
    // not restore defaults.
    choose(Menu::resize, u"按比例缩放 (%)"_qs);
    EXPECT_EQ(panel()->scaleReadoutText(), u"90%"_qs);

    choose(Menu::rename, u"添加指定后缀"_qs);
    EXPECT_TRUE(panel()->renameField()->isVisible());
    EXPECT_EQ(panel()->renameField()->text(), u"_optimized"_qs);
    panel()->renameField()->setFocus();
    panel()->renameField()->selectAll();
    QTest::keyClicks(panel()->renameField(), u"_web"_qs);
    EXPECT_EQ(vm().batchOptions().renameText, u"_web"_qs);
    // The rename field is hidden, but its text stays stored for the next time a mode needs it.
    choose(Menu::rename, u"保持原文件名"_qs);
    EXPECT_FALSE(panel()->renameField()->isVisible());
    EXPECT_EQ(vm().batchOptions().renameText, u"_web"_qs);

    // The box starts out checked, so one click turns the stripping off.
    click(panel()->metadataBox());
    EXPECT_FALSE(vm().batchOptions().stripExifMetadata);
}

TEST_F(ImageBatchStudioPage, NumberFieldsStoreWhatReadsAsANumber)
{
    choose(Menu::resize, u"固定精确宽高"_qs);
    type(NumberField::fixedWidth, u"640"_qs);
    EXPECT_EQ(vm().batchOptions().fixedWidth, 640);
    // None of "a", "ab" and "abc" reads as a number, so the stored 640 survives all three edits.
    type(NumberField::fixedWidth, u"abc"_qs);
    EXPECT_EQ(vm().batchOptions().fixedWidth, 640);
    // The typed text stays while editing and gives way to the stored value after.
    EXPECT_EQ(panel()->numberField(NumberField::fixedWidth)->text(), u"abc"_qs);
    // Moving the focus to the other field ends the edit, and that is when the refused text is
    // replaced.
    panel()->numberField(NumberField::fixedHeight)->setFocus();
    EXPECT_EQ(panel()->numberField(NumberField::fixedWidth)->text(), u"640"_qs);
    // A side below one pixel is refused.
    type(NumberField::fixedHeight, u"-5"_qs);
    // 800 is the default height, unchanged by the refused entry.
    EXPECT_EQ(vm().batchOptions().fixedHeight, 800);
    type(NumberField::fixedHeight, u"0"_qs);
    EXPECT_EQ(vm().batchOptions().fixedHeight, 800);
    type(NumberField::fixedHeight, u"1e19"_qs);
    // "1e19" is refused; "1e1" was a number on the way.
    EXPECT_EQ(vm().batchOptions().fixedHeight, 10);
    panel()->numberField(NumberField::fixedWidth)->setFocus();
    EXPECT_EQ(panel()->numberField(NumberField::fixedHeight)->text(), u"10"_qs);
}

TEST_F(ImageBatchStudioPage, OptionsAndQueueSurviveSwitchingTabs)
{
    // A second view over the same state as the fixture's page. The options and the queue live in
    // the view model, which is what lets them outlast a tab's widgets.
    ImageToolsMainView main(state);
    main.resize(1100, 720);
    main.show();
    vm().setBatchItems({ item(u"a.png"_qs) });
    auto *studio = qobject_cast<ImageBatchStudioView *>(main.studio());
    ASSERT_TRUE(studio);
    studio->optionsPanel()->menu(Menu::format)->setCurrent(u"WebP (高压缩网页)"_qs);
    vm().setSelectedTab(ImageToolTab::stitch);
    vm().setSelectedTab(ImageToolTab::batch);
    // Fetched again after the switch rather than reusing the old pointer, as the tab may hold a
    // different widget by now.
    studio = qobject_cast<ImageBatchStudioView *>(main.studio());
    ASSERT_TRUE(studio);
    EXPECT_EQ(studio->optionsPanel()->menu(Menu::format)->current(), u"WebP (高压缩网页)"_qs);
    EXPECT_EQ(vm().batchItems().size(), 1);
    TestSupport::settle();
    EXPECT_TRUE(studio->queueList()->isVisible());
}

TEST_F(ImageBatchStudioPage, ARunOfThreeShowsItsProgressAndOpensItsFolder)
{
    ImageBatchRunArea *run = panel()->runArea();
    EXPECT_EQ(run->runButtonText(), u"开始批量处理 (0 张)"_qs);
    EXPECT_FALSE(run->runButton()->isEnabled());
    EXPECT_FALSE(run->openFolderButton()->isVisible());
    EXPECT_FALSE(run->progressBlock()->isVisible());
    vm().addBatchFiles({ image(u"a.png"_qs), image(u"b.png"_qs), image(u"c.png"_qs) });
    waitIdle();
    EXPECT_EQ(run->runButtonText(), u"开始批量处理 (3 张)"_qs);
    EXPECT_TRUE(run->runButton()->isEnabled());

    // What the progress block shows at each turn of the event loop.
    QStringList shown;
    bool sawSpinner = false;
    // The read is put off to the next turn of the event loop so that the run area has handled the
    // same signal first, whatever order the slots run in. Passing run as the context drops the
    // connection and pending timers with the widget.
    QObject::connect(&vm(), &ImageToolsViewModel::batchChanged, run, [&] {
        QTimer::singleShot(0, run, [&] {
            if (!run->progressBlock()->isVisible())
                return;
            sawSpinner = sawSpinner || run->runSpinner()->isVisible();
            EXPECT_FALSE(run->runButton()->isEnabled());
            EXPECT_TRUE(run->openFolderButton()->isVisible());
            // Repeats are skipped, so the list holds the changes of text and not the number of
            // signals.
            if (shown.isEmpty() || shown.last() != run->progressText())
                shown.append(run->progressText());
        });
    });
    click(run->runButton());
    // Checked before any waiting: the button's text must change within the click itself.
    EXPECT_EQ(run->runButtonText(), u"正在执行中..."_qs);
    waitIdle();
    // The share of finished files is cut, not rounded: 1 of 3 is 33% and 2 of 3 is 66%. No 100% is
    // expected, because the block is hidden again by the time it could be read.
    EXPECT_EQ(shown, (QStringList { u"0%"_qs, u"33%"_qs, u"66%"_qs }));
    EXPECT_TRUE(sawSpinner);
    EXPECT_FALSE(run->progressBlock()->isVisible());
    EXPECT_TRUE(run->runButton()->isEnabled());
    for (const ImageBatchItem &done : vm().batchItems())
        EXPECT_EQ(done.status.kind, BatchItemStatus::Kind::success);

    // The folder button depends on the last export and not on the queue, so it must outlive the
    // clearing.
    page->clearQueue();
    EXPECT_TRUE(run->openFolderButton()->isVisible());
    click(run->openFolderButton());
    ASSERT_EQ(opened.size(), 1);
    // The expected folder is taken from the view model rather than written out, so the test does
    // not depend on how the batch folder is named.
    EXPECT_EQ(opened.first(), vm().lastExportFolderURL()->toLocalFile());
}

} // namespace
