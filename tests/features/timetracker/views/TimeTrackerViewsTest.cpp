/*
 * Drives the time tracker's pages, timer bar, sheets, sidebar badge and top bar chip over one
 * shared KeloState, with a clock moved by hand. A test changes something in a widget or in the
 * view model, lets pending events run and checks that the other side followed. Entries saved
 * straight to the repository appear after loadData(), and a moved clock is followed by tick()
 * where a running time is to be shown. Failing writes are switched on for a table and off again,
 * to show that sheets stay open until their data is stored.
 */
#include "features/timetracker/views/TimeTrackerMainView.h"

#include "app/FeatureList.h"
#include "app/TimerChip.h"
#include "app/TopBarView.h"
#include "features/timetracker/TimeTrackerFeature.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/NewTimeProjectSheet.h"
#include "features/timetracker/views/TimeEntryFormView.h"
#include "features/timetracker/views/TimeEntryRowView.h"
#include "features/timetracker/views/TimeEntrySheets.h"
#include "features/timetracker/views/TimeTrackerFeatureViews.h"
#include "features/timetracker/views/TimeTrackerProjectsView.h"
#include "features/timetracker/views/TimeTrackerReportsView.h"
#include "features/timetracker/views/TimeTrackerTimerBar.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "features/timetracker/TimeTrackerTestHelpers.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/SidebarBadge.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::settle;
using TestSupport::waitFor;
using TimeTest::finished;

namespace {

// Starts with two projects and no entries, so a test adds the ones it needs and can count on exact
// totals. The clock stands at noon of 14 March 2024 until a test changes now.
class TimeTrackerViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The zone has to be set before local() converts the first time; noon in another zone
        // would move entries across the day border.
        TimeTest::useBerlinTime();
        // Read in Berlin, as every other time of the tests.
        now = TimeTest::local(2024, 3, 14, 12);
        // The repository outlives the single test, so what an earlier one stored is removed before
        // the projects are saved.
        TimeTest::reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        ASSERT_TRUE(repository.saveProject(TimeTest::project(
            QStringLiteral("P1"), QStringLiteral("Kelo"), 1, QStringLiteral("客户"))));
        ASSERT_TRUE(repository.saveProject(
            TimeTest::project(QStringLiteral("P2"), QStringLiteral("Docs"), 2)));
        state = std::make_unique<KeloState>(QList<FeatureModel> { TimeTrackerFeature::model() });
        // Reads the member now at each call, so tests move time by assigning to it. The lambda
        // holds this, and TearDown destroys the state while the fixture still exists.
        viewModel().setClock([this] { return now; });
        viewModel().loadData();
        page = std::make_unique<TimeTrackerMainView>(*state);
        page->resize(1000, 700);
        page->show();
        settle();
    }

    void TearDown() override
    {
        // The page works on *state and must be gone before it.
        page.reset();
        state.reset();
        TimeTest::reset();
    }

    TimeTrackerViewModel &viewModel() { return state->viewModel<TimeTrackerViewModel>(); }
    // Dereferences the page's bar without a check, so it may be called just between SetUp and
    // TearDown, while the page exists.
    TimeTrackerTimerBar &bar() { return *page->timerBar(); }

    double now = 0;
    TimeTrackerRepository &repository = TimeTrackerRepository::shared();
    std::unique_ptr<KeloState> state;
    std::unique_ptr<TimeTrackerMainView> page;
};

} // namespace

TEST_F(TimeTrackerViewsTest, TheBarStartsFromItsDraftAndMirrorsTheRunningEntry)
{
    // The two projects of the fixture do not count here: the empty state depends on entries.
    EXPECT_TRUE(page->isEmptyStateShown());
    EXPECT_EQ(bar().clockText(), QStringLiteral("00:00:00"));
    bar().descriptionField()->setText(QStringLiteral("  写文档  "));
    bar().selectProject(viewModel().timeProjects()[0]);
    bar().setTagInputText(QStringLiteral("  Bugfix "));
    bar().addTagFromInput();
    // The tag is trimmed when it is added. A successful add empties the input, while the refused
    // duplicate below leaves its text there.
    EXPECT_EQ(bar().selectedTags(), QStringList { QStringLiteral("Bugfix") });
    EXPECT_TRUE(bar().tagInputText().isEmpty());
    bar().setTagInputText(QStringLiteral("Bugfix"));
    bar().addTagFromInput();
    EXPECT_EQ(bar().tagInputText(), QStringLiteral("Bugfix")) << "a chosen tag is not added twice";
    EXPECT_EQ(bar().tagLabel(), QStringLiteral("1 标签"));

    // Return in the description field starts the timer from the whole draft: title, project and
    // tags. The title is trimmed on the way, and the field then shows the running entry's version.
    QTest::keyClick(bar().descriptionField(), Qt::Key_Return);
    ASSERT_TRUE(viewModel().runningTimeEntry());
    EXPECT_EQ(bar().descriptionField()->text(), QStringLiteral("写文档"));
    EXPECT_EQ(viewModel().runningTimeEntry()->tags, QStringList { QStringLiteral("Bugfix") });
    settle();
    EXPECT_TRUE(page->runningCard()->isVisible());
    EXPECT_FALSE(page->isEmptyStateShown());

    // A tag change while running goes to the running entry; ticks leave the draft alone.
    bar().togglePresetTag(QStringLiteral("Bugfix"), true);
    // The tag was already on the running entry, so the toggle takes it off, without waiting for
    // the timer to stop.
    EXPECT_TRUE(viewModel().runningTimeEntry()->tags.isEmpty());
    bar().descriptionField()->setText(QStringLiteral("typed while running"));
    // 3661 seconds are one hour, one minute and one second. The tick must renew the clock text but
    // not copy the entry's title back over what is being typed.
    now += 3661;
    viewModel().tick();
    EXPECT_EQ(bar().descriptionField()->text(), QStringLiteral("typed while running"));
    EXPECT_EQ(bar().clockText(), QStringLiteral("01:01:01"));
    QTest::keyClick(bar().descriptionField(), Qt::Key_Return);
    EXPECT_EQ(viewModel().timeEntries().size(), 1) << "Return while running does nothing";

    bar().clearProject();
    // The entry carries the project's name next to its id, so both have to go; a name left behind
    // would still show the removed project.
    EXPECT_FALSE(viewModel().runningTimeEntry()->projectId);
    EXPECT_FALSE(viewModel().runningTimeEntry()->projectName);

    // Stopping also resets the draft, so the next timer does not inherit the title or project of
    // this one.
    bar().stop();
    EXPECT_FALSE(viewModel().runningTimeEntry());
    EXPECT_TRUE(bar().descriptionField()->text().isEmpty());
    EXPECT_FALSE(bar().selectedProjectId());
    settle();
    ASSERT_EQ(page->rows().size(), 1);
    // The stored title is the one the timer was started with. What was typed into the field while
    // it ran was never sent to the entry.
    EXPECT_EQ(page->rows()[0]->titleText(), QStringLiteral("写文档"));
}

TEST_F(TimeTrackerViewsTest, DiscardingDeletesTheRunningEntryAtOnce)
{
    viewModel().startTimer(QStringLiteral("实验"), QStringLiteral("P1"), {}, false);
    settle();
    ASSERT_TRUE(bar().discardButton()->isVisible());
    // Unlike stop(), which keeps the entry as a finished row, this removes it altogether.
    bar().discardButton()->click();
    settle();
    EXPECT_FALSE(page->window()->findChild<ConfirmationSheet *>()) << "nothing is asked";
    EXPECT_FALSE(viewModel().runningTimeEntry());
    // Asks the repository itself, since an entry dropped from the view model alone would come back
    // with the next load.
    EXPECT_TRUE(repository.fetchEntries().isEmpty());
    EXPECT_TRUE(bar().descriptionField()->text().isEmpty());
    EXPECT_FALSE(bar().selectedProjectId());
}

TEST_F(TimeTrackerViewsTest, RowsFiltersAndTheRunningCard)
{
    // 10:00 to 11:00 today, one hour, billable so that the flag can be followed when the entry is
    // continued further down.
    TimeEntry billable
        = finished(QStringLiteral("A"), now - 7200, now - 3600, QStringLiteral("P1"));
    billable.isBillable = true;
    ASSERT_TRUE(repository.saveEntry(billable));
    // Runs from 25 hours ago, yesterday 11:00, for 1000 seconds. It gets a row with the
    // placeholder title for an empty description, but adds nothing to today's line, which stays at
    // one hour.
    ASSERT_TRUE(repository.saveEntry(finished(QString(), now - 90000, now - 89000)));
    viewModel().loadData();
    settle();
    ASSERT_EQ(page->rows().size(), 2);
    EXPECT_EQ(page->rows()[0]->durationText(), QStringLiteral("01:00:00"));
    EXPECT_EQ(page->rows()[1]->titleText(), QStringLiteral("未命名事项"));
    EXPECT_EQ(page->todayLine(), QStringLiteral("今日已投入 1小时"));

    viewModel().setTimeProjectFilterId(QStringLiteral("P1"));
    settle();
    EXPECT_EQ(page->rows().size(), 1);
    EXPECT_EQ(page->filterLabel(), QStringLiteral("Kelo"));
    viewModel().setTimeProjectFilterId(QStringLiteral("GONE"));
    settle();
    // An id that matches no project falls back to the label for all projects, but the filter still
    // applies: the list is empty until the filter is cleared with nullopt.
    EXPECT_EQ(page->filterLabel(), QStringLiteral("全部项目"));
    EXPECT_TRUE(page->isEmptyStateShown());
    viewModel().setTimeProjectFilterId(std::nullopt);
    settle();

    ASSERT_EQ(page->rows().size(), 2);
    // Starts a new entry from the row's data and leaves the finished one in place, which is why
    // the reports below count three records.
    page->rows()[0]->continueTiming();
    settle();
    ASSERT_TRUE(viewModel().runningTimeEntry());
    EXPECT_TRUE(viewModel().runningTimeEntry()->isBillable);
    EXPECT_TRUE(bar().isBillable()) << "the draft takes the running entry's flag";
    QTest::mouseClick(page->runningCard(), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(viewModel().isDetailDrawerShown());
    EXPECT_EQ(viewModel().selectedTimeEntry()->id, viewModel().runningTimeEntry()->id);

    viewModel().setTimeTrackerMode(TimeTrackerViewMode::reports);
    settle();
    EXPECT_FALSE(page->searchBox()->isVisible());
    // tabContent() is the widget of the current mode; the cast gives null when the page shows
    // another tab, and the assertion then stops the test.
    auto *reports = qobject_cast<TimeTrackerReportsView *>(page->tabContent());
    ASSERT_TRUE(reports);
    EXPECT_EQ(reports->cardTexts(0)[2], QStringLiteral("正在计时中..."));
    // Three records are the two finished entries and the running one. The projects count as two
    // although P2 has no entry.
    EXPECT_EQ(reports->cardTexts(3), (QStringList { "总记录条目", "3 条", "2 个活跃项目" }));
}

// Started yesterday at 23:50 and still running at 10:00: its ten hours and ten minutes are all
// today's, on the page's header, the reports' cards and bars and the sidebar badge alike; once
// stopped, they are the day's it started.
TEST_F(TimeTrackerViewsTest, ATimerFromYesterdayCountsWhollyTodayOnEveryPage)
{
    // Moved before the load to 10:00, so that the timer started at 23:50 has run 10 hours and 10
    // minutes, 36600 seconds.
    now = TimeTest::local(2024, 3, 14, 10);
    ASSERT_TRUE(repository.saveEntry(
        TimeTest::running(QStringLiteral("夜间"), TimeTest::local(2024, 3, 13, 23, 50))));
    ASSERT_TRUE(repository.saveEntry(finished(
        QStringLiteral("A"), TimeTest::local(2024, 3, 14, 8), TimeTest::local(2024, 3, 14, 9))));
    viewModel().loadData();
    settle();
    ASSERT_TRUE(viewModel().runningTimeEntry());
    // The running 10:10 plus the finished hour from 08:00 to 09:00.
    EXPECT_EQ(page->todayLine(), QStringLiteral("今日已投入 11小时 10分"));
    const Feature feature = TimeTrackerFeatureViews::feature();
    // While a timer runs the badge shows that entry's own clock, not the day's total of 11:10.
    EXPECT_EQ(feature.badge(*state), SidebarBadge::timer(QStringLiteral("10:10:00")));
    viewModel().setTimeTrackerMode(TimeTrackerViewMode::reports);
    settle();
    auto *reports = qobject_cast<TimeTrackerReportsView *>(page->tabContent());
    ASSERT_TRUE(reports);
    for (int card : { 0, 1, 2 })
        EXPECT_EQ(reports->cardTexts(card)[1], QStringLiteral("11小时 10分")) << card;
    // The last bar, index 6, is today and index 5 is yesterday. Today holds 40200 seconds and
    // yesterday nothing, although the timer was started then.
    const QList<DailyDurationBarItem> bars = viewModel().lastSevenDaysBars();
    EXPECT_DOUBLE_EQ(bars[6].duration, 11 * 3600 + 600);
    EXPECT_DOUBLE_EQ(bars[5].duration, 0);

    // From here the 36600 seconds belong to 13 March, the day of the start, and today keeps just
    // the finished hour.
    viewModel().stopTimer(false);
    settle();
    EXPECT_EQ(reports->cardTexts(0)[1], QStringLiteral("1小时"));
    // This card's range takes in both days, so its total does not change when the time moves from
    // one to the other.
    EXPECT_EQ(reports->cardTexts(1)[1], QStringLiteral("11小时 10分"));
    // With no timer running the badge changes from a clock to today's total in hours.
    EXPECT_EQ(feature.badge(*state), SidebarBadge::duration(QStringLiteral("1.0h")));
    EXPECT_DOUBLE_EQ(viewModel().lastSevenDaysBars()[5].duration, 10 * 3600 + 600);
}

TEST_F(TimeTrackerViewsTest, ProjectsPageAndSheet)
{
    TimeEntry billable
        = finished(QStringLiteral("A"), now - 7200, now - 3600, QStringLiteral("P1"));
    billable.isBillable = true;
    ASSERT_TRUE(repository.saveEntry(billable));
    viewModel().loadData();
    viewModel().setTimeTrackerMode(TimeTrackerViewMode::projects);
    settle();
    auto *projects = qobject_cast<TimeTrackerProjectsView *>(page->tabContent());
    ASSERT_TRUE(projects);
    EXPECT_EQ(projects->cards().size(), 2);
    // The text matches the client of P1, not a project name, and the blanks around it are ignored.
    // P2 has no client, so one card is left.
    projects->searchBox()->field()->setText(QStringLiteral(" 客户 "));
    EXPECT_EQ(projects->cards().size(), 1);
    projects->searchBox()->field()->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(projects->isEmptyStateShown());
    EXPECT_EQ(projects->emptyStateText(), QStringLiteral("未找到匹配的项目"));

    // The sheet trims the name, keeps a colour that is no preset and stays open when saving fails.
    viewModel().setEditingTimeProject(viewModel().timeProjects()[1]);
    NewTimeProjectSheet sheet(*state, page.get());
    EXPECT_EQ(sheet.title(), QStringLiteral("编辑工时项目"));
    // The colour comes from the edited project and must survive opening the sheet even though no
    // preset offers it.
    EXPECT_EQ(sheet.selectedColorHex(), QStringLiteral("1976D2"));
    // A name of blanks counts as empty, so confirming stays disabled until there is a visible
    // character.
    sheet.nameField()->setText(QStringLiteral("   "));
    EXPECT_TRUE(sheet.footerButtons()->isConfirmDisabled());
    sheet.nameField()->setText(QStringLiteral("  Docs 2  "));
    EXPECT_FALSE(sheet.footerButtons()->isConfirmDisabled());
    // Saving an edited project runs into the failing insert as well, as the sheet staying open
    // shows.
    TimeTest::failWrites("time_projects", "insert");
    // The sheet is constructed directly here, so the flag that save() clears on success has to be
    // set by hand. Otherwise it would be false from the start and the check after the second save
    // would prove nothing.
    viewModel().setNewTimeProjectSheetOpen(true);
    sheet.save();
    EXPECT_TRUE(viewModel().isNewTimeProjectSheetOpen()) << "a failed save keeps the sheet";
    TestSupport::allowWrites("time_projects");
    // The same sheet is saved again without retyping: the failure must not have lost the name. It
    // is stored trimmed, as "Docs 2".
    sheet.save();
    EXPECT_FALSE(viewModel().isNewTimeProjectSheetOpen());
    EXPECT_EQ(viewModel().timeProjects()[1].name, QStringLiteral("Docs 2"));

    // "删除项目" in a card's menu deletes at once; the project's entries stay, without it.
    projects = qobject_cast<TimeTrackerProjectsView *>(page->tabContent());
    // The search still holds "zzz", which hides all cards; without clearing it there would be no
    // card to click.
    projects->searchBox()->field()->clear();
    ASSERT_EQ(projects->cards().size(), 2);
    ASSERT_EQ(projects->cards()[0]->objectName(), QStringLiteral("P1"));
    // Direct children alone, so that buttons nested deeper do not shift the order. The last of the
    // two opens the menu.
    const auto cardButtons
        = projects->cards()[0]->findChildren<PaintedButton *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cardButtons.size(), 2);
    cardButtons.last()->click();
    // Looked up after click() has returned, so the menu has to be opened without blocking; a
    // nested menu loop would hold the test here.
    auto *menu = projects->cards()[0]->findChild<QMenu *>();
    ASSERT_TRUE(menu);
    // The label is checked before the trigger, so a reordered menu fails here instead of running
    // another action.
    ASSERT_EQ(menu->actions().last()->text(), QStringLiteral("删除项目"));
    menu->actions().last()->trigger();
    settle();
    EXPECT_FALSE(page->window()->findChild<ConfirmationSheet *>()) << "nothing is asked";
    ASSERT_EQ(viewModel().timeProjects().size(), 1);
    EXPECT_EQ(viewModel().timeProjects()[0].id, QStringLiteral("P2"));
    ASSERT_EQ(viewModel().timeEntries().size(), 1);
    // The entry outlives its project and merely loses the id, so the recorded time is not deleted
    // along with P1.
    EXPECT_FALSE(viewModel().timeEntries()[0].projectId);
}

TEST_F(TimeTrackerViewsTest, TheSidebarBadgeAndTheTopBarChip)
{
    const Feature feature = TimeTrackerFeatureViews::feature();
    // No entries and no timer: there is no badge at all, rather than one reading zero.
    EXPECT_FALSE(feature.badge(*state));
    // 10:00 to 11:30, 5400 seconds, which the badge gives as 1.5h.
    ASSERT_TRUE(repository.saveEntry(finished(QStringLiteral("A"), now - 7200, now - 1800)));
    viewModel().loadData();
    EXPECT_EQ(feature.badge(*state), SidebarBadge::duration(QStringLiteral("1.5h")));

    TopBarView topBar(*state);
    topBar.resize(1000, TopBarView::barHeight);
    topBar.show();
    settle();
    EXPECT_FALSE(topBar.timerChip()->isVisible());
    // A timer may run without a project; nullopt stands for none.
    viewModel().startTimer(QStringLiteral("专注"), std::nullopt, {}, false);
    now += 61;
    viewModel().tick();
    settle();
    // The running clock takes the place of the 1.5h, which is not added to it: 61 seconds read
    // 00:01:01.
    EXPECT_EQ(feature.badge(*state), SidebarBadge::timer(QStringLiteral("00:01:01")));
    EXPECT_TRUE(topBar.timerChip()->isVisible());
    EXPECT_EQ(topBar.timerChip()->clock(), QStringLiteral("00:01:01"));
    EXPECT_EQ(topBar.timerChip()->description(), QStringLiteral("专注"));

    // Set to another mode first, so that the change back to the log can be seen to come from the
    // chip's click.
    viewModel().setTimeTrackerMode(TimeTrackerViewMode::reports);
    emit topBar.timerChip()->clicked();
    EXPECT_EQ(state->selectedNav(), NavSection::timeTracker);
    EXPECT_EQ(viewModel().timeTrackerMode(), TimeTrackerViewMode::log);
    viewModel().stopTimer(true);
    settle();
    EXPECT_FALSE(topBar.timerChip()->isVisible());
}

TEST_F(TimeTrackerViewsTest, TheEditAndManualSheetsCloseOnlyAfterTheirWrite)
{
    // The quarter of a second is there to be lost: a sheet that wrote back its start and end as
    // whole seconds would change the entry without the user touching a time.
    const double start = TimeTest::local(2024, 3, 14, 10) + 0.25;
    TimeEntry entry = finished(QStringLiteral("原来"), start, start + 5400, QStringLiteral("P1"));
    ASSERT_TRUE(repository.saveEntry(entry));
    viewModel().loadData();
    // Chosen before the sheet is constructed, which fills its form from this entry.
    viewModel().setEditingTimeEntry(viewModel().timeEntries()[0]);
    viewModel().setEditingTimeEntrySheetOpen(true);
    {
        // Lives in a block of its own, so the edit sheet is destroyed before the manual one is
        // made on the same page.
        EditTimeEntrySheet sheet(*state, page.get());
        EXPECT_TRUE(sheet.deleteButton()->isVisibleTo(&sheet));
        EXPECT_EQ(sheet.form()->projectLabel(), QStringLiteral("Kelo (客户)"));
        sheet.form()->descriptionField()->setText(QStringLiteral(" 改过 "));
        sheet.form()->tagField()->setText(QStringLiteral(" x "));
        // Adds the trimmed "x". Text that stays in the tag field without this step is not saved,
        // as the manual sheet shows below.
        sheet.form()->addTag();
        TimeTest::failWrites("time_entries", "insert");
        // The flag in the view model decides whether the sheet counts as open, and save clears it
        // after a successful write. The second call then succeeds with the form's contents
        // unchanged.
        sheet.saveChanges();
        EXPECT_TRUE(viewModel().isEditingTimeEntrySheetOpen()) << "a failed save keeps the sheet";
        TestSupport::allowWrites("time_entries");
        sheet.saveChanges();
        EXPECT_FALSE(viewModel().isEditingTimeEntrySheetOpen());
    }
    const TimeEntry saved = repository.fetchEntries()[0];
    EXPECT_EQ(saved.description, QStringLiteral("改过"));
    EXPECT_EQ(saved.tags, QStringList { QStringLiteral("x") });
    EXPECT_DOUBLE_EQ(saved.startTime, start) << "an unchanged time keeps its exact seconds";
    EXPECT_DOUBLE_EQ(saved.duration, 5400);

    viewModel().setManualTimeEntrySheetOpen(true);
    ManualTimeEntrySheet manual(*state, page.get());
    EXPECT_TRUE(manual.footerButtons()->isConfirmDisabled());
    manual.form()->descriptionField()->setText(QStringLiteral("  补录 "));
    EXPECT_FALSE(manual.footerButtons()->isConfirmDisabled());
    // An end before the start is refused with the reason; the sheet keeps what was typed.
    const QDateTime shownEnd = manual.form()->endField()->dateTime();
    // Ten minutes before the start, with a valid description, so the order of the times is the one
    // reason to refuse.
    manual.form()->endField()->setDateTime(manual.form()->startField()->dateTime().addSecs(-600));
    manual.submit();
    EXPECT_TRUE(viewModel().isManualTimeEntrySheetOpen());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("结束时间不能早于开始时间"));
    EXPECT_EQ(state->toastKind(), ToastKind::warning);
    EXPECT_EQ(repository.fetchEntries().size(), 1);
    // Still with its blanks: trimming happens on the way into the entry, and the refused form is
    // not rewritten.
    EXPECT_EQ(manual.form()->form().description, QStringLiteral("  补录 "));
    manual.form()->endField()->setDateTime(shownEnd);
    manual.form()->tagField()->setText(QStringLiteral("left in the field"));
    manual.submit();
    EXPECT_FALSE(viewModel().isManualTimeEntrySheetOpen());
    // The newest start comes first: the added entry begins at 11:00, the edited one at 10:00.
    const TimeEntry added = repository.fetchEntries()[0];
    EXPECT_EQ(added.description, QStringLiteral("补录"));
    // The end was put back to what the form first showed and the start was not touched, so these
    // are the form's defaults: the hour up to now.
    EXPECT_DOUBLE_EQ(added.startTime, now - 3600);
    EXPECT_DOUBLE_EQ(*added.endTime, now);
    EXPECT_TRUE(added.tags.isEmpty()) << "text left in the tag field is not added";
}
