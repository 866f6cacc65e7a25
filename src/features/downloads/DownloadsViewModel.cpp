/*
 * Lists the shown folder on a worker and answers the views' filter, sort and count queries from
 * the last applied listing. loadDownloads and the folder watcher both go through listShownFolder,
 * whose worker part builds items, sort keys and name order into one Listing; applyListing then
 * installs it and settles the selection. Filtering works on indices into m_downloadFiles, which
 * sortedIndices orders with the listing's keys, so items and keys must stay parallel. Setters that
 * change the filtered list drop its cache before they publish.
 */
#include "features/downloads/DownloadsViewModel.h"

#include "features/downloads/DownloadManagerService.h"

#include "core/FileEntryText.h"
#include "platform/FileManager.h"
#include "platform/Trash.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <numeric>

// Listing, filters and sort. Folders and selection: DownloadsViewModelFolders.cpp; previews and
// file actions: DownloadsViewModelPreviews.cpp.

namespace {

// Names compare as the file manager lists them: case-insensitive, runs of digits by value, in the
// user's language (English where the process has none).
QCollator naturalCollator()
{
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    // With numeric mode file2 sorts before file10, which a plain character comparison would
    // reverse.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

DownloadsViewModel::Services DownloadsViewModel::Services::system()
{
    Services services;
    services.rootFolder = [] { return DownloadManagerService::currentDownloadsFolder(); };
    services.systemDownloadsFolder = &DownloadManagerService::systemDownloadsFolder;
    services.listFolder
        = [](const QString &folder) { return DownloadManagerService::listFolder(folder); };
    services.moveToTrash
        = [](const QByteArray &nativePath) { return Trash::moveToTrash(nativePath); };
    services.reveal = [](const QString &path, std::function<void(bool)> answered) {
        FileManager::revealItemAnswered(path, QFileInfo(path).absolutePath(), std::move(answered));
    };
    services.openFolder = &FileManager::openFolder;
    // Folds the outcome into one bool: true means revealed, any other outcome gives false.
    services.openExternally = [](const QString &path, std::function<void()> failed) {
        return FileManager::openWithDefaultApplication(path, std::move(failed))
            == FileManager::OpenOutcome::revealed;
    };
    services.openNativeExternally = &FileManager::openNativeWithDefaultApplication;
    // toLocalFile gives an empty path for a URL that is not a local file.
    services.copyToClipboard
        = [](const QUrl &file) { FileManager::copyFileToClipboard(file.toLocalFile()); };
    return services;
}

DownloadsViewModel::DownloadsViewModel(QObject *parent)
    : DownloadsViewModel(Services::system(), parent)
{ }

DownloadsViewModel::DownloadsViewModel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_changes(this, {})
{
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The first signal schedules the listing and later ones change nothing while it is
        // pending. The delay is not restarted, so a folder written to without pause is still
        // listed: signals at 0, 100 and 250 ms lead to one listing at about 300 ms.
        if (!m_folderChanged.isPending())
            m_folderChanged.schedule(
                folderSettleMs, [this] { listShownFolder(true, std::nullopt, std::nullopt); });
    });
}

DownloadsViewModel::~DownloadsViewModel() = default;

void DownloadsViewModel::publish()
{
    m_changes.publish(1);
}

void DownloadsViewModel::toast(const QString &message, ToastKind kind)
{
    // Without a bound callback the message is dropped; calling an empty std::function would throw.
    if (onShowToast)
        onShowToast(message, kind);
}

bool DownloadsViewModel::isBusy() const
{
    return m_work.isBusy();
}

void DownloadsViewModel::invalidateFilter()
{
    // Only the flag is cleared; the old items stay in memory until filteredDownloadFiles replaces
    // them.
    m_filterCache.valid = false;
}

void DownloadsViewModel::setDownloadSearchText(const QString &text)
{
    // A view that writes the same text back neither drops the cache nor publishes again. The
    // category, time filter, sort and view mode setters return early in the same way.
    if (text == m_downloadSearchText)
        return;
    m_downloadSearchText = text;
    invalidateFilter();
    publish();
}

void DownloadsViewModel::setSelectedDownloadCategory(DownloadCategory category)
{
    if (category == m_selectedDownloadCategory)
        return;
    m_selectedDownloadCategory = category;
    invalidateFilter();
    publish();
}

void DownloadsViewModel::setSelectedDownloadTimeFilter(DownloadTimeFilter filter)
{
    if (filter == m_selectedDownloadTimeFilter)
        return;
    m_selectedDownloadTimeFilter = filter;
    invalidateFilter();
    publish();
}

void DownloadsViewModel::setDownloadSortOption(DownloadSortOption option)
{
    if (option == m_downloadSortOption)
        return;
    m_downloadSortOption = option;
    invalidateFilter();
    publish();
}

void DownloadsViewModel::setDownloadSortOrder(DownloadSortOrder order)
{
    if (order == m_downloadSortOrder)
        return;
    m_downloadSortOrder = order;
    invalidateFilter();
    publish();
}

void DownloadsViewModel::setDownloadViewMode(DownloadViewMode mode)
{
    if (mode == m_downloadViewMode)
        return;
    // The view mode takes no part in filtering or sorting, so the cache stays valid.
    m_downloadViewMode = mode;
    publish();
}

void DownloadsViewModel::setSelectedDownloadItem(const std::optional<DownloadItem> &item)
{
    // Not compared with the old value: setting the same item again publishes again.
    m_selectedDownloadItem = item;
    publish();
}

void DownloadsViewModel::setDownloadThumbnailSize(double size)
{
    m_downloadThumbnailSize = size;
    publish();
}

void DownloadsViewModel::setDownloadGalleryImageFilter(const QString &filter)
{
    // filteredDownloadFiles does not read this filter and galleryImageFiles keeps no cache, so
    // nothing has to be invalidated.
    m_downloadGalleryImageFilter = filter;
    publish();
}

void DownloadsViewModel::loadDownloads(
    const std::optional<QString> &targetItemID, const std::optional<double> &targetOffsetY)
{
    listShownFolder(false, targetItemID, targetOffsetY);
}

void DownloadsViewModel::watchShownFolder()
{
    const QString folder = shownFolder();
    const QStringList watched = m_folderWatcher.directories();
    // QFileSystemWatcher drops a directory that was deleted, so the list can be empty although the
    // shown folder is the same; the next listing then adds it again.
    if (watched == QStringList { folder })
        return;
    if (!watched.isEmpty())
        m_folderWatcher.removePaths(watched);
    // A missing folder stays unwatched until a later listing finds it.
    if (QFileInfo(folder).isDir())
        m_folderWatcher.addPath(folder);
}

void DownloadsViewModel::listShownFolder(bool quietly, const std::optional<QString> &targetItemID,
    const std::optional<double> &targetOffsetY)
{
    const PublishedChanges::Batch batch(m_changes);
    // The listing started here covers whatever a pending refresh was waiting to show.
    m_folderChanged.cancel();
    // Watched before the worker reads the folder, so a change made during the read brings another
    // listing instead of being missed.
    watchShownFolder();
    if (!quietly) {
        m_isDownloadsLoading = true;
        publish();
    }
    const QString folder = shownFolder();
    // Ties the result to this call: if listings 1 and 2 overlap and 1 finishes last, it finds the
    // counter at 2 and is discarded.
    const quint64 generation = ++m_listingGeneration;
    // Copied, like the folder, so the worker touches no member of this object.
    auto list = m_services.listFolder;
    m_work.run(
        this,
        [folder, list] {
            // The sort keys are made here once per listing, off the main thread.
            auto listing = std::make_shared<Listing>();
            listing->items = list(folder);
            const QCollator collator = naturalCollator();
            listing->nameKeys.reserve(size_t(listing->items.size()));
            listing->kindKeys.reserve(size_t(listing->items.size()));
            for (const DownloadItem &item : std::as_const(listing->items)) {
                listing->nameKeys.push_back(collator.sortKey(item.name));
                listing->kindKeys.push_back(collator.sortKey(item.fileExtension));
            }
            const std::vector<QCollatorSortKey> &names = listing->nameKeys;
            // Starts as 0, 1, 2 and is then sorted by key: the names b, a, c give the order 1, 0,
            // 2.
            listing->nameOrder.resize(names.size());
            std::iota(listing->nameOrder.begin(), listing->nameOrder.end(), qsizetype(0));
            // Stable, so equal names keep their listing order, which sortedIndices relies on in
            // both directions.
            std::stable_sort(listing->nameOrder.begin(), listing->nameOrder.end(),
                [&names](qsizetype a, qsizetype b) {
                    return names[size_t(a)].compare(names[size_t(b)]) < 0;
                });
            // Const from here on: nothing writes to the listing any more, so it can be shared
            // without a lock.
            return std::shared_ptr<const Listing>(std::move(listing));
        },
        [this, generation, folder, targetItemID, targetOffsetY](
            const std::shared_ptr<const Listing> &listing) {
            // Only the latest listing applies, and only while its folder is still shown.
            if (generation != m_listingGeneration || folder != shownFolder())
                return;
            applyListing(listing, targetItemID, targetOffsetY);
        });
}

// Installs a finished listing and settles the selection by precedence: a requested item that was
// found, then a multi-selection, which clears the single one, then the previous item if it is
// still listed, else the first entry. A requested id that is not in the listing counts as no
// request.
void DownloadsViewModel::applyListing(std::shared_ptr<const Listing> listing,
    const std::optional<QString> &targetItemID, const std::optional<double> &targetOffsetY)
{
    const PublishedChanges::Batch batch(m_changes);
    // Replaced together with m_downloadFiles, because the keys in the listing are looked up by the
    // positions of the items there.
    m_listing = std::move(listing);
    m_downloadFiles = m_listing->items;
    // Cleared for quiet listings too, so a refresh that overtakes a full load also ends its
    // loading state.
    m_isDownloadsLoading = false;
    invalidateFilter();
    // The pointer leads into m_downloadFiles and holds only while that list is unchanged. as_const
    // keeps the loop from detaching the list, which shares its data with the listing.
    auto findById = [this](const QString &id) -> const DownloadItem * {
        for (const DownloadItem &item : std::as_const(m_downloadFiles)) {
            if (item.id == id)
                return &item;
        }
        return nullptr;
    };
    const DownloadItem *target = targetItemID ? findById(*targetItemID) : nullptr;
    if (target) {
        m_selectedDownloadItem = *target;
        m_scrollTargetItemID = targetItemID;
    } else if (m_isSelectionMode || !m_selectedDownloadURLs.isEmpty()) {
        m_selectedDownloadItem.reset();
        m_scrollTargetItemID.reset();
    } else if (m_selectedDownloadItem && findById(m_selectedDownloadItem->id)) {
        // The selected value stays as it was.
    } else {
        // An empty folder ends without a selection; first() needs at least one entry.
        m_selectedDownloadItem = m_downloadFiles.isEmpty()
            ? std::nullopt
            : std::optional<DownloadItem>(m_downloadFiles.first());
        m_scrollTargetItemID.reset();
    }
    // Assigned even when empty, so a refresh from the watcher clears an older offset and asks for
    // no restore.
    m_currentFolderTargetOffsetY = targetOffsetY;
    publish();
}

// Turns indices into items in the order sortedIndices gives them, that is by the chosen option and
// direction. Each index must be valid in m_downloadFiles.
QList<DownloadItem> DownloadsViewModel::inListingOrder(std::vector<qsizetype> indices) const
{
    QList<DownloadItem> files;
    files.reserve(qsizetype(indices.size()));
    for (qsizetype index : sortedIndices(std::move(indices)))
        files.append(m_downloadFiles[index]);
    return files;
}

// Orders the given indices by one of three routes: names are read off the prepared order, kinds
// compare prepared keys, and dates and sizes compare the items' fields. Descending means newest or
// largest first, but A to Z for names and kinds; ascending is the reverse. Ties keep listing order
// in each route.
std::vector<qsizetype> DownloadsViewModel::sortedIndices(std::vector<qsizetype> indices) const
{
    const QList<DownloadItem> &items = m_downloadFiles;
    // False before the first listing, when m_listing is null; the size check keeps the key lookups
    // within range.
    const bool hasKeys = m_listing && m_listing->items.size() == items.size();
    const bool byName = m_downloadSortOption == DownloadSortOption::name;
    if (hasKeys && byName && m_listing->nameOrder.size() == size_t(items.size())) {
        // Read off the order made with the listing: the kept indices in it, equal names in
        // listing order either way.
        const std::vector<qsizetype> &order = m_listing->nameOrder;
        const std::vector<QCollatorSortKey> &keys = m_listing->nameKeys;
        // One mark per listed item lets a single walk over the order pick the wanted ones: order
        // 2, 0, 1 with indices 0 and 2 gives the marks 1, 0, 1 and the result 2, 0.
        std::vector<char> kept(order.size(), 0);
        for (qsizetype index : indices)
            kept[size_t(index)] = 1;
        std::vector<qsizetype> sorted;
        sorted.reserve(indices.size());
        const auto keep = [&](qsizetype index) {
            if (kept[size_t(index)])
                sorted.push_back(index);
        };
        // For names descending is A to Z, the direction in which nameOrder was built.
        if (m_downloadSortOrder == DownloadSortOrder::descending) {
            for (qsizetype index : order)
                keep(index);
            return sorted;
        }
        // Last name first: runs of equal names from the end, each in listing order.
        for (size_t end = order.size(); end > 0;) {
            // For the names a, b, b, c at 0 to 3 the runs are 3, then 1 and 2, then 0, giving 3,
            // 1, 2, 0. A plain reversal would give 3, 2, 1, 0 and swap the equal names.
            size_t begin = end - 1;
            while (begin > 0
                && keys[size_t(order[begin - 1])].compare(keys[size_t(order[end - 1])]) == 0)
                --begin;
            for (size_t i = begin; i < end; ++i)
                keep(order[i]);
            end = begin;
        }
        return sorted;
    }
    if (hasKeys && (byName || m_downloadSortOption == DownloadSortOption::kind)) {
        // The keys made with the listing: one comparison of bytes each.
        const std::vector<QCollatorSortKey> &keys
            = byName ? m_listing->nameKeys : m_listing->kindKeys;
        if (m_downloadSortOrder == DownloadSortOrder::descending)
            std::stable_sort(indices.begin(), indices.end(), [&keys](qsizetype a, qsizetype b) {
                return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
            });
        else
            std::stable_sort(indices.begin(), indices.end(), [&keys](qsizetype a, qsizetype b) {
                // The arguments are swapped rather than the result negated: a negated comparison
                // would be true for equal keys, which breaks the strict ordering std::stable_sort
                // requires.
                return keys[size_t(b)].compare(keys[size_t(a)]) < 0;
            });
        return indices;
    }
    // States the descending order only; the ascending sort below calls it with its arguments
    // swapped, which leaves ties in listing order.
    auto descendingBefore = [&](qsizetype a, qsizetype b) {
        const DownloadItem &x = items[a];
        const DownloadItem &y = items[b];
        switch (m_downloadSortOption) {
        case DownloadSortOption::modificationDate:
            return x.modificationDate > y.modificationDate;
        case DownloadSortOption::creationDate:
            return x.creationDate > y.creationDate;
        case DownloadSortOption::size:
            return x.fileSize > y.fileSize;
        case DownloadSortOption::name:
            // Without keys the strings are collated directly by the same rules, so the order comes
            // out the same.
            return hasKeys
                ? m_listing->nameKeys[size_t(a)].compare(m_listing->nameKeys[size_t(b)]) < 0
                : naturalCollator().compare(x.name, y.name) < 0;
        case DownloadSortOption::kind:
            return hasKeys
                ? m_listing->kindKeys[size_t(a)].compare(m_listing->kindKeys[size_t(b)]) < 0
                : naturalCollator().compare(x.fileExtension, y.fileExtension) < 0;
        }
        // For a value outside the cases above, entries count as equal and keep their order.
        return false;
    };
    if (m_downloadSortOrder == DownloadSortOrder::descending)
        std::stable_sort(indices.begin(), indices.end(), descendingBefore);
    else
        std::stable_sort(indices.begin(), indices.end(),
            [&](qsizetype a, qsizetype b) { return descendingBefore(b, a); });
    return indices;
}

namespace {

// Trimming makes a query of blanks empty, which filters nothing. Lower case matches the lowered
// names it is compared with: " PDF " becomes "pdf".
QString searchQuery(const QString &text)
{
    return text.trimmed().toLower();
}

} // namespace

// Collects the indices that pass the category, time filter and search, then has them sorted. It
// writes the mutable cache although it is const, so concurrent calls are not allowed.
QList<DownloadItem> DownloadsViewModel::filteredDownloadFiles() const
{
    const bool timed = m_selectedDownloadTimeFilter != DownloadTimeFilter::all;
    // A time filter's matches shift with the clock, so a cached result then serves only within the
    // same second. Without one the stamp is 0 and the cache lasts until invalidateFilter.
    const qint64 second = timed ? QDateTime::currentSecsSinceEpoch() : 0;
    if (m_filterCache.valid && m_filterCache.second == second)
        return m_filterCache.items;
    const QDateTime now = QDateTime::currentDateTime();
    const QString query = searchQuery(m_downloadSearchText);
    std::vector<qsizetype> indices;
    indices.reserve(size_t(m_downloadFiles.size()));
    for (qsizetype i = 0; i < m_downloadFiles.size(); ++i) {
        const DownloadItem &item = m_downloadFiles[i];
        if (m_selectedDownloadCategory != DownloadCategory::all
            && item.category != m_selectedDownloadCategory)
            continue;
        if (timed
            && !DownloadEnums::matches(m_selectedDownloadTimeFilter, item.modificationDate, now))
            continue;
        // The query may match the name or the extension; an entry is dropped only when both fail.
        if (!query.isEmpty() && !item.name.toLower().contains(query)
            && !item.fileExtension.toLower().contains(query))
            continue;
        indices.push_back(i);
    }
    QList<DownloadItem> result = inListingOrder(std::move(indices));
    m_filterCache = { true, second, result };
    return result;
}

// Takes the images of the whole listing, whatever category or time filter is set, and searches
// names only, not extensions. The chosen sort still applies.
QList<DownloadItem> DownloadsViewModel::galleryImageFiles() const
{
    const QString query = searchQuery(m_downloadSearchText);
    // Compared with case, unlike the formats: "all" would be taken for an extension.
    const bool allFormats = m_downloadGalleryImageFilter == QLatin1String("ALL");
    const QString format = m_downloadGalleryImageFilter.toLower();
    std::vector<qsizetype> indices;
    for (qsizetype i = 0; i < m_downloadFiles.size(); ++i) {
        const DownloadItem &item = m_downloadFiles[i];
        if (item.category != DownloadCategory::images)
            continue;
        if (!allFormats) {
            const QString extension = item.fileExtension.toLower();
            // The jpg filter covers both spellings, so photo.JPEG passes it; other formats must
            // equal the extension.
            const bool passes = format == QLatin1String("jpg")
                ? (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
                : extension == format;
            if (!passes)
                continue;
        }
        if (!query.isEmpty() && !item.name.toLower().contains(query))
            continue;
        indices.push_back(i);
    }
    return inListingOrder(std::move(indices));
}

// Counts under the time filter only; the search text and the selected category have no effect.
QHash<DownloadCategory, int> DownloadsViewModel::categoryCounts() const
{
    QHash<DownloadCategory, int> counts;
    // Starting from 0 gives categories without entries a key as well.
    for (DownloadCategory category : EnumText::values<DownloadCategory>())
        counts.insert(category, 0);
    const bool timed = m_selectedDownloadTimeFilter != DownloadTimeFilter::all;
    const QDateTime now = QDateTime::currentDateTime();
    for (const DownloadItem &item : m_downloadFiles) {
        if (timed
            && !DownloadEnums::matches(m_selectedDownloadTimeFilter, item.modificationDate, now))
            continue;
        // Each entry counts twice, in the total and in its own category: two images and one
        // archive give 3 for all and 2 for images.
        ++counts[DownloadCategory::all];
        ++counts[item.category];
    }
    return counts;
}

// Sums the whole listing, whatever filters are set. The 64-bit total holds folders beyond 2 GiB,
// where a 32-bit int would overflow.
QString DownloadsViewModel::totalSizeText() const
{
    qint64 total = 0;
    for (const DownloadItem &item : m_downloadFiles)
        total += item.fileSize;
    return FileEntryText::totalSizeText(total);
}
