#include "features/previews/PreviewsViewModel.h"

#include "core/text/TextPreview.h"
#include "platform/FileManager.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QPointer>

PreviewsViewModel::PreviewsViewModel(QObject *parent)
    : PreviewsViewModel(SpreadsheetReader(), parent)
{ }

PreviewsViewModel::PreviewsViewModel(SpreadsheetReader reader, QObject *parent)
    : QObject(parent)
    , m_spreadsheetReader(std::move(reader))
{ }

PreviewsViewModel::~PreviewsViewModel() = default;

void PreviewsViewModel::showToast(const QString &message, ToastKind kind)
{
    if (onShowToast)
        onShowToast(message, kind);
}

void PreviewsViewModel::openPreview(PreviewKind kind, const PreviewFile &file)
{
    switch (kind) {
    case PreviewKind::text:
        openTextPreview(file);
        return;
    case PreviewKind::json:
        openJsonPreview(file);
        return;
    case PreviewKind::spreadsheet:
        openSpreadsheetPreview(file);
        return;
    case PreviewKind::image:
        openImagePreview(file);
        return;
    default:
        break;
    }
    PlainPreview &preview = m_plainPreviews[kind];
    preview.item = file;
    m_changes.publish(PlainPreviews);
    preview.isOpen = true;
    m_changes.publish(PlainPreviews);
}

void PreviewsViewModel::closePreview(PreviewKind kind)
{
    switch (kind) {
    case PreviewKind::text:
        closeTextPreview();
        return;
    case PreviewKind::json:
        closeJsonPreview();
        return;
    case PreviewKind::spreadsheet:
        closeSpreadsheetPreview();
        return;
    default:
        break;
    }
    PlainPreview &preview = m_plainPreviews[kind];
    preview.isOpen = false;
    if (kind != PreviewKind::image)
        preview.item.reset();
    m_changes.publish(PlainPreviews);
}

bool PreviewsViewModel::isPreviewOpen(PreviewKind kind) const
{
    switch (kind) {
    case PreviewKind::text:
        return m_isTextPreviewModalOpen;
    case PreviewKind::json:
        return m_isJsonPreviewModalOpen;
    case PreviewKind::spreadsheet:
        return m_isSpreadsheetPreviewModalOpen;
    default:
        break;
    }
    const auto found = m_plainPreviews.find(kind);
    return found != m_plainPreviews.end() && found->second.isOpen;
}

std::optional<PreviewFile> PreviewsViewModel::previewItem(PreviewKind kind) const
{
    switch (kind) {
    case PreviewKind::text:
        return m_previewingTextItem;
    case PreviewKind::json:
        return m_previewingJsonItem;
    case PreviewKind::spreadsheet:
        return m_previewingSpreadsheetItem;
    default:
        break;
    }
    const auto found = m_plainPreviews.find(kind);
    return found != m_plainPreviews.end() ? found->second.item : std::nullopt;
}

// text

void PreviewsViewModel::openTextPreview(const PreviewFile &file)
{
    m_previewingTextItem = file;
    m_isTextPreviewLoading = true;
    m_isTextPreviewModalOpen = true;
    m_changes.publish(TextPreview);
    startTextRead(file, std::nullopt);
}

void PreviewsViewModel::reloadTextPreview(const TextEncoding &encoding)
{
    if (!m_previewingTextItem)
        return;
    m_isTextPreviewLoading = true;
    m_changes.publish(TextPreview);
    startTextRead(*m_previewingTextItem, encoding);
}

void PreviewsViewModel::startTextRead(
    const PreviewFile &file, const std::optional<TextEncoding> &encoding)
{
    const quint64 generation = ++m_textGeneration;
    m_reads.run(
        this,
        [path = file.path, encoding] {
            return loadTextPreview(path, textPreviewLimitBytes, encoding);
        },
        [this, generation](const TextPreviewResult &result) {
            if (generation != m_textGeneration || !m_isTextPreviewModalOpen)
                return;
            m_previewingTextContent = result.content;
            m_previewingTextLines = result.lines;
            m_previewingTextEncoding = result.encodingName;
            m_previewingCurrentEncoding = result.encoding;
            m_previewingTextCharCount = result.charCount;
            m_isPreviewingTextTruncated = result.isTruncated;
            m_isTextPreviewLoading = false;
            m_changes.publish(TextPreview);
        });
}

void PreviewsViewModel::closeTextPreview()
{
    ++m_textGeneration;
    m_isTextPreviewModalOpen = false;
    m_previewingTextItem.reset();
    m_previewingTextContent.clear();
    m_previewingTextLines.clear();
    m_isTextPreviewLoading = false;
    m_changes.publish(TextPreview);
}

// JSON

void PreviewsViewModel::openJsonPreview(const PreviewFile &file)
{
    const quint64 generation = ++m_jsonGeneration;
    m_previewingJsonItem = file;
    m_previewingJsonContent.clear();
    m_jsonErrorMessage.reset();
    m_isJsonPreviewTooLarge = false;
    m_isJsonPreviewLoading = true;
    m_isJsonPreviewModalOpen = true;
    m_changes.publish(JsonPreview);
    m_reads.run(
        this,
        [path = file.path] {
            TextPreviewResult read = loadTextPreview(path, jsonPreviewLimitBytes);
            return std::pair(std::move(read.content), read.isTruncated);
        },
        [this, generation](const std::pair<QString, bool> &read) {
            if (generation != m_jsonGeneration || !m_isJsonPreviewModalOpen)
                return;
            m_previewingJsonContent = read.first;
            m_isJsonPreviewTooLarge = read.second;
            m_isJsonPreviewLoading = false;
            m_changes.publish(JsonPreview);
        });
}

void PreviewsViewModel::closeJsonPreview()
{
    ++m_jsonGeneration;
    m_isJsonPreviewModalOpen = false;
    m_previewingJsonItem.reset();
    m_previewingJsonContent.clear();
    m_jsonErrorMessage.reset();
    m_isJsonPreviewTooLarge = false;
    m_isJsonPreviewLoading = false;
    m_changes.publish(JsonPreview);
}

// spreadsheet

void PreviewsViewModel::openSpreadsheetPreview(const PreviewFile &file)
{
    const quint64 generation = ++m_spreadsheetGeneration;
    m_previewingSpreadsheetItem = file;
    m_previewingSpreadsheetTables.clear();
    m_selectedSpreadsheetSheetIndex = 0;
    m_spreadsheetErrorMessage.reset();
    m_isSpreadsheetPreviewLoading = true;
    m_isSpreadsheetPreviewModalOpen = true;
    m_changes.publish(SpreadsheetPreview);
    m_reads.run(
        this,
        [path = file.path, read = m_spreadsheetReader] {
            if (!read) {
                SpreadsheetReadResult none;
                none.error = SpreadsheetReadError { SpreadsheetReaderService::errorDomain, -3,
                    QStringLiteral("表格解析进程异常: 未知错误") };
                return none;
            }
            return read(path);
        },
        [this, generation](const SpreadsheetReadResult &result) {
            if (generation != m_spreadsheetGeneration || !m_isSpreadsheetPreviewModalOpen)
                return;
            m_isSpreadsheetPreviewLoading = false;
            if (result.error) {
                m_spreadsheetErrorMessage = result.error->message;
                m_changes.publish(SpreadsheetPreview);
                showToast(
                    QStringLiteral("解析表格失败: ") + result.error->message, ToastKind::warning);
                return;
            }
            m_previewingSpreadsheetTables = result.tables;
            m_selectedSpreadsheetSheetIndex = 0;
            m_changes.publish(SpreadsheetPreview);
        });
}

void PreviewsViewModel::selectSheet(int index)
{
    if (index < 0 || index >= m_previewingSpreadsheetTables.size()
        || index == m_selectedSpreadsheetSheetIndex)
        return;
    m_changes.set(m_selectedSpreadsheetSheetIndex, index, SpreadsheetPreview);
}

void PreviewsViewModel::closeSpreadsheetPreview()
{
    ++m_spreadsheetGeneration;
    m_isSpreadsheetPreviewModalOpen = false;
    m_previewingSpreadsheetItem.reset();
    m_previewingSpreadsheetTables.clear();
    m_selectedSpreadsheetSheetIndex = 0;
    m_spreadsheetErrorMessage.reset();
    m_isSpreadsheetPreviewLoading = false;
    m_changes.publish(SpreadsheetPreview);
}

// the file itself

void PreviewsViewModel::revealInFileManager(const PreviewFile &file)
{
    if (!RegularFile::status(file.path).exists) {
        showToast(QStringLiteral("文件不存在或无法访问: ") + file.name, ToastKind::warning);
        return;
    }
    FileManager::revealItemAnswered(file.path, QFileInfo(file.path).absolutePath(),
        [self = QPointer(this), name = file.name](bool shown) {
            if (!self)
                return;
            if (shown)
                self->showToast(QStringLiteral("已在文件管理器中定位: ") + name);
            else
                self->showToast(QStringLiteral("文件管理器未能打开: ") + name, ToastKind::warning);
        });
}

void PreviewsViewModel::openInDefaultApp(const PreviewFile &file)
{
    // A name that is no UTF-8 is handed over by its bytes.
    if (RegularFile::displayText(file.path) != file.path) {
        FileManager::openNativeWithDefaultApplication(RegularFile::encodeName(file.path));
        return;
    }
    // Through the safe open: a file that could start a program is shown in the file manager.
    FileManager::openWithDefaultApplication(file.path);
}
