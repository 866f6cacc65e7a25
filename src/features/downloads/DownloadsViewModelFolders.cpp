#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/DownloadsViewModel.h"

#include "platform/Preferences.h"

#include <QDir>
#include <QFileInfo>

// Folders below the root, breadcrumbs, remembered positions and the multi-selection.

namespace {

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// Whether inner is folder itself or inside it: compared by path plus "/", so /r/ab is not inside
// /r/a.
bool isWithin(const QString &inner, const QString &folder)
{
    if (inner == folder)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return inner.startsWith(prefix);
}

QString lastComponent(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString parentOf(const QString &path)
{
    return QDir::cleanPath(path + QStringLiteral("/.."));
}

} // namespace

QString DownloadsViewModel::rootFolder() const
{
    return cleanPath(m_services.rootFolder());
}

QString DownloadsViewModel::shownFolder() const
{
    return m_currentBrowsingPath ? *m_currentBrowsingPath : rootFolder();
}

std::optional<QUrl> DownloadsViewModel::currentBrowsingURL() const
{
    if (!m_currentBrowsingPath)
        return std::nullopt;
    return QUrl::fromLocalFile(*m_currentBrowsingPath);
}

void DownloadsViewModel::setScrollTargetItemID(const std::optional<QString> &id)
{
    m_scrollTargetItemID = id;
    publish();
}

void DownloadsViewModel::setCurrentFolderTargetOffsetY(const std::optional<double> &offset)
{
    m_currentFolderTargetOffsetY = offset;
    publish();
}

void DownloadsViewModel::rememberScrollAnchor(const QString &folder, const QString &itemID)
{
    m_folderScrollAnchors.insert(cleanPath(folder), itemID);
}

void DownloadsViewModel::rememberScrollOffset(const QString &folder, double offset)
{
    if (m_isDownloadsLoading)
        return;
    m_folderScrollOffsets.insert(cleanPath(folder), offset);
}

bool DownloadsViewModel::isAtRootFolder() const
{
    return shownFolder() == rootFolder();
}

QList<DownloadBreadcrumbItem> DownloadsViewModel::breadcrumbItems() const
{
    const QString root = rootFolder();
    const QString shown = shownFolder();
    const QString rootName = root == cleanPath(m_services.systemDownloadsFolder())
        ? QStringLiteral("下载")
        : lastComponent(root);
    if (shown == root)
        return { { root, rootName, QUrl::fromLocalFile(root), true } };
    QList<DownloadBreadcrumbItem> items;
    QString cursor = shown;
    const qsizetype rootDepth = root.count(QLatin1Char('/'));
    for (;;) {
        const bool isRoot = cursor == root;
        items.prepend({ cursor, isRoot ? rootName : lastComponent(cursor),
            QUrl::fromLocalFile(cursor), cursor == shown });
        if (isRoot || !isWithin(cursor, root) || cursor.count(QLatin1Char('/')) <= rootDepth)
            break;
        const QString parent = parentOf(cursor);
        if (parent == cursor)
            break;
        cursor = parent;
    }
    return items;
}

void DownloadsViewModel::setShownFolder(const QString &path)
{
    if (path == rootFolder())
        m_currentBrowsingPath.reset();
    else
        m_currentBrowsingPath = path;
    invalidateFilter();
}

void DownloadsViewModel::leaveSelection()
{
    m_selectedDownloadURLs.clear();
    setSelectionMode(false);
}

void DownloadsViewModel::navigateToFolder(const QUrl &folder)
{
    const PublishedChanges::Batch batch(m_changes);
    const QString path = folder.toLocalFile();
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        toast(QStringLiteral("文件夹不存在或无法访问"), ToastKind::warning);
        return;
    }
    const QString target = cleanPath(path);
    const QString shown = shownFolder();
    if (!isWithin(target, rootFolder())) {
        // The browser stays inside its root.
        toast(QStringLiteral("文件夹不存在或无法访问"), ToastKind::warning);
        return;
    }
    if (shown != target && isWithin(shown, target)) {
        // Upward: back to where the user was in that folder.
        const std::optional<QString> anchor = m_folderScrollAnchors.contains(target)
            ? std::optional<QString>(m_folderScrollAnchors.value(target))
            : std::nullopt;
        const std::optional<double> offset = m_folderScrollOffsets.contains(target)
            ? std::optional<double>(m_folderScrollOffsets.value(target))
            : std::nullopt;
        setShownFolder(target);
        leaveSelection();
        m_scrollTargetItemID = anchor;
        m_currentFolderTargetOffsetY = offset;
        publish();
        loadDownloads(anchor, offset);
        return;
    }
    m_folderScrollAnchors.insert(shown, target);
    setShownFolder(target);
    leaveSelection();
    m_selectedDownloadItem.reset();
    m_scrollTargetItemID.reset();
    m_currentFolderTargetOffsetY.reset();
    publish();
    loadDownloads();
}

void DownloadsViewModel::navigateToParentFolder()
{
    if (isAtRootFolder())
        return;
    const PublishedChanges::Batch batch(m_changes);
    const QString root = rootFolder();
    const QString shown = shownFolder();
    const QString parent = parentOf(shown);
    const QString target = isWithin(parent, root) ? parent : root;
    const std::optional<QString> anchor
        = m_folderScrollAnchors.contains(target) ? m_folderScrollAnchors.value(target) : shown;
    const std::optional<double> offset = m_folderScrollOffsets.contains(target)
        ? std::optional<double>(m_folderScrollOffsets.value(target))
        : std::nullopt;
    setShownFolder(target);
    leaveSelection();
    m_scrollTargetItemID = anchor;
    m_currentFolderTargetOffsetY = offset;
    publish();
    loadDownloads(anchor, offset);
}

void DownloadsViewModel::navigateToRootFolder()
{
    if (isAtRootFolder())
        return;
    const PublishedChanges::Batch batch(m_changes);
    const QString root = rootFolder();
    const std::optional<QString> anchor = m_folderScrollAnchors.contains(root)
        ? std::optional<QString>(m_folderScrollAnchors.value(root))
        : std::nullopt;
    const std::optional<double> offset = m_folderScrollOffsets.contains(root)
        ? std::optional<double>(m_folderScrollOffsets.value(root))
        : std::nullopt;
    m_currentBrowsingPath.reset();
    invalidateFilter();
    leaveSelection();
    m_scrollTargetItemID = anchor;
    m_currentFolderTargetOffsetY = offset;
    publish();
    loadDownloads(anchor, offset);
}

void DownloadsViewModel::setSelectionMode(bool on)
{
    m_isSelectionMode = on;
    if (!on)
        m_lastSelectedAnchorURL.reset();
    publish();
}

void DownloadsViewModel::toggleMultiSelect(const QUrl &url)
{
    const PublishedChanges::Batch batch(m_changes);
    m_selectedDownloadItem.reset();
    if (m_selectedDownloadURLs.contains(url)) {
        m_selectedDownloadURLs.remove(url);
        if (m_selectedDownloadURLs.isEmpty()) {
            setSelectionMode(false);
            m_lastSelectedAnchorURL.reset();
        }
    } else {
        m_selectedDownloadURLs.insert(url);
        setSelectionMode(true);
        m_lastSelectedAnchorURL = url;
    }
    publish();
}

void DownloadsViewModel::shiftSelect(const DownloadItem &item, const QList<DownloadItem> &list)
{
    const PublishedChanges::Batch batch(m_changes);
    if (m_isSelectionMode && !m_selectedDownloadURLs.isEmpty()) {
        m_selectedDownloadItem.reset();
        auto positionOf = [&list](const QUrl &url) -> qsizetype {
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (list[i].url == url)
                    return i;
            }
            return -1;
        };
        const qsizetype anchor
            = m_lastSelectedAnchorURL && m_selectedDownloadURLs.contains(*m_lastSelectedAnchorURL)
            ? positionOf(*m_lastSelectedAnchorURL)
            : -1;
        const qsizetype clicked = positionOf(item.url);
        if (anchor >= 0 && clicked >= 0) {
            for (qsizetype i = std::min(anchor, clicked); i <= std::max(anchor, clicked); ++i)
                m_selectedDownloadURLs.insert(list[i].url);
        } else {
            m_selectedDownloadURLs.insert(item.url);
        }
        m_lastSelectedAnchorURL = item.url;
    } else {
        setSelectionMode(true);
        m_selectedDownloadItem.reset();
        m_selectedDownloadURLs = { item.url };
        m_lastSelectedAnchorURL = item.url;
    }
    publish();
}

void DownloadsViewModel::toggleSelectAll()
{
    const PublishedChanges::Batch batch(m_changes);
    m_selectedDownloadItem.reset();
    QSet<QUrl> all;
    for (const DownloadItem &item : filteredDownloadFiles())
        all.insert(item.url);
    const bool everySelected = !all.isEmpty()
        && std::all_of(all.begin(), all.end(),
            [this](const QUrl &url) { return m_selectedDownloadURLs.contains(url); });
    if (everySelected) {
        m_selectedDownloadURLs.clear();
        setSelectionMode(false);
        m_lastSelectedAnchorURL.reset();
    } else {
        m_selectedDownloadURLs = all;
        setSelectionMode(true);
    }
    publish();
}

void DownloadsViewModel::clearSelection()
{
    const PublishedChanges::Batch batch(m_changes);
    leaveSelection();
    m_selectedDownloadItem.reset();
    m_lastSelectedAnchorURL.reset();
    publish();
}

void DownloadsViewModel::chooseBrowsingFolder(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        toast(QStringLiteral("文件夹不存在或无法访问"), ToastKind::warning);
        return;
    }
    const PublishedChanges::Batch batch(m_changes);
    const QString folder = cleanPath(path);
    m_currentBrowsingPath.reset();
    Preferences::shared().set(QLatin1String(DownloadManagerService::userDefaultsKey), folder);
    invalidateFilter();
    publish();
    loadDownloads();
    toast(QStringLiteral("已切换浏览目录为: ") + lastComponent(folder));
}

void DownloadsViewModel::resetBrowsingFolder()
{
    const PublishedChanges::Batch batch(m_changes);
    m_currentBrowsingPath.reset();
    Preferences::shared().remove(QLatin1String(DownloadManagerService::userDefaultsKey));
    Preferences::shared().remove(QLatin1String(DownloadManagerService::legacyUserDefaultsKey));
    invalidateFilter();
    publish();
    loadDownloads();
    toast(QStringLiteral("已重置为系统默认下载目录"));
}

void DownloadsViewModel::openFolderInFileManager()
{
    const QString folder = shownFolder();
    if (!QFileInfo(folder).isDir() || !m_services.openFolder(folder)) {
        toast(QStringLiteral("打开文件夹失败: ") + lastComponent(folder), ToastKind::warning);
        return;
    }
    toast(QStringLiteral("已在文件管理器中打开: ") + lastComponent(folder));
}
