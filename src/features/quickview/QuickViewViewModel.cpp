/*
 * Holds the quick view's list, selection, file text, display settings and sheet states, and tells
 * the views which group changed through m_changes. Edits to the list are written to the repository
 * first, and the list is then fetched again, so it shows what is stored. File text takes a longer
 * way: loadFileContent numbers a read and hands it to m_reads, and applyReadResult takes the
 * answer if it is the latest and still belongs to the selected file. The selection therefore has
 * to be set before a read is started.
 */
#include "features/quickview/QuickViewViewModel.h"

#include "core/text/TextEncodingDetector.h"
#include "features/quickview/QuickFileSourceRepository.h"
#include "features/quickview/QuickViewRules.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Uuid.h"

#include <QPointer>
#include <QUuid>

QuickViewViewModel::QuickViewViewModel(QObject *parent)
    : QuickViewViewModel(QuickFileSourceRepository::shared(), parent)
{ }

// Only the wrap preference is read here; the list is filled by loadQuickFiles.
QuickViewViewModel::QuickViewViewModel(QuickFileSourceRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_isSoftWrap(loadSoftWrapPreference())
{ }

QuickViewViewModel::~QuickViewViewModel() = default;

bool QuickViewViewModel::loadSoftWrapPreference()
{
    Preferences &preferences = Preferences::shared();
    // Asking whether the key exists, not just for its value, lets a stored false win over an older
    // true under legacySoftWrapKey.
    if (preferences.contains(softWrapKey))
        return preferences.boolean(softWrapKey).value_or(false);
    return preferences.boolean(legacySoftWrapKey).value_or(false);
}

// Without a handler in onShowToast the message is dropped.
void QuickViewViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

void QuickViewViewModel::revealInFileManager(const QString &path)
{
    // Said once the file manager (or the folder's opener) answered, never before.
    QuickFileReaderService::revealInFileManager(path, [self = QPointer(this)](bool shown) {
        // The answer can come after this view model is gone; the QPointer is null then.
        if (!self)
            return;
        if (shown)
            self->showToast(QStringLiteral("已在文件管理器中定位该文件"));
        else
            self->showToast(QStringLiteral("在文件管理器中定位失败"), ToastKind::warning);
    });
}

// Gives a copy of the listed file, or nothing when no id is set or the id is no longer in the
// list.
std::optional<QuickFileSource> QuickViewViewModel::selectedQuickFile() const
{
    if (!m_selectedQuickFileId)
        return std::nullopt;
    for (const QuickFileSource &file : m_quickFiles) {
        if (file.id == *m_selectedQuickFileId)
            return file;
    }
    return std::nullopt;
}

void QuickViewViewModel::setSelectedFileLineCount(qint64 count)
{
    // A count is taken only while none is known: with 0 held, 12 is stored; with 12 held, 15 is
    // ignored.
    if (m_selectedFileLineCount != 0 || count == m_selectedFileLineCount)
        return;
    m_changes.set(m_selectedFileLineCount, count, Content);
}

void QuickViewViewModel::setShowLineNumbers(bool show)
{
    m_changes.set(m_isShowLineNumbers, show, Display);
}

void QuickViewViewModel::setSoftWrap(bool wrap)
{
    m_changes.set(m_isSoftWrap, wrap, Display);
    // setSoftWrap writes to the current key alone, which from then on hides the legacy one.
    Preferences::shared().set(softWrapKey, wrap);
}

void QuickViewViewModel::requestScrollToTop()
{
    // A fresh UUID makes each request differ from the one before, so asking twice in a row is
    // still two changes.
    m_changes.set(m_scrollToTopTrigger, QUuid::createUuid(), ScrollRequest);
}

void QuickViewViewModel::requestScrollToBottom()
{
    m_changes.set(m_scrollToBottomTrigger, QUuid::createUuid(), ScrollRequest);
}

void QuickViewViewModel::setAddingQuickFileSheetOpen(bool open)
{
    // Setting the state it already has is dropped, so Sheets is raised only for a real change.
    if (open != m_isAddingQuickFileSheetOpen)
        m_changes.set(m_isAddingQuickFileSheetOpen, open, Sheets);
}

void QuickViewViewModel::setManagingQuickFilesSheetOpen(bool open)
{
    if (open != m_isManagingQuickFilesSheetOpen)
        m_changes.set(m_isManagingQuickFilesSheetOpen, open, Sheets);
}

void QuickViewViewModel::setEditingQuickFile(const std::optional<QuickFileSource> &file)
{
    // The comparison covers all fields of the file, so the same id with a new name counts as a
    // change.
    if (file != m_editingQuickFile)
        m_changes.set(m_editingQuickFile, file, Sheets);
}

void QuickViewViewModel::loadQuickFiles()
{
    m_quickFiles = m_repository.fetchAll();
    m_changes.publish(Files);
    // Looks the id up in the list just fetched, so it must follow fetchAll. A selected file that
    // was deleted fails here.
    const bool selectionKept = m_selectedQuickFileId && selectedQuickFile();
    if (!selectionKept) {
        // The first tab takes over, or nothing when the list is empty.
        m_selectedQuickFileId = m_quickFiles.isEmpty()
            ? std::nullopt
            : std::optional<QString>(m_quickFiles.first().id);
        m_changes.publish(Selection);
    }
    if (const auto file = selectedQuickFile()) {
        // The text is read again even when the selection was kept, which is what makes a full
        // reload pick up changes on disk.
        loadFileContent(*file);
        return;
    }
    // With no file left, the text and facts of the last one must not stay on show.
    m_selectedFileContent.clear();
    m_selectedFileLineCount = 0;
    m_selectedFileReplacements = 0;
    m_isSelectedFileTruncated = false;
    m_selectedFileError.reset();
    m_changes.publish(Content);
}

void QuickViewViewModel::selectQuickFile(const QString &id)
{
    m_changes.set(m_selectedQuickFileId, std::optional<QString>(id), Selection);
    if (const auto file = selectedQuickFile())
        loadFileContent(*file);
}

void QuickViewViewModel::loadFileContent(
    const QuickFileSource &file, const std::optional<TextEncoding> &encoding)
{
    m_changes.set(m_isQuickFileLoading, true, Content);
    const QString path = file.expandedPath();
    const QString fileId = file.id;
    // Raising the number outdates reads still under way: if read 4 is running and this one becomes
    // 5, the answer of 4 no longer matches and is dropped.
    const quint64 request = ++m_latestRead;
    m_reads.run(
        this,
        [path, encoding] {
            // The worker's part uses copies of the path and encoding and touches no member of the
            // view model.
            return QuickFileReaderService::readFile(path, readLimitBytes, encoding);
        },
        [this, request, fileId](
            QuickFileReadResult result) { applyReadResult(request, fileId, std::move(result)); });
}

void QuickViewViewModel::applyReadResult(
    quint64 request, const QString &fileId, QuickFileReadResult result)
{
    // A later read (another file, another encoding, a refresh) supersedes this one.
    if (request != m_latestRead || !m_selectedQuickFileId || *m_selectedQuickFileId != fileId)
        return;
    m_selectedFileContent = std::move(result.content);
    m_selectedFileLineCount = result.lineCount;
    m_isSelectedFileTruncated = result.isTruncated;
    // Assigned on success too, so an error from an earlier read goes away.
    m_selectedFileError = result.error;
    m_selectedFileEncodingName = result.encodingName;
    m_selectedFileEncoding = result.encoding;
    m_selectedFileReplacements = result.replacements;
    // A superseded answer has returned above without clearing this, since the newer read is still
    // under way.
    m_isQuickFileLoading = false;
    m_changes.publish(Content);
    // Asked for after the new text is in place, so the jump to the top applies to that text and
    // not to the old one.
    requestScrollToTop();
}

void QuickViewViewModel::changeEncoding(const TextEncoding &encoding)
{
    const auto file = selectedQuickFile();
    if (!file)
        return;
    // The choice goes into this one read and is not stored with the file.
    loadFileContent(*file, encoding);
    showToast(QStringLiteral("已切换编码为: ") + TextEncodingDetector::displayName(encoding));
}

void QuickViewViewModel::refreshSelectedFile()
{
    const auto file = selectedQuickFile();
    if (!file)
        return;
    loadFileContent(*file);
    showToast(QStringLiteral("已刷新文件「") + file->name + QStringLiteral("」内容"));
}

void QuickViewViewModel::deleteQuickFile(const QString &id)
{
    const bool removed = m_repository.remove(id);
    // Reloads whether or not the removal worked, so the list matches the store; if the selected
    // file went, the selection moves to the first one.
    loadQuickFiles();
    if (removed)
        showToast(QStringLiteral("快捷文件已从列表中移除"));
    else
        showToast(QStringLiteral("移除快捷文件失败"), ToastKind::warning);
}

// Both indexes must be inside the list, which the two callers check. Moving index 2 to 1 in A, B,
// C stores A, C, B as positions 1, 2, 3. The selection goes by id, so it stays on its file and no
// text is read.
void QuickViewViewModel::moveQuickFile(qint64 from, qint64 to)
{
    // The swap is made in a copy; what is shown afterwards comes from the store, so a failed write
    // brings back the stored order.
    QList<QuickFileSource> files = m_quickFiles;
    files.swapItemsAt(from, to);
    const bool stored = m_repository.updateSortOrders(files);
    m_quickFiles = m_repository.fetchAll();
    m_changes.publish(Files);
    if (stored)
        showToast(QStringLiteral("已调整文件顺序"));
    else
        showToast(QStringLiteral("调整文件顺序失败"), ToastKind::warning);
}

void QuickViewViewModel::moveQuickFileUp(qint64 index)
{
    if (index >= 1 && index < m_quickFiles.size())
        moveQuickFile(index, index - 1);
}

void QuickViewViewModel::moveQuickFileDown(qint64 index)
{
    // The last file has nowhere to go: with three files, index 2 fails 2 < 2. An empty list
    // refuses every index.
    if (index >= 0 && index < m_quickFiles.size() - 1)
        moveQuickFile(index, index + 1);
}

void QuickViewViewModel::toggleSoftWrap()
{
    setSoftWrap(!m_isSoftWrap);
    // m_isSoftWrap already holds the new value here, so the message names the state just entered.
    showToast(m_isSoftWrap ? QStringLiteral("已开启强制换行 (自动折行)")
                           : QStringLiteral("已恢复默认不换行 (横向延展)"));
}

void QuickViewViewModel::toggleLineNumbers()
{
    setShowLineNumbers(!m_isShowLineNumbers);
    showToast(
        m_isShowLineNumbers ? QStringLiteral("已开启行号显示") : QStringLiteral("已隐藏行号显示"));
}

QuickFileWriteResult QuickViewViewModel::addQuickFile(const QuickFileForm &form)
{
    const QString name = QuickViewRules::trimmedFormText(form.name);
    const QString path = QuickViewRules::trimmedFormText(form.filePath);
    if (name.isEmpty() || path.isEmpty())
        return QuickFileWriteResult::blank;
    // A path that names nothing passes this check, so a file that does not exist yet can be
    // pinned.
    if (QuickViewRules::isFolder(path)) {
        showToast(QuickViewRules::folderRefusal, ToastKind::warning);
        return QuickFileWriteResult::folder;
    }
    const Date now = Date::now();
    const QuickFileSource file { Uuid::upperCase(), name, path, form.category, form.colorHex,
        m_quickFiles.size() + 1, now, now };
    if (!m_repository.insert(file)) {
        Log::failure(QStringLiteral("QuickView"), QStringLiteral("添加快捷文件失败: ") + path);
        showToast(QStringLiteral("添加快捷文件失败"), ToastKind::warning);
        return QuickFileWriteResult::failed;
    }
    // The list has to hold the new row before selectQuickFile looks it up. The read that
    // loadQuickFiles starts for the earlier selection is outdated by the one for the new file.
    loadQuickFiles();
    selectQuickFile(file.id);
    showToast(QStringLiteral("已添加快捷文件: ") + name);
    return QuickFileWriteResult::saved;
}

// reread may be null. It is cleared first, so each early return leaves it false, and it turns true
// once a new read of the text has been started.
QuickFileWriteResult QuickViewViewModel::saveQuickFileEdit(
    const QString &id, const QuickFileForm &form, bool *reread)
{
    if (reread)
        *reread = false;
    const QString name = QuickViewRules::trimmedFormText(form.name);
    const QString path = QuickViewRules::trimmedFormText(form.filePath);
    if (name.isEmpty() || path.isEmpty())
        return QuickFileWriteResult::blank;
    if (QuickViewRules::isFolder(path)) {
        showToast(QuickViewRules::folderRefusal, ToastKind::warning);
        return QuickFileWriteResult::folder;
    }
    // The edit starts from the listed row, which keeps its id, sortOrder and createdAt. An id that
    // is not listed writes nothing and shows no message.
    const auto listed = std::find_if(m_quickFiles.cbegin(), m_quickFiles.cend(),
        [&id](const QuickFileSource &file) { return file.id == id; });
    if (listed == m_quickFiles.cend())
        return QuickFileWriteResult::missing;
    QuickFileSource updated = *listed;
    // Compared before filePath is overwritten below; afterwards the two would always be equal.
    const bool pathUnchanged = updated.filePath == path;
    updated.name = name;
    updated.filePath = path;
    updated.category = form.category;
    updated.colorHex = form.colorHex;
    updated.updatedAt = Date::now();
    if (!m_repository.update(updated)) {
        Log::failure(QStringLiteral("QuickView"), QStringLiteral("保存快捷文件失败: ") + id);
        showToast(QStringLiteral("保存快捷文件失败"), ToastKind::warning);
        return QuickFileWriteResult::failed;
    }
    // Fetches the list without loadQuickFiles, so a new name or colour does not read the text
    // again or scroll it to the top.
    m_quickFiles = m_repository.fetchAll();
    m_changes.publish(Files);
    // Only a new path of the selected file calls for a read; updated already carries that path.
    if (m_selectedQuickFileId == id && !pathUnchanged) {
        loadFileContent(updated);
        if (reread)
            *reread = true;
    }
    showToast(QStringLiteral("已更新快捷文件: ") + name);
    return QuickFileWriteResult::saved;
}
