#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoRepository.h"

#include "core/DatabaseManager.h"
#include "platform/Preferences.h"

#include <QCollator>

#include <algorithm>

QString rawValue(MemoSubViewMode mode)
{
    switch (mode) {
    case MemoSubViewMode::stream:
        return QStringLiteral("stream");
    case MemoSubViewMode::stats:
        return QStringLiteral("stats");
    case MemoSubViewMode::gallery:
        return QStringLiteral("gallery");
    }
    return {};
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
}

MemosViewModel::~MemosViewModel() = default;

DatabaseManager &MemosViewModel::databaseManager() const
{
    return m_repository.databaseManager();
}

const QStringList &MemosViewModel::imageExtensions()
{
    static const QStringList extensions { QStringLiteral("png"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("webp"),
        QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("bmp"),
        QStringLiteral("svg") };
    return extensions;
}

void MemosViewModel::showToast(const QString &message) const
{
    if (onShowToast)
        onShowToast(message);
}

// Setters: each publishes its change at once.

void MemosViewModel::setSelectedMemoTag(const std::optional<QString> &tag)
{
    m_selectedMemoTag = tag;
    emit filterChanged();
    emit changed();
}

void MemosViewModel::setMemoSearchText(const QString &text)
{
    m_memoSearchText = text;
    emit filterChanged();
    emit changed();
}

void MemosViewModel::setNewMemoText(const QString &text)
{
    m_newMemoText = text;
    emit draftChanged();
    emit changed();
}

void MemosViewModel::setNewMemoImages(const QStringList &images)
{
    m_newMemoImages = images;
    emit draftChanged();
    emit changed();
}

void MemosViewModel::setNewMemoSelectedTags(const QStringList &tags)
{
    m_newMemoSelectedTags = tags;
    emit draftChanged();
    emit changed();
}

void MemosViewModel::setEditingMemo(const std::optional<KeloMemo> &memo)
{
    m_editingMemo = memo;
    emit editingChanged();
    emit changed();
}

void MemosViewModel::setEditingMemoSheetOpen(bool open)
{
    m_isEditingMemoSheetOpen = open;
    emit editingChanged();
    emit changed();
}

void MemosViewModel::setPreviewingImageURL(const std::optional<QUrl> &url)
{
    m_previewingImageURL = url;
    emit previewChanged();
    emit changed();
}

void MemosViewModel::setImagePreviewModalOpen(bool open)
{
    m_isImagePreviewModalOpen = open;
    emit previewChanged();
    emit changed();
}

void MemosViewModel::setMemoSubViewMode(MemoSubViewMode mode)
{
    m_memoSubViewMode = mode;
    emit filterChanged();
    emit changed();
}

void MemosViewModel::setMemoGalleryThumbnailSize(double size)
{
    m_memoGalleryThumbnailSize = size;
    emit filterChanged();
    emit changed();
}

void MemosViewModel::setMemoGalleryImageFilter(const QString &filter)
{
    m_memoGalleryImageFilter = filter;
    emit filterChanged();
    emit changed();
}

void MemosViewModel::setMemoLists(
    QList<KeloMemo> all, QList<KeloMemo> shown, QStringList tags, QHash<QString, int> counts)
{
    m_allMemos = std::move(all);
    m_memos = std::move(shown);
    m_memoTags = std::move(tags);
    m_memoTagCounts = std::move(counts);
    emit memosChanged();
    emit changed();
}

// Loading and filtering.

QStringList MemosViewModel::sortedTags(const QStringList &tags, const QSet<QString> &pinned)
{
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = tags;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) {
        const bool aPinned = pinned.contains(a);
        const bool bPinned = pinned.contains(b);
        if (aPinned != bPinned)
            return aPinned;
        return collator.compare(a, b) < 0;
    });
    return sorted;
}

void MemosViewModel::loadMemos()
{
    // With a filter, one read gives every memo and the filtered ones (the same rows and order
    // as a second, filtered query, from one consistent snapshot).
    const bool filtered = m_selectedMemoTag || !m_memoSearchText.trimmed().isEmpty();
    MemoRepository::FilteredMemos read = filtered
        ? m_repository.fetchMemosFiltered(m_memoSearchText, m_selectedMemoTag)
        : MemoRepository::FilteredMemos { m_repository.fetchMemos(), {} };
    QList<KeloMemo> all = std::move(read.all);
    // The tag list comes from the memos just read (the same result as a second full read, and
    // consistent with them).
    QStringList tags = sortedTags(MemoRepository::distinctTags(all), m_pinnedMemoTags);
    QHash<QString, int> counts;
    for (const KeloMemo &memo : std::as_const(all)) {
        for (const QString &tag : memo.tags)
            counts[tag] += 1;
    }
    QList<KeloMemo> shown = filtered ? std::move(read.matching) : all;
    setMemoLists(std::move(all), std::move(shown), std::move(tags), std::move(counts));
}

void MemosViewModel::toggleTagFilter(const QString &tag)
{
    if (m_selectedMemoTag == tag)
        setSelectedMemoTag(std::nullopt);
    else
        setSelectedMemoTag(tag);
    setMemoSubViewMode(MemoSubViewMode::stream);
    loadMemos();
}

void MemosViewModel::showAllMemos()
{
    setMemoSubViewMode(MemoSubViewMode::stream);
    setSelectedMemoTag(std::nullopt);
    setMemoSearchText(QString());
    loadMemos();
}

void MemosViewModel::storePinnedTags()
{
    QStringList list(m_pinnedMemoTags.begin(), m_pinnedMemoTags.end());
    list.sort();
    Preferences::shared().set(QLatin1String(pinnedTagsKey), list);
}

void MemosViewModel::togglePinnedTag(const QString &tag)
{
    QString message;
    if (m_pinnedMemoTags.contains(tag)) {
        m_pinnedMemoTags.remove(tag);
        message = QStringLiteral("已取消置顶标签: #") + tag;
    } else {
        m_pinnedMemoTags.insert(tag);
        message = QStringLiteral("已置顶标签: #") + tag;
    }
    emit memosChanged();
    emit changed();
    showToast(message);
    storePinnedTags();
    loadMemos();
}

void MemosViewModel::deleteTag(const QString &tag)
{
    if (!m_repository.removeTagFromAllMemos(tag)) {
        // Some memos may have lost the tag already: show what is stored now.
        loadMemos();
        showToast(QStringLiteral("删除标签失败"));
        return;
    }
    if (m_selectedMemoTag == tag)
        setSelectedMemoTag(std::nullopt);
    if (m_pinnedMemoTags.remove(tag))
        storePinnedTags();
    loadMemos();
    showToast(QStringLiteral("已删除标签: #") + tag);
}
