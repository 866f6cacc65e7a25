#include "features/downloads/DownloadsViewModel.h"

#include "platform/FileManager.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QPointer>

// Previews and file actions.

namespace {

bool exists(const QString &path)
{
    return RegularFile::status(path).exists || QFileInfo(path).isSymLink();
}

} // namespace

void DownloadsViewModel::setPreviewOpen(DownloadPreviewModal modal, bool open)
{
    m_plainOpen[size_t(modal)] = open;
    publish();
}

DownloadsViewModel::OpenAction DownloadsViewModel::openActionFor(const DownloadItem &item) const
{
    if (item.isDirectory)
        return OpenAction::enter;
    if (item.previewKind() != DownloadPreviewKind::other)
        return OpenAction::preview;
    return FileManager::mayStartProgram(item.path()) ? OpenAction::reveal : OpenAction::external;
}

void DownloadsViewModel::openItem(const DownloadItem &item)
{
    if (item.isDirectory) {
        navigateToFolder(item.url);
        return;
    }
    // The previews read the file by its own bytes (DownloadItem::localPath), also where its name
    // is no valid UTF-8.
    if (const DownloadPreviewKind kind = item.previewKind(); kind != DownloadPreviewKind::other) {
        openPreview(item, kind);
        return;
    }
    openWithDefaultApplication(item);
}

void DownloadsViewModel::openWithDefaultApplication(const DownloadItem &item)
{
    const QString name = item.name;
    if (!item.hasDecodableName()) {
        if (!m_services.openNativeExternally(item.nativePath()))
            toast(QStringLiteral("打开文件失败: ") + name, ToastKind::warning);
        return;
    }
    const QPointer<DownloadsViewModel> self(this);
    const bool revealed = m_services.openExternally(item.path(), [self, name] {
        if (self)
            self->toast(QStringLiteral("打开文件夹失败: ") + name, ToastKind::warning);
    });
    if (revealed)
        toast(QStringLiteral("可执行文件不会直接打开，已在文件管理器中定位: ") + name,
            ToastKind::warning);
}

void DownloadsViewModel::openPreview(const DownloadItem &item, DownloadPreviewModal modal)
{
    if (modal == DownloadPreviewModal::binary && onOpenBinaryPreview) {
        onOpenBinaryPreview(item);
        return;
    }
    if (modal == DownloadPreviewModal::galleryImage && onOpenImagePreview) {
        onOpenImagePreview(item);
        return;
    }
    const PublishedChanges::Batch batch(m_changes);
    m_plainItem[size_t(modal)] = item;
    m_plainOpen[size_t(modal)] = true;
    publish();
}

void DownloadsViewModel::openPreview(const DownloadItem &item, DownloadPreviewKind kind)
{
    if (kind == DownloadPreviewKind::image) {
        openPreview(item, DownloadPreviewModal::galleryImage);
        return;
    }
    if (kind != DownloadPreviewKind::other && onOpenPreview)
        onOpenPreview(kind, item);
}

void DownloadsViewModel::showPreviousGalleryImage()
{
    stepGalleryImage(-1);
}

void DownloadsViewModel::showNextGalleryImage()
{
    stepGalleryImage(+1);
}

void DownloadsViewModel::stepGalleryImage(int step)
{
    const QList<DownloadItem> images = galleryImageFiles();
    if (images.isEmpty())
        return;
    const auto &shown = galleryPreviewImageItem();
    qsizetype index = -1;
    for (qsizetype i = 0; shown && i < images.size(); ++i) {
        if (images[i].id == shown->id) {
            index = i;
            break;
        }
    }
    // The first image when the shown one is gone from the folder; else the neighbour, round.
    const qsizetype n = images.size();
    m_plainItem[size_t(DownloadPreviewModal::galleryImage)]
        = images[index < 0 ? 0 : (index + step + n) % n];
    publish();
}

void DownloadsViewModel::revealInFileManager(const DownloadItem &item)
{
    if (!exists(item.localPath())) {
        toast(QStringLiteral("文件不存在或无法访问: ") + item.name, ToastKind::warning);
        return;
    }
    const QString name = item.name;
    const QPointer<DownloadsViewModel> self(this);
    // Said once the file manager (or the folder's opener) answered, never before.
    m_services.reveal(item.localPath(), [self, name](bool shown) {
        if (!self)
            return;
        if (shown)
            self->toast(QStringLiteral("已在文件管理器中定位: ") + name);
        else
            self->toast(QStringLiteral("打开文件夹失败: ") + name, ToastKind::warning);
    });
}

void DownloadsViewModel::copyFileToPasteboard(const DownloadItem &item)
{
    m_services.copyToClipboard(item.url);
    toast(QStringLiteral("已复制文件，可在文件管理器中直接粘贴"));
}

void DownloadsViewModel::moveToTrash(const DownloadItem &item)
{
    const std::optional<QString> error = m_services.moveToTrash(item.nativePath());
    if (error) {
        toast(QStringLiteral("移至回收站失败: ") + *error, ToastKind::warning);
        return;
    }
    const PublishedChanges::Batch batch(m_changes);
    toast(QStringLiteral("已移至回收站: ") + item.name);
    if (m_selectedDownloadURLs.remove(item.url) && m_selectedDownloadURLs.isEmpty())
        setSelectionMode(false);
    if (m_selectedDownloadItem && m_selectedDownloadItem->id == item.id)
        m_selectedDownloadItem.reset();
    publish();
    loadDownloads();
}
