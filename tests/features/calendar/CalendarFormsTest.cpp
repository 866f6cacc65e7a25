/*
 * Checks the logic behind the calendar's event and category forms without building a widget. An
 * event draft starts from the view model's state, is turned into an event by buildEvent, and is
 * stored by submit, which also moves the selection. The category form is a plain state value that
 * save, startEdit and resetForm fill or clear. Everything stored goes through the one shared
 * repository, so the fixture resets it before and after each test, and today and the clock are
 * fixed to make dates and stamps predictable.
 */
#include "features/calendar/CalendarForms.h"

#include "features/calendar/CalendarRepository.h"
#include "features/calendar/CalendarTestHelpers.h"
#include "features/calendar/CalendarViewModel.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using CalendarTest::category;

namespace {

class CalendarFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first, so that nothing left in the shared repository by another test can
        // reach this one.
        CalendarTest::reset();
        viewModel.setToday([] { return QDate(2026, 3, 5); });
        viewModel.setClock([] { return 7000.0; });
        viewModel.onShowToast = [this](const QString &message) { toasts << message; };
    }
    void TearDown() override { CalendarTest::reset(); }

    // Writes straight to the repository, behind the view model's back, so loadData() has to follow
    // before the forms can see the categories.
    void storeCategories(const QList<CalendarEventCategory> &categories)
    {
        for (const auto &each : categories)
            ASSERT_TRUE(CalendarRepository::shared().upsertCategory(each));
        viewModel.loadData();
    }

    CalendarViewModel viewModel { CalendarRepository::shared() };
    QStringList toasts;
};

} // namespace

TEST_F(CalendarFormsTest, ANewDraftStartsOnTheSelectedDayInTheFirstCategory)
{
    CalendarEventDraft draft = CalendarEventForm::initialDraft(viewModel);
    EXPECT_EQ(draft.date, QDate(2026, 3, 5)) << "today without a selection";
    // With no category stored the draft still gets an id, but one that names no stored row.
    EXPECT_EQ(draft.categoryId, QStringLiteral("cat-release"));
    EXPECT_TRUE(draft.isAllDay);
    EXPECT_EQ(draft.startTime, QStringLiteral("09:00"));
    EXPECT_EQ(draft.endTime, QStringLiteral("10:00"));

    // Stored as b then a, but a has sort order 1 and b has 2, so a is the first category.
    storeCategories({ category(QStringLiteral("b"), 2), category(QStringLiteral("a"), 1) });
    viewModel.selectDay(QDate(2027, 1, 9));
    draft = CalendarEventForm::initialDraft(viewModel);
    EXPECT_EQ(draft.date, QDate(2027, 1, 9));
    EXPECT_EQ(draft.categoryId, QStringLiteral("a"));
}

TEST_F(CalendarFormsTest, WithoutCategoriesNothingCanBeConfirmed)
{
    CalendarEventDraft draft = CalendarEventForm::initialDraft(viewModel);
    draft.title = QStringLiteral("发版");
    EXPECT_FALSE(CalendarEventForm::canSubmit(draft, viewModel));
    EXPECT_FALSE(CalendarEventForm::submit(viewModel, draft));
    EXPECT_TRUE(toasts.isEmpty()) << "no success said for an event that was never stored";
    storeCategories({ category(QStringLiteral("a")) });
    // The draft is unchanged and still names cat-release, while only a is stored. What turned the
    // answer is that a category now exists.
    EXPECT_TRUE(CalendarEventForm::canSubmit(draft, viewModel));
    draft.title = QStringLiteral(" \n\t");
    EXPECT_FALSE(CalendarEventForm::canSubmit(draft, viewModel));
}

TEST_F(CalendarFormsTest, SubmitTrimsTextsAndKeepsTimesAsTyped)
{
    struct Case
    {
        const char *name;
        CalendarEventDraft draft;
        std::function<void(const CalendarEvent &)> check;
    };
    CalendarEventDraft base;
    base.title = QStringLiteral("  发版 v2 \n");
    base.categoryId = QStringLiteral("a");
    base.date = QDate(2026, 3, 29);
    // Each case changes its own copy of base, so no case sees the changes of another.
    const auto with = [&](auto change) {
        CalendarEventDraft draft = base;
        change(draft);
        return draft;
    };
    const Case cases[] = {
        { "title trimmed, link of spaces none, detail of spaces empty",
            with([](CalendarEventDraft &d) {
                d.url = QStringLiteral("   ");
                d.detail = QStringLiteral(" \n ");
            }),
            [](const CalendarEvent &e) {
                EXPECT_EQ(e.title, QStringLiteral("发版 v2"));
                // Blank input ends differently by field: the link becomes absent, while the detail
                // becomes an empty text.
                EXPECT_FALSE(e.url);
                EXPECT_EQ(e.detail, QStringLiteral(""));
                EXPECT_EQ(e.eventDate, QStringLiteral("2026-03-29"));
            } },
        { "times as typed", with([](CalendarEventDraft &d) {
             d.isAllDay = false;
             d.startTime = QStringLiteral(" 2:30");
             // The end lies before the start, and the start keeps its leading space: times are
             // neither parsed, compared nor trimmed.
             d.endTime = QStringLiteral("01:00");
         }),
            [](const CalendarEvent &e) {
                EXPECT_FALSE(e.isAllDay);
                EXPECT_EQ(e.startTime, QStringLiteral(" 2:30"));
                EXPECT_EQ(e.endTime, QStringLiteral("01:00"));
            } },
        { "all day drops the times, link trimmed", with([](CalendarEventDraft &d) {
             // isAllDay is left at its default, true, so the start time typed here must not reach
             // the event.
             d.startTime = QStringLiteral("08:00");
             d.url = QStringLiteral("  https://example.com/x \n");
         }),
            [](const CalendarEvent &e) {
                EXPECT_TRUE(e.isAllDay);
                EXPECT_FALSE(e.startTime || e.endTime);
                EXPECT_EQ(e.url, QStringLiteral("https://example.com/x"));
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // std::nullopt means there is no event being edited, so the id and the creation time come
        // from the arguments.
        const auto event
            = CalendarEventForm::buildEvent(c.draft, std::nullopt, 7000, QStringLiteral("evt-X"));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->id, QStringLiteral("evt-X"));
        EXPECT_EQ(event->createdAt, 7000);
        c.check(*event);
    }
    CalendarEventDraft blank = base;
    blank.title = QStringLiteral("   ");
    // Trimming leaves no title, so there is no event at all rather than one with an empty title.
    EXPECT_FALSE(CalendarEventForm::buildEvent(blank, std::nullopt, 7000, QStringLiteral("evt-X")));
}

TEST_F(CalendarFormsTest, EditsKeepTheIdAndCreationAndMoveTheSelection)
{
    // The category has to be stored before the event, because the events table refuses an unknown
    // category.
    storeCategories({ category(QStringLiteral("a")) });
    CalendarEvent stored = CalendarTest::event(QStringLiteral("evt-1"),
        QStringLiteral("2026-01-02"), QStringLiteral("a"), std::nullopt, 100);
    ASSERT_TRUE(viewModel.saveEvent(stored));
    // From here on initialDraft takes its values from this event instead of the selected day and
    // the first category.
    viewModel.editCalendarEvent(stored);
    CalendarEventDraft draft = CalendarEventForm::initialDraft(viewModel);
    EXPECT_EQ(draft.date, QDate(2026, 1, 2));
    EXPECT_EQ(draft.startTime, QStringLiteral("09:00"))
        << "an all-day event's fields show the defaults";
    draft.title = QStringLiteral("改过的标题");
    draft.date = QDate(2031, 7, 8);
    const auto saved = CalendarEventForm::submit(viewModel, draft);
    ASSERT_TRUE(saved);
    // The id and the creation time 100 come from the stored event; only updatedAt takes the
    // fixture's clock, 7000. The list below holds one event, so the old row was replaced and not
    // joined by a second one.
    EXPECT_EQ(saved->id, QStringLiteral("evt-1"));
    EXPECT_EQ(saved->createdAt, 100);
    EXPECT_EQ(saved->updatedAt, 7000);
    EXPECT_EQ(viewModel.calendarEvents(), QList<CalendarEvent> { *saved });
    // The event moved from January 2026 to July 2031, and the selected day and the shown year
    // follow it.
    EXPECT_EQ(viewModel.selectedDateKey(), QStringLiteral("2031-07-08"));
    EXPECT_EQ(viewModel.selectedCalendarYear(), 2031);
}

TEST_F(CalendarFormsTest, AFailedSaveLeavesTheSelectionAndSaysSo)
{
    storeCategories({ category(QStringLiteral("a")) });
    // Only inserts into the events table fail, so the category stored above is there and the draft
    // passes every check before the write.
    TestSupport::failWrites("calendar_events", "INSERT");
    CalendarEventDraft draft = CalendarEventForm::initialDraft(viewModel);
    draft.title = QStringLiteral("发版");
    draft.date = QDate(2030, 1, 1);
    EXPECT_FALSE(CalendarEventForm::submit(viewModel, draft));
    // No day was selected before, and none is now: the selection moves to the draft's date only
    // once the event is stored.
    EXPECT_FALSE(viewModel.selectedCalendarDate());
    EXPECT_EQ(toasts, QStringList { QStringLiteral("保存日历事件失败: 发版") });
}

TEST(CalendarFormIds, EventAndCategoryIdForms)
{
    // The prefix is followed by a UUID in upper case, while a category id carries just eight hex
    // digits.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^evt-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(CalendarEventForm::newEventId())
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^user-cat-[0-9A-F]{8}$"))
                    .match(CalendarCategoryForm::newCategoryId())
                    .hasMatch());
    EXPECT_NE(CalendarEventForm::newEventId(), CalendarEventForm::newEventId());
}

TEST(CalendarFormCategories, TheChosenCategoryAfterTheCategoriesChanged)
{
    // A chosen id that is still in the list is kept; otherwise the first of the list is taken,
    // here a. An empty list gives the same fallback id as a new draft.
    const QList<CalendarEventCategory> two { category(QStringLiteral("a")),
        category(QStringLiteral("b")) };
    struct Case
    {
        QString chosen;
        QList<CalendarEventCategory> categories;
        QString expected;
    };
    const Case cases[] = {
        { QStringLiteral("b"), two, QStringLiteral("b") }, // still there: kept
        { QStringLiteral("gone"), two, QStringLiteral("a") }, // deleted: the first, as on opening
        { QStringLiteral("a"), {}, QStringLiteral("cat-release") }, // none left
    };
    for (const Case &each : cases)
        EXPECT_EQ(
            CalendarEventForm::categoryAfterChange(each.chosen, each.categories), each.expected)
            << each.chosen.toStdString();
}

TEST(CalendarFormSwatches, MatchIgnoringCase)
{
    EXPECT_TRUE(
        CalendarCategoryForm::swatchMatches(QStringLiteral("D97B29"), QStringLiteral("d97b29")));
    EXPECT_FALSE(
        CalendarCategoryForm::swatchMatches(QStringLiteral("D97B29"), QStringLiteral("1976D2")));
    EXPECT_EQ(CalendarCategoryForm::presetColors().size(), 8);
    EXPECT_EQ(CalendarCategoryForm::presetIcons().size(), 10);
}

TEST_F(CalendarFormsTest, TheCategoryFormAfterAddingEditingCancellingAndFailing)
{
    CalendarCategoryFormState form;
    form.name = QStringLiteral("  会议 ");
    form.colorHex = QStringLiteral("0288D1");
    form.iconName = QStringLiteral("bell.fill");
    ASSERT_TRUE(CalendarCategoryForm::save(viewModel, form));
    // save changes the form it is given. After adding, only the name is emptied, so another
    // category can follow in the same colour and icon.
    EXPECT_EQ(form.name, QString()) << "the name is cleared";
    EXPECT_EQ(form.colorHex, QStringLiteral("0288D1")) << "colour and icon stay";
    EXPECT_EQ(form.iconName, QStringLiteral("bell.fill"));
    ASSERT_EQ(viewModel.calendarCategories().size(), 1);
    const CalendarEventCategory added = viewModel.calendarCategories().first();
    EXPECT_EQ(added.name, QStringLiteral("会议"));
    // The first category stored gets 1, not 0.
    EXPECT_EQ(added.sortOrder, 1);

    form = CalendarCategoryForm::startEdit(added);
    form.name = QStringLiteral("改名");
    // Saving a category that is already stored runs as an UPDATE, so this is the write that has to
    // fail.
    TestSupport::failWrites("calendar_categories", "UPDATE");
    EXPECT_FALSE(CalendarCategoryForm::save(viewModel, form));
    EXPECT_EQ(form.name, QStringLiteral("改名")) << "a failed save keeps the input";
    EXPECT_TRUE(form.editingCategory);
    TestSupport::allowWrites("calendar_categories");
    ASSERT_TRUE(CalendarCategoryForm::save(viewModel, form));
    // After an edit the whole form goes back to its defaults, unlike after adding, where colour
    // and icon stay. That also ends the editing: the next save would add a category.
    EXPECT_EQ(form, CalendarCategoryForm::resetForm());
    EXPECT_EQ(viewModel.calendarCategories().first().name, QStringLiteral("改名"));

    form = CalendarCategoryForm::startEdit(viewModel.calendarCategories().first());
    // The colour is changed only in the form value. Replacing that value drops it, and nothing has
    // to be undone in the store.
    form.colorHex = QStringLiteral("D32F2F");
    form = CalendarCategoryForm::resetForm(); // "取消编辑"
    EXPECT_EQ(form.colorHex, QStringLiteral("D97B29"));
    EXPECT_EQ(form.iconName, QStringLiteral("shippingbox.fill"));

    form = CalendarCategoryForm::startEdit(viewModel.calendarCategories().first());
    // The form is editing the very category being deleted. It has to let go of it, or a later save
    // would work on a category that no longer exists.
    EXPECT_TRUE(CalendarCategoryForm::confirmDelete(
        viewModel, form, viewModel.calendarCategories().first()));
    EXPECT_EQ(form, CalendarCategoryForm::resetForm())
        << "the deleted category leaves the form first";
    EXPECT_TRUE(viewModel.calendarCategories().isEmpty());
}
