#pragma once

#include "core/PublishedChanges.h"
#include "core/SaveRetry.h"
#include "core/ThreeWayMerge.h"
#include "core/ToastKind.h"
#include "platform/BackgroundWork.h"
#include "platform/Date.h"
#include "platform/DelayedWork.h"
#include "platform/WorkerPool.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The stored documents of a diagram page and the one open in it, edited in memory: the list for
// a search text, opening a document (the open one's pending changes stored first), changes
// marked and stored autoSaveDelayMs after the last one, deleting, and a document whose stored
// content could not be read opened read-only with every change refused.
//
// Failures are toasts, never shown as success: a failed save keeps the changes pending and the
// status as it was, and is tried again later (SaveRetry; the next change, a flush or opening
// another document try sooner); closing or
// leaving a document whose changes cannot be stored keeps it open. A save the user asked for
// reports each failure; the automatic ones report the first of a run of failures only.
//
// The automatic saves (the autosave and the retries) write on a worker while the window goes on:
// a database that another program holds locked keeps the worker waiting, never the window's
// thread. Changes made meanwhile stay pending for the next save. Everything else that writes (a
// save the user asked for, a flush, opening or deleting a document) first waits for a save still
// going on and takes its outcome, so the writes of one document never overtake each other.
// What changed is published through the view model's PublishedChanges under the aspects given.
//
// The list holds Listed entries, what a list row shows (read from the list's own columns, with
// nothing decoded); a document is read whole only when it opens. The list is read when the page
// first needs it (loadWhenNeeded), on workers: first the document it will open, then the list
// itself. The Store's reads must reach nothing but the store, never the view model. Until then
// the number of stored documents may be counted on a worker (countWhenNeeded), for a figure shown
// elsewhere.
//
// Document has id, title, updatedAt and isReadOnly; Listed has id, title and updatedAt and is made
// of a document by Listed::of(document). Changes are stored autoSaveDelay ms after the last one.
template<typename Document, typename Listed, int autoSaveDelay = 1000> class DocumentSession final
{
public:
    static constexpr int autoSaveDelayMs = autoSaveDelay;

    struct Store
    {
        std::function<QList<Listed>(const QString &search)> fetchAll;
        // The whole stored document with the id; nothing when none is stored.
        std::function<std::optional<Document>(const QString &id)> fetch;
        // The document that fetchAll(search) lists first, read whole; nothing when it lists none.
        std::function<std::optional<Document>(const QString &search)> fetchNewest;
        // Writes the document, edited from loaded (what the store held when it was read or last
        // written), over what the store holds now: what another writer stored since loaded is
        // merged in. What was written; nothing when it failed. It may run on a worker: it reaches
        // nothing but the store.
        std::function<std::optional<ThreeWayMerge::Saved<Document>>(
            const Document &document, const Document &loaded)>
            save;
        std::function<bool(const QString &id)> remove;
        // The number of stored documents (empty: not counted).
        std::function<qsizetype()> count = {};
        // Stamps what the store keeps besides updatedAt onto a document about to be saved, on
        // the window's thread (empty: nothing).
        std::function<void(Document &document)> prepare = {};
    };
    struct Texts
    {
        QString readOnly; // any refused change of a document opened read-only
        QString saveFailed;
        QString saved; // a save the user asked for
        QString deleteFailed;
        QString deleted; // followed by the title
    };
    struct Aspects
    {
        unsigned documents;
        unsigned document;
        unsigned saveStatus;
    };

    // toast is read at each use (the page sets it later); opened runs when a document was opened,
    // for the view model's own state.
    DocumentSession(Store store, Texts texts, Aspects aspects, PublishedChanges &changes,
        const ToastCallback &toast, std::function<void()> opened, QString initialStatus)
        : m_store(std::move(store))
        , m_texts(std::move(texts))
        , m_aspects(aspects)
        , m_changes(changes)
        , m_toast(toast)
        , m_opened(std::move(opened))
        , m_lastSavedTimeString(std::move(initialStatus))
    { }

    // A save still going on finishes first: its worker reads the store and the document.
    ~DocumentSession()
    {
        if (m_inFlight)
            m_inFlight->future.waitForFinished();
    }

    DocumentSession(const DocumentSession &) = delete;
    DocumentSession &operator=(const DocumentSession &) = delete;

    const QList<Listed> &documents() const { return m_documents; }
    const std::optional<Document> &selected() const { return m_selected; }
    // The open document as the store last gave or wrote it: what Store::save merges the changes
    // that another writer stored since against (the document it writes back is the merged one).
    const std::optional<Document> &stored() const { return m_stored; }
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    const QString &lastSavedTimeString() const { return m_lastSavedTimeString; }
    // An autosave or a retry waits, or an automatic save is being written.
    bool isAutoSavePending() const { return m_autoSave.isPending() || m_inFlight.has_value(); }
    // An automatic save is being written on a worker.
    bool isSaving() const { return m_inFlight.has_value(); }
    // Whether the list was read: by load(), or by a read of loadWhenNeeded() that arrived (the
    // document it opens first may be open before).
    bool isLoaded() const { return m_isLoaded; }
    // The number of listed documents once the list was read; before, the stored ones as
    // countWhenNeeded() counted them (0 until that count arrived).
    qsizetype documentCount() const { return m_isLoaded ? m_documents.size() : m_storedCount; }

    // Lists the stored documents for the search, then keeps, opens the first or closes the open
    // one (its pending changes stored first: it stays open when that fails). A list still being
    // read on a worker is dropped when it arrives.
    void load(const QString &search) { apply(m_store.fetchAll(search), ++m_latestRead); }

    // The list as its page first needs it, in two reads on workers. The document the list shows
    // first is read whole and opened as soon as it arrives, so that the page draws it while the
    // list, which may be thousands of rows, is still being read; the list is then applied as
    // load() applies it. Nothing when the list was read or is being read. Both arrive on owner's
    // thread (the view model's), and never after owner is gone; a load() meanwhile drops them.
    void loadWhenNeeded(QObject &owner, const QString &search)
    {
        if (m_isLoaded || m_isReading)
            return;
        m_isReading = true;
        const quint64 read = ++m_latestRead;
        runInBackground(
            &owner, [fetchNewest = m_store.fetchNewest, search] { return fetchNewest(search); },
            [this, &owner, read, search](const std::optional<Document> &first) {
                if (read != m_latestRead)
                    return;
                if (first && !m_selected)
                    open(*first);
                runInBackground(
                    &owner, [fetchAll = m_store.fetchAll, search] { return fetchAll(search); },
                    [this, read](QList<Listed> documents) { apply(std::move(documents), read); });
            });
    }

    // Counts the stored documents on a worker, for documentCount() before the list is read.
    // Nothing when the list was read, is being read or counted, or the store does not count.
    void countWhenNeeded(QObject &owner)
    {
        if (m_isLoaded || m_isReading || m_isCounting || !m_store.count)
            return;
        m_isCounting = true;
        runInBackground(
            &owner, [count = m_store.count] { return count(); },
            [this](qsizetype count) {
                m_isCounting = false;
                if (m_isLoaded || count == m_storedCount)
                    return;
                m_storedCount = count;
                m_changes.publish(m_aspects.documents);
            });
    }

    // Opens the stored document with the id, read whole, storing the pending changes of the
    // open one first; false (and nothing changed) when that failed or no document has the id.
    bool open(const QString &id)
    {
        const PublishedChanges::Batch batch(m_changes);
        // Stored first: the document read next may be the open one.
        if (m_hasUnsavedChanges && !save(true))
            return false;
        const std::optional<Document> document = m_store.fetch(id);
        return document && open(*document);
    }

    // Opens the document, storing the pending changes of the open one first; stays (false) when
    // that failed. Cancels the pending autosave.
    bool open(const Document &document)
    {
        const PublishedChanges::Batch batch(m_changes);
        if (m_hasUnsavedChanges && !save(true))
            return false;
        // An autosave still pending would stamp the newly opened, untouched document.
        m_autoSave.cancel();
        ++m_latestOpening;
        m_selected = document;
        m_stored = document;
        m_hasUnsavedChanges = false;
        m_lastSavedTimeString = QStringLiteral("已加载");
        m_changes.publish(m_aspects.document | m_aspects.saveStatus);
        if (m_opened)
            m_opened();
        if (document.isReadOnly)
            toast(m_texts.readOnly, ToastKind::warning);
        return true;
    }

    // Stores the open document at once in place of its pending autosave (quietly); true when it
    // was stored. A failure keeps the changes pending for the retry.
    bool saveNow()
    {
        m_autoSave.cancel();
        return save(true);
    }

    // Stores the open document's pending changes now, in place of the autosave or the retry
    // (the window closes, the page is left); true when nothing is left unsaved. Its failure is an
    // automatic one: reported once for a run of failures, the changes kept for the retry.
    bool flush()
    {
        finishSaving();
        if (!m_hasUnsavedChanges)
            return true;
        m_autoSave.cancel();
        return store(true, false);
    }

    // Starts storing the open document's pending changes at once on a worker, in place of the
    // autosave or the retry, without waiting for it (a page is left); nothing when nothing is
    // pending or a save is going on.
    void startSaving()
    {
        if (!m_hasUnsavedChanges || m_inFlight || !m_selected || m_selected->isReadOnly)
            return;
        m_autoSave.cancel();
        storeOnWorker();
    }

    // Stamps updatedAt and stores the open document; true when it was stored.
    bool save(bool isAutoSave) { return store(isAutoSave, true); }

    // Sets the unsaved flag and restarts the autosave.
    void markChanged()
    {
        m_hasUnsavedChanges = true;
        ++m_latestChange;
        m_isRetrying = false;
        m_changes.publish(m_aspects.saveStatus);
        m_autoSave.schedule(autoSaveDelayMs, [this] { saveAutomatically(); });
    }

    // How long until the next automatic try of a failed save, in ms; -1 when none is due.
    int retryRemainingMs() const { return m_isRetrying ? m_autoSave.remainingMs() : -1; }

    // Deletes a listed document, then lists again for the search; the open one's pending changes
    // go with it.
    void remove(const QString &id, const QString &search)
    {
        const PublishedChanges::Batch batch(m_changes);
        std::optional<QString> title;
        for (const Listed &document : std::as_const(m_documents)) {
            if (document.id == id) {
                title = document.title;
                break;
            }
        }
        if (!title)
            return;
        finishSaving(); // else it could write the row back after the delete
        if (!m_store.remove(id)) {
            toast(m_texts.deleteFailed, ToastKind::warning);
            return;
        }
        if (m_selected && m_selected->id == id)
            forgetChanges(); // neither the reopening nor the autosave stores it
        load(search);
        toast(m_texts.deleted + *title);
    }

    // A document the view model has just stored (a new one) takes the first place in the list.
    void addListed(const Document &document)
    {
        m_documents.prepend(Listed::of(document));
        m_changes.publish(m_aspects.documents);
    }

    // A listed document stored elsewhere (renamed without being open) takes its place in the list.
    void replaceListed(const Document &document)
    {
        if (const qsizetype row = rowOf(document.id); row >= 0)
            m_documents[row] = Listed::of(document);
        m_changes.publish(m_aspects.documents);
    }

    // Starts work on the open document whose result comes later (a picture rendered on a worker);
    // the check returned says whether the result is still wanted: no work was started after it
    // and the same document is open. Only while a document is open.
    std::function<bool()> startWork()
    {
        const quint64 work = ++m_latestWork;
        return [this, work, id = m_selected->id] {
            return work == m_latestWork && m_selected && m_selected->id == id;
        };
    }

    // True (and the read-only toast shown) when the open document may not be changed.
    bool refuseReadOnly() const
    {
        if (!m_selected || !m_selected->isReadOnly)
            return false;
        toast(m_texts.readOnly, ToastKind::warning);
        return true;
    }

    // Makes the changed copy the open document and marks it changed.
    void commit(Document document)
    {
        m_selected = std::move(document);
        m_changes.publish(m_aspects.document);
        markChanged();
    }

    // Changes the open document in place without marking it changed (a step of a gesture whose
    // end commits): no copy of it is made. Only while a document is open.
    void showChange(const std::function<void(Document &)> &change)
    {
        change(*m_selected);
        ++m_latestShown;
        m_changes.publish(m_aspects.document);
    }

    // Drops the open document's pending changes: nothing stores them (the document is deleted,
    // or was deleted elsewhere).
    void forgetChanges()
    {
        ++m_latestOpening; // a save going on is no longer the open document's
        m_autoSave.cancel();
        m_isRetrying = false;
        m_failureReported = false;
        m_retry.reset();
        m_hasUnsavedChanges = false;
        m_changes.publish(m_aspects.saveStatus);
    }

    void toast(const QString &message, ToastKind kind = ToastKind::success) const
    {
        if (m_toast)
            m_toast(message, kind);
    }

private:
    using Saved = ThreeWayMerge::Saved<Document>;

    // An automatic save being written on a worker: what it writes, for which opening of the
    // document and after which change.
    struct InFlight
    {
        Document sent;
        quint64 opening = 0;
        quint64 change = 0;
        quint64 shown = 0;
        QFuture<std::optional<Saved>> future;
        std::unique_ptr<QFutureWatcher<std::optional<Saved>>> watcher;
    };

    // The open document, stamped for a save now.
    Document documentToStore() const
    {
        Document document = *m_selected;
        document.updatedAt = Date::now();
        if (m_store.prepare)
            m_store.prepare(document);
        return document;
    }

    // Stores the open document, stamped with updatedAt, and waits for it; true when it was
    // stored. A failure that is not the user's own save is reported only when it starts a run
    // of failures.
    bool store(bool isAutoSave, bool isAsked)
    {
        if (m_inFlight) {
            finishSaving();
            if (isAutoSave && !m_hasUnsavedChanges)
                return true; // it stored everything
        }
        if (!m_selected || refuseReadOnly())
            return false;
        const PublishedChanges::Batch batch(m_changes);
        const Document document = documentToStore();
        std::optional<Saved> saved = m_store.save(document, m_stored.value_or(document));
        if (!saved) {
            failed(isAsked);
            return false;
        }
        wasStored(std::move(*saved), true);
        if (!isAutoSave && !m_conflictToasted) // its toast said where the other version is
            toast(m_texts.saved);
        return true;
    }

    // The autosave or a retry: stored on a worker, or later when a save is still going on.
    void saveAutomatically()
    {
        if (m_inFlight) {
            m_saveAfterInFlight = true;
            return;
        }
        if (!m_selected || refuseReadOnly())
            return;
        storeOnWorker();
    }

    void storeOnWorker()
    {
        m_saveAfterInFlight = false;
        InFlight &inFlight = m_inFlight.emplace();
        inFlight.sent = documentToStore();
        inFlight.opening = m_latestOpening;
        inFlight.change = m_latestChange;
        inFlight.shown = m_latestShown;
        inFlight.future = QtConcurrent::run(WorkerPool::shared(),
            [save = m_store.save, document = inFlight.sent,
                loaded = m_stored.value_or(inFlight.sent)] { return save(document, loaded); });
        inFlight.watcher = std::make_unique<QFutureWatcher<std::optional<Saved>>>();
        QFutureWatcher<std::optional<Saved>> &watcher = *inFlight.watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, [this] {
            const PublishedChanges::Batch batch(m_changes);
            takeInFlight();
        });
        watcher.setFuture(inFlight.future);
    }

    // Waits for the automatic save going on, if any, and takes its outcome.
    void finishSaving()
    {
        if (!m_inFlight)
            return;
        const PublishedChanges::Batch batch(m_changes);
        m_inFlight->future.waitForFinished();
        takeInFlight();
    }

    // The outcome of the automatic save that has just been written.
    void takeInFlight()
    {
        InFlight inFlight = std::move(*m_inFlight);
        m_inFlight.reset();
        // A watcher is not deleted from inside its own signal; a finish it still has to tell
        // (the save was waited for) is dropped.
        inFlight.watcher->disconnect();
        inFlight.watcher.release()->deleteLater();
        std::optional<Saved> saved = inFlight.future.result();
        if (inFlight.opening != m_latestOpening) {
            // Another document is open or the document was deleted: only the list learns of it.
            if (saved) {
                if (saved->conflictCopy)
                    addListed(*saved->conflictCopy);
                if (const qsizetype row = rowOf(saved->stored.id); row >= 0) {
                    m_documents[row] = Listed::of(saved->stored);
                    m_changes.publish(m_aspects.documents);
                }
            }
            return;
        }
        if (!saved) {
            // A change meanwhile has its own autosave waiting; else the retry waits.
            failed(false, m_autoSave.isPending());
            return;
        }
        const bool changedSince = inFlight.change != m_latestChange;
        const bool tookOthers = saved->tookOthers;
        // A gesture's step shown meanwhile stays on screen, unless the row took in another
        // writer's changes, which are shown instead until the next step.
        const bool keepsGesture = !changedSince && !tookOthers && inFlight.shown != m_latestShown;
        wasStored(std::move(*saved), !changedSince && !keepsGesture);
        if (keepsGesture) {
            m_autoSave.cancel();
            m_selected->updatedAt = m_stored->updatedAt;
            m_hasUnsavedChanges = false;
            m_changes.publish(m_aspects.saveStatus);
            return;
        }
        if (!changedSince)
            return;
        if (tookOthers) {
            // What is shown was changed from what was sent, while the row took in another
            // writer's changes too: the next save merges from what was sent, dated before any
            // stored row so that the store sees the row as changed since.
            m_stored = std::move(inFlight.sent);
            m_stored->updatedAt = Date {};
        }
        m_hasUnsavedChanges = true;
        m_changes.publish(m_aspects.saveStatus);
        if (m_saveAfterInFlight)
            storeOnWorker();
    }

    // A save failed: reported (when the user asked, or it starts a run of failures), the changes
    // kept, and tried again later unless another try waits already.
    void failed(bool isAsked, bool anotherTryWaits = false)
    {
        if (isAsked || !m_failureReported)
            toast(m_texts.saveFailed, ToastKind::warning);
        m_failureReported = true;
        m_saveAfterInFlight = false;
        if (anotherTryWaits)
            return;
        m_isRetrying = true;
        m_autoSave.schedule(m_retry.nextDelayMs(), [this] { saveAutomatically(); });
    }

    // A save went through: what it wrote is what the store holds, and, with nothing changed
    // since it was sent, what is shown. Another writer's version kept as a copy joins the list,
    // and a toast names it.
    void wasStored(Saved saved, bool isShown)
    {
        m_conflictToasted = false;
        if (saved.conflictCopy) {
            addListed(*saved.conflictCopy);
            toast(QStringLiteral("此文档已在别处被修改，那边的版本已另存为「")
                    + saved.conflictCopy->title + QStringLiteral("」"),
                ToastKind::warning);
            m_conflictToasted = true;
        }
        m_failureReported = false;
        m_isRetrying = false;
        m_retry.reset();
        m_stored = saved.stored;
        if (isShown) {
            m_autoSave.cancel(); // what it would store is stored
            m_selected = std::move(saved.stored);
            m_hasUnsavedChanges = false;
        }
        m_lastSavedTimeString = QStringLiteral("已自动保存 ")
            + m_stored->updatedAt.toDateTime().toString(QStringLiteral("HH:mm:ss"));
        if (const qsizetype row = rowOf(m_stored->id); row >= 0) {
            m_documents[row] = Listed::of(*m_stored);
            m_changes.publish(m_aspects.documents);
        }
        m_changes.publish(m_aspects.document | m_aspects.saveStatus);
    }

    // The row of the listed document with the id; -1 when none. Read without writing: the list
    // may be shared (with the result of the read that brought it), and a loop that could write
    // would copy every row first.
    qsizetype rowOf(const QString &id) const
    {
        const auto found = std::find_if(m_documents.cbegin(), m_documents.cend(),
            [&](const Listed &listed) { return listed.id == id; });
        return found == m_documents.cend() ? -1 : found - m_documents.cbegin();
    }

    // Applies a read list, unless a later read was started after it.
    void apply(QList<Listed> documents, quint64 readNumber)
    {
        if (readNumber != m_latestRead)
            return;
        m_isReading = false;
        m_isLoaded = true;
        const PublishedChanges::Batch batch(m_changes);
        m_documents = std::move(documents);
        m_changes.publish(m_aspects.documents);
        if (m_selected && m_documents.isEmpty()) {
            // Closing drops what is not stored: store it first, and keep it open when that fails.
            if (m_hasUnsavedChanges && !save(true))
                return;
            m_autoSave.cancel();
            m_selected.reset();
            m_changes.publish(m_aspects.document);
            return;
        }
        if (m_documents.isEmpty())
            return;
        if (m_selected) {
            if (const qsizetype row = rowOf(m_selected->id); row >= 0) {
                // A list read on a worker may have been read before the open document was
                // last stored.
                if (m_stored && m_stored->updatedAt > m_documents.at(row).updatedAt)
                    m_documents[row] = Listed::of(*m_stored);
                return;
            }
        }
        open(m_documents.constFirst().id);
    }

    Store m_store;
    Texts m_texts;
    Aspects m_aspects;
    PublishedChanges &m_changes;
    const ToastCallback &m_toast;
    std::function<void()> m_opened;

    QList<Listed> m_documents;
    std::optional<Document> m_selected;
    std::optional<Document> m_stored;
    bool m_conflictToasted = false; // by the save going on
    bool m_hasUnsavedChanges = false;
    QString m_lastSavedTimeString;
    DelayedWork m_autoSave; // the autosave, or the retry of a failed save
    bool m_isRetrying = false;
    bool m_failureReported = false; // the run of failed saves going on was reported
    SaveRetry m_retry;
    quint64 m_latestWork = 0;
    quint64 m_latestRead = 0;
    bool m_isReading = false;
    bool m_isLoaded = false;
    bool m_isCounting = false;
    qsizetype m_storedCount = 0;
    quint64 m_latestOpening = 0; // counts the documents opened (and the changes forgotten)
    quint64 m_latestChange = 0;
    quint64 m_latestShown = 0; // counts the gesture steps shown
    bool m_saveAfterInFlight = false; // the autosave or a retry came while a save was going on
    // Last: it goes first, before what its outcome would reach.
    std::optional<InFlight> m_inFlight;
};
