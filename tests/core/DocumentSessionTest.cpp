#include "core/DocumentSession.h"

#include "support/Waiting.h"

#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

struct Note
{
    QString id;
    QString title;
    QString text;
    Date updatedAt;
    bool isReadOnly = false;
};

// What the list shows of a note.
struct NoteListing
{
    QString id;
    QString title;
    Date updatedAt;

    static NoteListing of(const Note &note) { return { note.id, note.title, note.updatedAt }; }
};

// A view model over an in-memory store that can be made to fail.
class Notes final : public QObject
{
    Q_OBJECT

public:
    enum Aspect : unsigned { List = 1 << 0, Open = 1 << 1, Status = 1 << 2 };

    QList<Note> stored;
    std::atomic<bool> failWrites = false;
    QString othersText; // what another writer stored meanwhile, taken in by every save
    QStringList loadedTexts; // the text each save was told the store held before
    QAtomicInt savesOnWorker = 0;
    QSemaphore *saveGate = nullptr; // holds back each save
    std::atomic<int> reads = 0;
    QAtomicInt readsOnWorker = 0;
    std::atomic<int> wholeReads = 0; // single notes read whole
    QAtomicInt wholeReadsOnWorker = 0;
    std::atomic<int> newestReads = 0;
    QAtomicInt newestReadsOnWorker = 0;
    std::atomic<int> counts = 0;
    QSemaphore *gate = nullptr; // holds back the lists read on a worker
    QStringList toasts;
    int opened = 0;
    ToastCallback toast { [this](const QString &message) { toasts << message; } };
    PublishedChanges changes { this,
        {
            { List, &Notes::listChanged },
            { Open, &Notes::openChanged },
            { Status, &Notes::statusChanged },
        } };
    DocumentSession<Note, NoteListing> session {
        {
            [this](const QString &search) {
                QList<NoteListing> found;
                for (const Note &note : std::as_const(stored)) {
                    if (note.title.contains(search))
                        found << NoteListing::of(note);
                }
                ++reads;
                if (QThread::currentThread() != thread()) {
                    readsOnWorker.fetchAndAddOrdered(1);
                    if (gate)
                        gate->acquire(); // the read is done, its list held back
                }
                return found;
            },
            [this](const QString &id) -> std::optional<Note> {
                ++wholeReads;
                if (QThread::currentThread() != thread())
                    wholeReadsOnWorker.fetchAndAddOrdered(1);
                for (const Note &note : std::as_const(stored)) {
                    if (note.id == id)
                        return note;
                }
                return std::nullopt;
            },
            [this](const QString &search) -> std::optional<Note> {
                ++newestReads;
                if (QThread::currentThread() != thread())
                    newestReadsOnWorker.fetchAndAddOrdered(1);
                for (const Note &note : std::as_const(stored)) {
                    if (note.title.contains(search))
                        return note;
                }
                return std::nullopt;
            },
            [this](
                const Note &note, const Note &loaded) -> std::optional<ThreeWayMerge::Saved<Note>> {
                if (QThread::currentThread() != thread())
                    savesOnWorker.fetchAndAddOrdered(1);
                if (saveGate)
                    saveGate->acquire();
                if (failWrites)
                    return std::nullopt;
                ThreeWayMerge::Saved<Note> saved { note };
                if (!othersText.isEmpty()) {
                    // Another writer's text, merged in after this one's.
                    saved.stored.text += othersText;
                    saved.tookOthers = true;
                }
                for (Note &entry : stored) {
                    if (entry.id == note.id)
                        entry = saved.stored;
                }
                loadedTexts << loaded.text;
                return saved;
            },
            [this](const QString &id) {
                if (failWrites)
                    return false;
                stored.removeIf([&](const Note &note) { return note.id == id; });
                return true;
            },
            [this] {
                ++counts;
                return qsizetype(stored.size());
            },
        },
        { "只读", "保存失败", "已保存", "删除失败", "已删除: " }, { List, Open, Status }, changes,
        toast, [this] { ++opened; }, "刚打开"
    };

    void edit(const QString &text)
    {
        Note note = *session.selected();
        note.text = text;
        session.commit(note);
    }

signals:
    void changed();
    void listChanged();
    void openChanged();
    void statusChanged();
};

Note note(const QString &id, const QString &title, bool readOnly = false)
{
    return { id, title, QString(), Date { 1000 }, readOnly };
}

TEST(DocumentSessionTest, OpensTheFirstListedAndKeepsTheOpenOneWhileItIsListed)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    EXPECT_EQ(notes.session.lastSavedTimeString(), QStringLiteral("刚打开"));
    notes.session.load(QString());
    ASSERT_TRUE(notes.session.selected());
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("a"));
    EXPECT_EQ(notes.session.lastSavedTimeString(), QStringLiteral("已加载"));
    EXPECT_EQ(notes.opened, 1);
    ASSERT_TRUE(notes.session.open(notes.session.documents().at(1).id));
    notes.session.load(QStringLiteral("乙"));
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("b"));
    notes.session.load(QStringLiteral("甲"));
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("a"));
    EXPECT_EQ(notes.opened, 3);
}

TEST(DocumentSessionTest, ChangesAreStoredAfterTheDelayAndBeforeAnotherDocumentOpens)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    notes.session.load(QString());
    notes.edit(QStringLiteral("一"));
    EXPECT_TRUE(notes.session.hasUnsavedChanges());
    EXPECT_TRUE(notes.session.isAutoSavePending());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !notes.session.hasUnsavedChanges(); }));
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("一"));
    EXPECT_TRUE(notes.session.lastSavedTimeString().startsWith(QStringLiteral("已自动保存 ")));
    EXPECT_TRUE(notes.toasts.isEmpty());

    notes.edit(QStringLiteral("二"));
    ASSERT_TRUE(notes.session.open(notes.session.documents().at(1).id));
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("二"));
    EXPECT_FALSE(notes.session.isAutoSavePending());
}

TEST(DocumentSessionTest, AFailedSaveKeepsTheChangesAndTheDocumentOpen)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    notes.session.load(QString());
    notes.edit(QStringLiteral("一"));
    notes.failWrites = true;
    EXPECT_FALSE(notes.session.save(false));
    EXPECT_FALSE(notes.session.open(notes.session.documents().at(1).id));
    notes.stored.clear();
    notes.session.load(QString());
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("a"));
    EXPECT_TRUE(notes.session.hasUnsavedChanges());
    EXPECT_EQ(notes.session.lastSavedTimeString(), QStringLiteral("已加载"));
    EXPECT_EQ(notes.toasts, QStringList({ "保存失败", "保存失败", "保存失败" }));
}

TEST(DocumentSessionTest, AReadOnlyDocumentRefusesChangesAndSaves)
{
    Notes notes;
    notes.stored = { note("a", "甲", true) };
    notes.session.load(QString());
    EXPECT_EQ(notes.toasts, QStringList({ "只读" }));
    EXPECT_TRUE(notes.session.refuseReadOnly());
    EXPECT_FALSE(notes.session.save(false));
    EXPECT_EQ(notes.toasts.size(), 3);
}

TEST(DocumentSessionTest, DeletingTheOpenDocumentDropsItsChangesAndOpensTheNext)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    notes.session.load(QString());
    notes.edit(QStringLiteral("一"));
    notes.session.remove(QStringLiteral("a"), QString());
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("b"));
    EXPECT_FALSE(notes.session.hasUnsavedChanges());
    EXPECT_FALSE(notes.session.isAutoSavePending());
    EXPECT_EQ(notes.toasts, QStringList({ "已删除: 甲" }));
    notes.session.remove(QStringLiteral("unlisted"), QString());
    notes.failWrites = true;
    notes.session.remove(QStringLiteral("b"), QString());
    EXPECT_EQ(notes.toasts.last(), QStringLiteral("删除失败"));
    EXPECT_EQ(notes.session.documents().size(), 1);
}

TEST(DocumentSessionTest, ShownStepsForgottenChangesAndSavesAtOnce)
{
    Notes notes;
    notes.stored = { note("a", "甲") };
    notes.session.load(QString());
    // A gesture's step shows the change without marking it for a save.
    notes.session.showChange([](Note &note) { note.text = QStringLiteral("拖动中"); });
    EXPECT_EQ(notes.session.selected()->text, QStringLiteral("拖动中"));
    EXPECT_FALSE(notes.session.hasUnsavedChanges());
    EXPECT_FALSE(notes.session.isAutoSavePending());

    // Changes forgotten are stored by nothing.
    notes.edit(QStringLiteral("一"));
    notes.session.forgetChanges();
    EXPECT_FALSE(notes.session.hasUnsavedChanges());
    EXPECT_FALSE(notes.session.isAutoSavePending());

    // A save at once takes the autosave's place; failing, it keeps the changes for the retry.
    notes.edit(QStringLiteral("二"));
    notes.failWrites = true;
    EXPECT_FALSE(notes.session.saveNow());
    EXPECT_TRUE(notes.session.hasUnsavedChanges());
    EXPECT_GT(notes.session.retryRemainingMs(), 0);
    notes.failWrites = false;
    EXPECT_TRUE(notes.session.saveNow());
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("二"));
    EXPECT_EQ(notes.toasts, QStringList({ "保存失败" })); // quiet when it works

    // A new document stored by the owner is listed first.
    notes.stored.prepend(note("n", "新"));
    notes.session.addListed(notes.stored.first());
    EXPECT_EQ(notes.session.documents().first().id, QStringLiteral("n"));
}

TEST(DocumentSessionTest, AFailedAutosaveIsTriedAgainLaterAndReportedOnce)
{
    Notes notes;
    notes.stored = { note("a", "甲") };
    notes.session.load(QString());
    notes.failWrites = true;
    notes.edit(QStringLiteral("一"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.retryRemainingMs() > 0; }));
    EXPECT_EQ(notes.toasts, QStringList({ "保存失败" }));
    EXPECT_GT(notes.session.retryRemainingMs(), SaveRetry::firstDelayMs - 500);

    // Flushing (the window closing) tries at once, quietly within the run, and the retries wait
    // longer each time.
    EXPECT_FALSE(notes.session.flush());
    EXPECT_GT(notes.session.retryRemainingMs(), 2 * SaveRetry::firstDelayMs - 500);
    EXPECT_EQ(notes.toasts.size(), 1);
    EXPECT_TRUE(notes.session.hasUnsavedChanges());

    // A change meanwhile is stored by its own autosave, and a user's save always reports.
    EXPECT_FALSE(notes.session.save(false));
    EXPECT_EQ(notes.toasts.size(), 2);
    notes.failWrites = false;
    notes.edit(QStringLiteral("二"));
    EXPECT_EQ(notes.session.retryRemainingMs(), -1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !notes.session.hasUnsavedChanges(); }));
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("二"));
    EXPECT_TRUE(notes.session.flush());

    // Nothing changing meanwhile, the retry itself stores the change; the count starts again.
    notes.failWrites = true;
    notes.edit(QStringLiteral("三"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.retryRemainingMs() > 0; }));
    EXPECT_GT(notes.session.retryRemainingMs(), SaveRetry::firstDelayMs - 500);
    EXPECT_EQ(notes.toasts.size(), 3); // a new run
    notes.failWrites = false;
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return !notes.session.hasUnsavedChanges(); }, SaveRetry::firstDelayMs + 2000));
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("三"));
    EXPECT_FALSE(notes.session.isAutoSavePending());
    EXPECT_EQ(notes.toasts.size(), 3);
}

TEST(DocumentSessionTest, AnAutosaveWritesOnAWorkerAndChangesMeanwhileStayPending)
{
    QSemaphore gate;
    Notes notes;
    notes.stored = { note("a", "甲") };
    notes.session.load(QString());
    notes.saveGate = &gate;
    notes.edit(QStringLiteral("一"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.isSaving(); }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.savesOnWorker.loadAcquire() == 1; }));

    // The window goes on while the save waits: a change is shown and stays pending.
    notes.edit(QStringLiteral("二"));
    EXPECT_EQ(notes.session.selected()->text, QStringLiteral("二"));
    gate.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.stored()->text == "一"; }));
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("一"));
    EXPECT_EQ(notes.session.selected()->text, QStringLiteral("二"));
    EXPECT_TRUE(notes.session.hasUnsavedChanges());

    // Its own autosave stores it, also on a worker.
    gate.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !notes.session.hasUnsavedChanges(); }));
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("二"));
    EXPECT_EQ(notes.savesOnWorker.loadAcquire(), 2);
    EXPECT_FALSE(notes.session.isAutoSavePending());
    EXPECT_TRUE(notes.toasts.isEmpty());
}

TEST(DocumentSessionTest, AnAskedSaveWaitsForTheAutosaveGoingOnAndComesAfterIt)
{
    QSemaphore gate;
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    notes.session.load(QString());
    notes.saveGate = &gate;
    notes.edit(QStringLiteral("一"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.savesOnWorker.loadAcquire() == 1; }));
    notes.edit(QStringLiteral("二"));
    // The autosave is let go from another thread as the user's save comes: that save waits for
    // the autosave still going on, and is written after it.
    std::thread letGo([&] { gate.release(2); });
    EXPECT_TRUE(notes.session.save(false));
    letGo.join();
    EXPECT_EQ(notes.stored.at(0).text, QStringLiteral("二"));
    EXPECT_EQ(notes.loadedTexts, QStringList({ QString(), QStringLiteral("一") }));
    EXPECT_FALSE(notes.session.hasUnsavedChanges());
    EXPECT_EQ(notes.toasts, QStringList({ "已保存" }));

    // Opening another document and deleting wait too; a failed autosave is then reported once.
    notes.failWrites = true;
    notes.edit(QStringLiteral("三"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.isSaving(); }));
    std::thread letGoAgain([&] { gate.release(2); });
    EXPECT_FALSE(notes.session.open(QStringLiteral("b")));
    letGoAgain.join();
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("a"));
    EXPECT_EQ(notes.toasts, QStringList({ "已保存", "保存失败", "保存失败" }));
    gate.release(10);
    notes.failWrites = false;
    notes.session.remove(QStringLiteral("a"), QString());
    EXPECT_TRUE(TestSupport::settle());
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("b"));
    EXPECT_FALSE(notes.session.hasUnsavedChanges());
}

TEST(DocumentSessionTest, AnotherWritersChangesTakenInMeanwhileAreMergedByTheNextSave)
{
    Notes notes;
    notes.stored = { note("a", "甲") };
    notes.session.load(QString());
    QSemaphore gate;
    notes.saveGate = &gate;
    notes.othersText = QStringLiteral("+他");
    notes.edit(QStringLiteral("一"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.savesOnWorker.loadAcquire() == 1; }));
    notes.edit(QStringLiteral("一二"));
    gate.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.stored()->text == "一"; }));
    // The shown change is kept; the next save merges from what was sent, which the row (with the
    // other writer's text) no longer is.
    EXPECT_EQ(notes.session.selected()->text, QStringLiteral("一二"));
    ASSERT_TRUE(notes.session.stored());
    EXPECT_EQ(notes.session.stored()->text, QStringLiteral("一"));
    EXPECT_LT(notes.session.stored()->updatedAt, notes.stored.at(0).updatedAt);
    gate.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !notes.session.hasUnsavedChanges(); }));
    EXPECT_EQ(notes.loadedTexts.last(), QStringLiteral("一"));

    // With nothing changed meanwhile, what the row took in is shown.
    EXPECT_EQ(notes.session.selected()->text, QStringLiteral("一二+他"));
}

TEST(DocumentSessionTest, WorkIsWantedUntilNewerWorkStartsOrAnotherDocumentOpens)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    notes.session.load(QString());
    const std::function<bool()> first = notes.session.startWork();
    EXPECT_TRUE(first());
    notes.edit(QStringLiteral("一")); // changes to the same document keep it wanted
    EXPECT_TRUE(first());
    const std::function<bool()> second = notes.session.startWork();
    EXPECT_FALSE(first());
    EXPECT_TRUE(second());
    ASSERT_TRUE(notes.session.open(notes.session.documents().at(1).id));
    EXPECT_FALSE(second());
}

TEST(DocumentSessionTest, TheListIsReadOnceOnAWorkerWhenFirstNeeded)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    notes.session.loadWhenNeeded(notes, QString());
    notes.session.loadWhenNeeded(notes, QString()); // under way
    EXPECT_FALSE(notes.session.isLoaded());
    EXPECT_FALSE(notes.session.selected());
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.isLoaded(); }));
    EXPECT_EQ(notes.session.documents().size(), 2);
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("a"));
    EXPECT_EQ(notes.opened, 1);
    notes.session.loadWhenNeeded(notes, QString()); // read already
    EXPECT_TRUE(TestSupport::settle());
    EXPECT_EQ(notes.reads, 1);
    EXPECT_EQ(notes.readsOnWorker.loadAcquire(), 1);
    // The note it opened was read whole on a worker too, and only that one.
    EXPECT_EQ(notes.newestReads, 1);
    EXPECT_EQ(notes.newestReadsOnWorker.loadAcquire(), 1);
    EXPECT_EQ(notes.wholeReads, 0);
}

TEST(DocumentSessionTest, TheFirstDocumentOpensWhileTheListIsRead)
{
    QSemaphore gate;
    Notes notes;
    notes.gate = &gate;
    notes.stored = { note("a", "甲"), note("b", "乙") };
    notes.session.loadWhenNeeded(notes, QString());
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.readsOnWorker.loadAcquire() == 1; }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.selected().has_value(); }));
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("a"));
    EXPECT_FALSE(notes.session.isLoaded());
    EXPECT_TRUE(notes.session.documents().isEmpty());

    // Renamed and stored after the list was read: the list shows what was stored.
    Note renamed = *notes.session.selected();
    renamed.title = QStringLiteral("甲二");
    notes.session.commit(renamed);
    ASSERT_TRUE(notes.session.saveNow());
    gate.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.isLoaded(); }));
    ASSERT_EQ(notes.session.documents().size(), 2);
    EXPECT_EQ(notes.session.documents().first().title, QStringLiteral("甲二"));
    EXPECT_EQ(notes.session.selected()->title, QStringLiteral("甲二"));
    EXPECT_EQ(notes.opened, 1);
    EXPECT_EQ(notes.wholeReads, 0);
}

TEST(DocumentSessionTest, ADocumentIsReadWholeOnlyWhenItOpens)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙"), note("c", "丙") };
    notes.session.load(QString());
    EXPECT_EQ(notes.session.documents().size(), 3);
    EXPECT_EQ(notes.wholeReads, 1) << "the first, opened";

    // Opening the open one again reads what its pending changes were stored as.
    notes.edit(QStringLiteral("一"));
    ASSERT_TRUE(notes.session.open(QStringLiteral("a")));
    EXPECT_EQ(notes.session.selected()->text, QStringLiteral("一"));
    EXPECT_FALSE(notes.session.hasUnsavedChanges());
    EXPECT_EQ(notes.wholeReads, 2);

    // A document no longer stored does not open, and the open one stays.
    EXPECT_FALSE(notes.session.open(QStringLiteral("gone")));
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("a"));
    ASSERT_TRUE(notes.session.open(QStringLiteral("c")));
    EXPECT_EQ(notes.session.selected()->title, QStringLiteral("丙"));
    EXPECT_EQ(notes.wholeReads, 4);
}

TEST(DocumentSessionTest, TheStoredDocumentsAreCountedUntilTheListIsRead)
{
    Notes notes;
    notes.stored = { note("a", "甲"), note("b", "乙"), note("c", "丙") };
    EXPECT_EQ(notes.session.documentCount(), 0);
    int listChanges = 0;
    QObject::connect(&notes, &Notes::listChanged, &notes, [&] { ++listChanges; });
    notes.session.countWhenNeeded(notes);
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.session.documentCount() == 3; }));
    EXPECT_EQ(listChanges, 1);
    EXPECT_FALSE(notes.session.isLoaded());
    EXPECT_EQ(notes.reads, 0);
    EXPECT_EQ(notes.wholeReads, 0);

    // Once listed, the list counts, and follows what is deleted; no more counting.
    notes.session.load(QString());
    notes.session.remove(QStringLiteral("b"), QString());
    EXPECT_EQ(notes.session.documentCount(), 2);
    notes.session.countWhenNeeded(notes);
    EXPECT_TRUE(TestSupport::settle());
    EXPECT_EQ(notes.counts, 1);
}

TEST(DocumentSessionTest, AListReadMeanwhileWinsOverTheWorkersList)
{
    QSemaphore gate;
    Notes notes;
    notes.gate = &gate;
    notes.stored = { note("a", "甲") };
    notes.session.loadWhenNeeded(notes, QString());
    ASSERT_TRUE(TestSupport::waitFor([&] { return notes.readsOnWorker.loadAcquire() == 1; }));
    notes.stored = { note("b", "乙") };
    notes.session.load(QString());
    EXPECT_TRUE(notes.session.isLoaded());
    gate.release();
    EXPECT_TRUE(TestSupport::settle());
    ASSERT_EQ(notes.session.documents().size(), 1);
    EXPECT_EQ(notes.session.documents().first().id, QStringLiteral("b"));
    EXPECT_EQ(notes.session.selected()->id, QStringLiteral("b"));

    // A view model gone before its list arrives takes the list with it.
    {
        Notes gone;
        gone.gate = &gate;
        gone.session.loadWhenNeeded(gone, QString());
        ASSERT_TRUE(TestSupport::waitFor([&] { return gone.readsOnWorker.loadAcquire() == 1; }));
        gate.release();
    }
    EXPECT_TRUE(TestSupport::settle());
}

} // namespace

#include "DocumentSessionTest.moc"
