#pragma once

#include "core/DocumentSaver.h"
#include "core/PublishedChanges.h"
#include "core/ThreeWayMerge.h"
#include "core/ToastKind.h"
#include "platform/BackgroundWork.h"
#include "platform/Date.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

// The stored documents of a diagram page and the one open in it, edited in memory: the list for
// a search text, opening a document (the open one's pending changes stored first), changes
// marked and stored autoSaveDelayMs after the last one, deleting, and a document whose stored
// content could not be read opened read-only with every change refused.
//
// Saving is DocumentSaver's: failures are toasts, never shown as success; a failed save keeps the
// changes pending and the status as it was, and is tried again later (the next change, a flush
// or opening another document try sooner); closing or leaving a document whose changes cannot be
// stored keeps it open. The autosave and the retries write on a worker, so a database that
// another program holds locked keeps the worker waiting, never the window's thread; opening or
// deleting a document, or a flush, first waits for a save still going on and takes its outcome,
// at most windowWaitMs: a save still going on by then fails the opening (the save's failure
// told), the delete (deleteFailed) or the flush, its changes kept for the retry.
// What changed is published through the view model's PublishedChanges under the aspects given.
//
// The list holds Listed entries, what a list row shows (read from the list's own columns, its
// counts those of the document the row opens); a document is kept whole only when it opens. The
// list is read when the page first needs it (loadWhenNeeded), on workers: first the document it
// will open, then the list itself. The Store's reads must reach nothing but the store, never the
// view model. Until then the number of stored documents may be counted on a worker
// (countWhenNeeded), for a figure shown elsewhere.
//
// Document has id, title, updatedAt and isReadOnly; Listed has id, title and updatedAt and is made
// of a document by Listed::of(document). Changes are stored autoSaveDelay ms after the last one.
template<typename Document, typename Listed, int autoSaveDelay = 1000> class DocumentSession final
{
public:
    static constexpr int autoSaveDelayMs = autoSaveDelay;
    // How long the window's thread waits for a save still going on on a worker.
    static constexpr int windowWaitMs = 150;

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

    DocumentSession(const DocumentSession &) = delete;
    DocumentSession &operator=(const DocumentSession &) = delete;

    const QList<Listed> &documents() const { return m_documents; }
    const std::optional<Document> &selected() const { return m_selected; }
    // The open document as the store last gave or wrote it: what Store::save merges the changes
    // that another writer stored since against (the document it writes back is the merged one).
    const std::optional<Document> &stored() const { return m_stored; }
    bool hasUnsavedChanges() const { return m_saver.hasUnsavedChanges(); }
    const QString &lastSavedTimeString() const { return m_lastSavedTimeString; }
    // An autosave or a retry waits, or an automatic save is being written.
    bool isAutoSavePending() const { return m_saver.isAutoSavePending(); }
    // An automatic save is being written on a worker.
    bool isSaving() const { return m_saver.isSaving(); }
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
        if (m_saver.hasUnsavedChanges() && !save(true))
            return false;
        const std::optional<Document> document = m_store.fetch(id);
        return document && open(*document);
    }

    // Opens the document, storing the pending changes of the open one first; stays (false) when
    // that failed. Cancels the pending autosave.
    bool open(const Document &document)
    {
        const PublishedChanges::Batch batch(m_changes);
        if (m_saver.hasUnsavedChanges() && !save(true))
            return false;
        m_saver.opened();
        m_selected = document;
        m_stored = document;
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
        m_saver.cancelAutoSave();
        return save(true);
    }

    // Stores the open document's pending changes now, in place of the autosave or the retry
    // (the window closes, the page is left); true when nothing is left unsaved. Its failure is an
    // automatic one: reported once for a run of failures, the changes kept for the retry.
    bool flush() { return m_saver.flush(); }

    // Starts storing the open document's pending changes at once on a worker, in place of the
    // autosave or the retry, without waiting for it (a page is left); nothing when nothing is
    // pending or a save is going on.
    void startSaving()
    {
        if (m_selected && !m_selected->isReadOnly)
            m_saver.startSaving();
    }

    // Waits for a save still going on, as long as windowWaitMs, and takes its outcome; false when
    // it still goes on. A save its outcome starts (of changes made meanwhile) is waited for too.
    bool finishSaving() { return m_saver.finishSaving() && m_saver.finishSaving(); }

    // Stamps updatedAt and stores the open document; true when it was stored.
    bool save(bool isAutoSave)
    {
        return m_saver.save(isAutoSave ? Saver::Telling::required : Saver::Telling::asked);
    }

    // Sets the unsaved flag and restarts the autosave.
    void markChanged() { m_saver.markChanged(); }

    // How long until the next automatic try of a failed save, in ms; -1 when none is due.
    int retryRemainingMs() const { return m_saver.retryRemainingMs(); }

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
        // A save going on first, else it could write the row back after the delete.
        if (!m_saver.finishSaving() || !m_store.remove(id)) {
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
        m_saver.markShown();
        m_changes.publish(m_aspects.document);
    }

    // Drops the open document's pending changes: nothing stores them (the document is deleted,
    // or was deleted elsewhere).
    void forgetChanges() { m_saver.forgetChanges(); }

    void toast(const QString &message, ToastKind kind = ToastKind::success) const
    {
        if (m_toast)
            m_toast(message, kind);
    }

private:
    using Saved = ThreeWayMerge::Saved<Document>;
    using Saver = DocumentSaver<Document, Saved>;

    // The open document, stamped for a save now.
    Document documentToStore() const
    {
        Document document = *m_selected;
        document.updatedAt = Date::now();
        if (m_store.prepare)
            m_store.prepare(document);
        return document;
    }

    Saver makeSaver()
    {
        return Saver(
            autoSaveDelay, m_selected, m_stored,
            {
                [save = m_store.save](const Document &document, const Document &loaded, QString &) {
                    return save(document, loaded);
                },
                [this] { return documentToStore(); },
                [this] { return !refuseReadOnly(); },
                [](const Saved &saved) { return saved.conflictCopy->title; },
                [this](const Saved &saved) { wasStored(saved); },
                [this](const Saved &saved) { storedClosed(saved); },
            },
            {
                m_texts.saveFailed,
                m_texts.saveFailed,
                m_texts.saved,
                m_texts.saved,
                QStringLiteral("此文档已在别处被修改，那边的版本已另存为「"),
            },
            m_changes, m_aspects.saveStatus,
            [this](const QString &message, ToastKind kind) { toast(message, kind); }, windowWaitMs);
    }

    // A save of the open document went through: the status and its row tell it; another
    // writer's version kept as a copy joins the list.
    void wasStored(const Saved &saved)
    {
        if (saved.conflictCopy)
            addListed(*saved.conflictCopy);
        m_lastSavedTimeString = QStringLiteral("已自动保存 ")
            + m_stored->updatedAt.toDateTime().toString(QStringLiteral("HH:mm:ss"));
        updateRow(*m_stored);
        m_changes.publish(m_aspects.document);
    }

    // A save of a document no longer open went through: only the list learns of it.
    void storedClosed(const Saved &saved)
    {
        if (saved.conflictCopy)
            addListed(*saved.conflictCopy);
        updateRow(saved.stored);
    }

    void updateRow(const Document &document)
    {
        if (const qsizetype row = rowOf(document.id); row >= 0) {
            m_documents[row] = Listed::of(document);
            m_changes.publish(m_aspects.documents);
        }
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
            if (m_saver.hasUnsavedChanges() && !save(true))
                return;
            m_saver.cancelAutoSave();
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
    QString m_lastSavedTimeString;
    quint64 m_latestWork = 0;
    quint64 m_latestRead = 0;
    bool m_isReading = false;
    bool m_isLoaded = false;
    bool m_isCounting = false;
    qsizetype m_storedCount = 0;
    // Last: it goes first, waiting for a save still going on, before what its outcome reaches.
    Saver m_saver = makeSaver();
};
