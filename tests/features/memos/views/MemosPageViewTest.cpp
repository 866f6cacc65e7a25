/*
 * Shows the whole memos page in an active window and checks that its header, sidebar, stream,
 * statistics, gallery and image preview follow one shared view model. A test changes something by
 * a click, a key or a call, lets the events settle and reads the widgets again. Memos stored
 * directly reach the page only through loadMemos(), which showPage() calls; what is stored later
 * needs another call. The gallery and the preview may not exist until they are first wanted, so
 * tests wait for them. Messages to the user are read from the application state.
 */
#include "features/memos/views/MemosMainView.h"

#include "app/FeatureList.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/ThemePalette.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/memos/MemoDemoHistory.h"
#include "features/memos/MemoImageListing.h"
#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoGalleryGridView.h"
#include "features/memos/views/MemoHeatmapView.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoImageGalleryCard.h"
#include "features/memos/views/MemoImageGalleryView.h"
#include "features/memos/views/MemoImagePreviewModal.h"
#include "features/memos/views/MemoInputCardView.h"
#include "features/memos/views/MemoStatsView.h"
#include "features/memos/views/MemoStreamView.h"
#include "features/memos/views/MemoSubSidebarView.h"
#include "features/memos/views/MemosHeaderBar.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Clicks the centre unless a position is given. A null point stands for "not given", so a click at
// exactly (0, 0) cannot be asked for: it would go to the centre. The assertion leaves only this
// helper, so after a missing widget the failure is recorded and the test runs on.
void click(
    QWidget *widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint position = QPoint())
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(
        widget, Qt::LeftButton, modifiers, position.isNull() ? widget->rect().center() : position);
}

// Separators become "-", so one comparison covers the grouping of a menu along with its texts and
// their order.
QStringList entryTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The page inside a window as the shell shows it: state, view model, page.
class MemosPageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        // The clipboard outlives a single test, and its content can become a memo here, so it
        // starts out empty.
        QGuiApplication::clipboard()->clear();
        // The page is built from the same state, so the tests take the state's view model; one
        // made separately would not be the one the page follows.
        viewModel = &state.viewModel<MemosViewModel>();
    }

    // The page is a child of the window and goes with it. For a test that showed no page the
    // pointer is null, which delete accepts. The window goes before the state it depends on, as
    // members are destroyed after TearDown.
    void TearDown() override { delete window; }

    // Loads what has been stored so far and shows the page filling a window of the given size. No
    // layout ties the page to the window, so a test that resizes the window has to set the page's
    // geometry again.
    MemosMainView *showPage(QSize size = QSize(1100, 760))
    {
        viewModel->loadMemos();
        window = new QWidget;
        window->resize(size);
        page = new MemosMainView(state, window);
        page->setGeometry(window->rect());
        window->show();
        window->activateWindow();
        // An EXPECT, because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
        return page;
    }

    // The list of images is made ready apart from the event handling, so it is waited for before
    // the events are run. The result of the wait is not checked here; a list that never gets ready
    // shows in the checks that follow.
    void settle()
    {
        TestSupport::waitFor([this] { return page->images().isReady(); });
        TestSupport::settle();
    }

    // Switches through the view model, then waits for the view to exist and for its images to be
    // listed. Null comes back if the gallery never appears.
    MemoImageGalleryView *openGallery()
    {
        viewModel->setMemoSubViewMode(MemoSubViewMode::gallery);
        TestSupport::waitFor([this] { return page->gallery() != nullptr; });
        settle();
        return page->gallery();
    }

    // Images in the attachments folder, named 0.png ... so the list order is known: newest
    // first, so image 0 is the newest.
    QStringList storeImages(int count, const QString &memoText = QStringLiteral("图片笔记"))
    {
        QStringList names;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("%1.png").arg(i);
            MemoTest::attachment(name);
            // The time can be set only on an open file, and ReadWrite is a mode that keeps the
            // picture already in it; WriteOnly alone would empty the file.
            QFile file(MemoTest::attachments() + QLatin1Char('/') + name);
            file.open(QIODevice::ReadWrite);
            // One minute lies between neighbours, so 2.png is 120 seconds older than 0.png. The
            // real writing times could be too close together to give a fixed order.
            file.setFileTime(now.addSecs(-i * 60), QFileDevice::FileModificationTime);
            names.append(name);
        }
        // One memo holds all the images, so a call adds a single memo however many pictures it
        // makes.
        MemoTest::stored(memoText, {}, names);
        return names;
    }

    QUrl urlOf(const QString &name) const
    {
        return QUrl::fromLocalFile(MemoTest::attachments() + QLatin1Char('/') + name);
    }

    // Built with the application's feature list; one test also reaches the view model of the image
    // tools through it.
    KeloState state { FeatureList::models() };
    MemosViewModel *viewModel = nullptr;
    // Owned by the test and deleted in TearDown. The page pointer below is only borrowed from it
    // and is invalid once the window is gone.
    QWidget *window = nullptr;
    MemosMainView *page = nullptr;
};

// One long walk through the page's views that saves pictures of them. Its steps build on each
// other: sizes, filter and selection are put back before the next view is taken.
TEST_F(MemosPageViewTest, PageWithDemonstrationDataInBothAppearances)
{
    // Stock widgets (scroll bars, the slider) follow the theme as in the application.
    applyThemePalette();
    // The connection is tied to this local object, so it ends with the test and does not change
    // the palette in later ones.
    QObject paletteFollower;
    QObject::connect(&ThemeManager::shared(), &ThemeManager::appearanceChanged, &paletteFollower,
        [] { applyThemePalette(); });
    MemoRepository::shared().seedDemoMemos();
    MemoDemoHistory::seed(MemoRepository::shared());
    // Pinned before the page exists, so the sidebar has to put the tag first when it is first
    // filled.
    viewModel->togglePinnedTag(QStringLiteral("想法"));
    showPage(QSize(1180, 780));
    EXPECT_EQ(page->header()->titleText(), QStringLiteral("全部笔记"));
    EXPECT_EQ(page->header()->countText(), QStringLiteral("(%1)").arg(viewModel->memos().size()));
    EXPECT_GT(page->sidebar()->galleryBadgeCount(), 5);
    EXPECT_EQ(page->sidebar()->shownTags(), viewModel->memoTags());
    EXPECT_EQ(page->sidebar()->shownTags().first(), QStringLiteral("想法")); // pinned first

    // Every picture in both appearances.
    const auto shoot = [&](QWidget *widget, const QString &name) {
        for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
            TestSupport::useAppearance(mode);
            TestSupport::saveScreenshot(widget,
                name
                    + (mode == AppearanceMode::light ? QStringLiteral("-light")
                                                     : QStringLiteral("-dark")));
        }
        // Ends in light, so that the checks between the pictures run in the same appearance.
        TestSupport::useAppearance(AppearanceMode::light);
    };
    shoot(window, QStringLiteral("memos-page"));

    // The sub-sidebar with a tag as the filter and another under the pointer.
    viewModel->toggleTagFilter(QStringLiteral("工作流"));
    TestSupport::settle();
    // The hover is set by a call, because the place of the real pointer is not known to a test. It
    // is taken back with nullopt after the picture.
    page->sidebar()->setHoveredTag(QStringLiteral("思考"));
    shoot(page->sidebar(), QStringLiteral("memos-sidebar"));
    page->sidebar()->setHoveredTag(std::nullopt);
    viewModel->showAllMemos();

    viewModel->setMemoSubViewMode(MemoSubViewMode::stats);
    TestSupport::settle();
    shoot(window, QStringLiteral("memos-page-stats"));
    window->resize(840, 680);
    page->setGeometry(window->rect());
    TestSupport::settle();
    shoot(window, QStringLiteral("memos-page-stats-narrow"));
    window->resize(1180, 780);
    page->setGeometry(window->rect());
    TestSupport::settle();

    MemoImageGalleryView *gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    // The thumbnails arrive after the cards. An empty list is ruled out first: all_of is true for
    // no elements, so the wait would otherwise end before a single card exists.
    TestSupport::waitFor([&] {
        const auto cards = gallery->grid()->builtCards();
        return !cards.isEmpty() && std::all_of(cards.begin(), cards.end(), [](auto *card) {
            return card->hasThumbnail();
        });
    });
    QList<MemoImageGalleryCard *> cards = gallery->grid()->builtCards();
    // Sorted by row and then from left to right, so that at(0) to at(3) are the first four cards
    // as seen, in whatever order they were built.
    std::sort(cards.begin(), cards.end(),
        [](auto *a, auto *b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    ASSERT_GE(cards.size(), 4);
    // Outside the selection mode: a card under the pointer with its action bar.
    cards.at(3)->setHovered(true);
    TestSupport::settle();
    shoot(window, QStringLiteral("memos-gallery-hover"));
    // In the selection mode: two selected, the bar at the bottom.
    gallery->handleCardAction(
        cards.at(1)->item(), MemoImageGalleryCard::Action::toggleSelect, false);
    // Nothing switches the mode on explicitly: the first toggle did that, and this one adds a
    // second image to the selection.
    gallery->handleCardAction(
        cards.at(2)->item(), MemoImageGalleryCard::Action::toggleSelect, false);
    TestSupport::settle();
    shoot(window, QStringLiteral("memos-gallery"));
    cards.at(3)->setHovered(false);
    // The narrowest page the window allows (its minimum width less the application's sidebar).
    window->resize(840, 680);
    page->setGeometry(window->rect());
    TestSupport::settle();
    EXPECT_EQ(page->width(), 840);
    // The sidebar keeps its fixed width, so the gallery alone gives way when the page gets
    // narrower.
    EXPECT_EQ(gallery->width(), 840 - MemoSubSidebarView::kWidth);
    shoot(window, QStringLiteral("memos-gallery-narrow"));
    window->resize(1180, 780);
    page->setGeometry(window->rect());
    TestSupport::settle();

    gallery->toggleSelectionMode(); // leaving the mode: a click opens the preview again
    // The bar may go later than the mode does, so the tap waits until it is gone and the preview
    // is not taken over it.
    EXPECT_TRUE(TestSupport::waitFor([&] { return !gallery->isSelectionBarShown(); }));
    gallery->handleCardAction(cards.at(0)->item(), MemoImageGalleryCard::Action::tap, false);
    // The pointer is tested first, since no preview may exist until an image has been opened.
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return page->preview() && page->preview()->isImageLoaded(); }));
    TestSupport::settle();
    shoot(window, QStringLiteral("memos-image-preview"));
}

// The gallery's header keeps one row whether the selection mode is on or off, at the default and
// the smallest window, so the grid below it never jumps. Where it is narrow, the folder button
// gives up its text and, at the smallest window, the format chips fold into a menu.
TEST_F(MemosPageViewTest, TheGalleryHeaderKeepsOneRowInBothModes)
{
    storeImages(3);
    const struct
    {
        // The two sizes come to 980 by 732, where the chips fit, and 840 by 632, where they fold
        // into the menu.
        QSize page; // the window less the sidebar and the top bar
        bool folded;
    } sizes[] = { { QSize(1200 - 220, 780 - 48), false }, { QSize(1060 - 220, 680 - 48), true } };
    for (const auto &size : sizes) {
        SCOPED_TRACE(size.page.width());
        delete window;
        // Set to null at once, so that TearDown does not delete the window of the last round a
        // second time if the next one is never made.
        window = nullptr;
        showPage(size.page);
        MemoImageGalleryView *gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(gallery->areFormatChipsFolded(), size.folded);
        // Both sizes are already too narrow for the folder button's text; only the folding of the
        // chips differs between them.
        EXPECT_FALSE(gallery->isFolderButtonLabelled());
        QWidget *header = gallery->header();
        // The control on the leading side that comes nearest to the buttons on the right: the menu
        // button when folded, otherwise the SVG chip. If the row gets too tight, this is the one
        // that would be run into.
        QWidget *leading = size.folded ? static_cast<QWidget *>(gallery->formatMenuButton())
                                       : gallery->formatChip(QStringLiteral("SVG"));
        // Positions are mapped to the header, because the controls compared need not have the same
        // parent.
        const auto left = [&](QWidget *widget) { return widget->mapTo(header, QPoint(0, 0)).x(); };
        const auto row
            = [&](QWidget *widget) { return widget->mapTo(header, widget->rect().center()).y(); };
        // Measured while browsing, before the first switch; both modes are then held against these
        // two values.
        const int height = header->height();
        const int gridTop = gallery->grid()->mapTo(gallery, QPoint(0, 0)).y();
        // The flag names the mode after the toggle: the first one enters the selection mode, the
        // second leaves it. The gallery has to start out browsing for this to fit.
        for (const bool selecting : { true, false }) {
            SCOPED_TRACE(selecting ? "selecting" : "browsing");
            gallery->toggleSelectionMode();
            settle();
            // The leftmost button of the right-hand group depends on the mode, and it is the one
            // the overlap check needs.
            QWidget *firstControl
                = selecting ? gallery->selectAllButton() : gallery->selectionModeButton();
            EXPECT_EQ(firstControl->isVisible(), true);
            EXPECT_EQ(header->height(), height);
            EXPECT_EQ(gallery->grid()->mapTo(gallery, QPoint(0, 0)).y(), gridTop);
            EXPECT_EQ(row(leading), row(gallery->selectionModeButton())) << "one row";
            EXPECT_LT(left(leading) + leading->width(), left(firstControl)) << "no overlap";
            EXPECT_EQ(gallery->areFormatChipsFolded(), size.folded) << "the same in both modes";
        }
        // A third toggle turns the mode on again, for the picture only.
        gallery->toggleSelectionMode();
        settle();
        TestSupport::saveScreenshot(
            window, QStringLiteral("memos-gallery-selecting-%1-light").arg(size.page.width()));
    }

    // The folded chips' menu chooses the format.
    MemoImageGalleryView *gallery = page->gallery();
    // The last round of the loop leaves the narrow page standing, which is the one with the folded
    // chips.
    QMenu *menu = gallery->openFormatMenu();
    ASSERT_TRUE(menu);
    QStringList labels;
    for (QAction *action : menu->actions())
        labels << action->text();
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("全部格式"), QStringLiteral("PNG"), QStringLiteral("JPG"),
            QStringLiteral("WEBP"), QStringLiteral("GIF"), QStringLiteral("SVG") }));
    // No format has been chosen yet, so "全部格式" has the check mark. Entry 1, triggered next, is
    // PNG.
    EXPECT_TRUE(menu->actions().first()->isChecked());
    menu->actions().at(1)->trigger();
    EXPECT_EQ(viewModel->memoGalleryImageFilter(), QStringLiteral("PNG"));
    menu->close();
}

// Takes a single page through empty, filtered, searched, statistics and gallery states. Each block
// starts from what the one before left, so they cannot be reordered freely.
TEST_F(MemosPageViewTest, HeaderAndEmptyStateFollowModeFilterAndSearch)
{
    showPage();
    MemosHeaderBar *header = page->header();
    // No memos, no filter, no search.
    EXPECT_EQ(header->titleText(), QStringLiteral("全部笔记"));
    EXPECT_EQ(header->countText(), QStringLiteral("(0)"));
    EXPECT_FALSE(header->clearFilterChip()->isVisible());
    EXPECT_TRUE(page->streamEmptyState()->isVisible());
    // The button that leads back to all memos exists from the start and is only hidden while there
    // is no filter to leave. The same lookup finds it again below.
    EXPECT_EQ(
        page->streamEmptyState()->findChildren<QAbstractButton *>().first()->isVisible(), false);

    // Tag filter without a match: title, chip and the way back.
    viewModel->toggleTagFilter(QStringLiteral("work"));
    TestSupport::settle();
    EXPECT_EQ(header->titleText(), QStringLiteral("#work"));
    EXPECT_EQ(header->countText(), QStringLiteral("(0)"));
    EXPECT_TRUE(header->clearFilterChip()->isVisible());
    auto *showAll = page->streamEmptyState()->findChildren<QAbstractButton *>().first();
    EXPECT_TRUE(showAll->isVisible());
    TestSupport::saveScreenshot(window, QStringLiteral("memos-page-empty-filter"));
    click(showAll);
    TestSupport::settle();
    // Showing all memos does two things, clearing the tag and choosing the stream, and both are
    // checked.
    EXPECT_FALSE(viewModel->selectedMemoTag());
    EXPECT_EQ(viewModel->memoSubViewMode(), MemoSubViewMode::stream);

    // Typing searches on every keystroke; the clear button empties it and leaves no focus.
    MemoTest::stored(QStringLiteral("apple pie"));
    MemoTest::stored(QStringLiteral("banana"));
    viewModel->loadMemos();
    TestSupport::settle();
    EXPECT_EQ(header->countText(), QStringLiteral("(2)"));
    header->searchField()->setFocus();
    QTest::keyClicks(header->searchField(), QStringLiteral("app"));
    TestSupport::settle();
    EXPECT_EQ(viewModel->memoSearchText(), QStringLiteral("app"));
    // "app" is found in "apple pie" but not in "banana", so the count goes from 2 to 1.
    EXPECT_EQ(header->countText(), QStringLiteral("(1)"));
    EXPECT_TRUE(header->searchClearButton()->isVisible());
    click(header->searchClearButton());
    TestSupport::settle();
    EXPECT_TRUE(viewModel->memoSearchText().isEmpty());
    EXPECT_EQ(header->countText(), QStringLiteral("(2)"));
    EXPECT_FALSE(header->searchField()->hasFocus());
    EXPECT_FALSE(header->searchClearButton()->isVisible());

    // A click on the stream's bare background leaves the search field.
    header->searchField()->setFocus();
    TestSupport::settle();
    // Asserted, because a field that never had the focus would let the check after the click pass
    // without proving anything.
    ASSERT_TRUE(header->searchField()->hasFocus());
    QWidget *background = page->stream()->viewport();
    // A point near the lower left corner, beside the centred column, so that the click meets the
    // background and no card.
    click(background, Qt::NoModifier, QPoint(4, background->height() - 4));
    EXPECT_FALSE(header->searchField()->hasFocus());

    // Statistics: no search box, no count; the switch leads to the gallery.
    viewModel->setMemoSubViewMode(MemoSubViewMode::stats);
    TestSupport::settle();
    EXPECT_EQ(header->titleText(), QStringLiteral("记录统计全景"));
    EXPECT_TRUE(header->countText().isEmpty());
    EXPECT_FALSE(header->searchBox()->isVisible());
    EXPECT_EQ(page->currentContent(), page->statsView());
    click(header->gallerySwitch());
    TestSupport::settle();
    EXPECT_EQ(viewModel->memoSubViewMode(), MemoSubViewMode::gallery);
    settle();
    EXPECT_EQ(header->titleText(), QStringLiteral("笔记图片集中浏览"));
    EXPECT_EQ(header->countText(), QStringLiteral("(0)"));
    EXPECT_EQ(header->searchField()->placeholderText(), QStringLiteral("搜索图片或所属笔记..."));
    ASSERT_NE(page->gallery(), nullptr);
    EXPECT_TRUE(page->gallery()->isEmptyStateShown());
    // No filter and no search is set, so there is nothing to reset; the gallery is empty simply
    // because there are no images.
    EXPECT_FALSE(page->gallery()->resetButton()->isVisible());
    TestSupport::saveScreenshot(window, QStringLiteral("memos-gallery-empty"));
    // The switch does not return to where it was used from: the gallery was entered from the
    // statistics, yet it leads to the stream.
    click(header->gallerySwitch());
    TestSupport::settle();
    EXPECT_EQ(viewModel->memoSubViewMode(), MemoSubViewMode::stream);
    EXPECT_EQ(header->searchField()->placeholderText(), QStringLiteral("搜索笔记内容..."));
}

// Follows the sidebar from an empty store through its figures and entries to a tag's whole life:
// filtering, pinning and deleting.
TEST_F(MemosPageViewTest, SidebarTotalsEntriesAndTags)
{
    showPage();
    MemoSubSidebarView *sidebar = page->sidebar();
    // The figures are addressed by position: 0 counts the memos, 1 the tags and 2 the days.
    EXPECT_EQ(sidebar->figureValue(0), QStringLiteral("0"));
    EXPECT_EQ(sidebar->figureValue(2), QStringLiteral("1")); // DAY never below 1
    // The heatmap has an entry for each of its 90 days even when nothing was written on them.
    EXPECT_EQ(sidebar->heatmap()->activities().size(), 90);
    EXPECT_EQ(sidebar->galleryBadgeCount(), 0);
    EXPECT_TRUE(sidebar->shownTags().isEmpty());

    MemoTest::stored(QStringLiteral("a"), { QStringLiteral("work"), QStringLiteral("life") });
    MemoTest::stored(QStringLiteral("b"), { QStringLiteral("work") });
    // This adds a third memo, one without tags. That is why the figures below are 3 memos but
    // still 2 tags.
    storeImages(1);
    viewModel->loadMemos();
    settle();
    EXPECT_EQ(sidebar->figureValue(0), QStringLiteral("3"));
    EXPECT_EQ(sidebar->figureValue(1), QStringLiteral("2"));
    EXPECT_EQ(sidebar->galleryBadgeCount(), 1);
    EXPECT_EQ(
        sidebar->shownTags(), (QStringList { QStringLiteral("life"), QStringLiteral("work") }));

    // Entries switch the page.
    click(sidebar->entryButton(MemoSubSidebarView::statistics));
    TestSupport::settle();
    EXPECT_EQ(viewModel->memoSubViewMode(), MemoSubViewMode::stats);
    // A tag row shows the stream filtered by the tag; again clears the filter.
    click(sidebar->tagRow(QStringLiteral("work")));
    TestSupport::settle();
    EXPECT_EQ(viewModel->memoSubViewMode(), MemoSubViewMode::stream);
    EXPECT_EQ(viewModel->selectedMemoTag(), QStringLiteral("work"));
    EXPECT_EQ(page->header()->countText(), QStringLiteral("(2)"));
    // The tag is still selected when the page turns to the statistics. One click on its row then
    // both returns to the stream and clears the filter.
    viewModel->setMemoSubViewMode(MemoSubViewMode::stats);
    click(sidebar->tagRow(QStringLiteral("work")));
    TestSupport::settle();
    EXPECT_EQ(viewModel->memoSubViewMode(), MemoSubViewMode::stream);
    EXPECT_FALSE(viewModel->selectedMemoTag());

    // Hover shows the trash button; the menu pins; the confirmation deletes.
    sidebar->setHoveredTag(QStringLiteral("work"));
    auto *trash = sidebar->tagRow(QStringLiteral("work"))->findChild<MemoIconButton *>();
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(trash->isVisible());
    EXPECT_EQ(trash->toolTip(), QStringLiteral("删除标签 #work"));
    QMenu *menu = sidebar->createTagMenu(QStringLiteral("work"));
    EXPECT_EQ(entryTexts(menu), (QStringList { "置顶标签", "-", "删除标签 #work" }));
    menu->actions().first()->trigger();
    // The caller owns the menu and deletes it. Its texts are fixed when it is made, so a new one
    // is needed to see "取消置顶" after pinning.
    delete menu;
    TestSupport::settle();
    // "life" came before "work" until now; pinning overrides that order.
    EXPECT_EQ(sidebar->shownTags().first(), QStringLiteral("work"));
    menu = sidebar->createTagMenu(QStringLiteral("work"));
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("取消置顶"));
    delete menu;

    // The rows were rebuilt in the new order: hover again.
    sidebar->setHoveredTag(std::nullopt);
    sidebar->setHoveredTag(QStringLiteral("work"));
    // Looked up again, because the earlier pointer belonged to a row from before the rebuild and
    // must not be used any more.
    trash = sidebar->tagRow(QStringLiteral("work"))->findChild<MemoIconButton *>();
    click(trash);
    ConfirmationSheet *confirmation = sidebar->deleteConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->title(), QStringLiteral("确定删除标签 #work？"));
    EXPECT_EQ(confirmation->message(),
        QStringLiteral("将从所有笔记中解除该标签，笔记正文与附件将被完整保留。"));
    // "取消" changes nothing.
    confirmation->cancelButton()->click();
    TestSupport::settle();
    EXPECT_TRUE(viewModel->memoTags().contains(QStringLiteral("work")));
    // The sheet is opened by a call this time and asked for anew, since the cancelled one is done
    // with.
    sidebar->confirmDeleteTag(QStringLiteral("work"));
    EXPECT_EQ(sidebar->deleteConfirmation()->confirmButton()->text(), QStringLiteral("删除"));
    sidebar->deleteConfirmation()->confirmButton()->click();
    TestSupport::settle();
    // Two memos carried "work". Deleting the tag takes it off both, so only "life" is left in the
    // list.
    EXPECT_EQ(sidebar->shownTags(), QStringList { QStringLiteral("life") });
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已删除标签: #work"));
}

// Goes through format filter, selection, hand-off, search and thumbnail size on one gallery. The
// selection made early on is still needed when the hand-off is tested, so the steps depend on
// their order.
TEST_F(MemosPageViewTest, GalleryFiltersSelectsAndHandsOn)
{
    storeImages(6);
    MemoTest::attachment(QStringLiteral("photo.JPEG"));
    MemoTest::attachment(QStringLiteral("notes.txt")); // not an image: never listed
    showPage();
    MemoImageGalleryView *gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    // Six numbered pictures and photo.JPEG make 7; the text file is left out.
    EXPECT_EQ(gallery->shownItems().size(), 7);
    EXPECT_EQ(gallery->countText(), QStringLiteral("共 7 张图片"));
    EXPECT_EQ(page->header()->countText(), QStringLiteral("(7)"));

    // The JPG chip takes .jpeg in any case.
    click(gallery->formatChip(QStringLiteral("JPG")));
    settle();
    ASSERT_EQ(gallery->shownItems().size(), 1);
    EXPECT_EQ(gallery->shownItems().first().fileName, QStringLiteral("photo.JPEG"));
    click(gallery->formatChip(QStringLiteral("ALL")));
    settle();

    // Shift-click on a card: mode on, the clicked image selected, and then a range.
    const auto cardOf
        = [&](int n) { return gallery->grid()->cardFor(QStringLiteral("%1.png").arg(n)); };
    ASSERT_NE(cardOf(1), nullptr);
    // The click aims at the centre of the picture square, which need not be the centre of the
    // whole card widget.
    click(cardOf(1), Qt::ShiftModifier, cardOf(1)->squareRect().center().toPoint());
    EXPECT_TRUE(gallery->selection().isSelectionMode());
    EXPECT_EQ(gallery->selection().selectedCount(), 1);
    // The range runs from the image clicked first to this one, both included: 1, 2, 3 and 4.
    click(cardOf(4), Qt::ShiftModifier, cardOf(4)->squareRect().center().toPoint());
    EXPECT_EQ(gallery->selection().selectedCount(), 4);
    EXPECT_TRUE(gallery->isSelectionBarShown()
        || TestSupport::waitFor([&] { return gallery->isSelectionBarShown(); }));
    EXPECT_TRUE(cardOf(2)->isSelected());
    EXPECT_TRUE(gallery->selectAllButton()->isVisible());

    // A plain click in the mode toggles.
    click(cardOf(2), Qt::NoModifier, cardOf(2)->squareRect().center().toPoint());
    EXPECT_FALSE(cardOf(2)->isSelected());
    // Four less the card just switched off leaves 1, 3 and 4.
    EXPECT_EQ(gallery->selection().selectedCount(), 3);

    // The card menu carries the count on a selected card only.
    QMenu *menu = cardOf(1)->createContextMenu();
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("发往批量处理 (3 张)"));
    delete menu;
    menu = cardOf(0)->createContextMenu();
    EXPECT_EQ(entryTexts(menu),
        (QStringList { "发往批量处理", "发往图片拼接", "发往图片转PDF", "-", "编辑图片", "-",
            "大图全屏预览", "查看关联笔记", "在文件管理器中显示", "复制图片", "保存到下载" }));
    delete menu;

    // The format filter hides the three; the JPEG shown is selected too. The bar counts all four,
    // but stitching hands on only the shown JPEG, then ends the mode.
    click(gallery->formatChip(QStringLiteral("JPG")));
    settle();
    ASSERT_EQ(gallery->shownItems().size(), 1);
    MemoImageGalleryCard *photo = gallery->grid()->cardFor(gallery->shownItems().first().id);
    ASSERT_NE(photo, nullptr);
    click(photo, Qt::NoModifier, photo->squareRect().center().toPoint());
    EXPECT_EQ(gallery->selectionCountText(), QStringLiteral("已选 4 张"));
    auto &imageTools = state.viewModel<ImageToolsViewModel>();
    imageTools.clearStitchItems();
    // The toast is emptied along with the stitch list, because the wait below ends with any text
    // at all and an old message would end it too early.
    state.showToast(QString());
    gallery->sendSelectedToStitch();
    EXPECT_FALSE(gallery->selection().isSelectionMode());
    EXPECT_EQ(gallery->selection().selectedCount(), 0);
    // The hand-off reports once the stitch list has read the images.
    EXPECT_TRUE(TestSupport::waitFor([&] { return !state.toastMessage().isEmpty(); }));
    // The toast is added to the failure message, as it says how the hand-off itself judged the
    // result.
    ASSERT_EQ(imageTools.stitchItems().size(), 1) << state.toastMessage().toStdString();
    EXPECT_EQ(imageTools.stitchItems().first().fileURL, gallery->shownItems().first().url);
    click(gallery->formatChip(QStringLiteral("ALL")));
    settle();
    TestSupport::waitFor([&] { return !gallery->isSelectionBarShown(); });
    EXPECT_FALSE(gallery->isSelectionBarShown());

    // A search that matches nothing: the empty state with the reset button.
    viewModel->setMemoSearchText(QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(gallery->isEmptyStateShown());
    EXPECT_EQ(gallery->countText(), QStringLiteral("共 0 张图片"));
    EXPECT_TRUE(gallery->resetButton()->isVisible());
    click(gallery->resetButton());
    settle();
    EXPECT_TRUE(viewModel->memoSearchText().isEmpty());
    EXPECT_EQ(gallery->shownItems().size(), 7);

    // The slider moves in steps of 10 and the cards follow.
    gallery->thumbnailSlider()->setValue(26);
    settle();
    // The slider counts in tens, so position 26 means a size of 260.
    EXPECT_DOUBLE_EQ(viewModel->memoGalleryThumbnailSize(), 260);
    EXPECT_DOUBLE_EQ(cardOf(0)->cardSize(), 260);
    // Thumbnails are asked for at twice the card's size in device pixels: 520 at a ratio of 1 and
    // 1040 at a ratio of 2. Fractions are rounded up, so the picture is never a pixel too small.
    const int edge = qCeil(260 * 2 * cardOf(0)->devicePixelRatioF());
    EXPECT_EQ(cardOf(0)->requestedThumbnailSize(), QSize(edge, edge));

    // Leaving the gallery drops the selection; coming back starts afresh.
    gallery->handleCardAction(cardOf(0)->item(), MemoImageGalleryCard::Action::toggleSelect, false);
    viewModel->setMemoSubViewMode(MemoSubViewMode::stream);
    TestSupport::settle();
    gallery = openGallery();
    // Compared as a whole with a newly made selection, which is stricter than a count of zero.
    EXPECT_EQ(gallery->selection(), GallerySelection());
}

// Follows one preview from the click on a card through stepping, a missing file and both ways of
// closing.
TEST_F(MemosPageViewTest, CardClickOpensThePreviewThatStepsThroughTheFilteredList)
{
    storeImages(3);
    showPage();
    MemoImageGalleryView *gallery = openGallery();
    MemoImageGalleryCard *card = gallery->grid()->cardFor(QStringLiteral("1.png"));
    ASSERT_NE(card, nullptr);
    // Hovering shows the action bar with the jump button (the image belongs to a memo).
    card->setHovered(true);
    EXPECT_EQ(card->actionBarActions().size(), 6);
    card->setHovered(false);
    click(card, Qt::NoModifier, card->squareRect().center().toPoint());
    EXPECT_TRUE(viewModel->isImagePreviewModalOpen());
    // A plain click outside the selection mode sets the anchor too, so a range chosen later can
    // start from this image.
    EXPECT_EQ(gallery->selection().lastAnchorURL(), urlOf(QStringLiteral("1.png")));
    MemoImagePreviewModal *preview = page->preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return preview->isVisible() && preview->isImageLoaded(); }));
    EXPECT_EQ(preview->fileNameText(), QStringLiteral("1.png"));
    // The list runs from the newest to the oldest, 0.png to 2.png, so 1.png is the second of
    // three.
    EXPECT_EQ(preview->positionText(), QStringLiteral("2 / 3"));
    EXPECT_TRUE(preview->areArrowsShown());
    EXPECT_EQ(preview->geometry(), window->rect());

    QTest::keyClick(preview, Qt::Key_Right);
    TestSupport::settle();
    EXPECT_EQ(preview->positionText(), QStringLiteral("3 / 3"));
    QTest::keyClick(preview, Qt::Key_Right); // wraps around
    TestSupport::settle();
    EXPECT_EQ(preview->positionText(), QStringLiteral("1 / 3"));
    // Stepping back from the first image wraps round to the last, 2.png.
    click(preview->previousButton());
    TestSupport::settle();
    EXPECT_EQ(preview->fileNameText(), QStringLiteral("2.png"));

    QMenu *menu = preview->createImageMenu();
    EXPECT_EQ(entryTexts(menu),
        (QStringList { "编辑图片", "-", "复制图片", "保存到下载", "-", "在文件管理器中显示原图",
            "在系统预览打开" }));
    delete menu;

    // A deleted file turns into the missing state; saving it reports the missing file.
    QFile::remove(MemoTest::attachments() + QStringLiteral("/2.png"));
    // 2.png is already the image on show. Its URL is set again after the file has gone, and the
    // preview has to notice that without a change of address.
    viewModel->setPreviewingImageURL(urlOf(QStringLiteral("2.png")));
    TestSupport::settle();
    EXPECT_TRUE(preview->isMissingStateShown());
    // Button 2 of the toolbar is the one that saves, as the message shows.
    click(preview->toolbarButton(2));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("保存失败：原图文件不存在"));

    // Escape closes; the URL stays.
    QTest::keyClick(preview, Qt::Key_Escape);
    TestSupport::settle();
    EXPECT_FALSE(viewModel->isImagePreviewModalOpen());
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(viewModel->previewingImageURL().has_value());

    // A click on the backdrop closes too, one on the picture does not.
    viewModel->setPreviewingImageURL(urlOf(QStringLiteral("0.png")));
    // The URL and the open flag are separate: closing has cleared only the flag. To show another
    // image both are set, the URL first, so that the preview opens on the right one.
    viewModel->setImagePreviewModalOpen(true);
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return preview->isVisible() && preview->isImageLoaded(); }));
    click(preview, Qt::NoModifier, preview->imageRect().center().toPoint());
    EXPECT_TRUE(viewModel->isImagePreviewModalOpen());
    // Near the lower left corner, outside the picture, where only the backdrop can take the click.
    click(preview, Qt::NoModifier, QPoint(5, preview->height() - 5));
    EXPECT_FALSE(viewModel->isImagePreviewModalOpen());
}

// Goes through the conditions for making a memo from the clipboard one at a time: focus, usable
// content, preview closed, stream shown and window active. Only one key press in the whole test
// may create a memo.
TEST_F(MemosPageViewTest, CtrlVMakesAMemoOnlyFromTheStreamWithNothingFocused)
{
    showPage();
    // Asserted, since in an inactive window the checks that no memo is made would pass for the
    // wrong reason.
    ASSERT_TRUE(window->isActiveWindow());
    EXPECT_TRUE(page->isPasteMonitorInstalled());
    QGuiApplication::clipboard()->setText(QStringLiteral("来自剪贴板的文字"));

    // A focused text field pastes as usual.
    QLineEdit *search = page->header()->searchField();
    search->setFocus();
    TestSupport::settle();
    QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(viewModel->allMemos().isEmpty());
    EXPECT_EQ(search->text(), QStringLiteral("来自剪贴板的文字"));
    search->clear();
    // The pasted text had become a search as well, so it is cleared in the view model too and does
    // not filter what follows.
    viewModel->setMemoSearchText(QString());

    // Nothing focused: a memo from the clipboard's text.
    page->dismissSearchFocus();
    TestSupport::settle();
    // The key goes to the window itself, as no field inside it has the focus any longer.
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel->isWriting(); }));
    ASSERT_EQ(viewModel->allMemos().size(), 1);
    EXPECT_EQ(viewModel->allMemos().first().content, QStringLiteral("来自剪贴板的文字"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已通过剪贴板文字自动创建笔记"));

    // Nothing usable: the toast, no memo.
    QGuiApplication::clipboard()->setText(QStringLiteral("   "));
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    // Blanks alone count as no text: the list still holds the one memo from before.
    EXPECT_EQ(viewModel->allMemos().size(), 1);
    EXPECT_EQ(state.toastMessage(), QStringLiteral("剪贴板中未找到可用图片或文本"));

    // The image preview open over the stream: nothing made, whatever has the focus.
    QGuiApplication::clipboard()->setText(QStringLiteral("again"));
    viewModel->setImagePreviewModalOpen(true);
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return page->preview() && page->preview()->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(viewModel->allMemos().size(), 1);
    viewModel->setImagePreviewModalOpen(false);
    TestSupport::settle();

    // The gallery shown: no monitor, nothing made.
    viewModel->setMemoSubViewMode(MemoSubViewMode::gallery);
    TestSupport::settle();
    EXPECT_FALSE(page->isPasteMonitorInstalled());
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(viewModel->allMemos().size(), 1);
    viewModel->setMemoSubViewMode(MemoSubViewMode::stream);
    TestSupport::settle();
    EXPECT_TRUE(page->isPasteMonitorInstalled());
    // Another window active: nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The key is delivered straight to the first window although another is active, so it is the
    // page that has to turn it down.
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(viewModel->allMemos().size(), 1);
}

// The same demand as for the stream, here for a grid: the number of cards depends on the view and
// not on the number of images.
TEST_F(MemosPageViewTest, GalleryOfTwoThousandImagesBuildsOnlyTheVisibleCards)
{
    // Small files in 200 memos of 10 images: the point is the number of cards and decodes.
    const QString first = MemoTest::attachment(QStringLiteral("img_0000.png"));
    // One picture is read once and its bytes are written out for the other 1999 files, which is
    // quicker than making each picture anew.
    QFile source(first);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QStringList names;
    for (int i = 0; i < 2000; ++i) {
        const QString name = QStringLiteral("img_%1.png").arg(i, 4, 10, QLatin1Char('0'));
        if (i > 0) {
            QFile file(MemoTest::attachments() + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        names.append(name);
        if (names.size() == 10) {
            // Whole-number division names the groups: image 9 closes group 0 and image 1999 closes
            // group 199. As 2000 divides evenly by 10, no names are left over after the loop.
            MemoTest::stored(QStringLiteral("第 %1 组图片").arg(i / 10), {}, names);
            names.clear();
        }
    }
    showPage();
    MemoImageGalleryView *gallery = openGallery();
    ASSERT_EQ(gallery->shownItems().size(), 2000);
    EXPECT_EQ(page->header()->countText(), QStringLiteral("(2000)"));
    const auto built = gallery->grid()->builtCards().size();
    // The lower bound keeps a grid without any cards from passing as a small one.
    EXPECT_GT(built, 0);
    EXPECT_LT(built, 120);
    // Scrolling to the end keeps the number of cards bounded.
    gallery->grid()->scrollToItem(1999);
    TestSupport::settle();
    // The last card exists and the first is gone, so cards that leave the view are given up and
    // not merely added to.
    EXPECT_NE(gallery->grid()->cardFor(gallery->shownItems().last().id), nullptr);
    EXPECT_EQ(gallery->grid()->cardFor(gallery->shownItems().first().id), nullptr);
    EXPECT_LT(gallery->grid()->builtCards().size(), 120);
}

} // namespace
