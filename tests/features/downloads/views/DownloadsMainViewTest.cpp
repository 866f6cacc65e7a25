// The downloads page as a person uses it, over a listing the test makes: the toolbar, the chips,
// the breadcrumb, the status and selection bars, the page's own previews, and the grid with its
// cards.
#include "features/downloads/views/DownloadsMainView.h"

#include "features/downloads/DownloadGallery.h"
#include "features/downloads/DownloadsFeature.h"
#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadBreadcrumbBar.h"
#include "features/downloads/views/DownloadCategoryFilterBar.h"
#include "features/downloads/views/DownloadDetailDrawerView.h"
#include "features/downloads/views/DownloadFileGridView.h"
#include "features/downloads/views/DownloadImageGalleryView.h"
#include "features/downloads/views/DownloadItemBinding.h"
#include "features/downloads/views/DownloadItemRow.h"
#include "features/downloads/views/DownloadListView.h"
#include "features/downloads/views/DownloadSendBar.h"
#include "features/downloads/views/DownloadToolbarView.h"
#include "features/downloads/views/FileGridCard.h"
#include "features/downloads/views/ImageGalleryCard.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/PopupLook.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The root and its folders exist (the browser enters only folders that do); their listings are
// the test's.
QString rootFolder()
{
    // Both statics are built on the first call and live until the process ends, so the tests of
    // one run share a single directory on disk. A file one test writes there is still present for
    // the next unless that test removes it.
    static QTemporaryDir folder;
    static const QString root = [] {
        const QString path = QDir::cleanPath(folder.path() + QStringLiteral("/Downloads"));
        // mkpath also makes the missing parents, so "/pics/deep" creates the root and "/pics" on
        // its way.
        for (const char *sub : { "/pics/deep", "/zz-folder", "/work" })
            QDir().mkpath(path + QString::fromLatin1(sub));
        return path;
    }();
    return root;
}

// Builds an item from its arguments without looking at the disk, so an entry can exist in a
// listing with no file behind it. The id is the full path, which is also the key cards, rows and
// scroll targets are looked up by. A folder gets an empty extension and size 0 whatever size is
// passed.
DownloadItem entry(const QString &folder, const QString &name, bool isFolder, qint64 size, int age)
{
    DownloadItem item;
    item.id = folder + QLatin1Char('/') + name;
    item.url = QUrl::fromLocalFile(item.id);
    item.name = name;
    // The last dot-separated section is taken: "a.png" gives "png".
    item.fileExtension = isFolder ? QString() : name.section(QLatin1Char('.'), -1);
    item.isDirectory = isFolder;
    item.fileSize = isFolder ? 0 : size;
    item.category = DownloadEnums::categoryForFile(item.fileExtension, isFolder);
    // The age is in seconds before now, so a larger age means an older entry. The fixture's ages
    // rise from 10 to 70 in the order written, which makes newest-first a.png, b.png, notes.txt,
    // and so on. The range selections further down count on that order.
    item.modificationDate = QDateTime::currentDateTime().addSecs(-age);
    item.creationDate = item.modificationDate;
    return item;
}

// The listing of each folder, made by the test (a map the view model's worker reads).
struct Listings
{
    // Keyed by the folder's full path without a trailing slash, the form rootFolder() returns.
    QHash<QString, QList<DownloadItem>> folders;
    // Paths handed to the openFolder service, in call order.
    QStringList opened;
};

// Takes the real feature model and replaces just its view model factory. The lambdas hold the
// shared pointer by value, so the listings live as long as a service that can still read them.
FeatureModel downloadsOver(std::shared_ptr<Listings> listings)
{
    FeatureModel model = DownloadsFeature::model();
    model.makeViewModel = [listings] {
        DownloadsViewModel::Services services = DownloadsViewModel::Services::system();
        services.rootFolder = [] { return rootFolder(); };
        services.systemDownloadsFolder = [] { return rootFolder(); };
        // The map is read at each call, so a test can replace a folder's listing and call
        // loadDownloads() to get it. A folder with no key yields an empty list, which is how
        // "/work" comes to be an empty folder. Change the map while no load is running, because a
        // worker may be reading it.
        services.listFolder
            = [listings](const QString &folder) { return listings->folders.value(folder); };
        // Records the path and reports success instead of launching a file manager; the status bar
        // test reads the record.
        services.openFolder = [listings](const QString &folder) {
            listings->opened.append(folder);
            return true;
        };
        // Returns an empty optional without touching the disk, so no test can move a real file to
        // the trash.
        services.moveToTrash = [](const QByteArray &) { return std::optional<QString>(); };
        return std::make_unique<DownloadsViewModel>(services);
    };
    return model;
}

class DownloadsPage : public ::testing::Test
{
protected:
    const QString kRoot = rootFolder();
    DownloadsPage()
    {
        // Many expected numbers rest on these entries: seven in total, two images, two folders and
        // no installer. Adding or removing one here changes the chip badges, the status count, the
        // select-all count and the gallery's count.
        listings->folders[kRoot] = {
            entry(kRoot, QStringLiteral("a.png"), false, 2048, 10),
            entry(kRoot, QStringLiteral("b.png"), false, 1024, 20),
            entry(kRoot, QStringLiteral("notes.txt"), false, 10, 30),
            entry(kRoot, QStringLiteral("data.json"), false, 20, 40),
            entry(kRoot, QStringLiteral("pack.zip"), false, 30, 50),
            entry(kRoot, QStringLiteral("pics"), true, 0, 60),
            entry(kRoot, QStringLiteral("work"), true, 0, 70),
        };
        listings->folders[kRoot + QStringLiteral("/pics")]
            = { entry(kRoot + QStringLiteral("/pics"), QStringLiteral("deep"), true, 0, 5) };
        listings->folders[kRoot + QStringLiteral("/pics/deep")]
            = { entry(kRoot + QStringLiteral("/pics/deep"), QStringLiteral("c.png"), false, 5, 5) };
        // The listings are filled before the state is made, so whichever load comes first already
        // finds them.
        state = std::make_unique<KeloState>(QList<FeatureModel> { downloadsOver(listings) });
        settle();
    }

    // Looked up in the state at each call, and always the fixture's own state. Tests that build a
    // second KeloState must use that one's view model instead.
    DownloadsViewModel &vm() { return state->viewModel<DownloadsViewModel>(); }
    // Waits until the view model is idle, then lets the widgets catch up. The ASSERT needs a
    // function returning void and leaves only this helper: on a timeout the test is marked failed,
    // yet the caller goes on with its next line.
    void settle()
    {
        ASSERT_TRUE(TestSupport::waitFor([this] { return !vm().isBusy(); }));
        TestSupport::settle();
    }
    // Finds an entry by name in the folder listed now, using downloadFiles() and not the filtered
    // list, so a search or category doesn't get in the way. It returns a copy, which stays valid
    // after a reload. An unknown name records a failure and gives a default item, so the test
    // continues.
    DownloadItem item(const QString &name)
    {
        for (const DownloadItem &each : vm().downloadFiles()) {
            if (each.name == name)
                return each;
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return {};
    }
    // EXPECT is used here because the function returns a value, which rules out ASSERT. The page
    // is built over the fixture's state; tests keep it in a local variable, so it is destroyed
    // before that state.
    std::unique_ptr<DownloadsMainView> shownPage(QSize size = QSize(1000, 700))
    {
        auto page = std::make_unique<DownloadsMainView>(*state);
        page->resize(size);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        TestSupport::settle();
        return page;
    }
    // Gives null when the page is in another view mode, since modeView() is then a different
    // class. Tests set the grid mode before calling it.
    static DownloadFileGridView *grid(const DownloadsMainView &page)
    {
        return qobject_cast<DownloadFileGridView *>(page.modeView());
    }

    // Default member initialisers run before the constructor's body, so the map exists when the
    // constructor fills it. Being declared ahead of the state, it is also destroyed after it.
    std::shared_ptr<Listings> listings = std::make_shared<Listings>();
    std::unique_ptr<KeloState> state;
};

} // namespace

TEST_F(DownloadsPage, ToolbarCaptionsTooltipsAndTheirChanges)
{
    auto page = shownPage();
    DownloadToolbarView *bar = page->toolbar();
    // isVisible() is true for a child widget only while its window is shown too, so the visibility
    // checks in these tests need the page from shownPage().
    EXPECT_TRUE(bar->selectionSwitch()->isVisible());
    EXPECT_EQ(bar->selectionSwitch()->toolTip(), QStringLiteral("开启批量多选模式"));

    // The switch drops the single selection; off again it empties the multi-selection.
    vm().setSelectedDownloadItem(item(QStringLiteral("a.png")));
    bar->selectionSwitch()->click();
    EXPECT_TRUE(vm().isSelectionMode());
    EXPECT_FALSE(vm().selectedDownloadItem());
    EXPECT_EQ(bar->selectionSwitch()->toolTip(), QStringLiteral("退出批量多选模式"));
    // One file is selected first so that switching the mode off has something to empty.
    vm().toggleMultiSelect(item(QStringLiteral("a.png")).url);
    bar->selectionSwitch()->click();
    EXPECT_FALSE(vm().isSelectionMode());
    EXPECT_TRUE(vm().selectedDownloadURLs().isEmpty());

    // No switch in the gallery; back in the grid it is there again.
    bar->modeButton(DownloadViewMode::imageGallery)->click();
    EXPECT_EQ(vm().downloadViewMode(), DownloadViewMode::imageGallery);
    EXPECT_FALSE(bar->selectionSwitch()->isVisible());
    bar->modeButton(DownloadViewMode::grid)->click();
    EXPECT_TRUE(bar->selectionSwitch()->isVisible());

    // Search: a single space shows the clear button, which empties the text.
    QTest::keyClick(bar->searchField(), Qt::Key_Space);
    // The text is kept untrimmed: one space counts as a search, and therefore as something to
    // clear.
    EXPECT_EQ(vm().downloadSearchText(), QStringLiteral(" "));
    EXPECT_TRUE(bar->clearSearchButton()->isVisible());
    bar->clearSearchButton()->click();
    EXPECT_TRUE(vm().downloadSearchText().isEmpty());
    EXPECT_FALSE(bar->clearSearchButton()->isVisible());

    // Direction: its symbol and tooltip follow the order.
    vm().setDownloadSortOrder(DownloadSortOrder::ascending);
    // The order was set explicitly, so the click has a known result: ascending becomes descending.
    // It stays descending for the check after the sort menu, which shows that choosing another
    // option leaves the direction alone.
    EXPECT_EQ(bar->directionSymbol(), QStringLiteral("arrow.up"));
    EXPECT_EQ(bar->directionButton()->toolTip(), QStringLiteral("当前升序，点击切换为降序"));
    bar->directionButton()->click();
    EXPECT_EQ(bar->directionSymbol(), QStringLiteral("arrow.down"));
    EXPECT_EQ(bar->directionButton()->toolTip(), QStringLiteral("当前降序，点击切换为升序"));

    // The sort menu: the check mark on the current option only; choosing one keeps the order.
    QMenu *menu = bar->sortMenu()->openMenu();
    // Fatal, because the indexes 0 and 3 used next must exist.
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_TRUE(menu->actions().at(0)->isChecked());
    EXPECT_FALSE(menu->actions().at(3)->isChecked());
    menu->actions().at(3)->trigger();
    EXPECT_EQ(bar->sortChip().text, QStringLiteral("文件大小"));
    EXPECT_EQ(bar->sortChip().symbol, QStringLiteral("externaldrive"));
    EXPECT_EQ(vm().downloadSortOrder(), DownloadSortOrder::descending);
    menu->close();

    // The time chip is plain for every time, accent-coloured for any other filter.
    EXPECT_EQ(bar->timeChip().fill, Theme::cardBackground());
    // The chip is read again right after the setter, with no settle between, so the toolbar has to
    // follow the view model's change directly.
    vm().setSelectedDownloadTimeFilter(DownloadTimeFilter::today);
    EXPECT_EQ(bar->timeChip().text, QStringLiteral("今天"));
    EXPECT_EQ(bar->timeChip().fill, Theme::accentSoft());
    EXPECT_EQ(bar->timeChip().foreground, Theme::accent());

    // The folder chip names the shown folder; its tooltip the whole path.
    EXPECT_EQ(bar->folderChip().text, QStringLiteral("Downloads"));
    EXPECT_EQ(bar->folderMenu()->toolTip(), QStringLiteral("当前目录: ") + kRoot);
    vm().navigateToFolder(item(QStringLiteral("pics")).url);
    // Navigation loads the new listing in the background; the chip and its tooltip are read once
    // that has finished.
    settle();
    EXPECT_EQ(bar->folderChip().text, QStringLiteral("pics"));
    EXPECT_EQ(bar->folderMenu()->toolTip(),
        QStringLiteral("当前目录: ") + kRoot + QStringLiteral("/pics"));
    QMenu *folderMenu = bar->folderMenu()->openMenu();
    QStringList entries;
    // Separators are written as "-", so the comparison covers the place and number of separators
    // as well as the captions and their order.
    for (QAction *action : folderMenu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries,
        (QStringList {
            "在文件管理器中打开当前目录", "-", "更改浏览目录...", "恢复为系统默认「下载」目录" }));
    folderMenu->close();
}

// The folder chip at the toolbar's right end: its menu opens under it and lies inside the
// window, its longest entry whole, at the window's usual width and at its narrowest.
TEST_F(DownloadsPage, TheFolderChipsMenuLiesInsideTheWindow)
{
    for (const int width : { 1000, 760 }) {
        // Adds the width to a failure's message, which otherwise would not tell which of the two
        // passes failed.
        SCOPED_TRACE(width);
        auto page = shownPage(QSize(width, 700));
        PaintedButton *chip = page->toolbar()->folderMenu();
        QMenu *menu = chip->openMenu();
        // The menu's position and size are measured once its window is exposed, when they have
        // been settled.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // The bounds are taken from the rectangle PopupLook::cardRect gives for the menu, not from
        // the menu's geometry itself. It is compared with the page's rectangle mapped to global
        // coordinates, since the menu is a window of its own and its geometry is in screen
        // coordinates.
        const QRect card = PopupLook::cardRect(menu, menu->geometry());
        const QRect window(page->mapToGlobal(QPoint(0, 0)), page->size());
        EXPECT_GE(card.left(), window.left());
        EXPECT_LE(card.right(), window.right());
        EXPECT_GE(card.top(), chip->mapToGlobal(QPoint(0, chip->height())).y());
        // The widest action must be at least as wide as the longest caption measured in the menu's
        // own font; a narrower one would mean that the text is cut.
        int widest = 0;
        for (QAction *action : menu->actions())
            widest = std::max(widest, menu->actionGeometry(action).width());
        EXPECT_GE(widest,
            QFontMetrics(menu->font())
                .horizontalAdvance(QStringLiteral("在文件管理器中打开当前目录")));
        menu->close();
        TestSupport::settle();
    }
}

TEST_F(DownloadsPage, RefreshTurnsWhileLoadingAndRestsUpright)
{
    auto page = shownPage();
    DownloadToolbarView *bar = page->toolbar();
    EXPECT_FALSE(bar->isRefreshTurning());
    bar->refreshButton()->click();
    // Both checks run straight after the click, with no turn of the event loop between, so the
    // loading state must be set before click() returns.
    EXPECT_TRUE(vm().isDownloadsLoading());
    EXPECT_TRUE(bar->isRefreshTurning());
    settle();
    EXPECT_FALSE(bar->isRefreshTurning());
    // Stopping is not enough: the symbol must return to angle 0 and not rest part-way through a
    // turn.
    EXPECT_EQ(bar->refreshAngle(), 0);
}

TEST_F(DownloadsPage, CategoryChipsCountTheWholeListingAndMarkTheChoice)
{
    auto page = shownPage();
    DownloadCategoryFilterBar *chips = page->categoryBar();
    // The total covers files and folders alike: five files and two folders give 7. A category
    // without entries shows "0" instead of an empty badge, and pack.zip does not count as an
    // installer.
    EXPECT_EQ(chips->chipLook(DownloadCategory::all).badge, QStringLiteral("7"));
    EXPECT_EQ(chips->chipLook(DownloadCategory::images).badge, QStringLiteral("2"));
    EXPECT_EQ(chips->chipLook(DownloadCategory::folders).badge, QStringLiteral("2"));
    EXPECT_EQ(chips->chipLook(DownloadCategory::installers).badge, QStringLiteral("0"));
    EXPECT_EQ(chips->chipLook(DownloadCategory::all).fill, Theme::accent());
    // A search leaves the counts alone.
    vm().setDownloadSearchText(QStringLiteral("a"));
    // Only a.png, data.json and pack.zip contain an "a", yet the badge stays at 7: it is taken
    // from the listing and not from what the search leaves.
    EXPECT_EQ(chips->chipLook(DownloadCategory::all).badge, QStringLiteral("7"));

    chips->chip(DownloadCategory::images)->click();
    EXPECT_EQ(vm().selectedDownloadCategory(), DownloadCategory::images);
    EXPECT_EQ(chips->chipLook(DownloadCategory::images).fill, Theme::accent());
    EXPECT_EQ(chips->chipLook(DownloadCategory::images).foreground, QColor(Qt::white));
    // The choice is exclusive, so the chip for everything goes back to the plain card colour.
    EXPECT_EQ(chips->chipLook(DownloadCategory::all).fill, Theme::cardBackground());
    // The chosen chip again keeps it.
    chips->chip(DownloadCategory::images)->click();
    EXPECT_EQ(vm().selectedDownloadCategory(), DownloadCategory::images);
}

TEST_F(DownloadsPage, BreadcrumbAtDepthsZeroOneAndTwo)
{
    auto page = shownPage();
    DownloadBreadcrumbBar *crumbs = page->breadcrumbBar();
    EXPECT_FALSE(crumbs->isVisible());

    vm().navigateToFolder(item(QStringLiteral("pics")).url);
    settle();
    EXPECT_TRUE(crumbs->isVisible());
    QStringList kinds;
    // The object names tell the kinds of widget apart, so the sequence can be compared as a list
    // of strings.
    for (QWidget *widget : crumbs->pathWidgets())
        kinds.append(widget->objectName());
    EXPECT_EQ(
        kinds, (QStringList { "breadcrumbSegment", "breadcrumbSeparator", "breadcrumbCurrent" }));
    EXPECT_EQ(crumbs->pathWidgets().first()->toolTip(), QStringLiteral("跳转至: 下载"));
    // One level down, the first segment already leads to the root; the separate root button
    // appears from the second level on.
    EXPECT_FALSE(crumbs->rootButton()->isVisible());

    vm().navigateToFolder(QUrl::fromLocalFile(kRoot + QStringLiteral("/pics/deep")));
    settle();
    // Three folders with a separator between neighbours make five widgets: 0 the root, 1 a
    // separator, 2 pics, 3 a separator, 4 deep. Index 2, clicked below, is therefore pics, and
    // opening it brings the count back to three.
    EXPECT_EQ(crumbs->pathWidgets().size(), 5);
    EXPECT_TRUE(crumbs->rootButton()->isVisible());

    // A segment opens its folder; the later segments go with the next redraw.
    qobject_cast<PaintedButton *>(crumbs->pathWidgets().at(2))->click();
    settle();
    EXPECT_EQ(vm().shownFolder(), kRoot + QStringLiteral("/pics"));
    EXPECT_EQ(crumbs->pathWidgets().size(), 3);
    // From pics the parent is the root, where the whole bar hides again.
    crumbs->upButton()->click();
    settle();
    EXPECT_TRUE(vm().isAtRootFolder());
    EXPECT_FALSE(crumbs->isVisible());
}

TEST_F(DownloadsPage, StatusBarCountsEveryEntryWhateverTheFilters)
{
    auto page = shownPage();
    EXPECT_EQ(page->statusCount(), QStringLiteral("共 7 个文件"));
    EXPECT_EQ(page->statusPath(), kRoot);
    EXPECT_TRUE(page->statusSize().startsWith(QStringLiteral("占用 ")));
    // The category and the search are combined so that no entry passes them, while the status bar
    // must still report seven.
    vm().setSelectedDownloadCategory(DownloadCategory::images);
    vm().setDownloadSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(page->statusCount(), QStringLiteral("共 7 个文件"));
    page->statusFileManagerButton()->click();
    // Comparing the whole list proves that one click opened one folder, not just that the root is
    // among those opened.
    EXPECT_EQ(listings->opened, QStringList { kRoot });
}

TEST_F(DownloadsPage, SelectionBarOnlyOutsideTheGalleryWithASelection)
{
    auto page = shownPage();
    vm().setSelectionMode(true);
    TestSupport::settle();
    // Selection mode by itself isn't enough to show the bar; something has to be selected.
    EXPECT_FALSE(page->isSelectionBarShown());
    for (const char *name : { "a.png", "b.png", "notes.txt" })
        vm().toggleMultiSelect(item(QString::fromLatin1(name)).url);
    TestSupport::settle();
    EXPECT_TRUE(page->isSelectionBarShown());
    EXPECT_EQ(page->selectionCountText(), QStringLiteral("已选 3 个文件"));
    EXPECT_EQ(page->sendButton(DownloadItemAction::sendToStitch)->toolTip(),
        QStringLiteral("将选中的图片发送到多图拼接工坊（自动过滤不支持的文件格式）"));
    // The image tools' three, whatever is selected (a text file alone too), and no more.
    const auto sends = [&page] {
        // Collects the buttons the bar really offers. Hidden ones and those that let mouse events
        // through are left out, because a person can't press them, and the clear button because it
        // sends nothing.
        auto *bar = page->findChild<DownloadSendBar *>();
        QList<const QWidget *> shown;
        for (const PaintedButton *button : bar->findChildren<PaintedButton *>()) {
            if (!button->isHidden() && !button->testAttribute(Qt::WA_TransparentForMouseEvents)
                && button != bar->clearButton())
                shown.append(button);
        }
        return shown;
    };
    // The lists are compared element by element, so the order counts as well: batch, stitching,
    // then image to PDF.
    const QList<const QWidget *> images { page->sendButton(DownloadItemAction::sendToBatch),
        page->sendButton(DownloadItemAction::sendToStitch),
        page->sendButton(DownloadItemAction::sendToImageToPdf) };
    EXPECT_EQ(sends(), images);
    // With both images toggled off, notes.txt is left as the whole selection, and the same three
    // buttons must remain.
    vm().toggleMultiSelect(item(QStringLiteral("a.png")).url);
    vm().toggleMultiSelect(item(QStringLiteral("b.png")).url);
    TestSupport::settle();
    EXPECT_EQ(sends(), images);
    // Puts the two images back so that the later checks start from three selected files.
    vm().toggleMultiSelect(item(QStringLiteral("a.png")).url);
    vm().toggleMultiSelect(item(QStringLiteral("b.png")).url);
    TestSupport::settle();
    // The bar rests 20 points above the content's bottom.
    vm().setDownloadViewMode(DownloadViewMode::imageGallery);
    TestSupport::settle();
    EXPECT_FALSE(page->isSelectionBarShown());
    // Going to the gallery hides the bar without dropping the selection: back in the grid it shows
    // again with nothing newly selected.
    vm().setDownloadViewMode(DownloadViewMode::grid);
    TestSupport::settle();
    EXPECT_TRUE(page->isSelectionBarShown());
    page->clearSelectionButton()->click();
    TestSupport::settle();
    EXPECT_FALSE(page->isSelectionBarShown());
    // Clearing from the bar ends the selection mode as well as emptying the selection.
    EXPECT_FALSE(vm().isSelectionMode());
}

// A file selected under one search and another under a second: the bar counts both, but its
// send and a selected row's hand on only the one the search shows now.
TEST_F(DownloadsPage, TheSelectionBarCountsEverySelectedFileAndSendsTheShownOnes)
{
    // The listing holds just names, while a send hands real paths to the image tools, so decodable
    // pictures are written under those names first.
    for (const char *name : { "a.png", "b.png" }) {
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(kRoot + QLatin1Char('/') + QString::fromLatin1(name)));
    }
    // The fixture's state has the downloads feature alone. This second one adds the image tools,
    // whose queue shows what was sent, and it has its own downloads view model with its own load
    // to wait for.
    KeloState withTools({ downloadsOver(listings), ImageToolsFeature::model() });
    DownloadsViewModel &downloads = withTools.viewModel<DownloadsViewModel>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !downloads.isBusy(); }));
    // Declared after the state it is built over, so it is destroyed first.
    DownloadsMainView page(withTools);
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Narrows the search to one file and toggles that file. The ASSERT leaves the lambda alone, so
    // a failed search marks the test failed and toggles nothing.
    const auto select = [&](const QString &name) {
        downloads.setDownloadSearchText(name);
        ASSERT_EQ(downloads.filteredDownloadFiles().size(), 1);
        downloads.toggleMultiSelect(downloads.filteredDownloadFiles().first().url);
    };
    // The order matters: the last search stays in force. Both files are selected, but with "a.png"
    // as the search b.png is hidden, so a.png is the one expected to be sent.
    select(QStringLiteral("b.png"));
    select(QStringLiteral("a.png"));
    TestSupport::settle();
    EXPECT_EQ(page.selectionCountText(), QStringLiteral("已选 2 个文件"));
    const DownloadItem shown = downloads.filteredDownloadFiles().first();

    ImageToolsViewModel &images = withTools.viewModel<ImageToolsViewModel>();
    // Runs a send and returns the names it queued. The queue and the toast are emptied first; a
    // toast left from an earlier send would otherwise end the wait at once, before this send had
    // finished.
    const auto sent = [&](const std::function<void()> &send) {
        images.setBatchItems({});
        withTools.showToast(QString());
        send();
        EXPECT_TRUE(TestSupport::waitFor([&] { return !withTools.toastMessage().isEmpty(); }));
        QStringList queued;
        for (const ImageBatchItem &queuedItem : images.batchItems())
            queued.append(queuedItem.originalName);
        return queued;
    };
    EXPECT_EQ(sent([&] { page.sendButton(DownloadItemAction::sendToBatch)->click(); }),
        QStringList { "a.png" });
    // The same send by the row's route: it goes through DownloadItemBinding::perform with the
    // shown item instead of the bar's button and must queue the same file.
    EXPECT_EQ(sent([&] {
        DownloadItemBinding::perform(withTools, DownloadItemAction::sendToBatch, shown, true);
    }),
        QStringList { "a.png" });
    EXPECT_EQ(downloads.selectedDownloadURLs().size(), 2) << "a send keeps the selection";
    // The root directory is shared by the whole run, so the pictures are removed before the next
    // test uses it.
    for (const char *name : { "a.png", "b.png" })
        QFile::remove(kRoot + QLatin1Char('/') + QString::fromLatin1(name));
}

// The gallery's bar counts every selected image, but it and a selected card hand over only the
// ones the format filter and the search show now.
TEST_F(DownloadsPage, TheGalleryCountsEverySelectedImageAndSendsTheShownOnes)
{
    // Appended before the second state is made, so that state's first load includes it.
    listings->folders[kRoot].append(entry(kRoot, QStringLiteral("c.jpg"), false, 512, 70));
    const QStringList names { "a.png", "b.png", "c.jpg" };
    for (const QString &name : names) {
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(kRoot + QLatin1Char('/') + name));
    }
    KeloState withTools({ downloadsOver(listings), ImageToolsFeature::model() });
    DownloadsViewModel &downloads = withTools.viewModel<DownloadsViewModel>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !downloads.isBusy(); }));
    // The mode is set before the page is built, so modeView() is the gallery from the start and
    // the cast succeeds.
    downloads.setDownloadViewMode(DownloadViewMode::imageGallery);
    DownloadsMainView page(withTools);
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto *gallery = qobject_cast<DownloadImageGalleryView *>(page.modeView());
    ASSERT_TRUE(gallery);
    // The fixture's item() reads the fixture's own view model; this looks in the second state's
    // listing. An unknown name gives a default item without a failure.
    const auto image = [&](const QString &name) {
        for (const DownloadItem &each : downloads.downloadFiles()) {
            if (each.name == name)
                return each;
        }
        return DownloadItem();
    };
    gallery->toggleFromCard(image(QStringLiteral("a.png")), false);
    gallery->toggleFromCard(image(QStringLiteral("c.jpg")), false);
    // The filter hides a.png and leaves c.jpg, so one of the two selected images is shown while
    // the bar's count stays at 2.
    downloads.setDownloadGalleryImageFilter(QStringLiteral("JPG"));
    TestSupport::settle();
    ASSERT_EQ(downloads.galleryImageFiles().size(), 1);
    EXPECT_EQ(gallery->barCountText(), QStringLiteral("已选 2 张"));
    ImageToolsViewModel &images = withTools.viewModel<ImageToolsViewModel>();
    const auto sent = [&](const std::function<void()> &send) {
        // As in the test above, the wait for a toast means something only if the previous one is
        // gone first.
        images.setBatchItems({});
        withTools.showToast(QString());
        send();
        EXPECT_TRUE(TestSupport::waitFor([&] { return !withTools.toastMessage().isEmpty(); }));
        QStringList queued;
        for (const ImageBatchItem &queuedItem : images.batchItems())
            queued.append(queuedItem.originalName);
        return queued;
    };

    EXPECT_EQ(sent([&] { gallery->sendFromBar(DownloadItemAction::sendToBatch); }),
        QStringList { "c.jpg" });
    // The shown card, selected among two, takes the selection: the shown part of it.
    EXPECT_EQ(sent([&] {
        gallery->perform(DownloadItemAction::sendToBatch, image(QStringLiteral("c.jpg")), true);
    }),
        QStringList { "c.jpg" });
    // Every selected image hidden: the bar still counts both and sends nothing.
    downloads.setDownloadSearchText(QStringLiteral("zzz"));
    TestSupport::settle();
    EXPECT_EQ(gallery->barCountText(), QStringLiteral("已选 2 张"));
    // The queue still holds c.jpg from the send before; unless it is emptied, the check below
    // would fail for the wrong reason. A plain settle follows here instead of sent(), which waits
    // for a toast.
    images.setBatchItems({});
    gallery->sendFromBar(DownloadItemAction::sendToBatch);
    TestSupport::settle();
    EXPECT_TRUE(images.batchItems().isEmpty());
    for (const QString &name : names)
        QFile::remove(kRoot + QLatin1Char('/') + name);
}

TEST_F(DownloadsPage, PagePreviewsLieInTheirOrderAndCloseThemselves)
{
    auto page = shownPage();
    // The binary inspector is opened first on purpose, so that stacking by opening order would put
    // it underneath.
    vm().openPreview(item(QStringLiteral("pack.zip")), DownloadPreviewModal::binary);
    vm().openPreview(item(QStringLiteral("a.png")), DownloadPreviewModal::galleryImage);
    TestSupport::settle();
    const QList<QWidget *> layers = page->previewLayers();
    ASSERT_EQ(layers.size(), 2);
    // The binary inspector above the image preview, whatever opened first.
    const QObjectList children = page->children();
    // Qt paints sibling widgets in the order of the parent's children, so the later index lies on
    // top. previewLayers() lists them from the bottom up: 0 is the image, 1 the inspector.
    EXPECT_LT(children.indexOf(layers.at(0)), children.indexOf(layers.at(1)));
    EXPECT_EQ(layers.at(1)->geometry(), page->rect());

    // Escape goes to the top layer and must close that one alone; the image preview beneath stays.
    QTest::keyClick(layers.at(1), Qt::Key_Escape);
    TestSupport::settle();
    EXPECT_FALSE(vm().isPreviewOpen(DownloadPreviewModal::binary));
    EXPECT_EQ(page->previewLayers().size(), 1);
    // A preview opened again starts afresh.
    QPointer<QWidget> image = page->previewLayers().first();
    // Closing and reopening happen with no turn of the event loop between, so the page can't count
    // on seeing the closed state on its own. It must still replace the old widget.
    vm().setPreviewOpen(DownloadPreviewModal::galleryImage, false);
    vm().openPreview(item(QStringLiteral("a.png")), DownloadPreviewModal::galleryImage);
    TestSupport::settle();
    // A QPointer turns null when its widget is destroyed, so this proves that the old layer is
    // gone and was not reused.
    EXPECT_FALSE(image);
    EXPECT_EQ(page->previewLayers().size(), 1);
}

TEST_F(DownloadsPage, CardsClickSelectOpenToggleAndExtend)
{
    vm().setDownloadViewMode(DownloadViewMode::grid);
    auto page = shownPage();
    DownloadFileGridView *view = grid(*page);
    ASSERT_TRUE(view);
    // Cards are found by the entry's id, its full path.
    FileGridCard *folder = view->cardFor(item(QStringLiteral("pics")).id);
    FileGridCard *text = view->cardFor(item(QStringLiteral("notes.txt")).id);
    ASSERT_TRUE(folder && text);

    // Two cards within the interval: each selects, nothing opens.
    text->click(100, false);
    // A click is given its time, so the test sets the gaps itself and needs no waiting. These two
    // are 0.1 apart, but on different cards, and a pair counts only on one card. The second
    // argument stands for Shift.
    folder->click(100.1, false);
    EXPECT_EQ(vm().selectedDownloadItem()->name, QStringLiteral("pics"));
    EXPECT_TRUE(vm().isAtRootFolder());
    // Selecting a card also stores its id as the shown folder's scroll anchor.
    EXPECT_EQ(vm().folderScrollAnchors().value(kRoot), item(QStringLiteral("pics")).id);
    // The same card twice within it: selects and enters.
    folder->click(100.2, false);
    settle();
    EXPECT_EQ(vm().shownFolder(), kRoot + QStringLiteral("/pics"));
    vm().navigateToParentFolder();
    settle();

    // In selection mode a click toggles; with Shift it extends the range.
    vm().setSelectionMode(true);
    // The card is looked up afresh: the grid has shown another folder since the first lookups, and
    // the earlier pointers may belong to cards it no longer has.
    view->cardFor(item(QStringLiteral("a.png")).id)->click(200, false);
    EXPECT_EQ(vm().selectedDownloadURLs().size(), 1);
    // Newest first, the range from a.png to notes.txt takes in b.png, which gives 3.
    view->cardFor(item(QStringLiteral("notes.txt")).id)->click(200.1, true);
    EXPECT_EQ(vm().selectedDownloadURLs().size(), 3);
    // The checkbox shows on every card, the quick bar on none.
    FileGridCard *card = view->cardFor(item(QStringLiteral("pack.zip")).id);
    // Hovering normally brings up the quick bar, so the card is hovered to show that selection
    // mode suppresses it.
    card->setHovered(true);
    EXPECT_TRUE(card->showsCheckbox());
    EXPECT_FALSE(card->showsQuickBar());
}

TEST_F(DownloadsPage, CardLooksByState)
{
    vm().setDownloadViewMode(DownloadViewMode::grid);
    auto page = shownPage();
    DownloadFileGridView *view = grid(*page);
    FileGridCard *card = view->cardFor(item(QStringLiteral("pack.zip")).id);
    ASSERT_TRUE(card);
    // A point of the card's fill, and one of its outline.
    const QPoint fill(FileGridCard::kMargin + 10, FileGridCard::kMargin + 120);
    // This point lies on the card's top row, inside its margin, where the outline runs.
    const QPoint edge(FileGridCard::kMargin + 61, FileGridCard::kMargin);
    // The outline is antialiased: near the accent is enough.
    const auto nearAccent = [](const QColor &color) {
        // The differences of the three channels are summed. A colour off by 10 in each gives 30
        // and passes; off by 15 in each gives 45 and doesn't.
        const QColor accent = Theme::accent();
        return std::abs(color.red() - accent.red()) + std::abs(color.green() - accent.green())
            + std::abs(color.blue() - accent.blue())
            < 40;
    };
    // The grabbed image is in device pixels while the points are in widget coordinates, so they
    // are scaled: at a ratio of 2, (10, 20) is read at (20, 40).
    const auto sample = [card](QPoint at) {
        return card->grab().toImage().pixelColor(at * card->devicePixelRatioF());
    };

    const QColor plain = sample(fill);
    EXPECT_FALSE(nearAccent(sample(edge)));
    EXPECT_FALSE(card->showsCheckbox());
    card->setHovered(true);
    EXPECT_TRUE(card->showsCheckbox());
    EXPECT_EQ(card->quickBar().size(), 2);
    const QColor hovered = sample(fill);
    EXPECT_NE(hovered, plain);
    // Hover is taken away before selecting, so the next change of colour comes from the selection
    // alone.
    card->setHovered(false);

    vm().setSelectedDownloadItem(item(QStringLiteral("pack.zip")));
    EXPECT_TRUE(card->state().isSelected);
    EXPECT_TRUE(nearAccent(sample(edge))) << sample(edge).name().toStdString();
    const QColor selected = sample(fill);
    EXPECT_NE(selected, plain);

    // Multi-selection replaces the single selection. The card keeps the accent outline but loses
    // isSelected, and its fill must differ from that of a singly selected card.
    vm().toggleMultiSelect(item(QStringLiteral("pack.zip")).url);
    EXPECT_FALSE(card->state().isSelected);
    EXPECT_TRUE(card->state().isMultiSelected);
    EXPECT_TRUE(nearAccent(sample(edge))) << sample(edge).name().toStdString();
    EXPECT_NE(sample(fill), selected);
}

TEST_F(DownloadsPage, TwentyThousandEntriesBuildOnlyTheCardsNearTheViewport)
{
    QList<DownloadItem> many;
    many.reserve(20000);
    // The index is padded to five digits, so 42 becomes "file-00042.bin", and it also serves as
    // the age. The last entry is therefore the oldest and lies at the far end of a newest-first
    // list.
    for (int i = 0; i < 20000; ++i)
        many.append(entry(
            kRoot, QStringLiteral("file-%1.bin").arg(i, 5, 10, QLatin1Char('0')), false, i, i));
    listings->folders[kRoot] = many;
    // The view model still holds the fixture's seven entries; the replaced listing takes effect
    // with this reload.
    vm().loadDownloads();
    settle();
    vm().setDownloadViewMode(DownloadViewMode::grid);
    auto page = shownPage();
    DownloadFileGridView *view = grid(*page);
    // Counts every card widget found under the page, not just those the view lists in
    // builtCards(), so cards kept but no longer listed would count too.
    const auto built = [page = page.get()] { return page->findChildren<FileGridCard *>().size(); };
    EXPECT_GT(view->builtCards().size(), 0);
    EXPECT_LT(built(), 200);

    // The last entry as the target: its card is centred, and still few cards exist.
    vm().setScrollTargetItemID(many.last().id);
    TestSupport::settle();
    FileGridCard *last = view->cardFor(many.last().id);
    // Fatal on null: the last entry has a card only if the view scrolled there and built it.
    ASSERT_TRUE(last);
    EXPECT_LT(built(), 200);

    // A search re-lays the grid without building cards off screen.
    vm().setDownloadSearchText(QStringLiteral("file-1"));
    TestSupport::settle();
    // Because of the padding, "file-1" fits file-10000 to file-19999 and nothing else:
    // "file-01000" has a 0 after the dash. That makes 10000.
    EXPECT_EQ(view->items().size(), 10000);
    EXPECT_LT(built(), 200);
}

TEST_F(DownloadsPage, ScrollPositionIsStoredPerFolderAndRestoredOnReturn)
{
    QList<DownloadItem> many;
    // Enough entries to make the grid much taller than the window. A scroll bar limits setValue()
    // to its range, so with a short listing the offset 900 could not be reached.
    for (int i = 0; i < 400; ++i)
        many.append(
            entry(kRoot, QStringLiteral("f%1.bin").arg(i, 3, 10, QLatin1Char('0')), false, i, i));
    // The folder exists on disk, since rootFolder() creates it, so it can be entered. Its large
    // age puts it last, far from the offset stored below.
    many.append(entry(kRoot, QStringLiteral("zz-folder"), true, 0, 100000));
    listings->folders[kRoot] = many;
    listings->folders[kRoot + QStringLiteral("/zz-folder")] = {};
    vm().loadDownloads();
    settle();
    vm().setDownloadViewMode(DownloadViewMode::grid);
    auto page = shownPage();
    DownloadFileGridView *view = grid(*page);
    view->verticalScrollBar()->setValue(900);
    // Scrolling writes the offset to the view model at once, under the path of the shown folder.
    EXPECT_EQ(vm().folderScrollOffsets().value(kRoot), 900);
    vm().navigateToFolder(QUrl::fromLocalFile(kRoot + QStringLiteral("/zz-folder")));
    settle();
    vm().navigateToParentFolder();
    settle();
    // The stored offset comes back once the listing is there (the restore's last step wins over
    // the scroll to the anchor card).
    EXPECT_TRUE(TestSupport::waitFor([view] { return view->verticalScrollBar()->value() == 900; }));
    // Returning also names the folder just left as the scroll target. Two positions therefore
    // compete, and the wait above shows that the stored offset is the one that remains.
    EXPECT_EQ(vm().scrollTargetItemID(), kRoot + QStringLiteral("/zz-folder"));
}

TEST_F(DownloadsPage, LooksRightInLightAndDark)
{
    auto page = shownPage(QSize(1000, 640));
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        // The theme manager is shared by the whole process, so the light mode is put back after
        // the loop; later tests compare colours and take screenshots too.
        ThemeManager::shared().setAppearanceMode(mode);
        const QString suffix = mode == AppearanceMode::dark ? QStringLiteral("-dark") : QString();
        vm().setDownloadViewMode(DownloadViewMode::grid);
        // Gives the picture of the grid a selected card and the selection bar.
        vm().toggleMultiSelect(item(QStringLiteral("a.png")).url);
        TestSupport::settle();
        // What is checked is a non-empty result from the screenshot helper; the picture's colours
        // and layout are not compared.
        EXPECT_FALSE(
            TestSupport::saveScreenshot(page.get(), QStringLiteral("downloads-page") + suffix)
                .isEmpty());
        vm().clearSelection();
        vm().setDownloadViewMode(DownloadViewMode::list);
        vm().setSelectedDownloadItem(item(QStringLiteral("data.json")));
        TestSupport::settle();
        EXPECT_FALSE(
            TestSupport::saveScreenshot(page.get(), QStringLiteral("downloads-list") + suffix)
                .isEmpty());
        // Drops the single selection so that the dark pass begins like the light one.
        vm().setSelectedDownloadItem(std::nullopt);
    }
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
}

namespace {

// Replaces whatever the file held. QFile closes and flushes when it is destroyed, so the content
// is on disk once this returns. As in settle(), a failed ASSERT ends the helper and not the test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST_F(DownloadsPage, ListRowsClickSelectOpenTheDrawerAndCloseIt)
{
    auto page = shownPage();
    // The cast succeeds without setting a mode first: the list is the mode a fresh view model
    // starts in.
    auto *list = qobject_cast<DownloadListView *>(page->modeView());
    ASSERT_TRUE(list);
    // The listing selected its first entry: the drawer shows it from the start.
    EXPECT_EQ(vm().selectedDownloadItem()->name, QStringLiteral("a.png"));
    EXPECT_TRUE(list->isDrawerShown());
    // With the first selection dropped the drawer is hidden, so the clicks below have to open it
    // themselves.
    vm().setSelectedDownloadItem(std::nullopt);
    EXPECT_FALSE(list->isDrawerShown());
    DownloadItemRow *text = list->rows()->rowFor(item(QStringLiteral("notes.txt")).id);
    DownloadItemRow *folder = list->rows()->rowFor(item(QStringLiteral("pics")).id);
    ASSERT_TRUE(text && folder);

    // Hover: the checkbox in place of the icon and the quick buttons.
    EXPECT_FALSE(text->showsCheckbox());
    EXPECT_FALSE(text->showsQuickButtons());
    text->setHovered(true);
    EXPECT_TRUE(text->showsCheckbox());
    EXPECT_TRUE(text->showsQuickButtons());
    text->setHovered(false);

    // A plain click selects and opens the drawer; the rule of the cards pairs clicks.
    text->click(10, false);
    EXPECT_EQ(vm().selectedDownloadItem()->name, QStringLiteral("notes.txt"));
    EXPECT_TRUE(list->isDrawerShown());
    EXPECT_TRUE(text->state().isSelected);
    // The row is no longer hovered, so here the quick buttons come from its being selected.
    EXPECT_TRUE(text->showsQuickButtons());
    // The folder's click follows one on the text row by 0.2. A pair counts only on the same row,
    // so the folder is selected and not entered.
    folder->click(10.2, false);
    EXPECT_TRUE(vm().isAtRootFolder());
    text->click(10.5, false);
    text->click(10.85, false);
    EXPECT_TRUE(vm().isAtRootFolder());

    // Closing keeps the selection; the next plain click opens it again.
    list->drawer()->findChild<CloseButton *>()->click();
    // The drawer's being closed is kept apart from the selection, which is why the entry is still
    // selected afterwards.
    TestSupport::settle();
    EXPECT_FALSE(list->isDrawerShown());
    EXPECT_TRUE(vm().selectedDownloadItem().has_value());
    // The time is far from the last click at 10.85, so this counts as a first click and not as the
    // second of a pair.
    text->click(20, false);
    EXPECT_TRUE(list->isDrawerShown());

    // Multi-selection hides it; leaving it does not bring it back.
    text->pressCheckbox(false);
    EXPECT_FALSE(list->isDrawerShown());
    EXPECT_TRUE(text->state().isMultiSelected);
    vm().clearSelection();
    EXPECT_FALSE(list->isDrawerShown());
}

TEST_F(DownloadsPage, SelectAllHasThreeStates)
{
    auto page = shownPage();
    auto *list = qobject_cast<DownloadListView *>(page->modeView());
    // Without hover and without a selection the header offers no select-all box, and selectAll()
    // is empty.
    EXPECT_FALSE(list->selectAll());
    list->setHeaderHovered(true);
    ASSERT_TRUE(list->selectAll());
    EXPECT_EQ(list->selectAll()->symbol, QStringLiteral("square"));
    // One of seven selected is the middle state: pressing the box from here completes the
    // selection and doesn't clear it.
    vm().toggleMultiSelect(item(QStringLiteral("a.png")).url);
    EXPECT_EQ(list->selectAll()->symbol, QStringLiteral("minus.square.fill"));
    EXPECT_EQ(list->selectAll()->tooltip, QStringLiteral("全选当前筛选列表"));
    list->pressSelectAll();
    EXPECT_EQ(vm().selectedDownloadURLs().size(), 7);
    EXPECT_EQ(list->selectAll()->symbol, QStringLiteral("checkmark.square.fill"));
    EXPECT_EQ(list->selectAll()->tooltip, QStringLiteral("取消全选"));
    // From the full state the same press empties the selection and also leaves selection mode.
    list->pressSelectAll();
    EXPECT_TRUE(vm().selectedDownloadURLs().isEmpty());
    EXPECT_FALSE(vm().isSelectionMode());
    list->setHeaderHovered(false);
    EXPECT_FALSE(list->selectAll());
}

TEST_F(DownloadsPage, EmptyStatesOfTheRootAndOfASubfolder)
{
    auto page = shownPage();
    auto *list = qobject_cast<DownloadListView *>(page->modeView());
    vm().setDownloadSearchText(QStringLiteral("nothing matches"));
    TestSupport::settle();
    EXPECT_TRUE(list->isEmptyStateShown());
    EXPECT_EQ(list->emptyState()->look().title, QStringLiteral("未找到任何文件"));
    // Fatal because the button is pressed two lines on. At the root there is no parent, so the
    // button for going up is missing.
    ASSERT_TRUE(list->emptyButton(QStringLiteral("重置所有筛选")));
    EXPECT_FALSE(list->emptyButton(QStringLiteral("返回上一级")));
    list->emptyButton(QStringLiteral("重置所有筛选"))->click();
    EXPECT_TRUE(vm().downloadSearchText().isEmpty());
    EXPECT_FALSE(list->isEmptyStateShown());

    // "work" is a real directory but has no key in the listings, so it opens as an empty folder.
    // No filter is set there, so the reset button is absent and the buttons for leaving appear
    // instead.
    vm().navigateToFolder(QUrl::fromLocalFile(kRoot + QStringLiteral("/work")));
    settle();
    EXPECT_TRUE(list->isEmptyStateShown());
    EXPECT_EQ(list->emptyState()->look().title, QStringLiteral("此文件夹为空"));
    EXPECT_EQ(list->emptyState()->look().symbol, QStringLiteral("folder.badge.questionmark"));
    EXPECT_TRUE(list->emptyButton(QStringLiteral("返回根目录")));
    EXPECT_FALSE(list->emptyButton(QStringLiteral("重置所有筛选")));
    list->emptyButton(QStringLiteral("返回上一级"))->click();
    settle();
    EXPECT_TRUE(vm().isAtRootFolder());
}

TEST_F(DownloadsPage, DrawerLoadsSnippetsAndDropsALoadForAnEntryItLeft)
{
    // Twelve lines are written so that the limit shows: the snippet expected below holds the first
    // ten, without the newline after the tenth.
    writeFile(kRoot + QStringLiteral("/notes.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(kRoot + QStringLiteral("/a.png"));
    // The two pictures differ in colour, so the thumbnail's middle pixel tells which file it was
    // made from.
    picture.fill(Qt::blue);
    picture.save(kRoot + QStringLiteral("/b.png"));
    auto page = shownPage();
    auto *list = qobject_cast<DownloadListView *>(page->modeView());
    DownloadDetailDrawerView *drawer = list->drawer();

    // The image's thumbnail is still on its way when the text is selected: it is dropped.
    vm().setSelectedDownloadItem(item(QStringLiteral("b.png")));
    ASSERT_TRUE(TestSupport::waitFor([drawer] { return !drawer->isLoading(); }));
    const QImage before = drawer->thumbnailImage();
    ASSERT_EQ(before.pixelColor(before.width() / 2, before.height() / 2), QColor(Qt::blue));
    // No event runs between this selection and the next, so the red thumbnail can't be delivered
    // before the text file is chosen. It can arrive only as a late result, which the drawer has to
    // discard.
    vm().setSelectedDownloadItem(item(QStringLiteral("a.png")));
    EXPECT_TRUE(drawer->isLoading());
    vm().setSelectedDownloadItem(item(QStringLiteral("notes.txt")));
    EXPECT_TRUE(drawer->isSnippetLoading());
    ASSERT_TRUE(TestSupport::waitFor([drawer] { return !drawer->isLoading(); }));
    // Copies of a QImage share the cache key and other image data gets another one. An equal key
    // shows that the blue thumbnail was not replaced, even by a picture that looks the same.
    EXPECT_EQ(drawer->thumbnailImage().cacheKey(), before.cacheKey());
    EXPECT_EQ(drawer->textSnippet(), QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    EXPECT_FALSE(drawer->isSnippetLoading());
    EXPECT_EQ(drawer->card(), DownloadDrawerCard::text);
    EXPECT_TRUE(drawer->buttonTexts().contains(QStringLiteral("快速预览全文 (带行号/搜索)")));

    // Back to the image: its thumbnail arrives; the snippet of before stays.
    vm().setSelectedDownloadItem(item(QStringLiteral("a.png")));
    ASSERT_TRUE(TestSupport::waitFor([drawer] { return !drawer->isLoading(); }));
    EXPECT_FALSE(drawer->thumbnailImage().isNull());
    EXPECT_FALSE(drawer->textSnippet().isEmpty());
    EXPECT_EQ(drawer->card(), DownloadDrawerCard::image);

    // A folder: its kind and no size, no binary view; the path goes to the clipboard as text.
    vm().setSelectedDownloadItem(item(QStringLiteral("pics")));
    // The attributes are read by position: index 1 is the kind and index 2 the size, which a
    // folder shows as "--".
    EXPECT_EQ(drawer->attributes().at(1).second, QStringLiteral("文件夹"));
    EXPECT_EQ(drawer->attributes().at(2).second, QStringLiteral("--"));
    EXPECT_FALSE(drawer->button(QStringLiteral("查看二进制 (Hex)")));
    drawer->button(QStringLiteral("复制路径"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kRoot + QStringLiteral("/pics"));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已复制文件路径"));
    drawer->button(QStringLiteral("进入浏览此文件夹"))->click();
    settle();
    EXPECT_EQ(vm().shownFolder(), kRoot + QStringLiteral("/pics"));
}

TEST_F(DownloadsPage, ListBuildsOnlyTheRowsNearTheViewport)
{
    QList<DownloadItem> many;
    for (int i = 0; i < 20000; ++i)
        many.append(entry(
            kRoot, QStringLiteral("file-%1.bin").arg(i, 5, 10, QLatin1Char('0')), false, i, i));
    listings->folders[kRoot] = many;
    vm().loadDownloads();
    settle();
    auto page = shownPage();
    const auto built
        = [page = page.get()] { return page->findChildren<DownloadItemRow *>().size(); };
    EXPECT_GT(built(), 0);
    // A bound well below the 20000 entries but above what a window of this height shows; it fails
    // if rows are built for entries far off screen.
    EXPECT_LT(built(), 120);
    vm().setDownloadSearchText(QStringLiteral("file-1"));
    TestSupport::settle();
    EXPECT_LT(built(), 120);
    // The search is still active, and "file-19999.bin" matches it, so the entry can be reached in
    // the filtered list too. rowFor() gives a row only if the view scrolled there and built it.
    vm().setScrollTargetItemID(many.at(19999).id);
    TestSupport::settle();
    auto *list = qobject_cast<DownloadListView *>(page->modeView());
    EXPECT_TRUE(list->rows()->rowFor(many.at(19999).id));
}

TEST_F(DownloadsPage, GalleryTransitions)
{
    // Replaces the usual listing with three images and one text file, so the gallery must count 3.
    // Newest first the images run 1, 2, 3, which the range selection below relies on.
    listings->folders[kRoot] = { entry(kRoot, QStringLiteral("1.png"), false, 10, 10),
        entry(kRoot, QStringLiteral("2.jpeg"), false, 10, 20),
        entry(kRoot, QStringLiteral("3.png"), false, 10, 30),
        entry(kRoot, QStringLiteral("notes.txt"), false, 10, 40) };
    vm().loadDownloads();
    settle();
    vm().setDownloadViewMode(DownloadViewMode::imageGallery);
    auto page = shownPage();
    auto *gallery = qobject_cast<DownloadImageGalleryView *>(page->modeView());
    ASSERT_TRUE(gallery);
    // A reference to the gallery's own selection, so each check below sees its present state.
    const GallerySelection &selection = gallery->selection();
    EXPECT_EQ(gallery->countText(), QStringLiteral("共 3 张图片"));
    EXPECT_FALSE(gallery->selectAllButton()->isVisible());
    // The page's own selection bar stays away in the gallery.
    EXPECT_FALSE(page->isSelectionBarShown());

    // Off: a plain click opens the preview and moves no anchor.
    gallery->tap(item(QStringLiteral("1.png")), false);
    EXPECT_TRUE(vm().isGalleryImagePreviewOpen());
    EXPECT_FALSE(selection.lastAnchorURL());
    vm().setPreviewOpen(DownloadPreviewModal::galleryImage, false);
    // Off: a checkbox turns the mode on with that image as the anchor.
    gallery->toggleFromCard(item(QStringLiteral("3.png")), false);
    EXPECT_TRUE(selection.isSelectionMode());
    EXPECT_EQ(selection.lastAnchorURL(), item(QStringLiteral("3.png")).url);
    TestSupport::settle();
    EXPECT_TRUE(gallery->isBarShown());
    EXPECT_EQ(gallery->barCountText(), QStringLiteral("已选 1 张"));
    // On: Shift adds the range from the anchor.
    gallery->shiftSelect(item(QStringLiteral("1.png")));
    // The anchor is 3.png, so the range back to 1.png includes 2.jpeg and makes 3. With every
    // image selected, the button's caption turns to deselecting.
    EXPECT_EQ(selection.selectedCount(), 3);
    EXPECT_EQ(gallery->selectAllText(), QStringLiteral("取消全选"));
    // On: a click toggles; the only selected image clicked leaves the mode on.
    gallery->tap(item(QStringLiteral("2.jpeg")), false);
    EXPECT_EQ(selection.selectedCount(), 2);
    // The number in the caption is the count of images shown, 3, and not the one image still
    // unselected.
    EXPECT_EQ(gallery->selectAllText(), QStringLiteral("全选 (3)"));
    // Clearing here empties the selection but keeps the gallery's selection mode on, unlike the
    // page's own selection bar in the grid.
    gallery->barClearButton()->click();
    EXPECT_EQ(selection.selectedCount(), 0);
    EXPECT_TRUE(selection.isSelectionMode());
    gallery->selectAllButton()->click();
    EXPECT_EQ(selection.selectedCount(), 3);
    // A send to the batch keeps the selection; to the stitching studio it ends it.
    gallery->sendFromBar(DownloadItemAction::sendToBatch);
    EXPECT_EQ(selection.selectedCount(), 3);
    // Goes by the card's route, not the bar's; 1.png is one of the three selected images.
    gallery->perform(DownloadItemAction::sendToStitch, item(QStringLiteral("1.png")), true);
    EXPECT_FALSE(selection.isSelectionMode());
    EXPECT_EQ(selection.selectedCount(), 0);
    TestSupport::settle();
    EXPECT_FALSE(gallery->isBarShown());
    // Off: Shift turns the mode on with only that image.
    gallery->shiftSelect(item(QStringLiteral("2.jpeg")));
    // Ending the mode also dropped the anchor, so there is no range to extend and Shift selects
    // the one image.
    EXPECT_TRUE(selection.isSelectionMode());
    EXPECT_EQ(selection.selectedCount(), 1);
    gallery->modeButton()->click();
    EXPECT_FALSE(selection.isSelectionMode());
    EXPECT_EQ(selection.selectedCount(), 0);
    EXPECT_FALSE(selection.lastAnchorURL());
}

TEST_F(DownloadsPage, GalleryFormatsSizeLoadingAndEmptyStates)
{
    vm().setDownloadViewMode(DownloadViewMode::imageGallery);
    auto page = shownPage();
    auto *gallery = qobject_cast<DownloadImageGalleryView *>(page->modeView());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->grid()->items().size(), 2);
    // The listing has two PNG files and no GIF, so this filter empties the gallery without a
    // search.
    gallery->formatChip(QStringLiteral("GIF"))->click();
    EXPECT_EQ(vm().downloadGalleryImageFilter(), QStringLiteral("GIF"));
    EXPECT_TRUE(gallery->isEmptyShown());
    EXPECT_TRUE(gallery->resetButton()->isVisible());
    gallery->resetButton()->click();
    EXPECT_EQ(vm().downloadGalleryImageFilter(), QStringLiteral("ALL"));
    EXPECT_FALSE(gallery->isEmptyShown());
    // The slider writes the size in steps of 10 from 110 to 260; cards ask for at least 720 px.
    gallery->sizeSlider()->setValue(26);
    // The slider counts in tens: 26 stands for 260. The 5 set next lies below its range and
    // QSlider raises it to the minimum, so the size becomes 110 and not 50.
    EXPECT_EQ(vm().downloadThumbnailSize(), 260);
    gallery->sizeSlider()->setValue(5);
    EXPECT_EQ(vm().downloadThumbnailSize(), 110);
    TestSupport::settle();
    // The thumbnail size is 110 at this point, so the small cards show the floor of 720 at work.
    // For a size of 300 the function gives 900, three times the size and above the floor.
    for (ImageGalleryCard *card : gallery->grid()->builtCards())
        EXPECT_EQ(card->requestedEdge(), 720);
    EXPECT_EQ(DownloadGallery::thumbnailEdge(300), 900);
    vm().loadDownloads();
    // Checked before the event loop runs again, so the loading view must appear within the
    // loadDownloads() call.
    EXPECT_TRUE(gallery->isLoadingShown());
    settle();
    EXPECT_FALSE(gallery->isLoadingShown());
}

TEST_F(DownloadsPage, GalleryCardMenusAndLooks)
{
    EXPECT_EQ(
        DownloadGallery::cardMenu(true, 3).first().title, QStringLiteral("发往批量处理 (3 张)"));
    // The count appears in the caption only when the card belongs to a selection of more than one.
    // An unselected card sends just itself, so its caption stays plain even with three others
    // selected.
    EXPECT_EQ(DownloadGallery::cardMenu(true, 1).first().title, QStringLiteral("发往批量处理"));
    EXPECT_EQ(DownloadGallery::cardMenu(false, 3).first().title, QStringLiteral("发往批量处理"));
    EXPECT_EQ(DownloadGallery::cardMenu(false, 0).size(), 12);
    vm().setDownloadViewMode(DownloadViewMode::imageGallery);
    auto page = shownPage();
    auto *gallery = qobject_cast<DownloadImageGalleryView *>(page->modeView());
    ImageGalleryCard *card = gallery->grid()->cardFor(item(QStringLiteral("a.png")).id);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->showsCheckbox());
    card->setHovered(true);
    EXPECT_TRUE(card->showsCheckbox());
    EXPECT_TRUE(card->showsHoverBar());
    // The card is still hovered here, so the hover bar's absence afterwards comes from the
    // selection mode that the checkbox turned on.
    gallery->toggleFromCard(card->item(), false);
    EXPECT_TRUE(card->state().isSelected);
    EXPECT_FALSE(card->showsHoverBar());
}
