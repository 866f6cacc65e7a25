/*
 * Checks how the edit and manual entry forms turn into stored time entries. A Form holds the typed
 * values; editedEntry lays them over an existing entry, manualEntry makes a new one, and both look
 * up project and client names in the project list. The last test carries a manual entry on through
 * the view model to the store, including a refused write. That test resets the shared store before
 * and after itself.
 */
#include "features/timetracker/TimeEntryForms.h"

#include "features/timetracker/TimeTrackerTestHelpers.h"
#include "features/timetracker/TimeTrackerViewModel.h"

#include "platform/Date.h"

#include <gtest/gtest.h>

using namespace TimeEntryForms;
using TimeTest::local;

namespace {

class TimeEntryFormsTest : public ::testing::Test
{
protected:
    void SetUp() override { TimeTest::useBerlinTime(); }

    // The project whose name and client the entries are expected to take over when a form names
    // P1.
    const QList<TimeProject> projects { TimeTest::project(
        QStringLiteral("P1"), QStringLiteral("Kelo"), 1, QStringLiteral("客户")) };
};

} // namespace

// An end before the start is left as it is, for the view model to refuse.
TEST_F(TimeEntryFormsTest, EndsComeAtLeastOneSecondAfterTheStart)
{
    const struct
    {
        double start;
        double end;
        double stored;
    } cases[] = {
        { 1000, 1000 - 3600, 1000 - 3600 },
        { 1000, 999.5, 999.5 },
        { 1000, 1000, 1001 },
        { 1000, 1000.5, 1001 },
        { 1000, 1001, 1001 },
        { 1000, 6400, 6400 },
    };
    // Only ends from the start up to one second after it are moved: 1000.5 becomes 1001, while
    // 999.5 lies before the start and stays.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(endAfter(c.start, c.end), c.stored) << c.start << " " << c.end;
}

TEST_F(TimeEntryFormsTest, UnchangedFieldsKeepTheirExactSeconds)
{
    // The fraction is finer than the milliseconds a QDateTime holds, so converting the field back
    // would lose digits. An untouched field must therefore return the stored number itself.
    const double stored = local(2024, 3, 14, 10) + 12.345678;
    const QDateTime given = Date { stored }.toDateTime();
    EXPECT_DOUBLE_EQ(fieldSeconds(given, given, stored), stored);
    // The field shows minutes: the same minute is the stored moment.
    const QDateTime shownMinute = QDateTime(given.date(), QTime(10, 0));
    EXPECT_DOUBLE_EQ(fieldSeconds(shownMinute, given, stored), stored);
    const QDateTime changed = QDateTime(given.date(), QTime(10, 30));
    // A changed minute starts at its full minute: the 12.345678 s of the old moment are dropped.
    EXPECT_DOUBLE_EQ(fieldSeconds(changed, given, stored), local(2024, 3, 14, 10, 30));

    // 10:00 to 11:30 saved unchanged stays 5400 s.
    TimeEntry entry = TimeTest::finished(
        QStringLiteral("x"), local(2024, 3, 14, 10), local(2024, 3, 14, 11, 30));
    Form form { entry.description, std::nullopt, {}, false, entry.startTime, *entry.endTime };
    EXPECT_DOUBLE_EQ(editedEntry(entry, form, projects).duration, 5400);
}

TEST_F(TimeEntryFormsTest, EditedAndManualEntries)
{
    TimeEntry running = TimeTest::running(QStringLiteral("old"), 1000);
    running.notes = QStringLiteral("笔记");
    // The end lies half a second after the start, so it also goes through the one-second rule:
    // stored as 1001, duration 1.
    Form form { QStringLiteral("  \n"), QStringLiteral("P1"), { QStringLiteral("a") }, true, 1000,
        1000.5 };
    TimeEntry edited = editedEntry(running, form, projects);
    EXPECT_EQ(edited.description, QString()) << "a blank description is stored empty";
    EXPECT_EQ(edited.projectName, QStringLiteral("Kelo"));
    EXPECT_EQ(edited.clientName, QStringLiteral("客户"));
    EXPECT_EQ(edited.endTime, 1001.0) << "a running entry is ended";
    EXPECT_DOUBLE_EQ(edited.duration, 1);
    // The form has no notes, so editing must carry them over from the entry, like the id.
    EXPECT_EQ(edited.notes, QStringLiteral("笔记"));
    EXPECT_EQ(edited.id, running.id);

    // A project no longer in the list keeps its id on the entry but loses its name, because the
    // lookup finds nothing. Clearing the project further down empties the id and the client as
    // well.
    form.projectId = QStringLiteral("DELETED");
    edited = editedEntry(running, form, projects);
    EXPECT_EQ(edited.projectId, QStringLiteral("DELETED"));
    EXPECT_FALSE(edited.projectName);
    form.projectId.reset();
    edited = editedEntry(running, form, projects);
    EXPECT_FALSE(edited.projectId);
    EXPECT_FALSE(edited.clientName);

    Form manual { QStringLiteral("  评审 \n"), QStringLiteral("P1"), {}, false,
        local(2024, 3, 14, 9), local(2024, 3, 14, 10, 30) };
    // The last argument is the moment of creation. It is passed in, so the test doesn't depend on
    // the clock.
    const TimeEntry added = manualEntry(manual, projects, 5000);
    EXPECT_EQ(added.description, QStringLiteral("评审"));
    EXPECT_DOUBLE_EQ(added.duration, 5400);
    EXPECT_DOUBLE_EQ(added.createdAt, 5000);
    EXPECT_FALSE(added.isRunning());
    EXPECT_EQ(manualEntryToast(added), QStringLiteral("已手动补录工时 (1小时 30分)"));
}

TEST_F(TimeEntryFormsTest, TagRules)
{
    QStringList tags;
    // The tag is stored trimmed, which is why plain "Bugfix" is a duplicate afterwards. The input
    // is emptied only when a tag was added.
    QString input = QStringLiteral("  Bugfix \n");
    EXPECT_TRUE(addTag(tags, input));
    EXPECT_TRUE(input.isEmpty());
    input = QStringLiteral("Bugfix");
    EXPECT_FALSE(addTag(tags, input));
    EXPECT_EQ(input, QStringLiteral("Bugfix")) << "the field keeps its text";
    input = QStringLiteral("bugfix");
    EXPECT_TRUE(addTag(tags, input)) << "letter case differs: another tag";
    input = QStringLiteral("   ");
    EXPECT_FALSE(addTag(tags, input));
    tags = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") };
    // Removes each occurrence, not just the first.
    removeTag(tags, QStringLiteral("a"));
    EXPECT_EQ(tags, QStringList { QStringLiteral("b") });
}

TEST_F(TimeEntryFormsTest, ManualEntriesStoreOrSayTheyFailed)
{
    TimeTest::reset();
    TimeTrackerViewModel viewModel;
    QStringList toasts;
    viewModel.onShowToast = [&](const QString &message) { toasts << message; };
    Form form { QStringLiteral("补"), std::nullopt, {}, false, 1000, 2000 };
    // Makes inserts into this table fail until the next reset.
    TimeTest::failWrites("time_entries", "insert");
    EXPECT_FALSE(viewModel.saveManualEntry(manualEntry(form, {}, 3000)));
    // takeLast also removes the toast, so each check sees the message of its own save.
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("补录工时失败"));
    TimeTest::reset();
    EXPECT_TRUE(viewModel.saveManualEntry(manualEntry(form, {}, 3000)));
    // 2000 - 1000 = 1000 s is 16 minutes 40 seconds; the text drops the rest.
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已手动补录工时 (16分钟)"));
    EXPECT_EQ(viewModel.timeEntries().size(), 1);
    // Leaves no stored entry behind for the tests that follow.
    TimeTest::reset();
}
