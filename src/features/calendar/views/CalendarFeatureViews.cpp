/*
 * Gathers the calendar's page, sidebar badge and three sheets into one Feature value. A sheet here
 * is three callbacks: the first turns the view model's open flag into a key, the second builds the
 * dialog, the third clears the flag. No state is kept here; the open flags and the event being
 * edited live in CalendarViewModel.
 */
#include "features/calendar/views/CalendarFeatureViews.h"

#include "features/calendar/CalendarFeature.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/views/AddCalendarEventSheet.h"
#include "features/calendar/views/CalendarMainView.h"
#include "features/calendar/views/ManageCalendarCategoriesSheet.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace CalendarFeatureViews {

namespace {

std::optional<SidebarBadge> badge(const KeloState &state)
{
    // Counts calendarEvents(), not the filteredEvents() that the page's summary strip counts, so
    // the two numbers can differ.
    return SidebarBadge::count(state.viewModel<CalendarViewModel>().calendarEvents().size());
}

Feature::Sheet addEventSheet()
{
    // The callbacks capture nothing and fetch the view model from the state they are given, so
    // they hold no pointer that could go stale.
    return {
        [](const KeloState &state) {
            return state.viewModel<CalendarViewModel>().isAddingCalendarEventSheetOpen()
                ? QStringLiteral("new")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new AddCalendarEventSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<CalendarViewModel>().setAddingCalendarEventSheetOpen(false);
        },
    };
}

Feature::Sheet editEventSheet()
{
    return {
        [](const KeloState &state) {
            const auto &viewModel = state.viewModel<CalendarViewModel>();
            if (!viewModel.isEditingCalendarEventSheetOpen())
                return QString();
            const auto &event = viewModel.editingCalendarEvent();
            // The event's id is part of the key, so two events give different keys: id "a7" gives
            // "edit_a7". With the flag set but no event, the key is plain "edit".
            return event ? QStringLiteral("edit_") + event->id : QStringLiteral("edit");
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new AddCalendarEventSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<CalendarViewModel>().setEditingCalendarEventSheetOpen(false);
        },
    };
}

Feature::Sheet categoriesSheet()
{
    return {
        [](const KeloState &state) {
            return state.viewModel<CalendarViewModel>().isManageCalendarCategoriesSheetOpen()
                ? QStringLiteral("categories")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new ManageCalendarCategoriesSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<CalendarViewModel>().setManageCalendarCategoriesSheetOpen(false);
        },
    };
}

} // namespace

Feature feature()
{
    return { NavSection::calendar, CalendarFeature::model(), &Feature::makePage<CalendarMainView>,
        &badge, { addEventSheet(), editEventSheet(), categoriesSheet() } };
}

} // namespace CalendarFeatureViews
