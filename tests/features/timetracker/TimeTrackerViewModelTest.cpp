/*
 * Drives the time tracker view model against the shared database with a clock the tests move by
 * hand. A test changes now and calls tick() to let the running duration catch up, then compares
 * three things: the view model's state, the rows in the repository and the toasts it raised. Rows
 * written directly through the repository are normally followed by loadData() so that the view
 * model sees them. Berlin time is set first because day, week and month totals depend on local
 * midnight.
 */
#include "features/timetracker/TimeTrackerViewModel.h"

#include "features/timetracker/TimeTrackerTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using TimeTest::finished;
using TimeTest::local;

namespace {

// Holds one view model, the controlled time and the record of toasts. The view model is built with
// the fixture, before SetUp gives it the clock and the toast callback.
class TimeTrackerViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TimeTest::useBerlinTime();
        // Read in Berlin, as every other time of the tests.
        now = local(2024, 3, 14, 12);
        // Clears rows and write failures left in the shared database before the test stores its
        // own.
        TimeTest::reset();
        prepare(viewModel);
    }
    void TearDown() override { TimeTest::reset(); }

    // Connects a view model to the fixture; a test that builds a second one must call this too.
    // The lambdas capture the fixture, so the clock reads the current value of now at each call,
    // and a change to now needs no further setup.
    void prepare(TimeTrackerViewModel &model)
    {
        model.setClock([this] { return now; });
        // Message and kind are appended together, but tests often take a message off toasts and
        // leave kinds alone. After that the two lists no longer match by index; only the last kind
        // still belongs to the newest toast.
        model.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts << message;
            kinds << kind;
        };
    }

    // Stores the entry without going through the view model, so no toast appears. EXPECT is used
    // because ASSERT cannot return from a function that has a result.
    TimeEntry saved(const TimeEntry &entry)
    {
        EXPECT_TRUE(repository.saveEntry(entry));
        return entry;
    }

    // Counts the stored entries that still run, read from the repository and not from the view
    // model's state.
    int storedWithoutEnd() const
    {
        int count = 0;
        for (const TimeEntry &entry : repository.fetchEntries())
            count += entry.endTime ? 0 : 1;
        return count;
    }

    double now = 0;
    TimeTrackerRepository &repository = TimeTrackerRepository::shared();
    TimeTrackerViewModel viewModel;
    QStringList toasts;
    QList<ToastKind> kinds;
};

} // namespace

TEST_F(TimeTrackerViewModelTest, StartStopAndDiscardTheRunningTimer)
{
    ASSERT_TRUE(
        repository.saveProject(TimeTest::project(QStringLiteral("P1"), QStringLiteral("Kelo"))));
    viewModel.loadData();
    // The spaces and the line break around the title are trimmed before it is stored and shown.
    viewModel.startTimer(
        QStringLiteral("  写文档 \n"), QStringLiteral("P1"), { QStringLiteral("Doc") }, true);
    ASSERT_TRUE(viewModel.runningTimeEntry());
    EXPECT_EQ(viewModel.runningTimeEntry()->description, QStringLiteral("写文档"));
    EXPECT_EQ(viewModel.runningTimeEntry()->projectName, QStringLiteral("Kelo"));
    // Taking the toast off leaves the list empty, so the comparison after the second start proves
    // that exactly one toast was added.
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已启动计时: 写文档"));

    // Starting again ends the first entry without a toast of its own.
    now += 0.5;
    // A blank title is stored as empty text; the placeholder appears only in the toast.
    viewModel.startTimer(QStringLiteral(" "), std::nullopt, {}, false);
    EXPECT_EQ(toasts, QStringList { QStringLiteral("已启动计时: 未命名事项") });
    EXPECT_EQ(storedWithoutEnd(), 1);
    const QList<TimeEntry> entries = repository.fetchEntries();
    ASSERT_EQ(entries.size(), 2);
    // The latest start comes first: index 0 is the blank entry, index 1 the one that was ended
    // after half a second.
    EXPECT_EQ(entries[0].description, QString());
    EXPECT_DOUBLE_EQ(entries[1].duration, 1) << "at least one second";

    now += 90;
    viewModel.tick();
    EXPECT_DOUBLE_EQ(viewModel.activeTimerDuration(), 90);
    viewModel.stopTimer(true);
    EXPECT_FALSE(viewModel.runningTimeEntry());
    EXPECT_DOUBLE_EQ(viewModel.activeTimerDuration(), 0);
    // 90 seconds read as one minute because this text drops seconds. The stop toast has its own
    // placeholder for a blank title, different from the one at the start.
    EXPECT_EQ(toasts.last(), QStringLiteral("已停止计时 (1分钟): 工时记录"));
    EXPECT_DOUBLE_EQ(repository.fetchEntries()[0].duration, 90);

    toasts.clear();
    viewModel.stopTimer(true);
    viewModel.discardTimer();
    EXPECT_TRUE(toasts.isEmpty()) << "nothing runs: nothing happens";

    viewModel.startTimer(QStringLiteral("丢掉"), std::nullopt, {}, false);
    // The id is copied first, since no running entry is left to ask after the discard.
    const QString id = viewModel.runningTimeEntry()->id;
    viewModel.discardTimer();
    EXPECT_EQ(toasts.last(), QStringLiteral("已放弃本次计时"));
    EXPECT_FALSE(viewModel.runningTimeEntry());
    // Discarding removes the row; it does not end it as a finished entry.
    for (const TimeEntry &entry : repository.fetchEntries())
        EXPECT_NE(entry.id, id);
}

TEST_F(TimeTrackerViewModelTest, ANewViewModelFindsTheRunningTimerAndKeepsCounting)
{
    saved(TimeTest::running(QStringLiteral("older"), now - 7200));
    const TimeEntry latest = saved(TimeTest::running(QStringLiteral("latest"), now - 60));
    saved(TimeTest::running(QStringLiteral("future"), now + 600));
    // A second view model on the same repository stands for the application after a restart: it
    // has to find the running timer from the stored rows alone.
    TimeTrackerViewModel restarted;
    prepare(restarted);
    restarted.loadData();
    // The latest start without an end runs, even one that starts later than now.
    ASSERT_TRUE(restarted.runningTimeEntry());
    EXPECT_EQ(restarted.runningTimeEntry()->description, QStringLiteral("future"));
    // The start lies 600 seconds ahead, so the duration is held at 0 instead of going negative.
    // After 660 seconds it is 660 - 600 = 60.
    EXPECT_DOUBLE_EQ(restarted.activeTimerDuration(), 0);
    now += 660;
    restarted.tick();
    EXPECT_DOUBLE_EQ(restarted.activeTimerDuration(), 60);

    // With the running entry deleted, the next latest one without an end takes over. It had run
    // for 60 seconds at the beginning, and 660 have passed: 720.
    restarted.deleteEntry(restarted.runningTimeEntry()->id);
    EXPECT_EQ(restarted.runningTimeEntry()->id, latest.id);
    EXPECT_DOUBLE_EQ(restarted.activeTimerDuration(), 720);
}

TEST_F(TimeTrackerViewModelTest, FailedWritesSayFailedAndKeepWhatIsStored)
{
    // The timer must run before the failure is installed, because the steps below need a running
    // entry that is already stored.
    viewModel.startTimer(QStringLiteral("跑"), std::nullopt, {}, false);
    const QString id = viewModel.runningTimeEntry()->id;
    toasts.clear();

    // Saving an existing entry is an upsert, so failing inserts also blocks ending the running
    // timer, not just storing a new one.
    TimeTest::failWrites("time_entries", "insert");
    viewModel.startTimer(QStringLiteral("new"), std::nullopt, {}, false);
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("启动计时失败"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_EQ(viewModel.runningTimeEntry()->id, id) << "nothing starts beside the entry that runs";
    EXPECT_EQ(repository.fetchEntries().size(), 1);
    viewModel.stopTimer(true);
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("停止计时失败"));
    EXPECT_TRUE(viewModel.runningTimeEntry()) << "still running, as stored";
    // The entry is passed unchanged: the write itself fails, whatever the content.
    viewModel.updateEntry(*viewModel.runningTimeEntry());
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("保存工时条目失败"));

    // The insert failure stays in force; this adds one for deletes, which discarding and deleting
    // depend on.
    TimeTest::failWrites("time_entries", "delete");
    viewModel.discardTimer();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("放弃计时失败"));
    viewModel.deleteEntry(id);
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("删除工时记录失败"));
    EXPECT_TRUE(viewModel.runningTimeEntry());

    TimeTest::failWrites("time_projects", "insert");
    EXPECT_FALSE(viewModel.saveProject(
        QStringLiteral("P"), QString(), QStringLiteral("D97B29"), std::nullopt));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("保存项目失败"));
    EXPECT_TRUE(viewModel.timeProjects().isEmpty());
}

TEST_F(TimeTrackerViewModelTest, ProjectsSaveInOrderAndDeleteIntoNoProject)
{
    // A blank name is refused without a toast; the result alone tells the caller.
    EXPECT_FALSE(viewModel.saveProject(
        QStringLiteral("  "), QString(), QStringLiteral("D97B29"), std::nullopt));
    EXPECT_TRUE(toasts.isEmpty());
    ASSERT_TRUE(viewModel.saveProject(
        QStringLiteral("  A  "), QStringLiteral(" c "), QStringLiteral("2E7D32"), std::nullopt));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已创建工时项目: A"));
    ASSERT_TRUE(viewModel.saveProject(
        QStringLiteral("B"), QString(), QStringLiteral("D97B29"), QStringLiteral("GONE")));
    // A copy, kept to compare with the project after the edit below.
    const TimeProject a = viewModel.timeProjects()[0];
    EXPECT_EQ(a.sortOrder, 1);
    EXPECT_EQ(a.client, QStringLiteral("c"));
    EXPECT_EQ(viewModel.timeProjects()[1].sortOrder, 2)
        << "a deleted project's id creates a new one";

    // Time moves on, so a createdAt that was wrongly renewed by the edit would differ from the one
    // in a.
    now += 10;
    ASSERT_TRUE(
        viewModel.saveProject(QStringLiteral("A2"), QString(), QStringLiteral("123456"), a.id));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已更新项目: A2"));
    const TimeProject edited = viewModel.timeProjects()[0];
    EXPECT_EQ(edited.id, a.id);
    EXPECT_EQ(edited.sortOrder, a.sortOrder);
    EXPECT_DOUBLE_EQ(edited.createdAt, a.createdAt);
    EXPECT_EQ(edited.colorHex, QStringLiteral("123456"));

    saved(finished(QStringLiteral("in A"), now - 100, now - 50, a.id));
    // The filter points at the project about to be deleted. It has to be cleared with it, or the
    // list would filter by an id that no longer exists.
    viewModel.setTimeProjectFilterId(a.id);
    viewModel.deleteProject(a.id);
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已删除项目"));
    EXPECT_FALSE(viewModel.timeProjectFilterId());
    // The entry was stored directly and is not loaded explicitly here; by now the view model lists
    // it, without its project.
    ASSERT_EQ(viewModel.timeEntries().size(), 1);
    EXPECT_FALSE(viewModel.timeEntries()[0].projectId);
}

TEST_F(TimeTrackerViewModelTest, TasksAndTheirSegments)
{
    ASSERT_TRUE(
        repository.saveProject(TimeTest::project(QStringLiteral("P1"), QStringLiteral("Kelo"))));
    // Entries form one task when trimmed description and project agree. These two differ in outer
    // spaces and in how é is encoded, yet belong together.
    const TimeEntry first = saved(
        finished(QStringLiteral("caf\u00e9 "), now - 5000, now - 4000, QStringLiteral("P1")));
    const TimeEntry second = saved(
        finished(QStringLiteral(" cafe\u0301"), now - 3000, now - 2000, QStringLiteral("P1")));
    saved(finished(QStringLiteral("café"), now - 2500, now - 2400)); // no project: another task
    // Two blank entries are stored, to show that blank titles do not group with each other.
    const TimeEntry blank = saved(finished(QStringLiteral(" "), now - 900, now - 800));
    saved(finished(QString(), now - 700, now - 600));
    viewModel.loadData();

    QList<TimeEntry> segments = viewModel.punchRecords(first);
    ASSERT_EQ(segments.size(), 2);
    // Segments are listed latest start first: second began 3000 seconds ago, first 5000.
    EXPECT_EQ(segments[0].id, second.id);
    EXPECT_EQ(viewModel.punchRecords(blank).size(), 1) << "a blank description is a task alone";
    TimeEntry outsider = finished(QStringLiteral("unlisted"), 0, 1);
    // An entry the view model does not hold is returned as its own single segment.
    EXPECT_EQ(viewModel.punchRecords(outsider), QList<TimeEntry> { outsider });

    // Half a second is raised to the one-second minimum, as the toast shows. The start is the
    // earliest of the task, so the new segment becomes the last in the list.
    EXPECT_TRUE(viewModel.addPunchRecord(first, now - 10000, now - 10000 + 0.5));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已为此事件补录一段打卡 (1秒)"));
    segments = viewModel.punchRecords(first);
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments.last().projectName, QStringLiteral("Kelo"));

    // Equal start and end are accepted and stored as one second; only an end before the start is
    // refused.
    EXPECT_TRUE(viewModel.updatePunchRecord(segments.last().id, now - 9000, now - 9000));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已更新打卡时间记录"));
    EXPECT_DOUBLE_EQ(viewModel.punchRecords(first).last().duration, 1);
    toasts.clear();
    // An unknown id changes nothing and raises no toast.
    viewModel.updatePunchRecord(QStringLiteral("nope"), 0, 10);
    EXPECT_TRUE(toasts.isEmpty());

    // The drawer follows its task: the remaining latest segment, then closed.
    viewModel.openDetailDrawer(second);
    // Two segments remain, started 5000 and 9000 seconds ago. The drawer moves to the later one,
    // which is first.
    viewModel.deletePunchRecord(second.id);
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已删除该条打卡记录"));
    ASSERT_TRUE(viewModel.selectedTimeEntry());
    EXPECT_EQ(viewModel.selectedTimeEntry()->id, first.id);

    viewModel.startTimer(first.description, first.projectId, {}, false);
    ASSERT_EQ(viewModel.punchRecords(first).size(), 3) << "the running segment joins its task";
    // The three segments are first, the one added by hand and the running one, so this also ends
    // the timer and closes the drawer.
    viewModel.deleteAllPunchRecords(first);
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已删除该事件的全部 3 条打卡记录"));
    EXPECT_FALSE(viewModel.runningTimeEntry());
    EXPECT_FALSE(viewModel.isDetailDrawerShown());
    // What remains is the entry with the same title but no project, and the two blank ones.
    EXPECT_EQ(viewModel.timeEntries().size(), 3);
}

// An entry or segment that would end before it starts is not stored as one second with a success
// toast: it is refused with the reason, and what is stored stays.
TEST_F(TimeTrackerViewModelTest, AnEndBeforeTheStartIsRefusedWithTheReason)
{
    const TimeEntry stored = saved(finished(QStringLiteral("task"), now - 500, now - 400));
    viewModel.loadData();
    TimeEntry backwards = stored;
    // The entry starts at now - 500, so this end lies 100 seconds before it.
    backwards.endTime = now - 600;
    TimeEntry manual = finished(QStringLiteral("manual"), now - 100, now - 200);
    // The four ways to store times by hand, each run against the same single stored entry. The
    // punch record update ends just one second early, so even the smallest whole-second reversal
    // is covered.
    const struct
    {
        const char *operation;
        std::function<bool()> run;
    } cases[] = {
        { "updateEntry", [&] { return viewModel.updateEntry(backwards); } },
        { "saveManualEntry", [&] { return viewModel.saveManualEntry(manual); } },
        { "updatePunchRecord",
            [&] { return viewModel.updatePunchRecord(stored.id, now - 500, now - 501); } },
        { "addPunchRecord",
            [&] { return viewModel.addPunchRecord(stored, now - 50, now - 3650); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        // Both lists are emptied per round, so the comparisons below prove one toast and one kind
        // for each operation.
        toasts.clear();
        kinds.clear();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(toasts, QStringList { QStringLiteral("结束时间不能早于开始时间") });
        EXPECT_EQ(kinds, QList<ToastKind> { ToastKind::warning });
        const QList<TimeEntry> entries = repository.fetchEntries();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0], stored);
    }
}

TEST_F(TimeTrackerViewModelTest, ReloadFollowsTheSelectedEntry)
{
    const TimeEntry a = saved(finished(QStringLiteral("task"), now - 500, now - 400));
    const TimeEntry b = saved(finished(QStringLiteral("task"), now - 300, now - 200));
    viewModel.loadData();
    // Selecting an entry does not open the drawer, which is what the first reload relies on.
    viewModel.setSelectedTimeEntry(a);
    // Deleting through the repository leaves the view model unaware until the next loadData().
    ASSERT_TRUE(repository.deleteEntry(a.id));
    viewModel.loadData();
    EXPECT_EQ(viewModel.selectedTimeEntry()->id, a.id) << "the drawer is hidden: kept";

    viewModel.setTimeEntryDetailDrawerOpen(true);
    viewModel.loadData();
    // Now that the drawer is open, the reload replaces the missing entry with the remaining
    // segment of the same task.
    EXPECT_EQ(viewModel.selectedTimeEntry()->id, b.id);
    ASSERT_TRUE(repository.deleteEntry(b.id));
    viewModel.loadData();
    // No segment of the task is left, so the selection is cleared and the drawer closes.
    EXPECT_FALSE(viewModel.selectedTimeEntry());
    EXPECT_FALSE(viewModel.isTimeEntryDetailDrawerOpen());
}

TEST_F(TimeTrackerViewModelTest, TotalsAddTheRunningTimeWhichTheLogLeavesOut)
{
    saved(finished(QStringLiteral("done"), local(2024, 3, 14, 9), local(2024, 3, 14, 10)));
    // With Monday first, the week of Thursday 14 March begins on the 11th. Day, week and month
    // therefore all contain both entries.
    viewModel.setFirstDayOfWeek(Qt::Monday);
    viewModel.loadData();
    viewModel.startTimer(QStringLiteral("now"), std::nullopt, {}, false);
    now += 600;
    viewModel.tick();
    // One finished hour plus ten running minutes: 3600 + 600 = 4200.
    EXPECT_DOUBLE_EQ(viewModel.todayTotalDuration(), 4200);
    EXPECT_DOUBLE_EQ(viewModel.thisWeekTotalDuration(), 4200);
    EXPECT_DOUBLE_EQ(viewModel.thisMonthTotalDuration(), 4200);
    // Today's list includes the running entry, while the grouped log below shows only the finished
    // one.
    EXPECT_EQ(viewModel.todayTimeEntries().size(), 2);
    EXPECT_EQ(viewModel.groupedTimeEntries().size(), 1);
    EXPECT_EQ(viewModel.groupedTimeEntries()[0].entries.size(), 1)
        << "the running entry is not logged";
    viewModel.setTimeSearchText(QStringLiteral("zzz"));
    // A search without a match leaves no group at all, not a day with an empty list.
    EXPECT_TRUE(viewModel.groupedTimeEntries().isEmpty());
}

TEST_F(TimeTrackerViewModelTest, SavingATaskWritesEverySegmentOrNone)
{
    const TimeEntry a = saved(finished(QStringLiteral("旧标题"), now - 3000, now - 2000));
    // The trailing space does not separate this entry from a: both are segments of one task, while
    // other has its own title.
    const TimeEntry b = saved(finished(QStringLiteral("旧标题 "), now - 1500, now - 1000));
    const TimeEntry other = saved(finished(QStringLiteral("别的"), now - 900, now - 800));
    viewModel.loadData();
    TimeTrackerViewModel::TaskFields fields { QStringLiteral("  新标题 "), std::nullopt,
        { QStringLiteral("t") }, true, QStringLiteral("# 备忘") };

    // Only the write of b fails, so a would keep the new title if the segments were saved one by
    // one.
    TimeTest::failWritesOfEntry(b.id);
    EXPECT_FALSE(viewModel.saveTask(a, fields, true));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("保存工时记录更改失败")) << "said even when silent";
    for (const TimeEntry &entry : repository.fetchEntries())
        EXPECT_NE(entry.description, QStringLiteral("新标题")) << "all or nothing";
    // Lifts the failure but keeps the rows; reset() would empty the tables as well.
    TimeTest::dropIdTrigger();

    // The later time distinguishes the updatedAt of this save from the times stored before.
    now += 5;
    EXPECT_TRUE(viewModel.saveTask(a, fields, false));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已保存工时记录更改"));
    int renamed = 0;
    for (const TimeEntry &entry : repository.fetchEntries()) {
        if (entry.id == other.id)
            continue;
        ++renamed;
        EXPECT_EQ(entry.description, QStringLiteral("新标题"));
        EXPECT_EQ(entry.notes, QStringLiteral("# 备忘"));
        EXPECT_TRUE(entry.isBillable);
        EXPECT_DOUBLE_EQ(entry.updatedAt, now) << "one updatedAt for every segment";
    }
    // The checks in the loop would also pass if a segment had vanished; the count rules that out.
    EXPECT_EQ(renamed, 2);

    fields.description = QStringLiteral("   ");
    // Fetched anew, because a still carries the old title and the task is now stored under the new
    // one.
    const TimeEntry renamedA = *std::find_if(viewModel.timeEntries().begin(),
        viewModel.timeEntries().end(), [&](const TimeEntry &entry) { return entry.id == a.id; });
    EXPECT_TRUE(viewModel.saveTask(renamedA, fields, true));
    // A silent save that succeeds shows nothing, in contrast to the silent failure above.
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(repository.fetchEntries().last().description, QStringLiteral("新标题"))
        << "a blank title keeps the stored description";
}
