// The PDF tools page as a person uses it: the tool strip, the merge and images-to-PDF tools with
// their lists, drops, moves and run buttons, and images handed over from other pages.
#include "features/pdftools/views/ImageToPdfView.h"
#include "features/pdftools/views/PdfFiguresBox.h"
#include "features/pdftools/views/PdfListRow.h"
#include "features/pdftools/views/PdfMergeView.h"
#include "features/pdftools/views/PdfToImageView.h"
#include "features/pdftools/views/PdfToolsMainView.h"
#include "features/pdftools/views/PdfWatermarkView.h"

#include "features/pdftools/PdfFixtures.h"
#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/PdfToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/UserFolders.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Fixture for the page and tool tests: one state holding the PDF tools model alone, a folder for
// real files, and a list of the toasts shown so far. Tests build a view over vm() and state, act
// on either side, then compare the two.
class PdfToolsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty callback takes the place of the model's own, so nothing outside the test reacts
        // when the model calls it.
        vm().onReveal = [](const QString &) {};
        // The signal is only a nudge, so the text is read from the state. The visibility check
        // keeps a toast that goes away from being listed a second time.
        QObject::connect(&state, &KeloState::toastChanged, &state, [this] {
            if (state.isToastVisible())
                toasts << state.toastMessage();
        });
    }

    PdfToolsViewModel &vm() { return state.viewModel<PdfToolsViewModel>(); }
    // Waits for the model's work alone and gives false if it never reaches zero. Rows and labels
    // may catch up a turn later, which is why settle() often follows.
    bool idle()
    {
        return TestSupport::waitFor([this] { return vm().workInFlight() == 0; });
    }

    // Describes a PDF under /tmp that is not created, so pages and size are given rather than
    // read; use pdf() where something must open the file. The fresh id makes two items with the
    // same name two separate rows.
    static PdfFileItem pdfItem(const QString &name, qint64 pages, qint64 size = 1'200'000)
    {
        PdfFileItem item;
        item.id = QUuid::createUuid();
        item.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/") + name);
        item.fileName = name;
        item.pageCount = pages;
        item.fileSize = size;
        return item;
    }

    // The image counterpart of pdfItem(). Tests that need a decoded thumbnail replace fileURL with
    // a real file first; a zero size stands for dimensions not yet read.
    static ImageToPdfItem imageItem(const QString &name, QSizeF dimensions, qint64 size = 2048)
    {
        ImageToPdfItem item;
        item.id = QUuid::createUuid();
        item.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/") + name);
        item.fileName = name;
        item.dimensions = dimensions;
        item.fileSize = size;
        return item;
    }

    // Makes a real file in the folder, for the paths that open and read it.
    QUrl pdf(const QString &name, int pages)
    {
        return QUrl::fromLocalFile(PdfFixtures::makePdf(folder.path(), name, pages));
    }
    QUrl image(const QString &name)
    {
        return QUrl::fromLocalFile(PdfFixtures::makeImage(folder.path(), name, QSize(40, 30)));
    }

    // Drags urls over target and, unless only hovering, drops them there.
    static void drag(QWidget *view, QWidget *target, const QList<QUrl> &urls, bool drop)
    {
        QMimeData data;
        data.setUrls(urls);
        // The events go to the view, not to the target, so the target only supplies a point,
        // turned into the view's coordinates. The target has to be a descendant of the view for
        // mapTo() to work.
        const QPoint at = target->mapTo(view, target->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        // sendEvent() delivers before it returns, so the mime data can live on the stack. After a
        // hover without a drop the view still believes a drag is over it, until leave() or a drop.
        QCoreApplication::sendEvent(view, &enter);
        if (!drop)
            return;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &dropped);
    }

    static void leave(QWidget *view)
    {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(view, &event);
    }

    // The click goes to the row itself, at the middle of the button's rectangle, so the row
    // decides which button was hit. A disabled button is clicked just the same, which lets tests
    // show that it does nothing.
    static void click(PdfListRow *row, PdfListRow::Button button)
    {
        QTest::mouseClick(row, Qt::LeftButton, {}, row->buttonRect(button).center().toPoint());
    }

    QStringList mergeNames()
    {
        QStringList names;
        for (const PdfFileItem &item : vm().mergeItems())
            names << item.fileName;
        return names;
    }

    // Declared before the state, hence destroyed after it: the files outlast the model that reads
    // them.
    QTemporaryDir folder;
    KeloState state { { PdfToolsFeature::model() } };
    QStringList toasts;
};

// The tools' file dialogs open first in Downloads, then in the folder a file was last picked
// from, also in the next run; a folder gone since sends them back to Downloads.
TEST_F(PdfToolsPage, FileDialogsOpenInTheFolderLastPickedFrom)
{
    // Reads the folder before closing the panel. A panel that never opened gives an empty string,
    // so the comparison fails instead of the test crashing.
    const auto openedIn = [](QFileDialog *panel) {
        const QString folder = panel ? panel->directory().absolutePath() : QString();
        if (panel)
            panel->reject();
        return folder;
    };
    const QString downloads = QDir(UserFolders::downloadsFolder()).absolutePath();
    // The expected folder has to exist, or a machine without it would fail the first comparison
    // for the wrong reason.
    QDir().mkpath(downloads);
    QTemporaryDir picked;
    {
        // The scope ends this view before the later ones are built, so no panel or view is carried
        // over.
        PdfMergeView merge(vm(), state);
        merge.show();
        merge.addButton()->click();
        QFileDialog *panel = merge.openPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->directory().absolutePath(), downloads);
        // Emitted by hand, as if the person had accepted the dialog. The panel itself is still
        // open, so it is closed right after.
        emit panel->filesSelected(
            { PdfFixtures::makePdf(picked.path(), QStringLiteral("a.pdf"), 1) });
        openedIn(panel);
        // The picked PDF is read as work in flight; it has to be done before its folder is removed
        // below.
        ASSERT_TRUE(idle());
    }
    {
        // A second state plays the next run: it shares no memory with the first, so the folder
        // must come from what was stored. Using another tool here also shows that the tools share
        // one remembered folder.
        KeloState restarted { { PdfToolsFeature::model() } };
        PdfToImageView tool(restarted.viewModel<PdfToolsViewModel>(), restarted);
        tool.show();
        tool.fileButton()->click();
        EXPECT_EQ(openedIn(tool.openPanel()), QDir(picked.path()).absolutePath());
    }
    // Kept for the last check: falling back to Downloads must not bring the removed folder into
    // being again.
    const QString gone = picked.path();
    picked.remove();
    PdfMergeView merge(vm(), state);
    merge.show();
    merge.addButton()->click();
    EXPECT_EQ(openedIn(merge.openPanel()), downloads);
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// A protected PDF dropped on a tool is refused as one whose pages cannot be read, its cause
// first, and nothing asks for a password.
TEST_F(PdfToolsPage, AProtectedPdfDroppedOnAToolIsRefusedWithItsCause)
{
    // Chosen before the page is built, so the page opens with the watermark tool and tool() can be
    // cast at once.
    vm().setSelectedTab(PdfToolTab::watermark);
    PdfToolsMainView page(state);
    page.resize(1200, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto *watermark = qobject_cast<PdfWatermarkView *>(page.tool());
    ASSERT_TRUE(watermark);
    const QString locked = PdfFixtures::lockedCopy(pdf(QStringLiteral("a.pdf"), 2).toLocalFile(),
        folder.filePath(QStringLiteral("产品手册.pdf")), "open sesame");
    drag(watermark, watermark->dropZone(), { QUrl::fromLocalFile(locked) }, true);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_FALSE(vm().watermarkSourceItem());
    // value() gives an empty string for index -1, so a run without any toast fails the comparison,
    // where last() on an empty list would not be allowed.
    EXPECT_EQ(toasts.value(toasts.size() - 1),
        QStringLiteral("文件受密码保护，无法读取此 PDF 的页面信息"));
    // A password question would be a modal dialog, so having none active shows that none was
    // asked.
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(PdfToolsPage, TabsSwitchAtOnceFromTheirPaddingAndKeepEachToolsData)
{
    PdfToolsMainView page(state);
    page.resize(1200, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Set on the model while the page is up; the count of 1 checked further down depends on it.
    vm().setMergeItems({ pdfItem(QStringLiteral("a.pdf"), 2) });
    // No tab was chosen, so this is the one the model starts with.
    EXPECT_EQ(page.toolTab(), PdfToolTab::merge);
    EXPECT_TRUE(qobject_cast<PdfMergeView *>(page.tool()));
    EXPECT_EQ(
        page.shownDescription(), QStringLiteral("按自定义次序批量拼接多个 PDF 为单一完整文档"));

    // Clicking the selected tab keeps its view.
    QPointer<QWidget> merge = page.tool();
    // The old view is held in a QPointer, which turns null when its widget is deleted. That serves
    // two checks: the same view after this click, and a deleted one after a real switch.
    QTest::mouseClick(
        page.bar(), Qt::LeftButton, {}, page.tabRect(PdfToolTab::merge).center().toPoint());
    TestSupport::settle();
    EXPECT_EQ(page.tool(), merge.data());

    // The left padding of the watermark tab, clear of its icon and title.
    const QRectF watermark = page.tabRect(PdfToolTab::watermark);
    QTest::mouseClick(page.bar(), Qt::LeftButton, {},
        QPoint(int(watermark.left() + 4), int(watermark.center().y())));
    // No settle() between the click and these checks: the model, the tab and the description must
    // all have switched by the time the click returns.
    EXPECT_EQ(vm().selectedTab(), PdfToolTab::watermark);
    EXPECT_EQ(page.toolTab(), PdfToolTab::watermark);
    EXPECT_EQ(page.shownDescription(),
        QStringLiteral("自定义倾斜平铺防盗文字水印、页面旋转与密码学安全加密"));
    TestSupport::settle();
    // The merge view is destroyed on a switch, not hidden, so pointers to a tool's widgets must
    // not be kept across tabs.
    EXPECT_FALSE(merge);

    const QRectF imageTab = page.tabRect(PdfToolTab::imageToPdf);
    // Three pixels in from the right edge and two up from the bottom: the whole rectangle of the
    // tab takes clicks, corners included.
    QTest::mouseClick(page.bar(), Qt::LeftButton, {},
        QPoint(int(imageTab.right() - 3), int(imageTab.bottom() - 2)));
    EXPECT_TRUE(qobject_cast<ImageToPdfView *>(page.tool()));
    EXPECT_EQ(
        page.shownDescription(), QStringLiteral("多张照片或扫描截图按顺序合成为标准 PDF 文档"));

    QTest::mouseClick(
        page.bar(), Qt::LeftButton, {}, page.tabRect(PdfToolTab::merge).center().toPoint());
    auto *back = qobject_cast<PdfMergeView *>(page.tool());
    ASSERT_TRUE(back);
    // This is a newly made view, and it lists the item because the list lives in the model rather
    // than in the view.
    EXPECT_EQ(back->list()->count(), 1);

    // A change made elsewhere reaches the page on the next turn.
    vm().setSelectedTab(PdfToolTab::split);
    TestSupport::settle();
    EXPECT_EQ(page.toolTab(), PdfToolTab::split);

    // A narrow window cuts the description on its one line.
    page.resize(700, 700);
    TestSupport::settle();
    EXPECT_TRUE(page.shownDescription().endsWith(QStringLiteral("…")));
    EXPECT_LE(page.descriptionRect().height(), 44);
}

TEST_F(PdfToolsPage, MergeShowsEmptyAndListedStatesWithTheirTotalsAndRules)
{
    PdfMergeView view(vm(), state);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.dropZone()->isVisible());
    EXPECT_FALSE(view.list()->isVisible());
    EXPECT_FALSE(view.clearButton()->isVisible());
    EXPECT_EQ(view.badgeText(), QString());
    // The figures come in a fixed order here, files in row 0 and pages in row 1, and the checks
    // below rely on it.
    EXPECT_EQ(view.figures()->rows().at(0).figure, QStringLiteral("0 个"));
    EXPECT_EQ(view.figures()->rows().at(1).figure, QStringLiteral("0 页"));
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("一键合并导出 PDF (0 份)"));
    EXPECT_FALSE(view.runButton()->isEnabled());
    EXPECT_EQ(view.runButton()->fillColor(), Theme::textTertiary());
    EXPECT_EQ(view.dropZone()->chooseButton()->text(), QStringLiteral("选取本地 PDF 文件"));

    // One file: both arrows dimmed and inert, merging still not allowed.
    const PdfFileItem only = pdfItem(QStringLiteral("季度报告.pdf"), 12);
    // One item is the edge case for both arrows, being first and last at once, and it is one short
    // of what a merge needs.
    vm().setMergeItems({ only });
    TestSupport::settle();
    EXPECT_FALSE(view.dropZone()->isVisible());
    EXPECT_TRUE(view.clearButton()->isVisible());
    EXPECT_EQ(view.badgeText(), QStringLiteral("1 个"));
    PdfListRow *row = view.list()->rowOf(only.id);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isButtonEnabled(PdfListRow::Button::up));
    EXPECT_FALSE(row->isButtonEnabled(PdfListRow::Button::down));
    EXPECT_EQ(row->buttonColor(PdfListRow::Button::up),
        Painting::withOpacity(Theme::textTertiary(), 0.4));
    EXPECT_EQ(row->look().placeholderSymbol, QStringLiteral("doc.text.fill"));
    // Sizes count in thousands: 1,200,000 bytes read as 1.2 MB.
    EXPECT_EQ(row->infoTexts(),
        (QStringList { QStringLiteral("12 页"), QStringLiteral("•"), QStringLiteral("1.2 MB") }));
    // Both arrows are clicked although dimmed, to show that the row ignores them rather than just
    // looking disabled.
    click(row, PdfListRow::Button::up);
    click(row, PdfListRow::Button::down);
    EXPECT_EQ(vm().mergeItems().size(), 1);
    EXPECT_FALSE(view.runButton()->isEnabled());
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("一键合并导出 PDF (1 份)"));

    // Two files: allowed, in the accent; totals add the pages.
    vm().setMergeItems({ only, pdfItem(QStringLiteral("合同附件.pdf"), 3) });
    TestSupport::settle();
    EXPECT_EQ(view.badgeText(), QStringLiteral("2 个"));
    // 12 pages and 3 pages make 15.
    EXPECT_EQ(view.figures()->rows().at(1).figure, QStringLiteral("15 页"));
    EXPECT_TRUE(view.runButton()->isEnabled());
    EXPECT_EQ(view.runButton()->fillColor(), Theme::accent());
    // The row was fetched while the list had one item. It can still be used because the item kept
    // its id, and a row belongs to an id; only its down arrow has changed, now that something
    // follows it.
    EXPECT_TRUE(row->isButtonEnabled(PdfListRow::Button::down));
    EXPECT_FALSE(
        view.list()->rowOf(vm().mergeItems().at(1).id)->isButtonEnabled(PdfListRow::Button::down));

    // "清空" empties the list at once, without a question or a toast.
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    // Checked before settle(): the model is empty as soon as the click returns, while the drop
    // zone comes back only on the next turn.
    EXPECT_TRUE(vm().mergeItems().isEmpty());
    TestSupport::settle();
    EXPECT_TRUE(view.dropZone()->isVisible());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(PdfToolsPage, MergeIsBusyWhileItRunsAndTheNameFollowsTheField)
{
    PdfMergeView view(vm(), state);
    view.resize(1000, 700);
    view.show();
    // Real files, since the merge further down has to read them.
    vm().addMergeFiles({ pdf(QStringLiteral("a.pdf"), 1), pdf(QStringLiteral("b.pdf"), 2) });
    ASSERT_TRUE(idle());
    // The keys are added after the name already in the field, which shows that the field starts
    // with the model's own name. This covers field to model; the lines after it cover model to
    // field.
    QTest::keyClicks(view.nameField(), QStringLiteral("-2024"));
    EXPECT_EQ(vm().mergeOutputName(), QStringLiteral("合并文档-2024"));
    vm().setMergeOutputName(QStringLiteral("年报"));
    // Called directly to bring the view up to date without waiting for a turn of the event loop.
    view.refresh();
    EXPECT_EQ(view.nameField()->text(), QStringLiteral("年报"));

    QTest::mouseClick(view.runButton(), Qt::LeftButton);
    // The click only starts the merge. No turn of the event loop lies between it and these checks,
    // so the result cannot have been delivered yet; waiting here could let two such small files
    // finish and lose the busy state.
    ASSERT_TRUE(vm().isMerging());
    view.refresh();
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("正在合并中..."));
    EXPECT_TRUE(view.runButton()->isSpinnerShown());
    EXPECT_FALSE(view.runButton()->isEnabled());
    // The list stays usable meanwhile.
    EXPECT_TRUE(view.addButton()->isEnabled());
    ASSERT_TRUE(idle());
    TestSupport::settle();
    EXPECT_FALSE(view.runButton()->isSpinnerShown());
    EXPECT_TRUE(view.runButton()->isEnabled());
    EXPECT_EQ(toasts.last(), QStringLiteral("PDF 合并成功！已保存至「下载」文件夹"));
}

TEST_F(PdfToolsPage, MovingTheMiddleOfThreeRowsReordersAndRenumbers)
{
    const QList<PdfFileItem> three = { pdfItem(QStringLiteral("1.pdf"), 1),
        pdfItem(QStringLiteral("2.pdf"), 1), pdfItem(QStringLiteral("3.pdf"), 1) };
    // Each direction starts from the same three items in a new view, so the second pass does not
    // depend on what the first moved or removed.
    for (const PdfListRow::Button button : { PdfListRow::Button::down, PdfListRow::Button::up }) {
        vm().setMergeItems(three);
        PdfMergeView view(vm(), state);
        view.resize(1000, 700);
        view.show();
        TestSupport::settle();
        int writes = 0;
        // Connected after settle(), so only the signals from the click are counted. The view is
        // the context object, so the connection ends with it and the counter is not touched after
        // the pass.
        QObject::connect(&vm(), &PdfToolsViewModel::mergeChanged, &view, [&] { ++writes; });
        click(view.list()->rowOf(three[1].id), button);
        // The view model signals twice for one move, so a listener may see the list for a moment
        // with the moved item absent.
        EXPECT_EQ(writes, 2); // a removal, then an insertion
        TestSupport::settle();
        // From 1, 2, 3 the middle item moves down to give 1, 3, 2, or up to give 2, 1, 3.
        if (button == PdfListRow::Button::down)
            EXPECT_EQ(mergeNames(), (QStringList { "1.pdf", "3.pdf", "2.pdf" }));
        else
            EXPECT_EQ(mergeNames(), (QStringList { "2.pdf", "1.pdf", "3.pdf" }));
        // The number counts from one: the moved item ends at index 2, shown as 3, or at index 0,
        // shown as 1.
        EXPECT_EQ(view.list()->rowOf(three[1].id)->look().number,
            button == PdfListRow::Button::down ? 3 : 1);
        // The remove button takes the row's own item.
        click(view.list()->rowOf(three[0].id), PdfListRow::Button::remove);
        // The first item is removed by its id although it may no longer be at the top: after the
        // move up it sits at index 1.
        EXPECT_EQ(vm().mergeItems().size(), 2);
        TestSupport::settle();
        EXPECT_FALSE(view.list()->rowOf(three[0].id));
    }
}

TEST_F(PdfToolsPage, EachDroppedFileIsOneCallAndOnlyTheEmptyStateLightsUp)
{
    PdfMergeView view(vm(), state);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Over the options panel while the list is empty: the drop zone lights up.
    drag(&view, view.runButton(), { pdf(QStringLiteral("a.pdf"), 1) }, false);
    // The drag was over the run button, so the view as a whole takes drags and passes the
    // highlight on to its drop zone.
    EXPECT_TRUE(view.isTargetedForDrop());
    EXPECT_EQ(view.dropZone()->shownTitle(), QStringLiteral("松开鼠标立即导入 PDF"));
    EXPECT_EQ(view.dropZone()->outlineWidth(), 2);
    EXPECT_EQ(view.dropZone()->outlineColor(), Theme::accent());
    EXPECT_EQ(view.dropZone()->discColor(), Theme::accentSoft());
    leave(&view);
    EXPECT_EQ(view.dropZone()->shownTitle(), QStringLiteral("拖拽多个 PDF 文件到这里"));
    EXPECT_EQ(view.dropZone()->outlineColor(), Theme::border());

    // Three files at once (and a text file): one call each, so one count toast each.
    const QFileInfo notes(folder.path() + QStringLiteral("/notes.txt"));
    // The text file is not written to disk; it gives neither an item nor a toast, and the PDFs
    // around it keep their order.
    drag(&view, view.dropZone(),
        { pdf(QStringLiteral("a.pdf"), 1), pdf(QStringLiteral("b.pdf"), 2),
            QUrl::fromLocalFile(notes.filePath()), pdf(QStringLiteral("c.pdf"), 3) },
        true);
    // The highlight ends with the drop itself, before the dropped files have been read.
    EXPECT_FALSE(view.isTargetedForDrop());
    ASSERT_TRUE(idle());
    EXPECT_EQ(mergeNames(), (QStringList { "a.pdf", "b.pdf", "c.pdf" }));
    // Three toasts of one file each. Handing over the three PDFs in one call would give a single
    // toast with a count of 3.
    EXPECT_EQ(toasts, QStringList(3, QStringLiteral("已添加 1 个待合并 PDF")));

    // With rows listed a drag shows nothing, and a drop on the list still adds.
    TestSupport::settle();
    // The list must have taken up its rows first, hence the settle(): the drop zone is hidden only
    // then.
    drag(&view, view.list(), { pdf(QStringLiteral("d.pdf"), 1) }, false);
    EXPECT_FALSE(view.dropZone()->isVisible());
    drag(&view, view.list(), { pdf(QStringLiteral("d.pdf"), 1) }, true);
    ASSERT_TRUE(idle());
    // Three from the drop before and one more. The hover alone added nothing, or there would be
    // five.
    EXPECT_EQ(vm().mergeItems().size(), 4);
}

TEST_F(PdfToolsPage, RowsAreMadeOnlyAsTheyScrollIntoViewAndKeptById)
{
    QList<PdfFileItem> items;
    // Far more rows than the view can hold, so making one for each item would show in the count at
    // once.
    for (int i = 0; i < 500; ++i)
        items << pdfItem(QStringLiteral("%1.pdf").arg(i), 1);
    vm().setMergeItems(items);
    PdfMergeView view(vm(), state);
    view.resize(1000, 700);
    view.show();
    TestSupport::settle();
    const int made = view.list()->madeRowCount();
    EXPECT_GT(made, 0);
    // A loose bound, so a small change in row height does not break the test while making all 500
    // still would.
    EXPECT_LT(made, 20);
    PdfListRow *first = view.list()->rowOf(items.first().id);
    ASSERT_TRUE(first);
    view.list()->scrollArea()->verticalScrollBar()->setValue(
        view.list()->scrollArea()->verticalScrollBar()->maximum());
    TestSupport::settle();
    EXPECT_TRUE(view.list()->rowOf(items.last().id));
    // Rows made earlier are kept after scrolling away, so the count may grow to two viewfuls. The
    // 2 leaves room for rows cut off at the edges.
    EXPECT_LT(view.list()->madeRowCount(), 2 * made + 2);
    // A change of one item refreshes that row; the others in view keep their look.
    PdfListRow *neighbour = view.list()->rowOf(items.at(498).id);
    ASSERT_TRUE(neighbour);
    // The next to last item, in view beside the one that changes. Its count of requested repaints
    // is compared before and after.
    const int repaints = neighbour->repaintsAsked();
    // A copy is changed and the whole list is set again, so the view has to find out by itself
    // which item differs.
    QList<PdfFileItem> changed = vm().mergeItems();
    changed.last().pageCount = 9;
    vm().setMergeItems(changed);
    TestSupport::settle();
    EXPECT_EQ(view.list()->rowOf(items.last().id)->infoTexts().first(), QStringLiteral("9 页"));
    EXPECT_EQ(neighbour->repaintsAsked(), repaints);
    // The same pointer as before the scroll: a row out of view is kept under its id and not made
    // anew.
    EXPECT_EQ(view.list()->rowOf(items.first().id), first);
}

TEST_F(PdfToolsPage, ImageRowsShowSizeOnlyWithAWidthAndThePlaceholderPhoto)
{
    ImageToPdfView view(vm(), state);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("生成多页 PDF (0 张)"));
    EXPECT_FALSE(view.runButton()->isEnabled());
    EXPECT_EQ(view.figures()->rows().at(0).figure, QStringLiteral("0 页"));
    // The fractions tell cutting from rounding: 1200.7 has to read as 1200, where rounding would
    // give 1201. In the same way 2400 bytes read as 2 KB.
    ImageToPdfItem sized = imageItem(QStringLiteral("a.png"), QSizeF(1200.7, 800.2), 2400);
    sized.fileURL = image(QStringLiteral("a.png"));
    // Without a width the row leaves the dimensions out, separator included, and starts with the
    // file size.
    ImageToPdfItem unread = imageItem(QStringLiteral("b.heic"), QSizeF(0, 0), 512);
    unread.fileURL = QUrl::fromLocalFile(PdfFixtures::brokenPdf(folder.path(), "b.heic"));
    vm().setImageToPdfItems({ sized, unread });
    // Before their thumbnails are decoded both rows show the placeholder.
    view.refresh();
    EXPECT_EQ(view.badgeText(), QStringLiteral("2 张"));
    for (const ImageToPdfItem &item : { sized, unread }) {
        EXPECT_EQ(
            view.list()->rowOf(item.id)->look().placeholderSymbol, QStringLiteral("photo.fill"));
        EXPECT_FALSE(view.list()->rowOf(item.id)->look().thumbnail);
    }
    EXPECT_EQ(
        view.list()->rowOf(unread.id)->infoTexts(), QStringList { QStringLiteral("512 字节") });
    // Decoding counts as work in flight; settle() then lets the rows take up the results.
    ASSERT_TRUE(idle());
    TestSupport::settle();
    EXPECT_EQ(view.list()->rowOf(sized.id)->infoTexts(),
        (QStringList {
            QStringLiteral("1200 × 800"), QStringLiteral("•"), QStringLiteral("2 KB") }));
    EXPECT_TRUE(view.list()->rowOf(sized.id)->look().thumbnail);
    // A file that is no picture says so in its row, with the warning in place of the photo.
    EXPECT_EQ(view.list()->rowOf(unread.id)->infoTexts(),
        (QStringList {
            QStringLiteral("512 字节"), QStringLiteral("•"), QStringLiteral("无法解析图片") }));
    EXPECT_EQ(view.list()->rowOf(unread.id)->look().placeholderSymbol,
        QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("生成多页 PDF (2 张)"));
    // The unreadable file still counts as a page in the figures and in the title, and it does not
    // block the run button.
    EXPECT_TRUE(view.runButton()->isEnabled());
    EXPECT_EQ(view.figures()->rows().at(0).figure, QStringLiteral("2 页"));
}

TEST_F(PdfToolsPage, OnlyTheRowsInViewDecodeTheirThumbnailsAndRowsScrolledToFollow)
{
    // The first photo is cut short: its row says so once it is decoded.
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString cut = QDir(folder.path()).filePath(QStringLiteral("cut.jpg"));
    ASSERT_TRUE(photo.save(cut, "JPEG"));
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::ReadWrite));
    // A JPEG states its dimensions near the start, so half the file still gives 300 × 200 and part
    // of the picture. That makes it a third case beside a good file and one that is no picture.
    ASSERT_TRUE(cutFile.resize(cutFile.size() / 2));
    cutFile.close();
    QList<QUrl> urls { QUrl::fromLocalFile(cut) };
    // Names run from p01.png to p39.png, padded to two digits; with the cut photo that makes 40
    // items.
    for (int i = 1; i < 40; ++i)
        urls << image(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')));

    ImageToPdfView view(vm(), state);
    view.resize(1000, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    vm().addImageToPdfItems(urls);
    // Two waits for two stages: the first covers adding the files. settle() then lets the view lay
    // out its rows and ask for the thumbnails in sight, and the second wait covers those.
    ASSERT_TRUE(idle());
    TestSupport::settle();
    ASSERT_TRUE(idle());
    // A row out of view may not have been made at all, or be made and hidden; both count as not in
    // view.
    const auto inView = [&](const ImageToPdfItem &item) {
        const PdfListRow *row = view.list()->rowOf(item.id);
        return row && row->isVisible();
    };
    // A reference into the model rather than a copy, so the loop reads the thumbnails as they are
    // now.
    const QList<ImageToPdfItem> &items = vm().imageToPdfItems();
    ASSERT_EQ(items.size(), 40);
    int shown = 0;
    for (const ImageToPdfItem &item : items) {
        // Compared both ways: a visible row without a thumbnail fails, and so does a thumbnail
        // decoded for a row nobody sees.
        EXPECT_EQ(bool(item.thumbnail), inView(item)) << item.fileName.toStdString();
        shown += inView(item) ? 1 : 0;
    }
    // Guards the loop above, which would also pass if no row or every row were in view and
    // decoded.
    EXPECT_GT(shown, 2);
    EXPECT_LT(shown, 12);
    const PdfListRow *cutRow = view.list()->rowOf(items.first().id);
    // A picture cut short keeps both its thumbnail and its dimensions; the warning is added after
    // them and does not replace them.
    EXPECT_TRUE(cutRow->look().thumbnail);
    EXPECT_EQ(cutRow->infoTexts().first(), QStringLiteral("300 × 200"));
    EXPECT_EQ(cutRow->infoTexts().last(), QStringLiteral("图片文件不完整，只读到了一部分"));

    // Scrolled to the end, the last rows get theirs; those scrolled past keep what they had.
    QScrollBar *bar = view.list()->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Waits for the thumbnail itself, not for idle(): right after the scroll nothing may have been
    // asked for yet, and idle() would return at once.
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return bool(vm().imageToPdfItems().last().thumbnail); }));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(vm().imageToPdfItems().first().thumbnail);
    // The bar jumps straight to its end, so the middle is never shown. With fewer than 12 rows in
    // view, the top covers at most indexes 0 to 10 and a like number at the end starts at 29,
    // leaving 20 outside both.
    EXPECT_FALSE(vm().imageToPdfItems().at(20).thumbnail);
}

TEST_F(PdfToolsPage, ThePageSizeMenuWritesTheOptionAndItsDescription)
{
    ImageToPdfView view(vm(), state);
    view.show();
    EXPECT_EQ(view.pageSizeMenu()->current(), QStringLiteral("原图自适应 (无白边)"));
    EXPECT_EQ(view.pageSizeDescriptionLabel()->text(),
        QStringLiteral("按照每张图片的原生宽高铺满，无白边"));
    EXPECT_EQ(view.pageSizeMenu()->options(),
        (QStringList { QStringLiteral("原图自适应 (无白边)"), QStringLiteral("A4 纵向 (标准文档)"),
            QStringLiteral("A4 横向 (宽幅展示)") }));
    view.pageSizeMenu()->setCurrent(QStringLiteral("A4 横向 (宽幅展示)"));
    // The option reaches the model at once; the description label follows only with the refresh
    // below.
    EXPECT_EQ(vm().imageToPdfPageSize(), PdfPageSizeOption::a4Landscape);
    view.refresh();
    EXPECT_EQ(view.pageSizeDescriptionLabel()->text(),
        QStringLiteral("将图片等比缩放并居中放置在标准 A4 页面中"));
    // Portrait is asked for through the static function, without touching the menu: both A4
    // options share one description.
    EXPECT_EQ(ImageToPdfView::pageSizeDescription(PdfPageSizeOption::a4Portrait),
        QStringLiteral("将图片等比缩放并居中放置在标准 A4 页面中"));
}

TEST_F(PdfToolsPage, HandedOverImagesLandInTheImageToolWithTheHandOffsToastLast)
{
    const QUrl a = image(QStringLiteral("a.png"));
    const QUrl b = image(QStringLiteral("b.jpg"));
    // The GIF does not exist on disk and is turned down as an unsupported format, so it shows up
    // only in the count of filtered files.
    state.sendFilesToImageToPdf({ a, QUrl::fromLocalFile(QStringLiteral("/tmp/x.gif")), b });
    EXPECT_EQ(state.selectedNav(), NavSection::pdfTools);
    EXPECT_EQ(vm().selectedTab(), PdfToolTab::imageToPdf);
    ASSERT_TRUE(idle());
    TestSupport::settle();
    ASSERT_EQ(vm().imageToPdfItems().size(), 2);
    // Order matters: the tool reports its own count first, and the hand-off's fuller message comes
    // after it. Three files sent, two taken, one filtered.
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("已添加 2 张图片"),
            QStringLiteral("已将 2 张图片导入图片转PDF (已过滤 1 个不支持文件)") }));

    // Nothing usable: the refusal, and the page stays where it is.
    toasts.clear();
    // The tab and the section are both moved away first, so a refusal that still switched the page
    // would be noticed.
    vm().setSelectedTab(PdfToolTab::merge);
    state.setSelectedNav(NavSection::memos);
    state.sendFilesToImageToPdf({ QUrl::fromLocalFile(QStringLiteral("/tmp/x.gif")) });
    EXPECT_EQ(toasts,
        QStringList { QStringLiteral(
            "所选文件中没有支持转PDF的图片格式 (支持 JPG, PNG, WEBP, HEIC, TIFF, BMP)") });
    EXPECT_EQ(state.selectedNav(), NavSection::memos);
    EXPECT_EQ(vm().selectedTab(), PdfToolTab::merge);

    // A FIFO named like a picture arrives nowhere: the tool's refusal stays, not a count of 1.
    toasts.clear();
    const QString fifo = QDir(folder.path()).filePath(QStringLiteral("pipe.jpg"));
    // Opening a FIFO to read normally blocks until someone writes to it, so code that simply
    // opened the file would hang here. The name ends in .jpg to get it past a check by extension.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    state.sendFilesToImageToPdf({ QUrl::fromLocalFile(fifo) });
    ASSERT_TRUE(idle());
    TestSupport::settle();
    // The only toast: the hand-off must not follow it with a message that claims one imported
    // picture.
    EXPECT_EQ(toasts, QStringList { QStringLiteral("未添加: pipe.jpg（不是普通文件）") });
    // Still the two from the first part of the test.
    EXPECT_EQ(vm().imageToPdfItems().size(), 2);
}

// The pictures' states on the whole page, in each appearance: a drag lighting the empty merge
// list's drop zone, three PDFs listed with their totals, and images listed in the image tool.
TEST_F(PdfToolsPage, PicturesOfTheTools)
{
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        ThemeManager::shared().setAppearanceMode(mode);
        const QString suffix
            = mode == AppearanceMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        // The model is shared by both passes, so the lists of the light one are cleared before the
        // dark one starts.
        vm().setMergeItems({});
        vm().setSelectedTab(PdfToolTab::merge);
        PdfToolsMainView page(state);
        page.resize(1100, 680);
        page.show();
        TestSupport::settle();
        auto *merge = qobject_cast<PdfMergeView *>(page.tool());
        ASSERT_TRUE(merge);
        // Hover only: with no leave event yet the highlight stays on while the screenshot is
        // taken.
        drag(page.tool(), merge->dropZone(), { pdf(QStringLiteral("a.pdf"), 1) }, false);
        page.update();
        EXPECT_TRUE(merge->isTargetedForDrop());
        EXPECT_EQ(merge->dropZone()->shownTitle(), QStringLiteral("松开鼠标立即导入 PDF"));
        EXPECT_EQ(merge->dropZone()->outlineColor(), Theme::accent());
        TestSupport::saveScreenshot(&page, QStringLiteral("pdftools-merge-drag-") + suffix);
        // Ends the hover before the list is filled, so the next picture carries no trace of the
        // drag.
        leave(page.tool());

        // The last name is long on purpose, to show in the picture how a row handles it. The pages
        // add up to 12 + 3 + 48 = 63.
        const QList<PdfFileItem> pdfs { pdfItem(QStringLiteral("季度报告.pdf"), 12, 2'400'000),
            pdfItem(QStringLiteral("合同附件.pdf"), 3, 380'000),
            pdfItem(QStringLiteral("一份名字非常非常长的产品手册以及它的全部附录和勘误表说明.pdf"),
                48, 12'800'000) };
        vm().setMergeItems(pdfs);
        TestSupport::settle();
        EXPECT_FALSE(merge->dropZone()->isVisible());
        EXPECT_EQ(merge->badgeText(), QStringLiteral("3 个"));
        for (const PdfFileItem &item : pdfs)
            EXPECT_TRUE(merge->list()->rowOf(item.id)) << item.fileName.toStdString();
        EXPECT_EQ(merge->figures()->rows().at(1).figure, QStringLiteral("63 页"));
        EXPECT_EQ(merge->runButton()->look().title, QStringLiteral("一键合并导出 PDF (3 份)"));
        EXPECT_EQ(merge->runButton()->fillColor(), Theme::accent());
        TestSupport::saveScreenshot(&page, QStringLiteral("pdftools-merge-") + suffix);

        // This item gets a real file behind it, so a thumbnail can be decoded; the one after it
        // gets a file that is no picture, for the warning symbol.
        ImageToPdfItem sunset = imageItem(QStringLiteral("海边日落.jpg"), QSizeF(1200, 800));
        sunset.fileURL = QUrl::fromLocalFile(PdfFixtures::makeImage(
            folder.path(), sunset.fileName, QSize(1200, 800), QColor(0xF7, 0x97, 0x1E), "JPEG"));
        ImageToPdfItem unread = imageItem(QStringLiteral("未读出.heic"), QSizeF(0, 0));
        unread.fileURL
            = QUrl::fromLocalFile(PdfFixtures::brokenPdf(folder.path(), unread.fileName));
        vm().setImageToPdfItems({ sunset, unread });
        // From here on the merge pointer is not to be used: switching tabs destroys that view, and
        // the new tool is fetched from the page.
        vm().setSelectedTab(PdfToolTab::imageToPdf);
        TestSupport::settle();
        auto *images = qobject_cast<ImageToPdfView *>(page.tool());
        ASSERT_TRUE(images);
        EXPECT_EQ(images->badgeText(), QStringLiteral("2 张"));
        ASSERT_TRUE(images->list()->rowOf(unread.id));
        EXPECT_EQ(images->list()->rowOf(unread.id)->look().placeholderSymbol,
            QStringLiteral("exclamationmark.triangle.fill"));
        EXPECT_TRUE(images->list()->rowOf(sunset.id)->look().thumbnail);
        EXPECT_EQ(images->runButton()->look().title, QStringLiteral("生成多页 PDF (2 张)"));
        EXPECT_EQ(images->runButton()->fillColor(), Theme::accent());
        TestSupport::saveScreenshot(&page, QStringLiteral("pdftools-imageToPdf-") + suffix);
    }
    // The theme manager is shared by the whole process, so the light appearance is put back for
    // the tests that follow.
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
}

} // namespace
