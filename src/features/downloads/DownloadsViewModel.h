#pragma once

#include "features/downloads/DownloadItem.h"

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "platform/BackgroundWork.h"
#include "platform/DelayedWork.h"

#include <QCollatorSortKey>
#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One segment of the breadcrumb path, root first.
struct DownloadBreadcrumbItem
{
    QString id; // the segment folder's cleaned path
    QString name;
    QUrl url;
    bool isCurrent = false;

    friend bool operator==(const DownloadBreadcrumbItem &, const DownloadBreadcrumbItem &)
        = default;
};

// The previews the downloads page lays over itself, each an open flag and the item it shows: the
// image preview that steps through the shown images, and the binary inspector. The other kinds
// open in the window's previews (onOpenPreview).
enum class DownloadPreviewModal { galleryImage, binary };

// The one state object of the downloads browser: the listing of the shown folder with its
// filters and sort, the folders below the root with their breadcrumbs and remembered positions,
// the multi-selection, the page's own previews and the file actions. Main thread only; listings
// run on workers.
//
// Listings are numbered: only the latest listing applies, and only while its folder is still the
// one shown. The shown folder is watched: whatever writes into it (Kelo's tools or anything else),
// the listing follows, at most once per folderSettleMs and without the loading state.
class DownloadsViewModel final : public QObject
{
    Q_OBJECT

public:
    // The file work, replaceable for tests; each runs on a worker but rootFolder (main thread).
    struct Services
    {
        std::function<QString()> rootFolder;
        std::function<QString()> systemDownloadsFolder;
        std::function<QList<DownloadItem>(const QString &folder)> listFolder;
        // Moves the entry at the path (its bytes) to the trash; the reason when it could not.
        std::function<std::optional<QString>(const QByteArray &nativePath)> moveToTrash;
        // Shows path in the file manager; answered runs with whether that happened.
        std::function<void(const QString &path, std::function<void(bool shown)> answered)> reveal;
        // Opens a folder in the file manager; false when it could not.
        std::function<bool(const QString &folder)> openFolder;
        // Opens a file with its default application unless it may start a program; true when
        // it was revealed instead.
        std::function<bool(const QString &path, std::function<void()> failed)> openExternally;
        // Opens a file whose name is no valid UTF-8 (by its bytes) with its default
        // application; false when it may start a program or no application took it.
        std::function<bool(const QByteArray &nativePath)> openNativeExternally;
        std::function<void(const QUrl &file)> copyToClipboard;
        static Services system();
    };

    explicit DownloadsViewModel(QObject *parent = nullptr);
    explicit DownloadsViewModel(Services services, QObject *parent = nullptr);
    ~DownloadsViewModel() override;

    ToastCallback onShowToast;
    // Opens the window's preview of that kind (text, JSON, spreadsheet, media, documents, EPUB)
    // for the item; the window's state binds it. Unbound, those previews open nothing.
    std::function<void(DownloadPreviewKind kind, const DownloadItem &item)> onOpenPreview;
    // Opens the binary preview, which the window's state holds: openPreview with
    // DownloadPreviewModal::binary hands the item over here instead of setting its own flag.
    std::function<void(const DownloadItem &item)> onOpenBinaryPreview;
    // Opens the window's image preview over this page's gallery list: openPreview with
    // DownloadPreviewModal::galleryImage hands the item over here instead of setting its own flag.
    std::function<void(const DownloadItem &item)> onOpenImagePreview;

    // Listing, filters and sort
    const QList<DownloadItem> &downloadFiles() const { return m_downloadFiles; }
    const QString &downloadSearchText() const { return m_downloadSearchText; }
    DownloadCategory selectedDownloadCategory() const { return m_selectedDownloadCategory; }
    DownloadTimeFilter selectedDownloadTimeFilter() const { return m_selectedDownloadTimeFilter; }
    DownloadSortOption downloadSortOption() const { return m_downloadSortOption; }
    DownloadSortOrder downloadSortOrder() const { return m_downloadSortOrder; }
    DownloadViewMode downloadViewMode() const { return m_downloadViewMode; }
    const std::optional<DownloadItem> &selectedDownloadItem() const
    {
        return m_selectedDownloadItem;
    }
    bool isDownloadsLoading() const { return m_isDownloadsLoading; }
    double downloadThumbnailSize() const { return m_downloadThumbnailSize; }
    const QString &downloadGalleryImageFilter() const { return m_downloadGalleryImageFilter; }

    void setDownloadSearchText(const QString &text);
    void setSelectedDownloadCategory(DownloadCategory category);
    void setSelectedDownloadTimeFilter(DownloadTimeFilter filter);
    void setDownloadSortOption(DownloadSortOption option);
    void setDownloadSortOrder(DownloadSortOrder order);
    void setDownloadViewMode(DownloadViewMode mode);
    void setSelectedDownloadItem(const std::optional<DownloadItem> &item);
    void setDownloadThumbnailSize(double size);
    void setDownloadGalleryImageFilter(const QString &filter);

    // Lists the shown folder again; targetItemID selects and shows that entry when it is there,
    // targetOffsetY is the scroll offset to restore.
    void loadDownloads(const std::optional<QString> &targetItemID = std::nullopt,
        const std::optional<double> &targetOffsetY = std::nullopt);
    static constexpr int folderSettleMs = 300;
    // The listing's entries that pass the category, time filter and search, sorted. Kept until
    // something it depends on changes.
    QList<DownloadItem> filteredDownloadFiles() const;
    QList<DownloadItem> galleryImageFiles() const;
    // The entries of each category (all: every entry) that pass the time filter.
    QHash<DownloadCategory, int> categoryCounts() const;
    QString totalSizeText() const;

    // Folders, selection and scroll positions
    QString rootFolder() const;
    QString shownFolder() const; // currentBrowsingURL's path, else the root
    std::optional<QUrl> currentBrowsingURL() const;
    const QHash<QString, QString> &folderScrollAnchors() const { return m_folderScrollAnchors; }
    const QHash<QString, double> &folderScrollOffsets() const { return m_folderScrollOffsets; }
    const std::optional<double> &currentFolderTargetOffsetY() const
    {
        return m_currentFolderTargetOffsetY;
    }
    const std::optional<QString> &scrollTargetItemID() const { return m_scrollTargetItemID; }
    bool isSelectionMode() const { return m_isSelectionMode; }
    const QSet<QUrl> &selectedDownloadURLs() const { return m_selectedDownloadURLs; }
    const std::optional<QUrl> &lastSelectedAnchorURL() const { return m_lastSelectedAnchorURL; }

    void setScrollTargetItemID(const std::optional<QString> &id);
    void setCurrentFolderTargetOffsetY(const std::optional<double> &offset);
    // The entry to bring back into view when folder is shown again (a plain click in the views).
    void rememberScrollAnchor(const QString &folder, const QString &itemID);
    // The scroll offset of folder; ignored while a listing loads.
    void rememberScrollOffset(const QString &folder, double offset);

    bool isAtRootFolder() const;
    QList<DownloadBreadcrumbItem> breadcrumbItems() const;
    void navigateToFolder(const QUrl &folder);
    void navigateToParentFolder();
    void navigateToRootFolder();
    void setSelectionMode(bool on);
    void toggleMultiSelect(const QUrl &url);
    void shiftSelect(const DownloadItem &item, const QList<DownloadItem> &list);
    // Selects every filtered entry; clears when every filtered entry is selected.
    void toggleSelectAll();
    void clearSelection();
    // Makes path the root (the page's folder dialog chose it).
    void chooseBrowsingFolder(const QString &path);
    void resetBrowsingFolder();
    void openFolderInFileManager();

    // Previews and file actions
    bool isPreviewOpen(DownloadPreviewModal modal) const { return m_plainOpen[size_t(modal)]; }
    const std::optional<DownloadItem> &previewItem(DownloadPreviewModal modal) const
    {
        return m_plainItem[size_t(modal)];
    }
    void setPreviewOpen(DownloadPreviewModal modal, bool open);
    bool isGalleryImagePreviewOpen() const
    {
        return isPreviewOpen(DownloadPreviewModal::galleryImage);
    }
    const std::optional<DownloadItem> &galleryPreviewImageItem() const
    {
        return previewItem(DownloadPreviewModal::galleryImage);
    }

    // What a double click does with an entry, without doing it.
    enum class OpenAction { enter, preview, external, reveal };
    OpenAction openActionFor(const DownloadItem &item) const;

    // A double click: enters a folder, opens the preview of the file's kind, else opens the file
    // in its default application (a file that may start a program is revealed instead).
    void openItem(const DownloadItem &item);
    // The file in its default application; one that may start a program is revealed in the file
    // manager instead, with a warning.
    void openWithDefaultApplication(const DownloadItem &item);
    // The page's own previews: the item first, then the flag.
    void openPreview(const DownloadItem &item, DownloadPreviewModal modal);
    // The preview of that kind: the image preview of the page, or the window's (other: nothing).
    void openPreview(const DownloadItem &item, DownloadPreviewKind kind);
    void openTextPreview(const DownloadItem &item) { openPreview(item, DownloadPreviewKind::text); }
    void openJsonPreview(const DownloadItem &item) { openPreview(item, DownloadPreviewKind::json); }
    void openSpreadsheetPreview(const DownloadItem &item)
    {
        openPreview(item, DownloadPreviewKind::spreadsheet);
    }
    void showPreviousGalleryImage();
    void showNextGalleryImage();
    void revealInFileManager(const DownloadItem &item);
    void copyFileToPasteboard(const DownloadItem &item);
    void moveToTrash(const DownloadItem &item);

    // Listings in flight: the probe and the tests wait for none.
    bool isBusy() const;

signals:
    void changed();

private:
    struct Listing
    {
        QList<DownloadItem> items;
        std::vector<QCollatorSortKey> nameKeys;
        std::vector<QCollatorSortKey> kindKeys;
        // The items' indices by name key, first name first (equal names in listing order): a
        // list sorted by name is read off it instead of sorted on the main thread.
        std::vector<qsizetype> nameOrder;
    };
    struct FilterCache
    {
        bool valid = false;
        qint64 second = 0; // when a time filter took part
        QList<DownloadItem> items;
    };

    void publish();
    // Shows the gallery image step places after (or, negative, before) the shown one, round.
    void stepGalleryImage(int step);
    void invalidateFilter();
    // Lists the shown folder; quietly: without the loading state (a refresh of what is shown).
    void listShownFolder(bool quietly, const std::optional<QString> &targetItemID,
        const std::optional<double> &targetOffsetY);
    void watchShownFolder();
    void applyListing(std::shared_ptr<const Listing> listing,
        const std::optional<QString> &targetItemID, const std::optional<double> &targetOffsetY);
    std::vector<qsizetype> sortedIndices(std::vector<qsizetype> indices) const;
    // The files at indices, in the listing's order.
    QList<DownloadItem> inListingOrder(std::vector<qsizetype> indices) const;
    void setShownFolder(const QString &path);
    void leaveSelection();
    void toast(const QString &message, ToastKind kind = ToastKind::success);

    Services m_services;
    PublishedChanges m_changes;
    BackgroundWork m_work;
    QFileSystemWatcher m_folderWatcher;
    DelayedWork m_folderChanged;

    QList<DownloadItem> m_downloadFiles;
    std::shared_ptr<const Listing> m_listing;
    QString m_downloadSearchText;
    DownloadCategory m_selectedDownloadCategory = DownloadCategory::all;
    DownloadTimeFilter m_selectedDownloadTimeFilter = DownloadTimeFilter::all;
    DownloadSortOption m_downloadSortOption = DownloadSortOption::modificationDate;
    DownloadSortOrder m_downloadSortOrder = DownloadSortOrder::descending;
    DownloadViewMode m_downloadViewMode = DownloadViewMode::list;
    std::optional<DownloadItem> m_selectedDownloadItem;
    bool m_isDownloadsLoading = false;
    double m_downloadThumbnailSize = 150;
    QString m_downloadGalleryImageFilter = QStringLiteral("ALL");
    mutable FilterCache m_filterCache;
    quint64 m_listingGeneration = 0;

    std::optional<QString> m_currentBrowsingPath;
    QHash<QString, QString> m_folderScrollAnchors;
    QHash<QString, double> m_folderScrollOffsets;
    std::optional<double> m_currentFolderTargetOffsetY;
    std::optional<QString> m_scrollTargetItemID;

    std::array<bool, 2> m_plainOpen {};
    std::array<std::optional<DownloadItem>, 2> m_plainItem;

    bool m_isSelectionMode = false;
    QSet<QUrl> m_selectedDownloadURLs;
    std::optional<QUrl> m_lastSelectedAnchorURL;
};
