#include "features/downloads/DownloadsViewModel.h"

#include "platform/FileManager.h"

#include <QFileInfo>
#include <QPointer>

// Previews and file actions.

namespace {

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

void DownloadsViewModel::setPreviewOpen(DownloadPreviewModal modal, bool open)
{
    m_plainOpen[size_t(modal)] = open;
    publish();
}

void DownloadsViewModel::setSelectedSpreadsheetSheetIndex(int index)
{
    m_selectedSpreadsheetSheetIndex = index;
    publish();
}

void DownloadsViewModel::setSpreadsheetReader(
    std::function<DownloadSpreadsheetRead(const QString &path)> reader)
{
    m_services.readSpreadsheet = std::move(reader);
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
    switch (item.previewKind()) {
    case DownloadPreviewKind::image:
        openPreview(item, DownloadPreviewModal::galleryImage);
        return;
    case DownloadPreviewKind::json:
        openJsonPreview(item);
        return;
    case DownloadPreviewKind::spreadsheet:
        openSpreadsheetPreview(item);
        return;
    case DownloadPreviewKind::audio:
        openPreview(item, DownloadPreviewModal::audio);
        return;
    case DownloadPreviewKind::video:
        openPreview(item, DownloadPreviewModal::video);
        return;
    case DownloadPreviewKind::pdf:
        openPreview(item, DownloadPreviewModal::pdf);
        return;
    case DownloadPreviewKind::doc:
        openPreview(item, DownloadPreviewModal::doc);
        return;
    case DownloadPreviewKind::ppt:
        openPreview(item, DownloadPreviewModal::ppt);
        return;
    case DownloadPreviewKind::epub:
        openPreview(item, DownloadPreviewModal::epub);
        return;
    case DownloadPreviewKind::text:
        openTextPreview(item);
        return;
    case DownloadPreviewKind::other:
        break;
    }
    const QString name = item.name;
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
    const PublishedChanges::Batch batch(m_changes);
    m_plainItem[size_t(modal)] = item;
    m_plainOpen[size_t(modal)] = true;
    publish();
}

void DownloadsViewModel::startTextRead(
    const DownloadItem &item, const std::optional<TextEncoding> &encoding)
{
    const quint64 generation = ++m_textGeneration;
    auto read = m_services.readText;
    const QString path = item.path();
    m_work.run(
        this, [read, path, encoding] { return read(path, kTextPreviewMaxBytes, encoding); },
        [this, generation](const TextPreviewResult &result) {
            // The latest read of a preview still open, or nothing.
            if (generation != m_textGeneration || !m_isTextPreviewModalOpen)
                return;
            m_text = result;
            m_isTextPreviewLoading = false;
            publish();
        });
}

void DownloadsViewModel::openTextPreview(const DownloadItem &item)
{
    const PublishedChanges::Batch batch(m_changes);
    m_previewingTextItem = item;
    m_isTextPreviewLoading = true;
    m_isTextPreviewModalOpen = true;
    publish();
    startTextRead(item, std::nullopt);
}

void DownloadsViewModel::reloadTextPreview(const TextEncoding &encoding)
{
    if (!m_previewingTextItem)
        return;
    const PublishedChanges::Batch batch(m_changes);
    m_isTextPreviewLoading = true;
    publish();
    startTextRead(*m_previewingTextItem, encoding);
}

void DownloadsViewModel::closeTextPreview()
{
    const PublishedChanges::Batch batch(m_changes);
    ++m_textGeneration;
    m_isTextPreviewModalOpen = false;
    m_isTextPreviewLoading = false;
    m_previewingTextItem.reset();
    m_text.content.clear();
    m_text.lines.clear();
    publish();
}

void DownloadsViewModel::openJsonPreview(const DownloadItem &item)
{
    const PublishedChanges::Batch batch(m_changes);
    m_previewingJsonItem = item;
    m_previewingJsonContent.clear();
    m_jsonErrorMessage.reset();
    m_isJsonPreviewLoading = true;
    m_isJsonPreviewModalOpen = true;
    publish();
    const quint64 generation = ++m_jsonGeneration;
    auto read = m_services.readText;
    const QString path = item.path();
    m_work.run(
        this, [read, path] { return read(path, kJsonPreviewMaxBytes, std::nullopt).content; },
        [this, generation](const QString &content) {
            if (generation != m_jsonGeneration || !m_isJsonPreviewModalOpen)
                return;
            m_previewingJsonContent = content;
            m_isJsonPreviewLoading = false;
            publish();
        });
}

void DownloadsViewModel::closeJsonPreview()
{
    const PublishedChanges::Batch batch(m_changes);
    ++m_jsonGeneration;
    m_isJsonPreviewModalOpen = false;
    m_isJsonPreviewLoading = false;
    m_previewingJsonItem.reset();
    m_previewingJsonContent.clear();
    m_jsonErrorMessage.reset();
    publish();
}

void DownloadsViewModel::openSpreadsheetPreview(const DownloadItem &item)
{
    const PublishedChanges::Batch batch(m_changes);
    m_previewingSpreadsheetItem = item;
    m_previewingSpreadsheetTables.clear();
    m_selectedSpreadsheetSheetIndex = 0;
    m_spreadsheetErrorMessage.reset();
    m_isSpreadsheetPreviewLoading = true;
    m_isSpreadsheetPreviewModalOpen = true;
    publish();
    const quint64 generation = ++m_spreadsheetGeneration;
    auto apply = [this, generation](const DownloadSpreadsheetRead &read) {
        if (generation != m_spreadsheetGeneration || !m_isSpreadsheetPreviewModalOpen)
            return;
        const PublishedChanges::Batch applied(m_changes);
        m_isSpreadsheetPreviewLoading = false;
        if (read.error) {
            m_spreadsheetErrorMessage = read.error;
            toast(QStringLiteral("解析表格失败: ") + *read.error, ToastKind::warning);
        } else {
            m_previewingSpreadsheetTables = read.tables;
            m_selectedSpreadsheetSheetIndex = 0;
        }
        publish();
    };
    if (!m_services.readSpreadsheet) {
        // No reader yet: the preview fails through its own path, on the next turn.
        m_work.run(
            this,
            [] {
                DownloadSpreadsheetRead read;
                read.error = QStringLiteral("表格预览尚未就绪");
                return read;
            },
            apply);
        return;
    }
    auto reader = m_services.readSpreadsheet;
    const QString path = item.path();
    m_work.run(this, [reader, path] { return reader(path); }, apply);
}

void DownloadsViewModel::closeSpreadsheetPreview()
{
    const PublishedChanges::Batch batch(m_changes);
    ++m_spreadsheetGeneration;
    m_isSpreadsheetPreviewModalOpen = false;
    m_isSpreadsheetPreviewLoading = false;
    m_previewingSpreadsheetItem.reset();
    m_previewingSpreadsheetTables.clear();
    m_selectedSpreadsheetSheetIndex = 0;
    m_spreadsheetErrorMessage.reset();
    publish();
}

void DownloadsViewModel::showPreviousGalleryImage()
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
    const qsizetype n = images.size();
    m_plainItem[size_t(DownloadPreviewModal::galleryImage)]
        = images[index < 0 ? 0 : (index - 1 + n) % n];
    publish();
}

void DownloadsViewModel::showNextGalleryImage()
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
    m_plainItem[size_t(DownloadPreviewModal::galleryImage)]
        = images[index < 0 ? 0 : (index + 1) % images.size()];
    publish();
}

void DownloadsViewModel::revealInFinder(const DownloadItem &item)
{
    if (!exists(item.path())) {
        toast(QStringLiteral("文件不存在或无法访问: ") + item.name, ToastKind::warning);
        return;
    }
    const QString name = item.name;
    const QPointer<DownloadsViewModel> self(this);
    m_services.reveal(item.path(), [self, name] {
        if (self)
            self->toast(QStringLiteral("打开文件夹失败: ") + name, ToastKind::warning);
    });
    toast(QStringLiteral("已在文件管理器中定位: ") + item.name);
}

void DownloadsViewModel::copyFileToPasteboard(const DownloadItem &item)
{
    m_services.copyToClipboard(item.url);
    toast(QStringLiteral("已复制文件，可在文件管理器中直接粘贴"));
}

void DownloadsViewModel::moveToTrash(const DownloadItem &item)
{
    const std::optional<QString> error = m_services.moveToTrash(item.path());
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
