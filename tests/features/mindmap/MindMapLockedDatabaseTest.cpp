// The mind-map page while another program holds the database locked: its autosave and the
// retries of a failed save wait for the lock off the window's thread, so the window goes on
// while they wait; the change is stored once the lock is gone, and the failure is told once.
// Opening another map, deleting one and closing wait for that save only a moment: they fail,
// nothing is lost. What the window's thread asks of the database itself waits for the lock only
// a moment too, and never behind a worker's wait.
#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"

#include "MindMapTestHelpers.h"
#include "support/BadDatabases.h"
#include "support/LongestTurn.h"
#include "support/Waiting.h"

#include "core/DatabaseManager.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace MindMapTest;

namespace {

TEST(MindMapLockedDatabaseTest, AutosavesAndRetriesNeverHoldTheWindowWhileTheDatabaseIsLocked)
{
    reset();
    const MindMapDocument stored = document(QStringLiteral("计划"), 1000);
    ASSERT_TRUE(MindMapRepository::shared().upsert(stored));
    QStringList toasts;
    MindMapViewModel viewModel(
        MindMapRepository::shared(), [&](const QString &text, ToastKind) { toasts << text; });
    viewModel.loadDocuments();
    ASSERT_TRUE(viewModel.selectedDocument());

    BadDatabases::ExclusiveHolder lock(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(lock.isHolding());
    viewModel.renameCurrentDocument(QStringLiteral("锁住时改名"));
    // While its autosave waits for the lock, the window goes on: a change is shown at once.
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.isSaving(); }));
    viewModel.renameCurrentDocument(QStringLiteral("锁住时再改名"));
    EXPECT_EQ(viewModel.selectedDocument()->title, QStringLiteral("锁住时再改名"));

    // The autosave waits out the lock and fails, told once; the retry is due later.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList({ QStringLiteral("保存导图失败") }));
    EXPECT_TRUE(viewModel.hasUnsavedChanges());
    lock.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel.hasUnsavedChanges(); }));
    EXPECT_EQ(MindMapRepository::shared().fetch(stored.id)->title, QStringLiteral("锁住时再改名"));
    EXPECT_EQ(toasts.size(), 1);
}

TEST(MindMapLockedDatabaseTest, OpeningDeletingAndClosingNeverWaitLongForASaveHeldByTheLock)
{
    reset();
    const MindMapDocument open = document(QStringLiteral("计划"), 2000);
    const MindMapDocument other = document(QStringLiteral("另一张"), 1000);
    ASSERT_TRUE(MindMapRepository::shared().upsert(open));
    ASSERT_TRUE(MindMapRepository::shared().upsert(other));
    QStringList toasts;
    MindMapViewModel viewModel(
        MindMapRepository::shared(), [&](const QString &text, ToastKind) { toasts << text; });
    viewModel.loadDocuments();
    ASSERT_TRUE(viewModel.selectedDocument());
    ASSERT_EQ(viewModel.selectedDocument()->id, open.id);

    BadDatabases::ExclusiveHolder lock(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(lock.isHolding());
    viewModel.renameCurrentDocument(QStringLiteral("锁住时改名"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.isSaving(); }));
    const TestSupport::LongestTurn turns;

    // The open map's save still waits for the lock: the other map does not open, it is not
    // deleted, and closing finds the change unwritten (the window asks), all in one short turn.
    ASSERT_TRUE(turns.runAsATurn([&] {
        EXPECT_FALSE(viewModel.selectDocument(other.id));
        EXPECT_EQ(viewModel.selectedDocument()->id, open.id);
        viewModel.deleteDocument(other.id);
        EXPECT_EQ(viewModel.documents().size(), 2);
        EXPECT_EQ(
            viewModel.savePendingEdits(), QStringList { QStringLiteral("思维导图「锁住时改名」") });
    }));
    EXPECT_TRUE(viewModel.isSaving()) << "all of it within the save's own wait";
    EXPECT_LT(turns.longestMs(), 500);
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("保存导图失败：上一次保存仍在等待写入"),
            QStringLiteral("删除导图失败") }));

    lock.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel.hasUnsavedChanges(); }));
    EXPECT_EQ(MindMapRepository::shared().fetch(open.id)->title, QStringLiteral("锁住时改名"));
    EXPECT_TRUE(MindMapRepository::shared().fetch(other.id));
    EXPECT_TRUE(viewModel.savePendingEdits().isEmpty());
}

} // namespace

TEST(MindMapLockedDatabaseTest, WhatTheWindowAsksOfALockedDatabaseFailsAtOnceForTheRetry)
{
    reset();
    const MindMapDocument open = document(QStringLiteral("计划"), 2000);
    const MindMapDocument other = document(QStringLiteral("另一张"), 1000);
    ASSERT_TRUE(MindMapRepository::shared().upsert(open));
    ASSERT_TRUE(MindMapRepository::shared().upsert(other));
    QStringList toasts;
    MindMapViewModel viewModel(
        MindMapRepository::shared(), [&](const QString &text, ToastKind) { toasts << text; });
    viewModel.loadDocuments();
    ASSERT_EQ(viewModel.selectedDocument()->id, open.id);

    BadDatabases::ExclusiveHolder lock(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(lock.isHolding());
    const TestSupport::LongestTurn turns;
    viewModel.renameCurrentDocument(QStringLiteral("锁住时改名"));
    // While the autosave waits for the lock on the queue, the window reads the list without
    // waiting behind it: the autosave gives way and fails, for its retry.
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.isSaving(); }));
    ASSERT_TRUE(turns.runAsATurn([&] {
        viewModel.setDocumentSearchText(QStringLiteral("另一"));
        viewModel.loadDocuments();
    }));
    EXPECT_EQ(viewModel.documents().size(), 1);
    ASSERT_TRUE(turns.runAsATurn([&] {
        viewModel.setDocumentSearchText(QString());
        viewModel.loadDocuments();
    }));
    EXPECT_EQ(viewModel.documents().size(), 2);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel.isSaving(); }));
    EXPECT_EQ(viewModel.selectedDocument()->id, open.id);
    EXPECT_TRUE(viewModel.hasUnsavedChanges());

    // No save is going on: the saves the window's thread makes itself wait only a moment.
    toasts.clear();
    ASSERT_TRUE(turns.runAsATurn([&] { EXPECT_FALSE(viewModel.selectDocument(other.id)); }));
    ASSERT_TRUE(turns.runAsATurn([&] { EXPECT_FALSE(viewModel.selectDocument(open.id)); }));
    ASSERT_TRUE(turns.runAsATurn([&] { EXPECT_FALSE(viewModel.saveCurrentDocument(false)); }));
    EXPECT_LT(turns.longestMs(), 500);
    EXPECT_EQ(toasts, QStringList(3, QStringLiteral("保存导图失败")));
    EXPECT_EQ(viewModel.selectedDocument()->title, QStringLiteral("锁住时改名"));
    EXPECT_TRUE(viewModel.hasUnsavedChanges());
    EXPECT_TRUE(viewModel.isAutoSavePending()) << "the retry takes it";

    lock.release();
    EXPECT_TRUE(viewModel.saveCurrentDocument(false));
    EXPECT_EQ(MindMapRepository::shared().fetch(open.id)->title, QStringLiteral("锁住时改名"));
}
