/*
 * Drives the time tracker's detail drawer inside a real page, over a shared repository and a clock
 * the tests move by hand. The fixture stores one task of three segments and an unrelated entry,
 * loads them into the view model and then builds the page. Tests open the drawer, let events and
 * animations finish, change its working copy and compare that with the entries the view model
 * holds. The two stay apart until a save, and closing the drawer drops what was not saved. Entries
 * written straight to the repository need loadData() before the view model shows them.
 */
#include "features/timetracker/views/TimeEntryDetailDrawerView.h"

#include "features/timetracker/TimeTrackerFeature.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeEntryRowView.h"
#include "features/timetracker/views/TimeTrackerMainView.h"

#include "features/timetracker/TimeTrackerTestHelpers.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DetailDrawerParts.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/MarkdownContentView.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::settle;
using TestSupport::waitFor;
using TimeTest::finished;

namespace {

// The fixed noon of 14 March 2024 makes "today" and "yesterday" in the expected labels stable.
// Assertions in SetUp are fatal, so a test body does not run on a half-filled repository.
class TimeEntryDrawerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the first local() call. An initialiser of the member now would already have
        // run in the constructor, ahead of this line, which is why now starts at 0 and gets its
        // value here.
        TimeTest::useBerlinTime();
        // Read in Berlin, as every other time of the fixture.
        now = TimeTest::local(2024, 3, 14, 12);
        // The repository is one instance shared by the whole process, so entries of an earlier
        // test would be counted in the sums below. It is reset here before the first save and once
        // more in TearDown.
        TimeTest::reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        ASSERT_TRUE(repository.saveProject(TimeTest::project(
            QStringLiteral("P1"), QStringLiteral("Kelo"), 1, QStringLiteral("客户"))));
        ASSERT_TRUE(repository.saveProject(
            TimeTest::project(QStringLiteral("P2"), QStringLiteral("Docs"), 2)));
        // One task of three segments (10, 20 and 5 minutes), today, today and yesterday.
        a = finished(QStringLiteral("接口联调"), at(9), at(9, 10), QStringLiteral("P1"));
        // The trailing blank is deliberate: b must still be counted as a segment of the same task
        // as a and c.
        b = finished(QStringLiteral("接口联调 "), at(10), at(10, 20), QStringLiteral("P1"));
        c = finished(QStringLiteral("接口联调"), TimeTest::local(2024, 3, 13, 16),
            TimeTest::local(2024, 3, 13, 16, 5), QStringLiteral("P1"));
        // The control entry, with another title and another project. Saves and deletions of the
        // task must leave it as it is.
        other = finished(QStringLiteral("写文档"), at(11), at(11, 30), QStringLiteral("P2"));
        a.notes = QStringLiteral("## 记录\n- 已完成登录接口");
        a.tags = { QStringLiteral("后端") };
        for (const TimeEntry &entry : { a, b, c, other })
            ASSERT_TRUE(repository.saveEntry(entry));
        // Built after the saves, with the time tracker as its one feature. The page keeps working
        // on this state, so the state has to outlive it.
        state = std::make_unique<KeloState>(QList<FeatureModel> { TimeTrackerFeature::model() });
        // The lambda reads the member through this, so a later change of now moves the view
        // model's time too. It must be set before loadData() and before a timer starts, or real
        // time would enter the expected texts.
        viewModel().setClock([this] { return now; });
        viewModel().loadData();
        page = std::make_unique<TimeTrackerMainView>(*state);
        page->resize(1000, 700);
        page->show();
        settle();
    }

    void TearDown() override
    {
        // The page was built on *state, so it goes first. In the other order its widgets would
        // refer to a destroyed state.
        page.reset();
        state.reset();
        TimeTest::reset();
    }

    // Seconds on the fixture's today: at(9, 10) is 09:10 in Berlin. Differences are plain seconds,
    // so at(9, 10) - at(9) is 600.
    double at(int hour, int minute = 0) const { return TimeTest::local(2024, 3, 14, hour, minute); }
    TimeTrackerViewModel &viewModel() { return state->viewModel<TimeTrackerViewModel>(); }
    // Opens the drawer through the view model instead of a click, then ends the opening animation
    // so that geometry can be measured at once. The pointer belongs to the page and can be null,
    // hence the ASSERT_TRUE in the callers; after a close it has to be fetched again.
    TimeEntryDetailDrawerView *open(const TimeEntry &entry)
    {
        viewModel().openDetailDrawer(entry);
        settle();
        page->finishAnimations();
        return page->drawer();
    }
    // Looks in the view model's list, not in the drawer's working copy, and returns a copy that
    // later saves do not change. An unknown id gives a default TimeEntry, so a comparison fails
    // instead of the test crashing.
    TimeEntry stored(const QString &id)
    {
        for (const TimeEntry &entry : viewModel().timeEntries())
            if (entry.id == id)
                return entry;
        return {};
    }

    double now = 0;
    TimeEntry a, b, c, other;
    TimeTrackerRepository &repository = TimeTrackerRepository::shared();
    // Declared before page, so the reverse order of member destruction also takes the page down
    // first.
    std::unique_ptr<KeloState> state;
    std::unique_ptr<TimeTrackerMainView> page;
};

} // namespace

TEST_F(TimeEntryDrawerTest, ARowClickOpensTheTaskAndTheBackdropClosesIt)
{
    TimeEntryRowView *row = nullptr;
    // Found by id, so the test does not depend on the order of the rows. Without a match row stays
    // null and the assertion stops the test before the click.
    for (TimeEntryRowView *candidate : page->rows())
        if (candidate->entry().id == a.id)
            row = candidate;
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    settle();
    page->finishAnimations();
    TimeEntryDetailDrawerView *drawer = page->drawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->width(), 580); // min(max(1000 - 240, 420), 580)
    // QRect::right() is left + width - 1. A 580 wide drawer flush with the right edge of the 1000
    // wide page starts at 420 and ends at 999.
    EXPECT_EQ(drawer->geometry().right(), page->width() - 1);
    EXPECT_EQ(drawer->entry().id, a.id);
    // a, b and c. The blank at the end of b's title does not split the task, and the entry of the
    // other project is left out.
    EXPECT_EQ(drawer->segments().size(), 3);
    EXPECT_EQ(drawer->capsuleText(), QStringLiteral("已投入 35分钟"));
    // Newest start first: b at 10:00, a at 09:00, then c from the day before.
    EXPECT_EQ(drawer->dayLabels(),
        (QStringList { QStringLiteral("今天"), QStringLiteral("今天"), QStringLiteral("昨天") }));
    EXPECT_EQ(drawer->titleText(), QStringLiteral("接口联调"));
    EXPECT_TRUE(drawer->notesPreview()->isVisibleTo(drawer));
    // 09:10 is the minute at which a ends; it started at 09:00.
    EXPECT_EQ(drawer->createdAtText(), QStringLiteral("记录于 2024-03-14 09:10"));

    QTest::mouseClick(page->dimLayer(), Qt::LeftButton, {}, QPoint(40, 300));
    settle();
    page->finishAnimations();
    settle();
    EXPECT_FALSE(page->drawer());
    EXPECT_FALSE(viewModel().isDetailDrawerShown());

    // The running card opens the running entry's task.
    viewModel().startTimer(QStringLiteral("接口联调"), QStringLiteral("P1"), {}, false);
    settle();
    QTest::mouseClick(
        page->runningCard(), Qt::LeftButton, {}, QPoint(20, page->runningCard()->height() / 2));
    settle();
    page->finishAnimations();
    ASSERT_TRUE(page->drawer());
    // The new timer has the title and project of the stored segments, so it joins their task as
    // the fourth segment.
    EXPECT_TRUE(page->drawer()->isTaskRunning());
    EXPECT_EQ(page->drawer()->segments().size(), 4);
}

TEST_F(TimeEntryDrawerTest,
    ARunningSegmentTicksWithoutRebuildingAndAnUnsavedRenameFollowsTheWorkingCopy)
{
    // Started while the clock stands at noon, so the capsule reads zero until now is moved. Title
    // and project equal those of a, which makes the drawer of a finished segment show the task as
    // running.
    viewModel().startTimer(QStringLiteral("接口联调"), QStringLiteral("P1"), {}, false);
    TimeEntryDetailDrawerView *drawer = open(a);
    ASSERT_TRUE(drawer);
    EXPECT_TRUE(drawer->isTaskRunning());
    EXPECT_EQ(drawer->capsuleText(), QStringLiteral("计时中 00:00:00"));
    ASSERT_TRUE(drawer->runningBlock());
    EXPECT_FALSE(drawer->runningBlock()->findChild<QWidget *>(
        QStringLiteral("edit"))); // no pencil while running
    EXPECT_TRUE(drawer->runningBlock()->findChild<QWidget *>(QStringLiteral("delete")));

    // Taken before the tick. An unchanged count afterwards shows that the clock text was updated
    // in place; a rebuild every second would replace the segment widgets under the user's hands.
    const int rebuilds = drawer->segmentRebuildCount();
    // 725 seconds are 12 minutes and 5 seconds, shown as 00:12:05.
    now += 725;
    viewModel().tick();
    settle();
    EXPECT_EQ(drawer->capsuleText(), QStringLiteral("计时中 00:12:05"));
    EXPECT_EQ(drawer->segmentRebuildCount(), rebuilds);
    EXPECT_EQ(drawer->timerButton()->toolTip(), QStringLiteral("停止并保存本次打卡计时"));

    drawer->setDescription(
        QStringLiteral("另一件事")); // unsaved: the running entry no longer matches
    EXPECT_FALSE(drawer->isTaskRunning());
    EXPECT_EQ(drawer->timerButton()->toolTip(), QStringLiteral("以此事项开启新的打卡计时"));
    // The title must match again before the click below. With the other title the same button
    // would start a new timer instead of stopping this one.
    drawer->setDescription(QStringLiteral("接口联调"));

    QTest::mouseClick(drawer->timerButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(viewModel().runningTimeEntry());
    EXPECT_FALSE(drawer->isTaskRunning());
    // 2100 seconds stored and 725 just stopped make 2825, or 47 minutes and 5 seconds; the odd
    // seconds are not shown.
    EXPECT_EQ(
        drawer->capsuleText(), QStringLiteral("已投入 47分钟")); // 35 minutes and the stopped 12
}

TEST_F(TimeEntryDrawerTest, AtTheNarrowestDrawerTheHeaderTitleGivesWayAndTheControlsStayWhole)
{
    page->resize(600, 700); // the narrowest drawer, max(600 - 240, 420)
    settle();
    TimeEntryDetailDrawerView *drawer = open(a);
    ASSERT_TRUE(drawer);
    ASSERT_EQ(drawer->width(), 420);
    // Checks one header state: capsule, switch and close button keep the size they ask for, and
    // the four parts lie in order without overlap, inside a margin of 24 pixels on both sides. The
    // title has no size check because it is the part that gives way. geometry() is relative to the
    // parent, so the comparison with the header's rect needs the parts to be its direct children.
    // The parameter state hides the fixture's member and labels a failure.
    const auto expectWhole = [&](const QString &state) {
        settle();
        const QRect header = drawer->header()->rect().adjusted(24, 0, -24, 0);
        const QRect title = drawer->headerTitle()->geometry();
        const QRect capsule = drawer->headerCapsule()->geometry();
        const QRect modeSwitch = drawer->modeSwitch()->geometry();
        const QRect close = drawer->closeButton()->geometry();
        EXPECT_EQ(modeSwitch.size(), drawer->modeSwitch()->sizeHint()) << state.toStdString();
        EXPECT_EQ(close.size(), drawer->closeButton()->sizeHint()) << state.toStdString();
        EXPECT_EQ(capsule.width(), drawer->headerCapsule()->sizeHint().width())
            << state.toStdString(); // not shortened
        for (const QRect &part : { title, capsule, modeSwitch, close })
            EXPECT_TRUE(header.contains(part)) << state.toStdString();
        EXPECT_LT(title.right(), capsule.left()) << state.toStdString();
        EXPECT_LT(capsule.right(), modeSwitch.left()) << state.toStdString();
        EXPECT_LT(modeSwitch.right(), close.left()) << state.toStdString();
    };
    // Above 0 the header is in its compact form; the same value must be back at 0 once the drawer
    // is 580 wide.
    EXPECT_GT(drawer->headerCompactness(), 0);
    expectWhole(drawer->capsuleText());

    // A long total, then a clock past a hundred hours.
    now += 3 * 86400;
    // Lasts exactly 48 hours and ends 59 minutes before the moved clock, from 15 March 11:01 to 17
    // March 11:01. With the 35 minutes of the fixture this gives the capsule a long total. It goes
    // straight to the repository, so loadData() must follow.
    ASSERT_TRUE(repository.saveEntry(finished(
        QStringLiteral("接口联调"), now - 2 * 86400 - 3540, now - 3540, QStringLiteral("P1"))));
    viewModel().loadData();
    expectWhole(drawer->capsuleText());
    viewModel().startTimer(QStringLiteral("接口联调"), QStringLiteral("P1"), {}, false);
    // 363540 seconds, which need three digits for the hours: 100:59:00. The assertion on the text
    // makes sure that this wide clock is what gets measured.
    now += 100 * 3600 + 59 * 60;
    viewModel().tick();
    ASSERT_EQ(drawer->capsuleText(), QStringLiteral("计时中 100:59:00"));
    expectWhole(drawer->capsuleText());

    // With room again the title's words and bullet come back.
    page->resize(1000, 700);
    settle();
    EXPECT_EQ(drawer->width(), 580);
    EXPECT_EQ(drawer->headerCompactness(), 0);
    expectWhole(QStringLiteral("wide"));
}

TEST_F(TimeEntryDrawerTest, FieldsSaveAtOnceSilentlyWithThePendingTitleAndNotes)
{
    TimeEntryDetailDrawerView *drawer = open(a);
    ASSERT_TRUE(drawer);
    drawer->setPreviewMode(false);
    drawer->titleField()->setText(QStringLiteral("  接口联调与评审  "));
    // QLineEdit::setText() does not emit textEdited, which is kept for typing by the user.
    // Emitting it by hand lets the drawer see the text as typed.
    emit drawer->titleField()->textEdited(drawer->titleField()->text());
    drawer->notesEditor()->setPlainText(QStringLiteral("新的备忘"));
    // A toast known beforehand: if the save below showed one of its own, this text would be
    // replaced.
    state->showToast(QStringLiteral("之前"));
    drawer->selectProject(QStringLiteral("P2"));
    settle();
    EXPECT_EQ(state->toastMessage(), QStringLiteral("之前")); // silent
    // The change reaches every segment of the task, yesterday's included, and b loses its odd
    // trailing blank. One save carries the chosen project together with the title, now trimmed,
    // and the notes still pending in their editors.
    for (const TimeEntry &segment : { a, b, c }) {
        const TimeEntry saved = stored(segment.id);
        EXPECT_EQ(saved.description, QStringLiteral("接口联调与评审"));
        EXPECT_EQ(saved.projectId, QStringLiteral("P2"));
        EXPECT_EQ(saved.notes, QStringLiteral("新的备忘"));
    }
    // The task now shares project P2 with this entry, yet the entry keeps its own title.
    EXPECT_EQ(stored(other.id).description, QStringLiteral("写文档"));

    // Tags: trimmed, no duplicate, the field keeps what was not added.
    drawer->tagField()->setText(QStringLiteral("  评审  "));
    QTest::keyClick(drawer->tagField(), Qt::Key_Return);
    EXPECT_EQ(drawer->tags(), (QStringList { QStringLiteral("后端"), QStringLiteral("评审") }));
    EXPECT_TRUE(drawer->tagField()->text().isEmpty());
    drawer->tagField()->setText(QStringLiteral("评审"));
    QTest::keyClick(drawer->tagField(), Qt::Key_Return);
    EXPECT_EQ(drawer->tags().size(), 2);
    EXPECT_EQ(drawer->tagField()->text(), QStringLiteral("评审"));
    settle();
    // Read from c although the drawer was opened on a: tags, too, are written to the whole task.
    EXPECT_EQ(stored(c.id).tags, (QStringList { QStringLiteral("后端"), QStringLiteral("评审") }));
    drawer->removeTag(QStringLiteral("后端"));
    drawer->setBillable(true);
    settle();
    EXPECT_EQ(stored(a.id).tags, QStringList { QStringLiteral("评审") });
    EXPECT_TRUE(stored(a.id).isBillable);

    // The footer's save toasts; a blank title keeps the stored description.
    drawer->setDescription(QStringLiteral("   "));
    drawer->saveChanges(false);
    settle();
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已保存工时记录更改"));
    EXPECT_EQ(stored(a.id).description, QStringLiteral("接口联调与评审"));

    // A failing write keeps the working copy and says so.
    TimeTest::failWritesOfEntry(c.id);
    drawer->setNotes(QStringLiteral("不会保存"));
    // The failure is toasted even with true passed here, whereas the successful save above got its
    // toast with false.
    EXPECT_FALSE(drawer->saveChanges(true));
    settle();
    EXPECT_EQ(state->toastMessage(), QStringLiteral("保存工时记录更改失败"));
    EXPECT_EQ(drawer->notes(), QStringLiteral("不会保存"));
    // Just c's write is made to fail, yet a keeps its old notes as well. The segments are saved
    // together or not at all, so a task cannot end up with two versions of its notes.
    EXPECT_EQ(stored(a.id).notes, QStringLiteral("新的备忘"));
}

TEST_F(TimeEntryDrawerTest, NotesPreviewEditAndCopy)
{
    TimeEntryDetailDrawerView *drawer = open(a);
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->notesPreview()->markdown(), a.notes);
    // Notes of nothing but white space count as empty for the display, so the placeholder replaces
    // the preview, but the text itself is kept as typed.
    drawer->setNotes(QStringLiteral("  \n  "));
    EXPECT_TRUE(drawer->notesPlaceholder()->isVisibleTo(drawer));
    EXPECT_FALSE(drawer->notesPreview()->isVisibleTo(drawer));
    // Emptied first, so that text left by something else cannot be taken for the copied notes.
    QGuiApplication::clipboard()->clear();
    drawer->copyNotesToPasteboard();
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(), QStringLiteral("  \n  ")); // the blanks, untrimmed
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已复制 Markdown 原文"));

    drawer->setPreviewMode(false);
    EXPECT_TRUE(drawer->notesEditor()->isVisibleTo(drawer));
    EXPECT_FALSE(drawer->notesPreview()->isVisibleTo(drawer));
    EXPECT_GE(drawer->notesEditor()->parentWidget()->minimumSizeHint().height(), 180);
    drawer->notesEditor()->setPlainText(QStringLiteral("# 标题"));
    drawer->setPreviewMode(true);
    EXPECT_EQ(
        drawer->notesPreview()->markdown(), QStringLiteral("# 标题")); // unsaved, shown at once

    // Closing discards the working copy; reopening shows the stored notes in preview mode.
    QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
    settle();
    page->finishAnimations();
    settle();
    // The earlier pointer belonged to the drawer just closed, so a new one is fetched before
    // anything is read.
    drawer = open(a);
    ASSERT_TRUE(drawer);
    EXPECT_TRUE(drawer->isPreviewMode());
    EXPECT_EQ(drawer->notes(), a.notes);
}

TEST_F(TimeEntryDrawerTest, SegmentsEditAddAndDeleteMoveOrCloseTheDrawer)
{
    TimeEntryDetailDrawerView *drawer = open(b);
    ASSERT_TRUE(drawer);
    ASSERT_EQ(drawer->segments().first().id, b.id); // newest start first

    // The inline editor: an end before the start is refused with the reason and the editor
    // stays open with the picked times; the same minute stores one second.
    drawer->togglePunchRecordEditing(stored(a.id));
    EXPECT_EQ(drawer->editingRecordId(), a.id);
    // Start times are doubles; the cast drops a fraction of a second, as the editor is compared in
    // whole seconds.
    EXPECT_EQ(drawer->recordEditStart().toSecsSinceEpoch(), qint64(a.startTime));
    // A copy of the full entry, so the refused save is checked on every field that TimeEntry's
    // comparison covers, not just on the times.
    const TimeEntry before = stored(a.id);
    drawer->setRecordEditTimes(QDateTime::fromSecsSinceEpoch(qint64(at(9, 30))),
        QDateTime::fromSecsSinceEpoch(qint64(at(9))));
    drawer->savePunchRecordEdit(stored(a.id));
    settle();
    EXPECT_EQ(drawer->editingRecordId(), a.id);
    EXPECT_EQ(drawer->recordEditEnd().toSecsSinceEpoch(), qint64(at(9)));
    EXPECT_EQ(stored(a.id), before);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("结束时间不能早于开始时间"));
    EXPECT_EQ(state->toastKind(), ToastKind::warning);
    // Start and end are both 09:30. That is accepted, unlike an end before the start, and the
    // duration becomes 1 rather than 0.
    drawer->setRecordEditTimes(QDateTime::fromSecsSinceEpoch(qint64(at(9, 30))),
        QDateTime::fromSecsSinceEpoch(qint64(at(9, 30))));
    drawer->savePunchRecordEdit(stored(a.id));
    settle();
    EXPECT_FALSE(drawer->editingRecordId());
    EXPECT_EQ(stored(a.id).duration, 1);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已更新打卡时间记录"));

    // The add form and an open editor together; adding leaves the editor open.
    drawer->togglePunchRecordEditing(stored(c.id));
    drawer->openManualPunchRecordForm();
    EXPECT_TRUE(drawer->isAddingManualRecord());
    EXPECT_EQ(
        drawer->manualEnd().toSecsSinceEpoch() - drawer->manualStart().toSecsSinceEpoch(), 3600);
    drawer->submitManualPunchRecord();
    settle();
    EXPECT_FALSE(drawer->isAddingManualRecord());
    EXPECT_EQ(drawer->editingRecordId(), c.id);
    // Three segments of the fixture and the hour just added from the form's untouched default
    // times.
    EXPECT_EQ(drawer->segments().size(), 4);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已为此事件补录一段打卡 (1小时)"));

    // Deleting the drawer's own segment moves it to the newest remaining one.
    viewModel().deletePunchRecord(b.id);
    settle();
    ASSERT_TRUE(page->drawer());
    // Asked of the page again, after the deletion has moved the drawer. Four segments less the
    // deleted one leave three.
    EXPECT_NE(page->drawer()->entry().id, b.id);
    EXPECT_FALSE(page->drawer()->editingRecordId()); // a new entry reloads the working copy
    EXPECT_EQ(page->drawer()->segments().size(), 3);
}

TEST_F(TimeEntryDrawerTest, DeleteAllAsksWithTheCountAndClosesTheDrawer)
{
    TimeEntryDetailDrawerView *drawer = open(a);
    ASSERT_TRUE(drawer);
    // Nothing is deleted yet; this opens the sheet, and the deletion waits for its confirm button.
    // The count of 3 covers a, b and c.
    drawer->requestDeleteAll();
    ConfirmationSheet *sheet = drawer->deleteAllAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->message(),
        QStringLiteral("即将删除「接口联调」名下的全部 3 条打卡记录，此操作不可恢复。"));
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("删除全部 (3 条记录)"));
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    settle();
    page->finishAnimations();
    settle();
    EXPECT_FALSE(page->drawer());
    // The one entry left is the unrelated one, which is not part of the task.
    EXPECT_EQ(viewModel().timeEntries().size(), 1);
}

TEST_F(TimeEntryDrawerTest, Screenshots)
{
    TestSupport::followThemeLikeTheApplication();
    viewModel().startTimer(
        QStringLiteral("接口联调"), QStringLiteral("P1"), { QStringLiteral("后端") }, true);
    // 754 seconds put 00:12:34 on the running clock. The timer is started once, before the loop,
    // so both appearances show the same time.
    now += 754;
    viewModel().tick();
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        const QString suffix
            = mode == AppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        TimeEntryDetailDrawerView *drawer = open(a);
        ASSERT_TRUE(drawer);
        page->resize(1000, 1500); // the whole drawer at once
        settle();
        TestSupport::saveScreenshot(
            page.get(), QStringLiteral("timetracker-drawer-preview-") + suffix);
        // The fields card lies on the drawer's card fill, as the to-do drawer's does: near-white
        // in the light appearance, the dark content background in the dark one.
        QWidget *card = drawer->fieldsCard();
        // Compared while this round's appearance is active, since drawerCardFill() gives another
        // colour in light than in dark.
        EXPECT_EQ(TestSupport::pixel(card, QPoint(card->width() / 2, 6)), drawerCardFill())
            << suffix.toStdString();
        EXPECT_EQ(drawerCardFill(),
            mode == AppearanceMode::dark ? Theme::contentBackground() : QColor(0xFC, 0xFA, 0xF7));
        // The second picture shows the notes editor, an open segment editor and the add form
        // together.
        drawer->setPreviewMode(false);
        drawer->togglePunchRecordEditing(stored(b.id));
        drawer->openManualPunchRecordForm();
        settle();
        TestSupport::saveScreenshot(
            page.get(), QStringLiteral("timetracker-drawer-edit-") + suffix);
        // The drawer must be closed before the next round: reopening loads a fresh working copy in
        // preview mode, which the next preview picture needs. The page also returns to its usual
        // size.
        drawer->closeDrawer();
        settle();
        page->finishAnimations();
        settle();
        page->resize(1000, 700);
    }
    // The appearance belongs to the process, not to the fixture, so it is put back to light for
    // the tests that follow.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}
