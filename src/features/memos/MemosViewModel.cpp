#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoRepository.h"
#include "features/memos/MemoStatisticsModel.h"

#include "core/DatabaseManager.h"
#include "core/EnumText.h"
#include "core/images/ImageExtensions.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

#include <QSemaphore>

namespace {

constexpr EnumTextRow<MemoSubViewMode> kSubViewModeNames[] = {
    { MemoSubViewMode::stream, u"stream" },
    { MemoSubViewMode::stats, u"stats" },
    { MemoSubViewMode::gallery, u"gallery" },
};

} // namespace

EnumTextTable<MemoSubViewMode> enumTextTable(MemoSubViewMode)
{
    return kSubViewModeNames;
}

MemosViewModel::MemosViewModel(QObject *parent)
    : MemosViewModel(MemoRepository::shared(), parent)
{ }

MemosViewModel::MemosViewModel(MemoRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
{
    // An empty list stored under the current key counts as a choice: the older key is then not
    // read. Neither key is written here.
    const Preferences &preferences = Preferences::shared();
    std::optional<QStringList> pinned;
    if (preferences.contains(QLatin1String(pinnedTagsKey)))
        pinned = preferences.stringList(QLatin1String(pinnedTagsKey)).value_or(QStringList());
    else if (preferences.contains(QLatin1String(legacyPinnedTagsKey)))
        pinned = preferences.stringList(QLatin1String(legacyPinnedTagsKey));
    if (pinned)
        m_pinnedMemoTags = QSet<QString>(pinned->begin(), pinned->end());
    m_statistics = new MemoStatisticsModel(*this, this);
}

MemosViewModel::~MemosViewModel()
{
    // A read still going on stops at its next slice; a write going on finishes (it reaches the
    // repository), and the writes not stored yet follow it in their order, each within the
    // database's busy wait, until one is refused for now: the database still is not free, and the
    // rest would wait in vain. What is left is named in the log. Nothing is told any more.
    ++*m_loadGeneration;
    m_retry.cancel();
    bool refusedForNow = false;
    if (m_inFlight) {
        m_inFlight->future.waitForFinished();
        const WriteResult result = m_inFlight->future.result();
        delete m_inFlight->watcher;
        m_inFlight.reset();
        refusedForNow = !result.stored && result.refusedForNow;
        if (!refusedForNow)
            m_writes.removeFirst();
    }
    while (!refusedForNow && !m_writes.isEmpty()) {
        refusedForNow = !m_writes.first().write() && MemoRepository::lastWriteWasRefusedForNow();
        if (!refusedForNow)
            m_writes.removeFirst();
    }
    if (!m_writes.isEmpty())
        Log::warning(QStringLiteral("未能保存: ") + unsavedWrites().join(u'、'));
}

DatabaseManager &MemosViewModel::databaseManager() const
{
    return m_repository.databaseManager();
}

const QStringList &MemosViewModel::imageExtensions()
{
    static const QStringList extensions = ImageExtensions::list(ImageExtensions::Reach::everyday);
    return extensions;
}

void MemosViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

// Setters: each publishes its change at once.

void MemosViewModel::setSelectedMemoTag(const std::optional<QString> &tag)
{
    m_changes.set(m_selectedMemoTag, tag, Filter);
}

void MemosViewModel::setMemoSearchText(const QString &text)
{
    m_changes.set(m_memoSearchText, text, Filter);
}

void MemosViewModel::setNewMemoText(const QString &text)
{
    m_changes.set(m_newMemoText, text, Draft);
}

void MemosViewModel::setNewMemoImages(const QStringList &images)
{
    m_changes.set(m_newMemoImages, images, Draft);
}

void MemosViewModel::setNewMemoSelectedTags(const QStringList &tags)
{
    m_changes.set(m_newMemoSelectedTags, tags, Draft);
}

void MemosViewModel::setEditingMemo(const std::optional<KeloMemo> &memo)
{
    m_changes.set(m_editingMemo, memo, Editing);
}

void MemosViewModel::setEditingMemoSheetOpen(bool open)
{
    m_changes.set(m_isEditingMemoSheetOpen, open, Editing);
}

void MemosViewModel::setPreviewingImageURL(const std::optional<QUrl> &url)
{
    m_changes.set(m_previewingImageURL, url, Preview);
}

void MemosViewModel::setImagePreviewModalOpen(bool open)
{
    m_changes.set(m_isImagePreviewModalOpen, open, Preview);
}

void MemosViewModel::setMemoSubViewMode(MemoSubViewMode mode)
{
    m_changes.set(m_memoSubViewMode, mode, Filter);
}

void MemosViewModel::setMemoGalleryThumbnailSize(double size)
{
    m_changes.set(m_memoGalleryThumbnailSize, size, Filter);
}

void MemosViewModel::setMemoGalleryImageFilter(const QString &filter)
{
    m_changes.set(m_memoGalleryImageFilter, filter, Filter);
}
