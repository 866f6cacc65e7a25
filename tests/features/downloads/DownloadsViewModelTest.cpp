/*
 * Drives the downloads page's view model against real folders while the desktop around it is
 * replaced by recording functions. The fixture hands in services that list the disk but only note
 * down reveals, opens and trashings, and collects the toasts and preview requests the view model
 * sends back. A test writes files, calls load() and then checks the state. Listing is
 * asynchronous, so a test has to wait with settle() or waitFor() after anything that starts one.
 * Ages given to the files decide the default order, newest first, and with it which entry is
 * selected after loading.
 */
#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/DownloadManagerService.h"

#include "platform/Preferences.h"
#include "platform/RegularFile.h"

#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

// One day back, so files written by the fixture are older than anything the test creates directly,
// yet still within the recent time filters.
const QDateTime kDownloadsViewModelBase = QDateTime::currentDateTime().addDays(-1);

// A view model over a temporary root, with the file manager and the trash recorded.
class DownloadsViewModelTest : public ::testing::Test
{
protected:
    DownloadsViewModelTest()
    {
        root = QDir::cleanPath(folder.path());
        DownloadsViewModel::Services services = DownloadsViewModel::Services::system();
        // Both root functions read the member at the time of the call, so the view model sees the
        // temporary folder as chosen root and system folder alike.
        services.rootFolder = [this] { return root; };
        services.systemDownloadsFolder = [this] { return root; };
        // A gate registered for a path holds its listing until the test releases it. Listings have
        // to run off the test's thread for this: a blocked acquire() on that thread could never be
        // released. Gates must be registered before the navigation that uses them.
        services.listFolder = [this](const QString &path) {
            if (auto gate = gates.value(path))
                gate->acquire();
            return DownloadManagerService::listFolder(path);
        };
        // An empty result means success and a string is the reason for failure. On success the
        // file is really unlinked by its bytes, so the listing that follows no longer finds it.
        services.moveToTrash = [this](const QByteArray &nativePath) -> std::optional<QString> {
            if (trashFails)
                return QStringLiteral("Permission denied");
            trashedNative.append(nativePath);
            const QString path = QFile::decodeName(nativePath);
            trashed.append(path);
            ::unlink(nativePath.constData());
            return std::nullopt;
        };
        // Answers before returning, so the toast that depends on the answer can be checked right
        // after the call.
        services.reveal = [this](const QString &path, std::function<void(bool)> answered) {
            revealed.append(path);
            answered(revealShown);
        };
        services.openFolder = [this](const QString &path) {
            opened.append(path);
            return true;
        };
        // Records the path and reports failure without calling the function it was given, so
        // nothing is started on the desktop.
        services.openExternally = [this](const QString &path, std::function<void()>) {
            opened.append(path);
            return false;
        };
        services.openNativeExternally = [this](const QByteArray &nativePath) {
            openedNative.append(nativePath);
            return true;
        };
        services.copyToClipboard = [](const QUrl &) {};
        viewModel = std::make_unique<DownloadsViewModel>(std::move(services));
        viewModel->onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.append(message);
            kinds.append(kind);
        };
        // Keeps the kind and the name as one string such as "text:t.txt", so a whole sequence of
        // openings can be compared at once.
        viewModel->onOpenPreview = [this](DownloadPreviewKind kind, const DownloadItem &entry) {
            previewed.append(EnumText::text(kind) + QLatin1Char(':') + entry.name);
        };
    }

    // A larger age means an older file and a later place in the default order. Files of the same
    // age tie, and their order then depends on the directory.
    QString write(const QString &name, const QByteArray &content = "x", int ageSeconds = 0)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.flush();
        // Set after the flush, since writing buffered data later would bring the time back to now.
        file.setFileTime(
            kDownloadsViewModelBase.addSecs(-ageSeconds), QFileDevice::FileModificationTime);
        return path;
    }
    QString mkdir(const QString &name)
    {
        QDir().mkpath(folder.filePath(name));
        return QDir::cleanPath(folder.filePath(name));
    }
    // Waits until no work is pending. It uses ASSERT, which leaves only this function on failure:
    // the calling test goes on and may report further errors.
    void settle()
    {
        ASSERT_TRUE(TestSupport::waitFor([this] { return !viewModel->isBusy(); }));
    }
    void load()
    {
        viewModel->loadDownloads();
        settle();
    }
    // Returns a copy, so an entry fetched here can still be used after its file is gone from the
    // list.
    DownloadItem item(const QString &name) const
    {
        for (const DownloadItem &entry : viewModel->downloadFiles()) {
            if (entry.name == name)
                return entry;
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return {};
    }
    static QStringList names(const QList<DownloadItem> &items)
    {
        QStringList out;
        for (const DownloadItem &entry : items)
            out.append(entry.name);
        return out;
    }
    // Starts with no permits, so the first listing of this folder blocks until the test calls
    // release(). The path is cleaned to match the key that the listing looks up.
    std::shared_ptr<QSemaphore> gate(const QString &path)
    {
        auto semaphore = std::make_shared<QSemaphore>(0);
        gates.insert(QDir::cleanPath(path), semaphore);
        return semaphore;
    }

    QTemporaryDir folder;
    QString root;
    QHash<QString, std::shared_ptr<QSemaphore>> gates;
    bool trashFails = false;
    QStringList trashed, revealed, opened, toasts, previewed;
    bool revealShown = true; // what the file manager answers a reveal
    QList<QByteArray> trashedNative, openedNative;
    QList<ToastKind> kinds;
    // Declared last and so destroyed first: its services and callbacks use the members above,
    // which must still exist while it shuts down.
    std::unique_ptr<DownloadsViewModel> viewModel;
};

} // namespace

TEST_F(DownloadsViewModelTest, EmptyFolderListsNothingWithZeroCounts)
{
    load();
    EXPECT_TRUE(viewModel->downloadFiles().isEmpty());
    EXPECT_TRUE(viewModel->filteredDownloadFiles().isEmpty());
    EXPECT_FALSE(viewModel->selectedDownloadItem());
    EXPECT_FALSE(viewModel->isDownloadsLoading());
    const auto counts = viewModel->categoryCounts();
    // Categories with no files are present with a count of zero, so a caller can read any of the
    // nine without checking for a missing key.
    EXPECT_EQ(counts.size(), 9);
    for (int count : counts)
        EXPECT_EQ(count, 0);
    EXPECT_EQ(viewModel->totalSizeText(), QStringLiteral("0.0 KB"));
}

// The category counts are of the entries the time filter lets through.
TEST_F(DownloadsViewModelTest, CategoryCountsFollowTheTimeFilter)
{
    constexpr int kDay = 24 * 3600;
    write(QStringLiteral("new.pdf"));
    write(QStringLiteral("new.png"));
    // 40 days before a base that is itself one day ago: outside the past 7 days and inside
    // "older". The two new files are one day old.
    write(QStringLiteral("old.pdf"), "x", 40 * kDay);
    load();
    // A function and not a stored value, because the counts have to be taken again after each
    // change of the filter.
    const auto counts = [this] { return viewModel->categoryCounts(); };
    EXPECT_EQ(counts()[DownloadCategory::all], 3);
    EXPECT_EQ(counts()[DownloadCategory::documents], 2);
    viewModel->setSelectedDownloadTimeFilter(DownloadTimeFilter::past7Days);
    EXPECT_EQ(counts()[DownloadCategory::all], 2);
    EXPECT_EQ(counts()[DownloadCategory::documents], 1);
    EXPECT_EQ(counts()[DownloadCategory::images], 1);
    viewModel->setSelectedDownloadTimeFilter(DownloadTimeFilter::older);
    EXPECT_EQ(counts()[DownloadCategory::all], 1);
    EXPECT_EQ(counts()[DownloadCategory::documents], 1);
    EXPECT_EQ(counts()[DownloadCategory::images], 0);
}

// Files written into the shown folder by anything appear without a reload, and go again when
// removed; a burst of writes is one quiet listing.
TEST_F(DownloadsViewModelTest, TheShownFolderIsWatched)
{
    write(QStringLiteral("a.txt"));
    load();
    // Adds one for each change signal sent while the page shows its loading state. It is connected
    // after the first load, so it stays at zero only if the refreshes are quiet.
    int loadingStates = 0;
    QObject::connect(viewModel.get(), &DownloadsViewModel::changed, viewModel.get(),
        [&] { loadingStates += viewModel->isDownloadsLoading(); });
    for (int i = 0; i < 5; ++i)
        write(QStringLiteral("burst-%1.pdf").arg(i));
    // One file from before and five from the burst make six. There is no load() here: only the
    // watching can bring them in.
    ASSERT_TRUE(TestSupport::waitFor([this] { return viewModel->downloadFiles().size() == 6; }));
    EXPECT_EQ(loadingStates, 0);
    // The refresh must keep the selection, although new entries have joined the list.
    EXPECT_EQ(viewModel->selectedDownloadItem()->name, QStringLiteral("a.txt"));
    QFile::remove(folder.filePath(QStringLiteral("burst-0.pdf")));
    ASSERT_TRUE(TestSupport::waitFor([this] { return viewModel->downloadFiles().size() == 5; }));

    // A folder entered is watched instead of the root.
    const QString inner = mkdir(QStringLiteral("inner"));
    viewModel->navigateToFolder(QUrl::fromLocalFile(inner));
    settle();
    EXPECT_TRUE(viewModel->downloadFiles().isEmpty());
    // Written one level below the root, so watching the root alone would not show it as an entry
    // of the open folder.
    write(QStringLiteral("inner/new.txt"));
    ASSERT_TRUE(TestSupport::waitFor([this] { return viewModel->downloadFiles().size() == 1; }));
}

TEST_F(DownloadsViewModelTest, SearchFiltersAndNaturalNameSort)
{
    // Ages of 1 to 6 seconds fix the default order as the order of writing, which the filtered
    // lists below rely on.
    write(QStringLiteral("report.pdf"), "x", 1);
    write(QStringLiteral("PDF-guide.txt"), "x", 2);
    write(QStringLiteral("notes.pdfx"), "x", 3);
    write(QStringLiteral("a.png"), "x", 4);
    write(QStringLiteral("b.JPEG"), "x", 5);
    write(QStringLiteral("c.jpg"), "x", 6);
    load();
    EXPECT_EQ(viewModel->selectedDownloadItem()->name, QStringLiteral("report.pdf"));

    // A search of nothing but white space counts as no search, so all six files stay.
    viewModel->setDownloadSearchText(QStringLiteral(" \n "));
    EXPECT_EQ(viewModel->filteredDownloadFiles().size(), 6);
    // The search ignores case and matches anywhere in the name, so it finds .pdf, the PDF at the
    // start of a name and also .pdfx.
    viewModel->setDownloadSearchText(QStringLiteral("PDF"));
    EXPECT_EQ(names(viewModel->filteredDownloadFiles()),
        (QStringList { "report.pdf", "PDF-guide.txt", "notes.pdfx" }));
    viewModel->setDownloadSearchText(QStringLiteral("jp"));
    EXPECT_EQ(names(viewModel->filteredDownloadFiles()), (QStringList { "b.JPEG", "c.jpg" }));
    viewModel->setDownloadSearchText(QString());

    // JPG stands for both spellings of the extension and finds b.JPEG and c.jpg. The filter jpeg,
    // tested next, finds only the file that is spelled that way.
    viewModel->setDownloadGalleryImageFilter(QStringLiteral("JPG"));
    EXPECT_EQ(names(viewModel->galleryImageFiles()), (QStringList { "b.JPEG", "c.jpg" }));
    viewModel->setDownloadGalleryImageFilter(QStringLiteral("jpeg"));
    EXPECT_EQ(names(viewModel->galleryImageFiles()), QStringList { "b.JPEG" });
    viewModel->setDownloadGalleryImageFilter(QStringLiteral("ALL"));
    viewModel->setSelectedDownloadCategory(DownloadCategory::documents);
    EXPECT_EQ(names(viewModel->galleryImageFiles()).size(), 3) << "the chip does not apply";
    // The counts still cover the whole listing after a category is chosen, so the numbers of the
    // other categories don't drop to zero.
    EXPECT_EQ(viewModel->categoryCounts().value(DownloadCategory::all), 6);
    EXPECT_EQ(viewModel->categoryCounts().value(DownloadCategory::images), 3);
}

TEST_F(DownloadsViewModelTest, NameSortIsNaturalAndCaseInsensitiveAscendingReverses)
{
    for (const char *name : { "file10", "B.txt", "file2", "a.txt" })
        write(QString::fromLatin1(name));
    load();
    viewModel->setDownloadSortOption(DownloadSortOption::name);
    // Runs of digits compare as numbers: 2 is less than 10, so file2 comes before file10, where
    // plain text order would put file10 first. Case is ignored, which places B between a and file.
    EXPECT_EQ(names(viewModel->filteredDownloadFiles()),
        (QStringList { "a.txt", "B.txt", "file2", "file10" }));
    // For names, descending is the order from a to z and is in force from the start; ascending
    // turns it round.
    viewModel->setDownloadSortOrder(DownloadSortOrder::ascending);
    EXPECT_EQ(names(viewModel->filteredDownloadFiles()),
        (QStringList { "file10", "file2", "B.txt", "a.txt" }));
    // Only what the search keeps, in the same order.
    viewModel->setDownloadSearchText(QStringLiteral("file"));
    EXPECT_EQ(names(viewModel->filteredDownloadFiles()), (QStringList { "file10", "file2" }));
    viewModel->setDownloadSortOrder(DownloadSortOrder::descending);
    EXPECT_EQ(names(viewModel->filteredDownloadFiles()), (QStringList { "file2", "file10" }));
}

TEST_F(DownloadsViewModelTest, ReloadKeepsOrMovesTheSelection)
{
    write(QStringLiteral("new.txt"), "x", 1);
    const QString old = write(QStringLiteral("old.txt"), "x", 50);
    load();
    // The older file is chosen on purpose. It is second in the list, so keeping it can be told
    // apart from falling back to the first entry, which happens once it is deleted.
    viewModel->setSelectedDownloadItem(item(QStringLiteral("old.txt")));
    load();
    EXPECT_EQ(viewModel->selectedDownloadItem()->name, QStringLiteral("old.txt"));
    QFile::remove(old);
    load();
    EXPECT_EQ(viewModel->selectedDownloadItem()->name, QStringLiteral("new.txt"));
    viewModel->setSelectionMode(true);
    load();
    // In selection mode a reload must not pick a single entry by itself.
    EXPECT_FALSE(viewModel->selectedDownloadItem());
}

TEST_F(DownloadsViewModelTest, EnteringAndGoingUpRestoresTheAnchorAndOffset)
{
    write(QStringLiteral("top.txt"), "x", 1);
    const QString a = mkdir(QStringLiteral("a"));
    const QString b = mkdir(QStringLiteral("a/b"));
    write(QStringLiteral("a/b/deep.txt"));
    // The tree is root, a, a/b, with a file at the top and one at the bottom. Going down records
    // where each folder was left, and going up has to bring it back.
    load();
    EXPECT_TRUE(viewModel->isAtRootFolder());
    ASSERT_EQ(viewModel->breadcrumbItems().size(), 1);
    EXPECT_EQ(viewModel->breadcrumbItems().first().name, QStringLiteral("下载"));
    viewModel->navigateToParentFolder(); // nothing at the root
    EXPECT_FALSE(viewModel->isBusy());

    viewModel->navigateToFolder(QUrl::fromLocalFile(a));
    settle();
    // The offset is stored under the folder's path. It is set while a is shown and read again
    // after returning from b.
    viewModel->rememberScrollOffset(a, 40);
    viewModel->navigateToFolder(QUrl::fromLocalFile(b));
    // Checked before the listing has finished: b has no stored offset, and that of a must not
    // carry over to it.
    EXPECT_FALSE(viewModel->currentFolderTargetOffsetY());
    settle();
    const QList<DownloadBreadcrumbItem> crumbs = viewModel->breadcrumbItems();
    ASSERT_EQ(crumbs.size(), 3);
    EXPECT_EQ(crumbs[0].name, QStringLiteral("下载"));
    EXPECT_EQ(crumbs[1].name, QStringLiteral("a"));
    EXPECT_EQ(crumbs[2].name, QStringLiteral("b"));
    EXPECT_TRUE(crumbs[2].isCurrent);
    EXPECT_FALSE(crumbs[1].isCurrent);

    viewModel->navigateToParentFolder();
    settle();
    EXPECT_EQ(viewModel->shownFolder(), a);
    // Going up selects and scrolls to the folder just left, here b, so the user sees where they
    // came from. The stored offset of 40 is available too.
    EXPECT_EQ(viewModel->selectedDownloadItem()->id, b);
    EXPECT_EQ(viewModel->scrollTargetItemID(), b);
    EXPECT_EQ(viewModel->currentFolderTargetOffsetY(), 40.0);

    viewModel->navigateToRootFolder();
    settle();
    EXPECT_TRUE(viewModel->isAtRootFolder());
    // At the root there is no browsing address at all, in contrast to an address that happens to
    // equal the root.
    EXPECT_FALSE(viewModel->currentBrowsingURL());
    EXPECT_EQ(viewModel->selectedDownloadItem()->id, a) << "the root's anchor: the folder entered";
}

TEST_F(DownloadsViewModelTest, FoldersCompareByPathPlusSlashAndStayInsideTheRoot)
{
    const QString ab = mkdir(QStringLiteral("ab"));
    const QString a = mkdir(QStringLiteral("a"));
    load();
    viewModel->navigateToFolder(QUrl::fromLocalFile(ab));
    settle();
    // /r/a is no ancestor of /r/ab: this enters a, it does not go up.
    viewModel->navigateToFolder(QUrl::fromLocalFile(a));
    settle();
    // Entering a from ab records a as the anchor of ab. A plain prefix test would take /r/a for a
    // parent of /r/ab and treat this as going up; with a slash added, /r/a/ is no prefix of
    // /r/ab/.
    EXPECT_EQ(viewModel->folderScrollAnchors().value(ab), a);
    ASSERT_EQ(viewModel->breadcrumbItems().size(), 2);

    toasts.clear();
    // The parent of the root exists but lies outside it, and is refused with the same message as a
    // folder that is missing. Neither attempt may change the shown folder.
    viewModel->navigateToFolder(QUrl::fromLocalFile(QDir::cleanPath(root + "/..")));
    viewModel->navigateToFolder(QUrl::fromLocalFile(root + "/missing"));
    EXPECT_EQ(toasts, (QStringList { "文件夹不存在或无法访问", "文件夹不存在或无法访问" }));
    EXPECT_EQ(viewModel->shownFolder(), a);
}

TEST_F(DownloadsViewModelTest, OnlyTheLatestListingOfTheShownFolderApplies)
{
    const QString a = mkdir(QStringLiteral("a"));
    const QString b = mkdir(QStringLiteral("b"));
    write(QStringLiteral("a/in-a.txt"));
    write(QStringLiteral("b/in-b.txt"));
    load();
    // Holds the listing of a, so that the listing of b, asked for later, finishes first.
    auto gateA = gate(a);
    viewModel->navigateToFolder(QUrl::fromLocalFile(a));
    viewModel->navigateToFolder(QUrl::fromLocalFile(b));
    // Waits for the loading flag and not for settle(), because the listing of a is still blocked
    // at its gate.
    ASSERT_TRUE(TestSupport::waitFor([this] { return !viewModel->isDownloadsLoading(); }));
    EXPECT_EQ(names(viewModel->downloadFiles()), QStringList { "in-b.txt" });
    // Now the older result arrives last. It has to be dropped, or the page would show the files of
    // a while standing in b.
    gateA->release();
    settle();
    EXPECT_EQ(names(viewModel->downloadFiles()), QStringList { "in-b.txt" });
}

TEST_F(DownloadsViewModelTest, MultiSelectionToggleShiftAndSelectAll)
{
    // Each file is one second older than the one before, so list[i] is f followed by i and the
    // indexes below can be read directly.
    for (int i = 0; i < 8; ++i)
        write(QStringLiteral("f%1.txt").arg(i), "x", i);
    load();
    const QList<DownloadItem> list = viewModel->filteredDownloadFiles();
    ASSERT_EQ(list.size(), 8);

    viewModel->toggleMultiSelect(list[7].url);
    EXPECT_TRUE(viewModel->isSelectionMode());
    // The anchor is list[7], so the range runs from 2 to 7 and selects six entries. The clicked
    // entry becomes the new anchor.
    viewModel->shiftSelect(list[2], list);
    EXPECT_EQ(viewModel->selectedDownloadURLs().size(), 6);
    EXPECT_EQ(viewModel->lastSelectedAnchorURL(), list[2].url);
    // From anchor 2 to 4 everything is already selected. The count stays at 6 because a range is
    // added to the selection and does not replace it.
    viewModel->shiftSelect(list[4], list);
    EXPECT_EQ(viewModel->selectedDownloadURLs().size(), 6);

    viewModel->clearSelection();
    viewModel->toggleMultiSelect(list[0].url);
    viewModel->toggleMultiSelect(list[1].url);
    // Taking list[1] out again leaves it as the anchor: the anchor follows the last click, even
    // one that deselects.
    viewModel->toggleMultiSelect(list[1].url);
    EXPECT_TRUE(viewModel->isSelectionMode());
    EXPECT_EQ(viewModel->lastSelectedAnchorURL(), list[1].url);
    // Removing the last selected entry ends selection mode and clears the anchor with it.
    viewModel->toggleMultiSelect(list[0].url);
    EXPECT_FALSE(viewModel->isSelectionMode());
    EXPECT_FALSE(viewModel->lastSelectedAnchorURL());

    // The anchor filtered out: only the clicked entry is added.
    viewModel->toggleMultiSelect(list[0].url);
    // list.mid(3) starts at list[3], so the anchor list[0] is not in the given list and no range
    // can be formed. Entries 0 and 5 make two.
    viewModel->shiftSelect(list[5], list.mid(3));
    EXPECT_EQ(viewModel->selectedDownloadURLs().size(), 2);

    // Select all replaces; again (everything selected) clears.
    viewModel->toggleSelectAll();
    EXPECT_EQ(viewModel->selectedDownloadURLs().size(), 8);
    viewModel->toggleSelectAll();
    EXPECT_TRUE(viewModel->selectedDownloadURLs().isEmpty());
    EXPECT_FALSE(viewModel->isSelectionMode());

    viewModel->setDownloadSearchText(QStringLiteral("nothing-matches"));
    // With nothing shown there is nothing to select, yet the mode is switched on. An empty list
    // must not count as "everything selected", which would clear instead.
    viewModel->toggleSelectAll();
    EXPECT_TRUE(viewModel->isSelectionMode());
    EXPECT_TRUE(viewModel->selectedDownloadURLs().isEmpty());
}

TEST_F(DownloadsViewModelTest, ChoosingAndResettingTheRootAreStored)
{
    const QString projects = mkdir(QStringLiteral("Projects"));
    // The legacy entry is planted so that the reset has something to remove. Left in place, it
    // would be used again as soon as the current key is gone, and the chosen folder would return.
    Preferences::shared().set(
        QLatin1String(DownloadManagerService::legacyUserDefaultsKey), projects);
    viewModel->chooseBrowsingFolder(projects);
    EXPECT_EQ(toasts.last(), QStringLiteral("已切换浏览目录为: Projects"));
    // The full path is stored, while the toast shows only the folder's own name.
    EXPECT_EQ(Preferences::shared().string(QLatin1String(DownloadManagerService::userDefaultsKey)),
        projects);
    settle();
    viewModel->resetBrowsingFolder();
    EXPECT_EQ(toasts.last(), QStringLiteral("已重置为系统默认下载目录"));
    EXPECT_FALSE(
        Preferences::shared().contains(QLatin1String(DownloadManagerService::userDefaultsKey)));
    EXPECT_FALSE(Preferences::shared().contains(
        QLatin1String(DownloadManagerService::legacyUserDefaultsKey)));
    settle();
}

TEST_F(DownloadsViewModelTest, DoubleClickDispatchByKind)
{
    write(QStringLiteral("d.json"), "{}");
    write(QStringLiteral("t.txt"), "hello");
    write(QStringLiteral("s.csv"), "a,b\n1,2\n");
    write(QStringLiteral("m.mp3"));
    write(QStringLiteral("p.png"));
    write(QStringLiteral("x.bin"));
    mkdir(QStringLiteral("sub"));
    // One file for each way of opening, so that a kind sent to the wrong place shows up either in
    // the list of previews or in the list of opened paths.
    load();
    // The window's previews take the files of their kinds; the page keeps the image preview.
    for (const char *name : { "d.json", "t.txt", "s.csv", "m.mp3" })
        viewModel->openItem(item(QString::fromLatin1(name)));
    EXPECT_EQ(previewed,
        (QStringList { "json:d.json", "text:t.txt", "spreadsheet:s.csv", "audio:m.mp3" }));
    viewModel->openItem(item(QStringLiteral("p.png")));
    EXPECT_TRUE(viewModel->isGalleryImagePreviewOpen());
    EXPECT_EQ(viewModel->galleryPreviewImageItem()->name, QStringLiteral("p.png"));
    // The count is still the four from before: the image did not go to the window, since the page
    // opened its own preview.
    EXPECT_EQ(previewed.size(), 4);
    viewModel->openItem(item(QStringLiteral("x.bin")));
    // A kind without a preview goes to the external opener. Asking for a preview of it directly,
    // as the next step does, opens none.
    EXPECT_EQ(opened, QStringList { item(QStringLiteral("x.bin")).path() });
    viewModel->openPreview(item(QStringLiteral("x.bin")), DownloadPreviewKind::other);
    EXPECT_EQ(previewed.size(), 4);
    viewModel->openItem(item(QStringLiteral("sub")));
    // Opening a folder enters it. The shown folder changes at once, before its listing has
    // arrived.
    EXPECT_EQ(viewModel->shownFolder(), QDir::cleanPath(root + "/sub"));
    settle();
}

TEST_F(DownloadsViewModelTest, GalleryWalkWrapsAndStartsOverWhenTheImageIsGone)
{
    write(QStringLiteral("1.png"), "x", 1);
    write(QStringLiteral("2.png"), "x", 2);
    write(QStringLiteral("3.png"), "x", 3);
    load();
    // Ordered by age, so images[0] is 1.png and images[2] is 3.png, the last one. Next from there
    // wraps to the first, and previous wraps back to the last.
    const QList<DownloadItem> images = viewModel->galleryImageFiles();
    viewModel->openPreview(images[2], DownloadPreviewModal::galleryImage);
    viewModel->showNextGalleryImage();
    EXPECT_EQ(viewModel->galleryPreviewImageItem()->id, images[0].id);
    viewModel->showPreviousGalleryImage();
    EXPECT_EQ(viewModel->galleryPreviewImageItem()->id, images[2].id);
    // The search leaves 1.png as the only gallery image, while the preview still shows 3.png. Its
    // place can't be found any more, so the walk starts again at the first image.
    viewModel->setDownloadSearchText(QStringLiteral("1"));
    viewModel->showPreviousGalleryImage();
    EXPECT_EQ(viewModel->galleryPreviewImageItem()->name, QStringLiteral("1.png"));
}

TEST_F(DownloadsViewModelTest, TrashUpdatesTheSelectionOrOnlyToastsItsFailure)
{
    write(QStringLiteral("a.txt"), "x", 1);
    write(QStringLiteral("b.txt"), "x", 2);
    load();
    const DownloadItem a = item(QStringLiteral("a.txt"));
    const DownloadItem b = item(QStringLiteral("b.txt"));
    // Both entries are selected first, because trashing has to take an entry out of the multiple
    // selection, but only if it succeeds.
    viewModel->toggleMultiSelect(a.url);
    viewModel->toggleMultiSelect(b.url);

    trashFails = true;
    viewModel->moveToTrash(a);
    EXPECT_EQ(toasts.last(), QStringLiteral("移至回收站失败: Permission denied"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    // After a failure the file still exists, so the selection must stay complete.
    EXPECT_EQ(viewModel->selectedDownloadURLs().size(), 2);
    EXPECT_FALSE(viewModel->isBusy()) << "no reload after a failure";

    trashFails = false;
    viewModel->moveToTrash(a);
    EXPECT_EQ(toasts.last(), QStringLiteral("已移至回收站: a.txt"));
    EXPECT_TRUE(viewModel->isSelectionMode());
    // The trashed entry leaves the selection at once, before the listing has been read again.
    // Trashing the second one below empties the selection and ends the mode.
    EXPECT_EQ(viewModel->selectedDownloadURLs().size(), 1);
    settle();
    EXPECT_EQ(names(viewModel->downloadFiles()), QStringList { "b.txt" });
    viewModel->moveToTrash(b);
    EXPECT_FALSE(viewModel->isSelectionMode());
    settle();
}

TEST_F(DownloadsViewModelTest, ANameOutsideUtf8IsPreviewedRevealedAndTrashedByItsBytes)
{
    // The byte ff can't occur in valid UTF-8, so the name is certain not to decode. The entry is
    // found below by its shown name with U+FFFD.
    const QByteArray native = QFile::encodeName(root) + "/notes\xff.txt";
    const int descriptor = ::creat(native.constData(), 0600);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    load();
    const DownloadItem odd = item(QStringLiteral("notes\ufffd.txt"));
    viewModel->openItem(odd);
    EXPECT_EQ(previewed, QStringList { QStringLiteral("text:notes\ufffd.txt") });
    // The file goes to the text preview by its extension; the opener that takes raw bytes must not
    // be used for it.
    EXPECT_TRUE(openedNative.isEmpty());
    // What the previews are handed reads the file by its own bytes.
    EXPECT_EQ(RegularFile::encodeName(odd.localPath()), native);
    viewModel->revealInFileManager(odd);
    ASSERT_EQ(revealed.size(), 1);
    // The path handed to the file manager is a QString, but it still turns back into the original
    // bytes.
    EXPECT_EQ(RegularFile::encodeName(revealed.first()), native);
    viewModel->moveToTrash(odd);
    // The trash gets the bytes themselves, while the toast shows the readable form of the name.
    EXPECT_EQ(trashedNative, QList<QByteArray> { native });
    EXPECT_EQ(toasts.last(), QStringLiteral("已移至回收站: notes\ufffd.txt"));
    settle();
    EXPECT_TRUE(viewModel->downloadFiles().isEmpty());
}

TEST_F(DownloadsViewModelTest, RevealOfAMissingEntryWarns)
{
    write(QStringLiteral("here.txt"));
    load();
    // A copy of the entry, so it can still be used below after the file has been deleted from
    // disk.
    const DownloadItem here = item(QStringLiteral("here.txt"));
    viewModel->revealInFileManager(here);
    EXPECT_EQ(toasts.last(), QStringLiteral("已在文件管理器中定位: here.txt"));
    EXPECT_EQ(revealed, QStringList { here.path() });
    // No file manager answered and the folder's opener failed: a warning, never "定位".
    revealShown = false;
    viewModel->revealInFileManager(here);
    EXPECT_EQ(toasts.last(), QStringLiteral("打开文件夹失败: here.txt"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    QFile::remove(here.path());
    viewModel->revealInFileManager(here);
    // The entry is out of date by now. The warning names the missing file and is different from
    // the one for a file manager that failed to open.
    EXPECT_EQ(toasts.last(), QStringLiteral("文件不存在或无法访问: here.txt"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
}
