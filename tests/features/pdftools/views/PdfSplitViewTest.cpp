// The split page: the header's badge and selection tools, the grid's cards and hover buttons,
// the range field, the action cards and the full-size preview.
#include "features/pdftools/views/PdfSplitView.h"
#include "features/pdftools/views/PdfPageGrid.h"
#include "features/pdftools/views/PdfPagePreviewDialog.h"

#include "features/pdftools/PdfFixtures.h"
#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/PdfToolsViewModel.h"

#include "core/ui/PaintedButton.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Exercises the split page from both ends: clicks and keys on the widgets are checked in the view
// model, and view model changes are checked in the widgets. The selection is the state shared by
// the badge, the grid, the range field, the action cards and the preview, so most tests change it
// in one place and read it in another. A test normally loads a document first and then builds the
// page, which settles before it is handed over. Indexes count from 0 while page numbers count from
// 1, so index 1 is page 2.
class PdfSplitPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vm().onReveal = [](const QString &) {};
        QObject::connect(&state, &KeloState::toastChanged, &state, [this] {
            if (state.isToastVisible())
                toasts << state.toastMessage();
        });
    }

    PdfToolsViewModel &vm() { return state.viewModel<PdfToolsViewModel>(); }
    // Both the work counter and the page-loading flag must be clear before a test may rely on
    // thumbnails being there or absent.
    bool idle()
    {
        return TestSupport::waitFor(
            [this] { return vm().workInFlight() == 0 && !vm().isLoadingPages(); });
    }
    void load(int pages)
    {
        vm().loadSplitSource(QUrl::fromLocalFile(
            PdfFixtures::makePdf(folder.path(), QStringLiteral("doc.pdf"), pages)));
        ASSERT_TRUE(idle());
    }
    std::unique_ptr<PdfSplitView> page()
    {
        auto view = std::make_unique<PdfSplitView>(vm(), state);
        view->resize(1200, 800);
        view->show();
        // ASSERT_TRUE needs a function that returns void, so this helper, which returns the view,
        // uses EXPECT_TRUE.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        TestSupport::settle();
        return view;
    }
    // Reads the flags in the view model, not what the grid draws, and gives page numbers in
    // document order.
    QList<qint64> selected()
    {
        QList<qint64> numbers;
        for (const PdfPageItem &p : vm().splitPages()) {
            if (p.isSelected)
                numbers << p.pageNumber;
        }
        return numbers;
    }

    // Outlives the state declared after it, because members are destroyed in reverse order.
    QTemporaryDir folder;
    KeloState state { { PdfToolsFeature::model() } };
    QStringList toasts;
};

TEST_F(PdfSplitPage, BadgeSelectAllAndRotateSelectedFollowTheSelection)
{
    load(5);
    auto view = page();
    // A freshly loaded document starts with every page selected, so the first click on the
    // select-all button clears the selection.
    EXPECT_EQ(view->badgeText(), QStringLiteral("已选中 5 / 5 页"));
    EXPECT_EQ(view->selectAllText(), QStringLiteral("取消全选"));
    EXPECT_EQ(view->runButton()->look().title, QStringLiteral("提取选中的 5 个页面"));
    QTest::mouseClick(view->selectAllButton(), Qt::LeftButton);
    view->refresh();
    EXPECT_EQ(view->badgeText(), QStringLiteral("已选中 0 / 5 页"));
    EXPECT_EQ(view->selectAllText(), QStringLiteral("全选"));
    EXPECT_FALSE(view->rotateSelectedButton()->isEnabled());
    EXPECT_FALSE(view->rotateLeftButton()->isEnabled());
    EXPECT_EQ(view->runButton()->look().title, QStringLiteral("请先在网格中勾选页面"));
    EXPECT_FALSE(view->runButton()->isEnabled());
    // The button is disabled at this point, so the click must have no effect; a toast would show
    // that the action ran.
    QTest::mouseClick(view->rotateSelectedButton(), Qt::LeftButton);
    EXPECT_TRUE(toasts.isEmpty());

    QTest::mouseClick(view->quickButtons().at(1), Qt::LeftButton); // 奇数页
    view->refresh();
    EXPECT_EQ(selected(), (QList<qint64> { 1, 3, 5 }));
    // A partial selection, 3 of 5, still offers to select all. The label turns to deselecting only
    // when no page is left out.
    EXPECT_EQ(view->selectAllText(), QStringLiteral("全选"));
    EXPECT_TRUE(view->rotateSelectedButton()->isEnabled());
    QTest::mouseClick(view->rotateSelectedButton(), Qt::LeftButton);
    EXPECT_EQ(toasts.last(), QStringLiteral("已旋转选中的 3 个页面"));

    // The delete action with every page selected cannot run.
    QTest::mouseClick(view->selectAllButton(), Qt::LeftButton);
    QTest::mouseClick(view->actionCards().at(2), Qt::LeftButton);
    view->refresh();
    EXPECT_EQ(vm().splitAction(), SplitAction::deleteSelected);
    EXPECT_EQ(view->runButton()->look().title, QStringLiteral("不能排除所有页面"));
    EXPECT_FALSE(view->runButton()->isEnabled());
}

TEST_F(PdfSplitPage, ACardClickTogglesItsPageAndAHoverButtonDoesOnlyItsOwnAction)
{
    load(6);
    auto view = page();
    PdfPageGrid *grid = view->grid();
    // The centre of the card is clear of the hover buttons, so a click there counts as a click on
    // the card.
    const QPoint card = grid->cardRect(1).center().toPoint();
    QTest::mouseMove(grid, card);
    EXPECT_EQ(grid->hoveredCardId(), vm().splitPages().at(1).id);
    QTest::mouseClick(grid, Qt::LeftButton, {}, card);
    EXPECT_FALSE(vm().splitPages().at(1).isSelected);
    // All 6 pages start selected, so one toggle leaves 5.
    EXPECT_EQ(vm().selectedPageCount(), 5);

    QTest::mouseClick(grid, Qt::LeftButton, {},
        grid->hoverButtonRect(1, PdfPageGrid::HoverButton::rotate).center().toPoint());
    EXPECT_EQ(vm().splitPages().at(1).rotation, 90);
    // The page was deselected above, so a click that also reached the card would turn it back to
    // selected and be caught here.
    EXPECT_FALSE(vm().splitPages().at(1).isSelected);
    QTest::mouseClick(grid, Qt::LeftButton, {},
        grid->hoverButtonRect(1, PdfPageGrid::HoverButton::preview).center().toPoint());
    // The preview item is optional and is dereferenced on the next line, so an empty one has to
    // end the test here.
    ASSERT_TRUE(vm().previewPageItem());
    EXPECT_EQ(vm().previewPageItem()->pageNumber, 2);
    EXPECT_FALSE(vm().splitPages().at(1).isSelected);
    EXPECT_EQ(
        PdfPageGrid::tooltipOf(PdfPageGrid::HoverButton::preview), QStringLiteral("全屏大图预览"));
    vm().setPreviewPageItem(std::nullopt);
    TestSupport::settle();

    // Four turns bring the page upright again.
    for (int turn = 0; turn < 3; ++turn)
        vm().rotatePage(vm().splitPages().at(1).id, true);
    // The hover button made the first turn and the loop adds three in the same direction: 90 + 3 ×
    // 90 = 360, which is stored as 0.
    EXPECT_EQ(vm().splitPages().at(1).rotation, 0);
}

TEST_F(PdfSplitPage, ATypedRangeStaysAsTypedUntilAClickCanonicalisesIt)
{
    load(4);
    auto view = page();
    EXPECT_EQ(view->rangeField()->text(), QStringLiteral("1-4"));
    // Selecting the old text first makes the typed keys replace it instead of adding to it.
    view->rangeField()->selectAll();
    QTest::keyClicks(view->rangeField(), QStringLiteral("3-1"));
    // A reversed range is accepted and covers the same pages as 1-3.
    EXPECT_EQ(selected(), (QList<qint64> { 1, 2, 3 }));
    TestSupport::settle();
    EXPECT_EQ(view->rangeField()->text(), QStringLiteral("3-1"));
    EXPECT_EQ(vm().splitRangeText(), QStringLiteral("3-1"));

    // Index 3 is page 4. Added to pages 1 to 3 it makes one run, so the field is rewritten as 1-4.
    QTest::mouseClick(
        view->grid(), Qt::LeftButton, {}, view->grid()->cardRect(3).center().toPoint());
    TestSupport::settle();
    EXPECT_EQ(view->rangeField()->text(), QStringLiteral("1-4"));
    QTest::mouseClick(
        view->grid(), Qt::LeftButton, {}, view->grid()->cardRect(2).center().toPoint());
    TestSupport::settle();
    // With page 3 taken out, pages 1, 2 and 4 remain. The neighbours 1 and 2 are listed singly,
    // not as a range.
    EXPECT_EQ(view->rangeField()->text(), QStringLiteral("1, 2, 4"));

    // A text the view model writes is applied as well.
    vm().setSplitRangeText(QStringLiteral("2"));
    TestSupport::settle();
    // The new text replaces the former selection of 1, 2 and 4 instead of adding to it.
    EXPECT_EQ(selected(), (QList<qint64> { 2 }));
    EXPECT_EQ(view->rangeField()->text(), QStringLiteral("2"));
}

TEST_F(PdfSplitPage, ThePreviewStepsWithinThePagesAndShowsAThumbnailWhenItArrives)
{
    vm().loadSplitSource(
        QUrl::fromLocalFile(PdfFixtures::makePdf(folder.path(), QStringLiteral("long.pdf"), 40)));
    // Waits only for the source, not for idle() as load() does, so that the preview can open while
    // thumbnails are still being made.
    ASSERT_TRUE(TestSupport::waitFor([this] { return vm().splitSourceItem().has_value(); }));
    auto view = page();
    vm().setPreviewPageItem(vm().splitPages().last());
    view->refresh();
    PdfPagePreviewDialog *preview = view->preview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->titleText(), QStringLiteral("第 40 页 / 共 40 页"));
    EXPECT_FALSE(preview->nextButton()->isEnabled());
    EXPECT_TRUE(preview->previousButton()->isEnabled());
    // The last thumbnail may already be finished on a fast run, so the spinner is expected only
    // while it is missing.
    if (!vm().splitPages().last().thumbnail) {
        EXPECT_TRUE(preview->isShowingSpinner());
    }
    ASSERT_TRUE(idle());
    TestSupport::settle();
    // The dialog stays open through the wait, so it has to take up the thumbnail without being
    // reopened.
    EXPECT_FALSE(preview->isShowingSpinner());
    EXPECT_EQ(preview->sizeText(), QStringLiteral("尺寸: 200 × 300 pt"));

    QTest::mouseClick(preview->previousButton(), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_EQ(preview->titleText(), QStringLiteral("第 39 页 / 共 40 页"));
    QTest::mouseClick(preview->selectButton(), Qt::LeftButton);
    // Index 38 is page 39, the one shown. It was selected by loading, so the button's first click
    // deselects it.
    EXPECT_FALSE(vm().splitPages().at(38).isSelected);
    QTest::mouseClick(preview->rotateButton(), Qt::LeftButton);
    EXPECT_EQ(preview->shownPage()->rotation, 90);

    vm().setPreviewPageItem(vm().splitPages().first());
    TestSupport::settle();
    // Moving to another page reuses the open dialog, which keeps the pointer taken earlier valid.
    EXPECT_EQ(view->preview(), preview);
    EXPECT_FALSE(preview->previousButton()->isEnabled());
    QTest::mouseClick(preview->previousButton(), Qt::LeftButton);
    EXPECT_EQ(vm().previewPageItem()->pageNumber, 1);

    // Closing writes no page back; the sheet goes.
    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    // The view model is cleared at once, but the dialog is expected to be gone only after
    // settling. The preview pointer must not be used past that point.
    EXPECT_FALSE(vm().previewPageItem());
    TestSupport::settle();
    EXPECT_FALSE(view->preview());
}

// A long document gets the thumbnails of its first screen, then of the rows scrolled to; the
// pages in between are never drawn.
TEST_F(PdfSplitPage, ThumbnailsFollowTheRowsInView)
{
    const auto hasThumbnail
        = [this](qsizetype index) { return vm().splitPages().at(index).thumbnail != nullptr; };
    // No view exists yet, so these thumbnails come from the view model's own first batch. The
    // document must be longer than that batch for the boundary checks to mean anything.
    load(120);
    EXPECT_TRUE(hasThumbnail(0));
    EXPECT_TRUE(hasThumbnail(PdfToolsViewModel::firstScreenPages - 1));
    EXPECT_FALSE(hasThumbnail(PdfToolsViewModel::firstScreenPages));
    EXPECT_FALSE(hasThumbnail(119));

    auto view = page();
    QScrollBar *bar = view->gridScroll()->verticalScrollBar();
    // Setting the value jumps straight to the end, without passing through the rows between.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(TestSupport::waitFor([&] { return hasThumbnail(119); }));
    // Waiting for all work to end gives a stray request for the middle pages time to show up
    // before index 60 is checked.
    ASSERT_TRUE(idle());
    EXPECT_FALSE(hasThumbnail(60));
    EXPECT_FALSE(vm().isLoadingPages());
}

// A page turned a quarter is drawn within its card: its sides swap when it is fitted.
TEST(PdfPageGridThumbnails, ATurnedPageFitsItsCard)
{
    const QSizeF portrait(100, 141);
    const QSizeF card(148, 200);
    for (int rotation : { 0, 90, 180, 270 }) {
        SCOPED_TRACE(rotation);
        // The size returned is that of the page before it is turned. At 0° the height decides: 200
        // / 141 gives about 141.8 × 200. At 90° the long side lies across the card, so 148 / 141
        // gives about 105 × 148, seen on screen as 148 × 105.
        const QSizeF shown = PdfPageGrid::thumbnailSize(portrait, rotation, card);
        const QSizeF onScreen = rotation % 180 == 0 ? shown : shown.transposed();
        // The small margin absorbs floating-point error when a side exactly equals the card's.
        EXPECT_LE(onScreen.width(), card.width() + 1e-9);
        EXPECT_LE(onScreen.height(), card.height() + 1e-9);
        // It touches two sides of the card: as large as fits.
        EXPECT_TRUE(qFuzzyCompare(onScreen.width(), card.width())
            || qFuzzyCompare(onScreen.height(), card.height()));
    }
}

// The header shows a short name whole, and shortens a long one only as far as needed.
TEST_F(PdfSplitPage, TheHeaderElidesTheNameOnlyWhenItDoesNotFit)
{
    const QString shortName = QStringLiteral("产品手册.pdf");
    vm().loadSplitSource(QUrl::fromLocalFile(PdfFixtures::makePdf(folder.path(), shortName, 3)));
    ASSERT_TRUE(idle());
    auto view = page();
    view->refresh();
    TestSupport::settle();
    EXPECT_EQ(view->shownFileName(), shortName);
    TestSupport::saveScreenshot(view.get(), QStringLiteral("pdftools-split-header"));

    // Sixty wide characters and the extension make 64 in all, too long for the header at the
    // page's width.
    const QString longName = QString(60, QChar(0x6587)) + QStringLiteral(".pdf");
    vm().loadSplitSource(QUrl::fromLocalFile(PdfFixtures::makePdf(folder.path(), longName, 3)));
    ASSERT_TRUE(idle());
    view->refresh();
    TestSupport::settle();
    const QString shown = view->shownFileName();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // The end of the name survives the cut, so the file type can still be read.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("pdf")));
    // Guards against cutting to a short fixed length when the header has room for more.
    EXPECT_GT(shown.size(), 12);
}

TEST_F(PdfSplitPage, TheCardSizeSetsColumnsAndCardHeight)
{
    load(12);
    auto view = page();
    view->sizeSlider()->setValue(120);
    TestSupport::settle();
    // Kept only for comparison, since the exact number of columns depends on the width the grid
    // gets.
    const int many = view->grid()->columnCount();
    EXPECT_EQ(view->grid()->cardHeight(), 120 * 1.35);
    TestSupport::saveScreenshot(view.get(), QStringLiteral("pdftools-split-grid-120"));
    view->sizeSlider()->setValue(240);
    TestSupport::settle();
    EXPECT_LT(view->grid()->columnCount(), many);
    // 240 × 1.35 = 324: the height follows the slider's value, while the column width below may be
    // larger than that value.
    EXPECT_EQ(view->grid()->cardHeight(), 324);
    // Columns may stretch to use up leftover width, but do not shrink below the slider's value.
    // Here the allowed range is 240 to 312.
    EXPECT_GE(view->grid()->columnWidth(), 240);
    EXPECT_LE(view->grid()->columnWidth(), 240 * 1.3);
    TestSupport::saveScreenshot(view.get(), QStringLiteral("pdftools-split-grid-240"));
}

} // namespace
