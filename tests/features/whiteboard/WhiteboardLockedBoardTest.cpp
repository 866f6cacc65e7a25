// The whiteboard while another process holds the store's lock files: the autosave, and the save
// a page left starts, wait for the locks off the window's thread, so the window goes on and
// changes made meanwhile are shown at once and stay pending; a lock held on and on makes the save
// fail at its deadline, told once, and the retry writes it once the lock is gone. Coming back to
// the page, the user's save, opening another board and closing never hold the window's thread,
// nor does its first appearance: the board shows once its files read.
#include "features/whiteboard/WhiteboardViewModel.h"

#include "WhiteboardTestHelpers.h"

#include "support/HeldFileLock.h"
#include "support/LongestTurn.h"
#include "support/Waiting.h"

#include <QTest>

using namespace WhiteboardTest;
using TestSupport::HeldFileLock;

namespace {

TEST(WhiteboardLockedBoardTest, AutosavesNeverHoldTheWindowWhileAnotherProcessHoldsTheBoard)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    ASSERT_TRUE(entry);
    WhiteboardViewModel vm(*store);
    QStringList toasts;
    vm.onShowToast = [&](const QString &text, ToastKind) { toasts << text; };
    ASSERT_TRUE(vm.openProject(entry->id));
    const qsizetype cards = vm.currentDocument()->cards.size();

    HeldFileLock lock(store.path(entry->folderName + QStringLiteral("/project.json.lock")));
    ASSERT_TRUE(lock.isHolding());
    vm.addCard();
    // Its autosave waits for the lock on a worker; the window goes on and shows the next change.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.isSaving(); }));
    EXPECT_TRUE(vm.isAutoSavePending());
    vm.addCard();
    EXPECT_EQ(vm.currentDocument()->cards.size(), cards + 2);
    EXPECT_EQ(vm.writeCount(), 0);
    EXPECT_TRUE(vm.hasUnsavedChanges());

    lock.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.hasUnsavedChanges(); }));
    EXPECT_FALSE(vm.isAutoSavePending());
    EXPECT_EQ(store->loadProject(entry->id)->cards.size(), cards + 2);
    EXPECT_EQ(vm.currentDocument()->cards.size(), cards + 2);
    EXPECT_TRUE(toasts.isEmpty());

    // Leaving the page starts the save at once without waiting for the lock; closing once it is
    // written has nothing left to write.
    HeldFileLock again(store.path(entry->folderName + QStringLiteral("/project.json.lock")));
    ASSERT_TRUE(again.isHolding());
    vm.addCard();
    vm.startSavingPendingEdits();
    // Started, still waiting for the lock: leaving did not wait for it.
    EXPECT_TRUE(vm.isSaving());
    EXPECT_TRUE(vm.isAutoSavePending());
    EXPECT_TRUE(vm.hasUnsavedChanges());
    const int written = vm.writeCount();
    again.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.isSaving(); }));
    EXPECT_TRUE(vm.savePendingEdits().isEmpty());
    EXPECT_EQ(vm.writeCount(), written + 1);
    EXPECT_EQ(store->loadProject(entry->id)->cards.size(), cards + 3);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST(WhiteboardLockedBoardTest, ALockHeldOnNeverStopsTheWindowAndTheRetryWritesOnceItEnds)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    const auto other = store->createProject(QStringLiteral("另一块"), QString());
    ASSERT_TRUE(entry && other);
    WhiteboardViewModel vm(*store);
    QStringList toasts;
    vm.onShowToast = [&](const QString &text, ToastKind) { toasts << text; };
    ASSERT_TRUE(vm.openProject(entry->id));
    const qsizetype cards = vm.currentDocument()->cards.size();

    HeldFileLock index(store.path(QStringLiteral("projects.json.lock")));
    HeldFileLock board(store.path(entry->folderName + QStringLiteral("/project.json.lock")));
    ASSERT_TRUE(index.isHolding() && board.isHolding());
    const TestSupport::LongestTurn turns;

    // The page is left: its save goes to a worker. It comes back: the list is read on a worker.
    vm.addCard();
    vm.startSavingPendingEdits();
    EXPECT_TRUE(vm.isSaving());
    vm.ensureProjectOpen();
    EXPECT_TRUE(vm.isReadingProjects());
    // 保存 and opening another board do not wait for that save: they fail, nothing is lost.
    vm.saveNowAndReport();
    EXPECT_FALSE(vm.openProject(other->id));
    EXPECT_EQ(vm.currentDocument()->id, entry->id);
    EXPECT_EQ(vm.currentDocument()->cards.size(), cards + 1);
    // Closing now: the board cannot be written, so the window asks first.
    EXPECT_EQ(vm.savePendingEdits(), QStringList { QStringLiteral("卡片白板「板」") });

    // The worker's wait has a deadline too: the save fails into the retry.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.isSaving() && !vm.isReadingProjects(); }));
    EXPECT_TRUE(vm.hasUnsavedChanges());
    EXPECT_TRUE(vm.isRetryPending());
    EXPECT_EQ(vm.projects().size(), 2) << "the list read without the lock";
    // Closing again writes on the window's thread, and gives up at its own short deadline.
    EXPECT_EQ(vm.savePendingEdits(), QStringList { QStringLiteral("卡片白板「板」") });
    EXPECT_LT(turns.longestMs(), 500);
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("卡片白板保存失败：上一次保存仍在等待写入"),
            QStringLiteral("当前白板保存失败，未切换") }))
        << "the save's failure is told once";
    const QByteArray file = store.read(entry->folderName + QStringLiteral("/project.json"));
    EXPECT_EQ(WhiteboardJson::decodeDocument(std::string_view(file.constData(), file.size()))
                  ->cards.size(),
        cards);

    index.release();
    board.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.hasUnsavedChanges(); }));
    EXPECT_EQ(store->loadProject(entry->id)->cards.size(), cards + 1);
    EXPECT_EQ(toasts.size(), 2) << "no success toast for a retry";
    EXPECT_TRUE(vm.savePendingEdits().isEmpty());
    EXPECT_TRUE(vm.openProject(other->id));
    EXPECT_LT(turns.longestMs(), 500);
}

TEST(WhiteboardLockedBoardTest, TheFirstAppearanceReadsTheBoardOffTheWindowWhileTheStoreIsLocked)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    ASSERT_TRUE(entry);
    WhiteboardViewModel vm(*store);
    QStringList toasts;
    vm.onShowToast = [&](const QString &text, ToastKind) { toasts << text; };

    HeldFileLock index(store.path(QStringLiteral("projects.json.lock")));
    HeldFileLock board(store.path(entry->folderName + QStringLiteral("/project.json.lock")));
    ASSERT_TRUE(index.isHolding() && board.isHolding());
    const TestSupport::LongestTurn turns;
    vm.ensureProjectOpen();
    EXPECT_TRUE(vm.isOpeningFirstProject());
    EXPECT_FALSE(vm.currentDocument());
    vm.ensureProjectOpen(); // the page shown again meanwhile: the same read goes on

    // The files are replaced whole: past its deadline the worker reads them without the locks.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.currentDocument().has_value(); }));
    EXPECT_FALSE(vm.isOpeningFirstProject());
    EXPECT_EQ(vm.currentDocument()->id, entry->id);
    EXPECT_EQ(vm.projects().size(), 1);
    EXPECT_TRUE(vm.isWhiteboardActive());
    EXPECT_LT(turns.longestMs(), 500);
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
