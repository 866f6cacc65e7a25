#pragma once

#include "core/PublishedChanges.h"
#include "core/SaveRetry.h"
#include "core/ToastKind.h"
#include "platform/Date.h"
#include "platform/DelayedWork.h"
#include "platform/WorkerPool.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSemaphore>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The saving of the document open in an editor, edited in memory: changes marked pending are
// stored autoSaveDelayMs after the last one; a save that fails keeps them pending and is tried
// again later (SaveRetry; the next change tries sooner). A save the user asked for tells each
// failure and its success; the automatic ones tell only the first of a run of failures. Where
// another writer's version was kept as a new document, a toast names it.
//
// The automatic saves (the autosave and the retries) write on a worker while the window goes on:
// a store that another program holds locked keeps the worker waiting, never the window's thread.
// Changes made meanwhile stay pending for the next save. Every other save first waits for a save
// still going on and takes its outcome, so the writes of one document never overtake each other.
// Where the store's waits on a worker may be long (another program's lock), the editor bounds
// that wait on the window's thread (windowWaitMs): a save still going on by then fails the save
// asked for, which the retry takes, and its own outcome is taken when it arrives.
//
// It works on the editor's two copies of the open document: shown, the one edited, and stored,
// the document as the store last gave or wrote it (what a save merges another writer's changes
// against). Saved has stored (the document as written), tookOthers (another writer's changes were
// merged in) and conflictCopy (that writer's version kept as a new document, when both changed
// the same things). A change of the save status is published under its aspect; the editor
// publishes what a save changed of its document.
template<typename Document, typename Saved> class DocumentSaver final
{
public:
    // How a save tells its outcome.
    enum class Telling {
        asked, // the user's own save: each failure, and the success
        required, // one that has to work before going on (another document opens): each failure
        automatic, // the autosave, a retry, a flush: the first failure of a run
        quiet, // nothing, and no retry is planned (its caller tells the outcome)
    };

    struct Store
    {
        // Writes the document, edited from loaded, over what the store holds now: what another
        // writer stored since loaded is merged in. What was written; nothing when it failed, with
        // why in whyFailed where the store knows. It may run on a worker: it reaches nothing but
        // the store.
        std::function<std::optional<Saved>(
            const Document &document, const Document &loaded, QString &whyFailed)>
            save;
        // The open document as it is written now, stamped (on the window's thread).
        std::function<Document()> toStore;
        // Whether the open document may be written now; the editor tells why not.
        std::function<bool()> mayStore;
        // The name of a conflict copy, for its toast.
        std::function<QString(const Saved &saved)> copyName;
        // A save of the open document went through: stored (and shown, when nothing changed
        // meanwhile) hold what it wrote. For the editor's own state (status, list).
        std::function<void(const Saved &saved)> wrote;
        // A save of a document that is no longer open (another one opened meanwhile, or its
        // changes were forgotten) went through: only lists learn of it.
        std::function<void(const Saved &saved)> wroteClosed;
    };
    struct Texts
    {
        QString saveFailed; // a save told each time; followed by "：" and why, where known
        QString autoSaveFailed; // the first of a run of automatic ones; the same
        QString saved; // the user's save
        QString savedMerged; // the user's save that merged in another writer's changes
        QString conflictCopied; // followed by the copy's name and "」"
    };
    DocumentSaver(int autoSaveDelayMs, std::optional<Document> &shown,
        std::optional<Document> &stored, Store store, Texts texts, PublishedChanges &changes,
        unsigned saveStatusAspect, ToastCallback toast, int windowWaitMs)
        : m_autoSaveDelayMs(autoSaveDelayMs)
        , m_windowWaitMs(windowWaitMs)
        , m_shown(shown)
        , m_stored(stored)
        , m_store(std::move(store))
        , m_texts(std::move(texts))
        , m_changes(changes)
        , m_saveStatus(saveStatusAspect)
        , m_toast(std::move(toast))
    { }

    // A save still going on finishes first: its worker reads the store and the document.
    ~DocumentSaver()
    {
        if (m_inFlight)
            m_inFlight->future.waitForFinished();
    }

    DocumentSaver(const DocumentSaver &) = delete;
    DocumentSaver &operator=(const DocumentSaver &) = delete;

    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    // An autosave or a retry waits, or an automatic save is being written.
    bool isAutoSavePending() const { return m_autoSave.isPending() || m_inFlight.has_value(); }
    // An automatic save is being written on a worker.
    bool isSaving() const { return m_inFlight.has_value(); }
    // How long until the next automatic try of a failed save, in ms; -1 when none is due.
    int retryRemainingMs() const { return m_isRetrying ? m_autoSave.remainingMs() : -1; }

    // The open document changed: pending, and the autosave restarts.
    void markChanged()
    {
        m_hasUnsavedChanges = true;
        ++m_latestChange;
        m_isRetrying = false;
        m_changes.publish(m_saveStatus);
        m_autoSave.schedule(m_autoSaveDelayMs, [this] { saveAutomatically(); });
    }

    // A change of the open document was shown without being marked (a step of a gesture whose
    // end marks it).
    void markShown() { ++m_latestShown; }

    // Another document was opened (or none is): nothing of it is pending, and a save still going
    // on is no longer the open document's.
    void opened()
    {
        m_autoSave.cancel(); // it would stamp the newly opened, untouched document
        ++m_latestOpening;
        m_hasUnsavedChanges = false;
    }

    // Drops the open document's pending changes: nothing stores them (the document is deleted,
    // or was deleted elsewhere).
    void forgetChanges()
    {
        ++m_latestOpening;
        m_autoSave.cancel();
        m_isRetrying = false;
        m_failureReported = false;
        m_retry.reset();
        m_hasUnsavedChanges = false;
        m_changes.publish(m_saveStatus);
    }

    // No autosave or retry is to come (the document closes, its changes stored).
    void cancelAutoSave() { m_autoSave.cancel(); }

    // Stores the open document now and waits for it; true when it was stored. A save going on
    // finishes first: for an automatic save, when it stored everything, that is the outcome.
    bool save(Telling telling)
    {
        if (m_inFlight) {
            if (!finishSaving()) {
                failed(telling, QStringLiteral("上一次保存仍在等待写入"));
                return false;
            }
            if (telling != Telling::asked && !m_hasUnsavedChanges)
                return true;
        }
        if (!m_shown || !m_store.mayStore())
            return false;
        const PublishedChanges::Batch batch(m_changes);
        const Document document = m_store.toStore();
        QString whyFailed;
        std::optional<Saved> saved = m_store.save(document, m_stored.value_or(document), whyFailed);
        if (!saved) {
            failed(telling, whyFailed);
            return false;
        }
        const bool merged = saved->tookOthers;
        wasStored(std::move(*saved), true);
        if (telling == Telling::asked && !m_conflictToasted) // else its toast said where
            toast(merged ? m_texts.savedMerged : m_texts.saved);
        return true;
    }

    // Stores the open document's pending changes now, in place of the autosave or the retry (the
    // window closes, the page is left); true when nothing is left unsaved. A failure is told
    // as the automatic ones are, the changes kept for the retry. A save going on is waited for as
    // long as windowWaitMs, or waitMs where given (-1: as long as it takes); still going on, it
    // tells its own outcome later.
    bool flush(Telling telling = Telling::automatic, std::optional<int> waitMs = std::nullopt)
    {
        if (!finishSaving(waitMs))
            return false;
        if (!m_hasUnsavedChanges)
            return true;
        m_autoSave.cancel();
        return save(telling);
    }

    // Starts storing the open document's pending changes at once on a worker, in place of the
    // autosave or the retry, without waiting for it; nothing when nothing is pending, a save is
    // going on or the document may not be written.
    void startSaving()
    {
        if (!m_hasUnsavedChanges || m_inFlight || !m_shown || !m_store.mayStore())
            return;
        m_autoSave.cancel();
        storeOnWorker();
    }

    // Runs then on the window's thread, from its event loop, once the automatic save going on is
    // over and its outcome taken (soon, when none is going on), unless context is gone by then:
    // for an editor that goes on only after its own write, without holding the window meanwhile.
    void afterSaving(QObject *context, std::function<void()> then)
    {
        if (!m_inFlight) {
            QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
            return;
        }
        m_afterSaving.append({ QPointer<QObject>(context), std::move(then) });
    }

    // Waits for the automatic save going on, if any, as long as windowWaitMs, or waitMs where
    // given (-1: as long as it takes), and takes its outcome; false when it still goes on.
    bool finishSaving(std::optional<int> waitMs = std::nullopt)
    {
        if (!m_inFlight)
            return true;
        const int limit = waitMs.value_or(m_windowWaitMs);
        if (limit >= 0 && !m_inFlight->over->tryAcquire(1, limit))
            return false;
        const PublishedChanges::Batch batch(m_changes);
        m_inFlight->future.waitForFinished();
        takeInFlight();
        return true;
    }

private:
    struct Attempt
    {
        std::optional<Saved> saved;
        QString whyFailed;
    };

    // An automatic save being written on a worker: what it writes, for which opening of the
    // document and after which change.
    struct InFlight
    {
        Document sent;
        quint64 opening = 0;
        quint64 change = 0;
        quint64 shown = 0;
        // Released by the worker when its save is over, for a wait with a time limit.
        std::shared_ptr<QSemaphore> over = std::make_shared<QSemaphore>();
        QFuture<Attempt> future;
        std::unique_ptr<QFutureWatcher<Attempt>> watcher;
    };

    void toast(const QString &message, ToastKind kind = ToastKind::success) const
    {
        if (m_toast)
            m_toast(message, kind);
    }

    // The autosave or a retry: stored on a worker, or later when a save is still going on.
    void saveAutomatically()
    {
        if (m_inFlight) {
            m_saveAfterInFlight = true;
            return;
        }
        if (!m_shown || !m_store.mayStore())
            return;
        storeOnWorker();
    }

    void storeOnWorker()
    {
        m_saveAfterInFlight = false;
        InFlight &inFlight = m_inFlight.emplace();
        inFlight.sent = m_store.toStore();
        inFlight.opening = m_latestOpening;
        inFlight.change = m_latestChange;
        inFlight.shown = m_latestShown;
        inFlight.future = QtConcurrent::run(WorkerPool::shared(),
            [save = m_store.save, document = inFlight.sent,
                loaded = m_stored.value_or(inFlight.sent), over = inFlight.over] {
                Attempt attempt;
                attempt.saved = save(document, loaded, attempt.whyFailed);
                over->release();
                return attempt;
            });
        inFlight.watcher = std::make_unique<QFutureWatcher<Attempt>>();
        QFutureWatcher<Attempt> &watcher = *inFlight.watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, [this] {
            const PublishedChanges::Batch batch(m_changes);
            takeInFlight();
        });
        watcher.setFuture(inFlight.future);
    }

    // The outcome of the automatic save that has just been written; what waited for it follows.
    void takeInFlight()
    {
        const QList<AfterSaving> after = std::exchange(m_afterSaving, {});
        takeOutcome();
        for (const AfterSaving &next : after) {
            if (next.context)
                QMetaObject::invokeMethod(next.context, next.then, Qt::QueuedConnection);
        }
    }

    void takeOutcome()
    {
        InFlight inFlight = std::move(*m_inFlight);
        m_inFlight.reset();
        // A watcher is not deleted from inside its own signal; a finish it still has to tell
        // (the save was waited for) is dropped.
        inFlight.watcher->disconnect();
        inFlight.watcher.release()->deleteLater();
        Attempt attempt = inFlight.future.result();
        if (inFlight.opening != m_latestOpening) {
            if (attempt.saved && m_store.wroteClosed)
                m_store.wroteClosed(*attempt.saved);
            return;
        }
        if (!attempt.saved) {
            // A change meanwhile has its own autosave waiting; else the retry waits.
            failed(Telling::automatic, attempt.whyFailed, m_autoSave.isPending());
            return;
        }
        Saved &saved = *attempt.saved;
        const bool changedSince = inFlight.change != m_latestChange;
        const bool tookOthers = saved.tookOthers;
        // A gesture's step shown meanwhile stays on screen, unless the store took in another
        // writer's changes, which are shown instead until the next step.
        const bool keepsGesture = !changedSince && !tookOthers && inFlight.shown != m_latestShown;
        wasStored(std::move(saved), !changedSince && !keepsGesture);
        if (keepsGesture) {
            m_autoSave.cancel();
            m_shown->updatedAt = m_stored->updatedAt;
            m_hasUnsavedChanges = false;
            m_changes.publish(m_saveStatus);
            return;
        }
        if (!changedSince)
            return;
        if (tookOthers) {
            // What is shown was changed from what was sent, while the store took in another
            // writer's changes too: the next save merges from what was sent, dated before any
            // stored version so that the store sees its version as changed since.
            m_stored = std::move(inFlight.sent);
            m_stored->updatedAt = Date {};
        }
        m_hasUnsavedChanges = true;
        m_changes.publish(m_saveStatus);
        if (m_saveAfterInFlight)
            storeOnWorker();
    }

    // A save failed: told as telling says, the changes kept, and tried again later unless
    // another try waits already.
    void failed(Telling telling, const QString &whyFailed, bool anotherTryWaits = false)
    {
        m_saveAfterInFlight = false;
        if (telling == Telling::quiet)
            return;
        const bool eachTime = telling != Telling::automatic;
        if (eachTime || !m_failureReported) {
            const QString &text = eachTime ? m_texts.saveFailed : m_texts.autoSaveFailed;
            toast(whyFailed.isEmpty() ? text : text + QStringLiteral("：") + whyFailed,
                ToastKind::warning);
        }
        m_failureReported = true;
        if (anotherTryWaits)
            return;
        m_isRetrying = true;
        m_autoSave.schedule(m_retry.nextDelayMs(), [this] { saveAutomatically(); });
    }

    // A save went through: what it wrote is what the store holds, and, with nothing changed
    // since it was sent, what is shown. Another writer's version kept as a copy is named.
    void wasStored(Saved saved, bool isShown)
    {
        m_conflictToasted = false;
        if (saved.conflictCopy) {
            toast(m_texts.conflictCopied + m_store.copyName(saved) + QStringLiteral("」"),
                ToastKind::warning);
            m_conflictToasted = true;
        }
        m_failureReported = false;
        m_isRetrying = false;
        m_retry.reset();
        m_stored = saved.stored;
        if (isShown) {
            m_autoSave.cancel(); // what it would store is stored
            m_shown = saved.stored;
            m_hasUnsavedChanges = false;
        }
        m_store.wrote(saved);
        m_changes.publish(m_saveStatus);
    }

    const int m_autoSaveDelayMs;
    const int m_windowWaitMs;
    std::optional<Document> &m_shown;
    std::optional<Document> &m_stored;
    Store m_store;
    Texts m_texts;
    PublishedChanges &m_changes;
    const unsigned m_saveStatus;
    ToastCallback m_toast;

    bool m_hasUnsavedChanges = false;
    bool m_conflictToasted = false; // by the last save
    DelayedWork m_autoSave; // the autosave, or the retry of a failed save
    bool m_isRetrying = false;
    bool m_failureReported = false; // the run of failed saves going on was told
    SaveRetry m_retry;
    quint64 m_latestOpening = 0; // counts the documents opened (and the changes forgotten)
    quint64 m_latestChange = 0;
    quint64 m_latestShown = 0; // counts the gesture steps shown
    bool m_saveAfterInFlight = false; // the autosave or a retry came while a save was going on
    struct AfterSaving
    {
        QPointer<QObject> context;
        std::function<void()> then;
    };
    QList<AfterSaving> m_afterSaving; // to run once the save going on is over
    // Last: it goes first, before what its outcome would reach.
    std::optional<InFlight> m_inFlight;
};
