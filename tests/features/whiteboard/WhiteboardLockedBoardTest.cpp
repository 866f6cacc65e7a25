// The whiteboard while another process holds its board file's lock: the autosave, and the save
// a page left starts, wait for the lock off the window's thread, so the window goes on and
// changes made meanwhile are shown at once and stay pending; all of them are written once the
// lock is gone, and closing finishes a save still going on.
#include "features/whiteboard/WhiteboardViewModel.h"

#include "WhiteboardTestHelpers.h"

#include "support/Waiting.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace WhiteboardTest;

namespace {

// flock(1) holding the lock file, as another program using the store would, until release()
// (or for 30 s at the most).
class HeldLock final
{
public:
    explicit HeldLock(const QString &lockFile)
    {
        const QString marker = m_folder.filePath(QStringLiteral("taken"));
        m_flock.start(QStringLiteral("flock"),
            { lockFile, QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("touch '%1'; timeout 30 cat >/dev/null").arg(marker) });
        m_holding = m_flock.waitForStarted()
            && TestSupport::waitFor([&] { return QFileInfo::exists(marker); }, 20000);
    }
    ~HeldLock() { release(); }

    bool isHolding() const { return m_holding; }
    void release()
    {
        if (m_flock.state() == QProcess::NotRunning)
            return;
        m_flock.closeWriteChannel();
        m_flock.waitForFinished();
        m_holding = false;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_flock;
    bool m_holding = false;
};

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

    HeldLock lock(store.path(entry->folderName + QStringLiteral("/project.json.lock")));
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
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.hasUnsavedChanges(); }, 10000));
    EXPECT_FALSE(vm.isAutoSavePending());
    EXPECT_EQ(store->loadProject(entry->id)->cards.size(), cards + 2);
    EXPECT_EQ(vm.currentDocument()->cards.size(), cards + 2);
    EXPECT_TRUE(toasts.isEmpty());

    // Leaving the page starts the save at once without waiting for the lock; closing afterwards
    // finishes it.
    HeldLock again(store.path(entry->folderName + QStringLiteral("/project.json.lock")));
    ASSERT_TRUE(again.isHolding());
    vm.addCard();
    vm.startSavingPendingEdits();
    // Started, still waiting for the lock: leaving did not wait for it.
    EXPECT_TRUE(vm.isSaving());
    EXPECT_TRUE(vm.isAutoSavePending());
    EXPECT_TRUE(vm.hasUnsavedChanges());
    again.release();
    const int written = vm.writeCount();
    EXPECT_TRUE(vm.savePendingEdits().isEmpty());
    EXPECT_EQ(vm.writeCount(), written + 1);
    EXPECT_EQ(store->loadProject(entry->id)->cards.size(), cards + 3);
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
