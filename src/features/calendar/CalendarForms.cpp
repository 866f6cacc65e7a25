/*
 * Holds the rules of the event and category sheets as free functions that work on plain values,
 * with no widgets. A sheet starts from a draft or form state, edits it, and hands it to submit or
 * save, which check it, build the record and pass it to the view model. Selection and form move on
 * only after the view model reports success, so a refused save leaves the typed input in place.
 * The exception is a category that vanished during its edit, which resets the form.
 */
#include "features/calendar/CalendarForms.h"

#include "features/calendar/CalendarViewModel.h"
#include "platform/Uuid.h"

#include <algorithm>

namespace CalendarEventForm {

CalendarEventDraft initialDraft(const CalendarViewModel &viewModel)
{
    CalendarEventDraft draft;
    // Today is the fallback for both paths: it stays when the edited event's date key can't be
    // read, or when no day is selected.
    draft.date = viewModel.today();
    if (const auto &editing = viewModel.editingCalendarEvent()) {
        draft.title = editing->title;
        draft.categoryId = editing->categoryId;
        if (const auto day = CalendarDateKey::day(editing->eventDate))
            draft.date = *day;
        draft.isAllDay = editing->isAllDay;
        draft.startTime = editing->startTime.value_or(QStringLiteral("09:00"));
        draft.endTime = editing->endTime.value_or(QStringLiteral("10:00"));
        draft.url = editing->url.value_or(QString());
        draft.detail = editing->detail;
        // Editing ends here, so the selected day and the first category never override the event's
        // own.
        return draft;
    }
    if (const auto &selected = viewModel.selectedCalendarDate())
        draft.date = *selected;
    // Without categories the draft keeps its default, the release category id.
    if (!viewModel.calendarCategories().isEmpty())
        draft.categoryId = viewModel.calendarCategories().first().id;
    return draft;
}

bool canSubmit(const CalendarEventDraft &draft, const CalendarViewModel &viewModel)
{
    return !draft.title.trimmed().isEmpty() && !viewModel.calendarCategories().isEmpty();
}

QString categoryAfterChange(const QString &chosen, const QList<CalendarEventCategory> &categories)
{
    const bool exists = std::any_of(categories.cbegin(), categories.cend(),
        [&](const CalendarEventCategory &category) { return category.id == chosen; });
    if (exists)
        return chosen;
    return categories.isEmpty() ? QString::fromLatin1(kReleaseCategoryId) : categories.first().id;
}

QString newEventId()
{
    return QStringLiteral("evt-") + Uuid::upperCase();
}

std::optional<CalendarEvent> buildEvent(const CalendarEventDraft &draft,
    const std::optional<CalendarEvent> &editing, double now, const QString &newId)
{
    // Trimmed before the check, so a title of spaces counts as empty. An invalid date is turned
    // down as well, since no key could be made from it.
    const QString title = draft.title.trimmed();
    if (title.isEmpty() || !draft.date.isValid())
        return std::nullopt;
    CalendarEvent event;
    // An edit keeps its id and creation time and ignores newId; updatedAt is set to now in both
    // cases.
    event.id = editing ? editing->id : newId;
    event.createdAt = editing ? editing->createdAt : now;
    event.categoryId = draft.categoryId;
    event.title = title;
    event.detail = draft.detail.trimmed();
    event.eventDate = CalendarDateKey::key(draft.date);
    event.isAllDay = draft.isAllDay;
    // Turning a timed event into an all-day one drops its times, even though the draft still holds
    // them.
    if (!draft.isAllDay) {
        event.startTime = draft.startTime;
        event.endTime = draft.endTime;
    }
    const QString url = draft.url.trimmed();
    if (!url.isEmpty())
        event.url = url;
    event.updatedAt = now;
    return event;
}

std::optional<CalendarEvent> submit(CalendarViewModel &viewModel, const CalendarEventDraft &draft)
{
    if (!canSubmit(draft, viewModel))
        return std::nullopt;
    const auto event
        = buildEvent(draft, viewModel.editingCalendarEvent(), viewModel.now(), newEventId());
    // A refused save returns before the selection is touched.
    if (!event || !viewModel.saveEvent(*event))
        return std::nullopt;
    viewModel.setSelectedCalendarDate(draft.date);
    // The year is set along with the day: an event for 2 January 2026 confirmed while 2025 is
    // selected moves the year to 2026.
    viewModel.setSelectedCalendarYear(draft.date.year());
    return event;
}

} // namespace CalendarEventForm

namespace CalendarCategoryForm {

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// first entry equals the default colour of CalendarCategoryFormState, as the first of presetIcons
// equals its default icon; change them together.
const QStringList &presetColors()
{
    static const QStringList colors { QStringLiteral("D97B29"), QStringLiteral("1976D2"),
        QStringLiteral("2E7D32"), QStringLiteral("9C27B0"), QStringLiteral("D32F2F"),
        QStringLiteral("ED6C02"), QStringLiteral("0288D1"), QStringLiteral("5E6C84") };
    return colors;
}

const QStringList &presetIcons()
{
    static const QStringList icons { QStringLiteral("shippingbox.fill"),
        QStringLiteral("flag.fill"), QStringLiteral("wrench.and.screwdriver.fill"),
        QStringLiteral("star.fill"), QStringLiteral("tag.fill"), QStringLiteral("bolt.fill"),
        QStringLiteral("bell.fill"), QStringLiteral("paperplane.fill"), QStringLiteral("checklist"),
        QStringLiteral("chart.bar.fill") };
    return icons;
}

QString newCategoryId()
{
    return QStringLiteral("user-cat-") + Uuid::upperCase().left(8);
}

// A stored "d97b29" thus still marks the preset "D97B29".
bool swatchMatches(const QString &preset, const QString &chosen)
{
    return preset.compare(chosen, Qt::CaseInsensitive) == 0;
}

// The state holds its own copy of the category, which does not follow later changes; save and
// confirmDelete therefore go by its id.
CalendarCategoryFormState startEdit(const CalendarEventCategory &category)
{
    return { category, category.name, category.colorHex, category.iconName };
}

CalendarCategoryFormState resetForm()
{
    return {};
}

bool canSave(const CalendarCategoryFormState &form)
{
    return !form.name.trimmed().isEmpty();
}

bool save(CalendarViewModel &viewModel, CalendarCategoryFormState &form)
{
    const QString name = form.name.trimmed();
    if (name.isEmpty())
        return false;
    if (!form.editingCategory) {
        const double now = viewModel.now();
        // With three categories stored the new one gets sort order 4. Creation and update time
        // share one reading of the clock.
        const CalendarEventCategory category { newCategoryId(), name, form.colorHex, form.iconName,
            int(viewModel.calendarCategories().size()) + 1, now, now };
        if (!viewModel.saveCategory(category))
            return false;
        // Just the name is cleared, ready for another category in the same colour and with the
        // same icon.
        form.name.clear();
        return true;
    }
    if (!viewModel.categoryWithId(form.editingCategory->id)) {
        // Gone meanwhile: nothing to update, the form returns to adding.
        form = resetForm();
        return false;
    }
    // On refusal the form stays in editing with the typed values, so the person can try again.
    if (!viewModel.updateCalendarCategory(
            form.editingCategory->id, name, form.colorHex, form.iconName))
        return false;
    form = resetForm();
    return true;
}

bool confirmDelete(CalendarViewModel &viewModel, CalendarCategoryFormState &form,
    const CalendarEventCategory &category)
{
    // Left in editing, the form would point to a category about to go. The reset happens before
    // the deletion, whatever that returns.
    if (form.editingCategory && form.editingCategory->id == category.id)
        form = resetForm();
    return viewModel.deleteCategory(category);
}

} // namespace CalendarCategoryForm
