#pragma once

#include "features/calendar/CalendarRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class CalendarViewModel;

// What the event sheet holds while a person types: the fields of one event, the day as a QDate.
struct CalendarEventDraft
{
    QString title;
    QString categoryId = QString::fromLatin1(kReleaseCategoryId);
    QDate date;
    bool isAllDay = true;
    QString startTime = QStringLiteral("09:00");
    QString endTime = QStringLiteral("10:00");
    QString url;
    QString detail;

    bool operator==(const CalendarEventDraft &) const = default;
};

// The rules of the event sheet, shared by the sheet and kelo-probe.
namespace CalendarEventForm {

// The sheet as it opens: the edited event's fields (times of an all-day event read "09:00" and
// "10:00"), or a new event on the selected day (today when none) in the first category.
CalendarEventDraft initialDraft(const CalendarViewModel &viewModel);
// "确认添加" needs a title that is more than white space, and a stored category to file it
// under (the store refuses an event of a category that does not exist).
bool canSubmit(const CalendarEventDraft &draft, const CalendarViewModel &viewModel);
// The category the sheet files the event under after the categories changed while it was open:
// the chosen one while it exists, else the first, else the release category (as on opening).
QString categoryAfterChange(const QString &chosen, const QList<CalendarEventCategory> &categories);
// "evt-" and an upper-case UUID.
QString newEventId();
// The record a confirmed draft stores: title, detail and link trimmed (an empty link is none),
// the times as typed (none all day), a new id and creation time, or the edited event's.
// Nothing for a blank title.
std::optional<CalendarEvent> buildEvent(const CalendarEventDraft &draft,
    const std::optional<CalendarEvent> &editing, double now, const QString &newId);
// Confirms the draft: stores the event (the view model reports it) and, once stored, selects its
// day and year. The stored event, or nothing: the sheet then stays open with the draft.
std::optional<CalendarEvent> submit(CalendarViewModel &viewModel, const CalendarEventDraft &draft);

} // namespace CalendarEventForm

// What the category sheet's form holds.
struct CalendarCategoryFormState
{
    std::optional<CalendarEventCategory> editingCategory;
    QString name;
    QString colorHex = QStringLiteral("D97B29");
    QString iconName = QStringLiteral("shippingbox.fill");

    bool operator==(const CalendarCategoryFormState &) const = default;
};

// The rules of the category sheet, shared by the sheet and kelo-probe.
namespace CalendarCategoryForm {

const QStringList &presetColors();
const QStringList &presetIcons();

// "user-cat-" and the first 8 upper-case hex digits of a new UUID.
QString newCategoryId();
// Whether the swatch of a preset colour is marked for the chosen colour (letter case ignored).
bool swatchMatches(const QString &preset, const QString &chosen);

CalendarCategoryFormState startEdit(const CalendarEventCategory &category);
CalendarCategoryFormState resetForm();
bool canSave(const CalendarCategoryFormState &form);
// Saves the form: a new category (sort order count + 1) keeps colour and icon and clears the
// name; an edit returns to adding. When the store refused it the form keeps what was typed.
// Returns whether it was stored; form becomes the form to show next.
bool save(CalendarViewModel &viewModel, CalendarCategoryFormState &form);
// Deletes the category with its events; the form returns to adding first when it held it.
bool confirmDelete(CalendarViewModel &viewModel, CalendarCategoryFormState &form,
    const CalendarEventCategory &category);

} // namespace CalendarCategoryForm
