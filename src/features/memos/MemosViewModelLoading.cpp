// MemosViewModel: reading the memos, the first time off the main thread, and the stream's tag
// and search filters, which work on the memos already read.
#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoRepository.h"

#include "platform/Preferences.h"
#include "platform/WorkerPool.h"

#include <QCollator>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// The first slice of the first read fills a screen of the stream; after each later slice the
// read looks whether it is still wanted.
constexpr qsizetype kFirstScreenMemos = 24;
constexpr qsizetype kSliceMemos = 2000;

bool isBlankFilter(const std::optional<QString> &tag, const QString &searchText)
{
    return (!tag || tag->trimmed().isEmpty()) && searchText.trimmed().isEmpty();
}

// The memos of the previous read by id. A memo read again unchanged takes the previous copy,
// whose texts are shared with it, so a reload holds one copy of every text instead of two.
class PreviousMemos
{
public:
    explicit PreviousMemos(QList<KeloMemo> memos)
        : m_memos(std::move(memos))
    { }

    // Replaces memo, read at position, by its previous copy when nothing of it changed.
    void adopt(KeloMemo &memo, qsizetype position)
    {
        const qsizetype found = find(memo.id, position);
        if (found >= 0 && m_memos.at(found) == memo) {
            memo = m_memos.at(found);
            if (found != position)
                m_changed = true;
        } else {
            m_changed = true;
        }
    }

    // Whether a list of count memos read so far differs from the previous list.
    bool changed(qsizetype count) const { return m_changed || count != m_memos.size(); }

private:
    // The previous position of the memo. Lists read one after the other are mostly the same
    // with a few memos added or removed at one place: the shift seen last is tried first.
    qsizetype find(const QString &id, qsizetype position)
    {
        const qsizetype guess = position + m_shift;
        if (guess >= 0 && guess < m_memos.size() && m_memos.at(guess).id == id)
            return guess;
        if (m_index.isEmpty()) {
            m_index.reserve(m_memos.size());
            for (qsizetype i = 0; i < m_memos.size(); ++i)
                m_index.insert(m_memos.at(i).id, i);
        }
        const qsizetype found = m_index.value(id, -1);
        if (found >= 0)
            m_shift = found - position;
        return found;
    }

    QList<KeloMemo> m_memos;
    QHash<QString, qsizetype> m_index;
    qsizetype m_shift = 0;
    bool m_changed = false;
};

} // namespace

// What one read gives: every memo with the tag list and counts made from them, or, while the
// first read is still going on, the first screen of memos and how many there are in all.
struct MemosViewModel::LoadedMemos
{
    QList<KeloMemo> memos;
    qsizetype total = 0;
    bool complete = false;
    bool changed = true; // differs from the memos read before
    QStringList tags;
    QHash<QString, int> tagCounts;

    void deriveTags(const QSet<QString> &pinned)
    {
        // The tag list comes from the memos just read (the same result as a second full read,
        // and consistent with them).
        tags = sortedTags(MemoRepository::distinctTags(memos), pinned);
        tagCounts.clear();
        for (const KeloMemo &memo : std::as_const(memos)) {
            for (const QString &tag : memo.tags)
                tagCounts[tag] += 1;
        }
    }
};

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

qsizetype MemosViewModel::storedMemoCount() const
{
    return m_hasLoadedMemos ? m_allMemos.size() : m_countWhileLoading;
}

void MemosViewModel::loadMemos()
{
    // This read supersedes any still going on.
    const quint64 generation = ++*m_loadGeneration;
    m_reloadWhenLoaded = false;
    m_isLoadingInBackground = false;
    const std::optional<qint64> counter = m_repository.externalChangeCounter();
    PreviousMemos previous(m_allMemos);
    LoadedMemos loaded;
    m_repository.readMemos(std::nullopt, std::nullopt, [&](KeloMemo &&memo) {
        previous.adopt(memo, loaded.memos.size());
        loaded.memos.append(std::move(memo));
        return true;
    });
    loaded.complete = true;
    loaded.total = loaded.memos.size();
    loaded.changed = previous.changed(loaded.memos.size());
    loaded.deriveTags(m_pinnedMemoTags);
    m_externalChangeCounter = counter;
    applyLoadedMemos(std::move(loaded), generation);
}

void MemosViewModel::loadMemosInBackground()
{
    const quint64 generation = ++*m_loadGeneration;
    m_reloadWhenLoaded = false;
    m_isLoadingInBackground = true;
    m_externalChangeCounter = m_repository.externalChangeCounter();
    // The worker stops at the next slice once a newer read starts or this view model is gone.
    auto *watcher = new QFutureWatcher<LoadedMemos>(this);
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this,
        [this, watcher, generation](int i) { applyLoadedMemos(watcher->resultAt(i), generation); });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != *m_loadGeneration)
            return;
        m_isLoadingInBackground = false;
        // Coming back to the application while the read went on may have found news.
        if (m_reloadWhenLoaded)
            reloadIfChangedElsewhere();
    });
    MemoRepository *repository = &m_repository;
    watcher->setFuture(QtConcurrent::run(WorkerPool::shared(),
        [repository, previousMemos = m_allMemos, pinned = m_pinnedMemoTags,
            current = m_loadGeneration, generation](QPromise<LoadedMemos> &promise) {
            PreviousMemos previous(previousMemos);
            LoadedMemos loaded;
            bool firstScreenSent = false;
            const bool read = repository->readMemosInSlices(kFirstScreenMemos, kSliceMemos,
                [&](qsizetype, QList<KeloMemo> &&memos, qsizetype total) {
                    if (*current != generation || promise.isCanceled())
                        return false;
                    for (KeloMemo &memo : memos) {
                        previous.adopt(memo, loaded.memos.size());
                        loaded.memos.append(std::move(memo));
                    }
                    loaded.total = total;
                    if (!firstScreenSent) {
                        firstScreenSent = true;
                        promise.addResult(loaded);
                    }
                    return true;
                });
            if (*current != generation)
                return;
            if (!read)
                loaded.memos.clear(); // as a failed query, an empty list
            loaded.complete = true;
            loaded.total = loaded.memos.size();
            loaded.changed = previous.changed(loaded.memos.size());
            loaded.deriveTags(pinned);
            promise.addResult(std::move(loaded));
        }));
}

void MemosViewModel::applyLoadedMemos(LoadedMemos loaded, quint64 generation)
{
    // A read overtaken by a newer one is dropped.
    if (generation != *m_loadGeneration)
        return;
    if (!loaded.complete) {
        // The first screen, shown while the rest is read; the stream shows it unfiltered only.
        if (m_hasLoadedMemos || !isBlankFilter(m_selectedMemoTag, m_memoSearchText))
            return;
        m_countWhileLoading = loaded.total;
        m_memos = std::move(loaded.memos);
        m_changes.publish(Memos);
        return;
    }
    if (loaded.changed || !m_hasLoadedMemos)
        ++m_memosRevision;
    m_hasLoadedMemos = true;
    m_countWhileLoading = 0;
    // The old lists go before the new ones are published, so no two are held for long.
    m_allMemos = std::move(loaded.memos);
    m_memoTags = std::move(loaded.tags);
    m_memoTagCounts = std::move(loaded.tagCounts);
    m_memos = filteredMemos();
    m_changes.publish(Memos);
}

QList<KeloMemo> MemosViewModel::filteredMemos() const
{
    if (isBlankFilter(m_selectedMemoTag, m_memoSearchText))
        return m_allMemos;
    // The database says which memos match (the same LIKE rules as a filtered read) without
    // reading them; the memos themselves are those already loaded.
    const QSet<QString> ids = m_repository.fetchMatchingIds(m_memoSearchText, m_selectedMemoTag);
    QList<KeloMemo> shown;
    shown.reserve(ids.size());
    for (const KeloMemo &memo : m_allMemos) {
        if (ids.contains(memo.id))
            shown.append(memo);
    }
    return shown;
}

void MemosViewModel::applyMemoFilter()
{
    if (!m_hasLoadedMemos && m_isLoadingInBackground)
        return; // the first read applies the filter when it is done
    m_memos = filteredMemos();
    m_changes.publish(Memos);
}

void MemosViewModel::reloadIfChangedElsewhere()
{
    if (m_isLoadingInBackground) {
        // The read going on may have started before the news: look again once it is done.
        m_reloadWhenLoaded = true;
        return;
    }
    const std::optional<qint64> counter = m_repository.externalChangeCounter();
    if (m_hasLoadedMemos && counter && counter == m_externalChangeCounter)
        return;
    loadMemos();
}

void MemosViewModel::toggleTagFilter(const QString &tag)
{
    if (m_selectedMemoTag == tag)
        setSelectedMemoTag(std::nullopt);
    else
        setSelectedMemoTag(tag);
    setMemoSubViewMode(MemoSubViewMode::stream);
    applyMemoFilter();
}

void MemosViewModel::showAllMemos()
{
    setMemoSubViewMode(MemoSubViewMode::stream);
    setSelectedMemoTag(std::nullopt);
    setMemoSearchText(QString());
    applyMemoFilter();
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
    showToast(message);
    storePinnedTags();
    // Only the order of the tags changes: the memos already read stay as they are.
    m_memoTags = sortedTags(m_memoTags, m_pinnedMemoTags);
    m_changes.publish(Memos);
}

void MemosViewModel::deleteTag(const QString &tag)
{
    writeInBackground(
        [&repository = m_repository, tag] { return repository.removeTagFromAllMemos(tag); },
        [this, tag](WriteOutcome outcome) {
            if (outcome != WriteOutcome::stored) {
                // Some memos may have lost the tag already: show what is stored now.
                loadMemos();
                showToast(QStringLiteral("删除标签失败"), ToastKind::warning);
                return;
            }
            if (m_selectedMemoTag == tag)
                setSelectedMemoTag(std::nullopt);
            if (m_pinnedMemoTags.remove(tag))
                storePinnedTags();
            loadMemos();
            showToast(QStringLiteral("已删除标签: #") + tag);
        },
        QStringLiteral("标签「#") + tag + QStringLiteral("」的删除"));
}
