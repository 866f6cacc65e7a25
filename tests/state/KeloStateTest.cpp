#include "state/KeloState.h"
#include "state/DemoData.h"
#include "state/FileHandOff.h"
#include "state/NavigationSections.h"

#include "core/DatabaseManager.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosFeature.h"
#include "features/memos/MemosViewModel.h"
#include "features/todos/TodoRepository.h"
#include "features/todos/TodosFeature.h"
#include "features/todos/TodosViewModel.h"
#include "platform/Preferences.h"
#include "support/BadDatabases.h"
#include "support/Waiting.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<FeatureModel> features()
{
    return { MemosFeature::model(), TodosFeature::model() };
}

// Removes the legacy key as well, so that no value an earlier test saved can decide which sections
// a new state starts with.
void clearNavigationPreferences()
{
    for (const char *key : { NavigationSections::visibleStorageKey,
             NavigationSections::orderStorageKey, NavigationSections::legacyVisibleStorageKey })
        Preferences::shared().remove(QString::fromLatin1(key));
}

// Only builds URLs and makes no files, so what the tests expect of a plan rests on the names
// alone.
QList<QUrl> files(const QStringList &names)
{
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/tmp/") + name));
    return urls;
}

} // namespace

TEST(KeloStateTest, StartsOnMemosWithTheSavedSections)
{
    clearNavigationPreferences();
    Preferences::shared().set(QString::fromLatin1(NavigationSections::visibleStorageKey),
        QStringList { "todos", "calendar" });
    KeloState state(features());
    // Memos is selected although the saved list leaves it out.
    EXPECT_EQ(state.selectedNav(), NavSection::memos);
    EXPECT_FALSE(state.isToastVisible());
    EXPECT_TRUE(state.toastMessage().isEmpty());
    EXPECT_EQ(state.orderedNavSections(),
        (QList<NavSection> { NavSection::todos, NavSection::calendar }));
    // The saved list limits what is shown, while the full order keeps its default.
    EXPECT_EQ(state.navSectionsOrder(), defaultNavSections());
}

TEST(KeloStateTest, ToastReplacesTextAndHidesTwoPointFourSecondsAfterTheLastCall)
{
    KeloState state(features());
    QSignalSpy changes(&state, &KeloState::changed);
    state.showToast(QStringLiteral("第一条"));
    EXPECT_TRUE(state.isToastVisible());
    EXPECT_EQ(state.toastMessage(), QStringLiteral("第一条"));
    // A lower bound, since one toast may cause more than one signal.
    EXPECT_GE(changes.count(), 1);
    EXPECT_GT(state.toastRemainingMs(), 0);
    EXPECT_LE(state.toastRemainingMs(), KeloState::toastDurationMs);

    // Once part of the first toast's time has gone, a second one replaces its text and starts
    // the count again.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return state.toastRemainingMs() < KeloState::toastDurationMs / 2; }, 60000));
    // Taken when less than half the time is left. If the second toast only swapped the text, the
    // remaining time could not rise above this value; a restarted count puts it back near the full
    // duration.
    const int leftOfFirst = state.toastRemainingMs();
    state.showToast(QStringLiteral("第二条"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("第二条"));
    EXPECT_TRUE(state.isToastVisible());
    EXPECT_GT(state.toastRemainingMs(), leftOfFirst);
    EXPECT_LE(state.toastRemainingMs(), KeloState::toastDurationMs);

    // When its time is up it hides by itself, keeping its text.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !state.isToastVisible(); }, 60000));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("第二条"));
    // Hidden is told by -1, not 0: no countdown is running, though the text is still there.
    EXPECT_EQ(state.toastRemainingMs(), -1);
}

// Visibility is a state of its own and does not follow from the text, so even a null string shows
// a toast.
TEST(KeloStateTest, EmptyToastStillShows)
{
    KeloState state(features());
    state.showToast(QString());
    EXPECT_TRUE(state.isToastVisible());
}

TEST(KeloStateTest, HidingSectionsMovesTheSelectionAndRefusesTheLast)
{
    clearNavigationPreferences();
    // Three visible sections let the test hide two and then meet the refusal at the last one.
    Preferences::shared().set(QString::fromLatin1(NavigationSections::visibleStorageKey),
        QStringList { "memos", "todos", "calendar" });
    KeloState state(features());
    QSignalSpy sections(&state, &KeloState::navSectionsChanged);

    state.toggleNavSectionVisibility(NavSection::todos, false);
    EXPECT_EQ(state.selectedNav(), NavSection::memos); // another section: selection kept
    state.toggleNavSectionVisibility(NavSection::memos, false);
    EXPECT_EQ(state.selectedNav(), NavSection::calendar); // the first still listed
    EXPECT_EQ(sections.count(), 2);

    // Refused: the list stays as it is, a toast says why, and the signal count below remains at 2.
    state.toggleNavSectionVisibility(NavSection::calendar, false);
    EXPECT_EQ(state.orderedNavSections(), QList<NavSection> { NavSection::calendar });
    EXPECT_TRUE(state.isToastVisible());
    EXPECT_EQ(state.toastMessage(), QStringLiteral("至少需保留一个可见功能入口"));
    EXPECT_EQ(sections.count(), 2);

    // Memos returns ahead of calendar, at its place in the kept order, and is not appended at the
    // end.
    state.toggleNavSectionVisibility(NavSection::memos, true);
    EXPECT_EQ(state.orderedNavSections(),
        (QList<NavSection> { NavSection::memos, NavSection::calendar }));
}

TEST(KeloStateTest, ResetAndShowAllToastAndKeepThePage)
{
    clearNavigationPreferences();
    KeloState state(features());
    // A page other than the starting one, so that a reset which also moved the selection would be
    // noticed.
    state.setSelectedNav(NavSection::calendar);
    // With false as the last argument allApps lands before memos, as the check on the first
    // section below shows.
    state.moveNavSection(NavSection::allApps, NavSection::memos, false);
    state.toggleNavSectionVisibility(NavSection::todos, false);

    state.showAllNavSections();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已启用全部功能入口"));
    // Showing everything changes visibility only, so the moved section is still first.
    EXPECT_EQ(state.orderedNavSections().first(), NavSection::allApps);

    state.resetNavSections();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已恢复默认功能次序与显隐"));
    // The reset undoes the move as well as the hiding.
    EXPECT_EQ(state.orderedNavSections(), defaultNavSections());
    EXPECT_EQ(state.selectedNav(), NavSection::calendar);
}

TEST(KeloStateTest, SelectingASectionNotifiesOnlyOnChange)
{
    KeloState state(features());
    QSignalSpy selected(&state, &KeloState::selectedNavChanged);
    // Memos is already selected at the start, so this must stay silent.
    state.setSelectedNav(NavSection::memos);
    EXPECT_EQ(selected.count(), 0);
    state.setSelectedNav(NavSection::apis);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(state.selectedNav(), NavSection::apis);
}

TEST(FileHandOffTest, ExtensionSets)
{
    using namespace FileHandOff;
    // The sets differ on purpose of use: svg is taken for batch work but not for stitching, and
    // gif is not taken for PDF.
    EXPECT_EQ(supportedBatchImageExts().size(), 9);
    EXPECT_EQ(supportedStitchImageExts().size(), 8);
    EXPECT_EQ(supportedImageToPdfExts().size(), 7);
    EXPECT_TRUE(supportedBatchImageExts().contains("svg"));
    EXPECT_FALSE(supportedStitchImageExts().contains("svg"));
    EXPECT_FALSE(supportedImageToPdfExts().contains("gif"));
    // No receiver takes the short spelling "tif", so a file named photo.tif is left out, as the
    // table below also expects.
    for (Receiver receiver :
        { Receiver::batchStudio, Receiver::stitchStudio, Receiver::imageToPdf })
        EXPECT_FALSE(supportedExtensions(receiver).contains("tif"));
}

TEST(FileHandOffTest, PlanTable)
{
    using FileHandOff::Receiver;
    // One row of the table. The accepted and left-out counts add up to the number of names.
    struct Case
    {
        Receiver receiver;
        QStringList names;
        int accepted;
        int leftOut;
        QString toast;
    };
    // In the row with a.svg and b.gif, stitching leaves out the svg and takes the gif, giving 1
    // and 1 and a toast with the filtered count in brackets. IMG.JPG and a.BMP show that case does
    // not matter, and "readme" that a name without an extension is left out. The batch toast also
    // ends in different words when nothing was filtered.
    const std::vector<Case> cases = {
        { Receiver::batchStudio, { "a.png", "IMG.JPG", "notes.txt" }, 2, 1,
            "已将 2 张图片导入批量处理 (已过滤 1 个非图片文件)" },
        { Receiver::batchStudio, { "a.svg", "b.gif" }, 2, 0, "已将 2 张图片导入批量处理工坊" },
        { Receiver::batchStudio, { "photo.tif" }, 0, 1, "所选文件中没有支持批量处理的图片格式" },
        { Receiver::stitchStudio, { "a.svg", "b.gif" }, 1, 1,
            "已将 1 张图片导入拼图工坊 (已过滤 1 个不支持文件)" },
        { Receiver::stitchStudio, { "a.heic" }, 1, 0, "已将 1 张图片导入拼图工坊" },
        { Receiver::stitchStudio, { "readme" }, 0, 1, "所选文件中没有支持拼图的图片格式" },
        { Receiver::imageToPdf, { "a.gif", "b.webp", "c.svg" }, 1, 2,
            "已将 1 张图片导入图片转PDF (已过滤 2 个不支持文件)" },
        { Receiver::imageToPdf, { "a.BMP" }, 1, 0, "已将 1 张图片导入图片转PDF" },
        { Receiver::imageToPdf, { "a.gif" }, 0, 1,
            "所选文件中没有支持转PDF的图片格式 (支持 JPG, PNG, WEBP, HEIC, TIFF, BMP)" },
    };
    for (const Case &c : cases) {
        // Adds the row's names to any failure message of this round.
        SCOPED_TRACE(c.names.join(',').toStdString());
        const auto plan = FileHandOff::plan(c.receiver, files(c.names));
        EXPECT_FALSE(plan.ignored);
        EXPECT_EQ(plan.accepted.size(), c.accepted);
        EXPECT_EQ(plan.leftOut, c.leftOut);
        EXPECT_EQ(plan.toast, c.toast);
        EXPECT_EQ(plan.proceeds(), c.accepted > 0);
    }
    // An empty list is ignored without a word, unlike a list with nothing usable, which gets a
    // toast.
    const auto empty = FileHandOff::plan(Receiver::batchStudio, {});
    EXPECT_TRUE(empty.ignored);
    EXPECT_TRUE(empty.toast.isEmpty());
}

TEST(KeloStateTest, HandOffWithNothingSupportedToastsAndStays)
{
    KeloState state(features());
    // Handing over nothing shows no toast, so the one checked below can only come from the second
    // call.
    state.sendFilesToBatchStudio({});
    EXPECT_FALSE(state.isToastVisible());
    state.sendFilesToImageToPdf(files({ "a.gif", "b.txt" }));
    EXPECT_EQ(state.toastMessage(),
        QStringLiteral("所选文件中没有支持转PDF的图片格式 (支持 JPG, PNG, WEBP, HEIC, TIFF, BMP)"));
    EXPECT_EQ(state.selectedNav(), NavSection::memos);
}

TEST(KeloStateTest, ViewModelToastsAndChangesReachTheState)
{
    KeloState state(features());
    QSignalSpy changes(&state, &KeloState::changed);
    // Calls the callback the state installed, just as the view model would.
    state.viewModel<MemosViewModel>().onShowToast(QStringLiteral("已保存笔记"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已保存笔记"));
    state.viewModel<TodosViewModel>().onShowToast(QStringLiteral("已添加待办"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已添加待办"));

    // A change of a wired view model reaches the state at once, not on a later turn.
    changes.clear();
    // The item is handed straight to the state and never saved here, so opening its details cannot
    // depend on finding it in the database.
    TodoItem todo;
    todo.id = TodoItem::newId();
    todo.title = QStringLiteral("整理发票");
    state.openTodoDetail(todo);
    // No event loop turn lies between the call and this check.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(state.viewModel<TodosViewModel>().selectedTodo(), todo);
    EXPECT_TRUE(state.viewModel<TodosViewModel>().isTodoDetailDrawerOpen());
}

TEST(KeloStateTest, ActivationReloadsWhatAnotherProcessWrote)
{
    KeloState state(features());
    MemosViewModel &memos = state.viewModel<MemosViewModel>();
    // The first activation comes while the memos are read at start: it reads nothing more.
    state.reloadOnActivation();
    ASSERT_TRUE(TestSupport::waitFor([&] { return memos.hasLoadedMemos(); }));
    // Attached only after the first read has finished, so its signals are not counted. Settling
    // then gives a second read, if the early activation had queued one, the chance to show.
    QSignalSpy reads(&memos, &MemosViewModel::memosChanged);
    TestSupport::settle();
    EXPECT_EQ(reads.count(), 0);
    // Counts are compared with these, because the database may already hold rows from other tests.
    const qsizetype before = memos.allMemos().size();
    const qsizetype todos = state.viewModel<TodosViewModel>().allTodos().size();

    // As the browser extension's host does: its own process, straight into the database.
    ASSERT_TRUE(MemoTest::otherProgram(
        QStringLiteral("INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
                       "created_at, updated_at) VALUES ('CLIP-1', '剪藏的网页', '[]', '[]', 0, "
                       "strftime('%s','now'), strftime('%s','now'));")));
    // Saved through the repository and not the view model, so the view model's list does not learn
    // of it.
    TodoItem todo;
    todo.id = TodoItem::newId();
    todo.title = QStringLiteral("别处添加的待办");
    todo.createdAt = todo.updatedAt = Date::now();
    ASSERT_TRUE(TodoRepository::shared().saveTodo(todo));
    // Still the old list: a write from elsewhere is seen only after a reload.
    EXPECT_EQ(memos.allMemos().size(), before);

    state.reloadOnActivation();
    // Checked without waiting, so this reload has to be complete when the call returns, unlike the
    // read at start.
    EXPECT_EQ(memos.allMemos().size(), before + 1);
    EXPECT_EQ(state.viewModel<TodosViewModel>().allTodos().size(), todos + 1);
}

// What another program's lock refuses is tried again, with the event loop running in between, for
// as long as it is given: named when the lock outlasts it, written once the lock is gone.
TEST(KeloStateTest, PendingWorkIsTriedAgainWithinItsTimeAndNamedWhenStillRefused)
{
    // The stored list is checked for exactly one memo at the end, so the test needs an empty
    // start.
    MemoTest::reset();
    KeloState state(features());
    auto &memos = state.viewModel<MemosViewModel>();
    // Held through a pointer so that the lock can be let go in the middle of the test.
    auto held
        = std::make_unique<BadDatabases::ExclusiveHolder>(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held->isHolding());
    memos.setNewMemoText(QStringLiteral("等锁"));
    // Creating succeeds although the database is locked: the memo is accepted first and its write
    // stays pending.
    ASSERT_TRUE(memos.createMemo());
    // The lock outlasts the 1000 ms, so the answer lists the unsaved work by kind and text.
    EXPECT_EQ(state.savePendingWorkWithin(1000), QStringList { QStringLiteral("笔记「等锁」") });

    held.reset();
    // An empty list means that nothing is left unsaved.
    EXPECT_TRUE(state.savePendingWorkWithin(KeloState::sessionEndWaitMs).isEmpty());
    // Read from the repository, since the view model would show the memo even if it had never been
    // written.
    const QList<KeloMemo> stored = MemoRepository::shared().fetchMemos();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().content, QStringLiteral("等锁"));
}
