/*
 * Describes the time tracker to the window as one Feature value: its model, its page, its sidebar
 * badge and its sheets. Everything here is stateless; the badge and the sheet functions read the
 * view model held by KeloState each time they are called. A sheet is given as three functions: one
 * returns a key that is empty while the sheet is closed, one creates the dialog, and one clears
 * the open flag.
 */
#include "features/timetracker/views/TimeTrackerFeatureViews.h"

#include "features/timetracker/TimeTrackerFeature.h"
#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/NewTimeProjectSheet.h"
#include "features/timetracker/views/TimeEntrySheets.h"
#include "features/timetracker/views/TimeTrackerMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace TimeTrackerFeatureViews {

namespace {

// A running timer takes precedence over today's total. With no timer and a total of 0 there is no
// badge at all.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    const auto &viewModel = state.viewModel<TimeTrackerViewModel>();
    if (viewModel.runningTimeEntry())
        return SidebarBadge::timer(
            TimeTrackerFormat::formatClockDuration(viewModel.activeTimerDuration()));
    const double today = viewModel.todayTotalDuration();
    if (today > 0)
        return SidebarBadge::duration(TimeTrackerFormat::formatDurationShort(today));
    return std::nullopt;
}

Feature::Sheet projectSheet()
{
    return {
        [](const KeloState &state) {
            const auto &viewModel = state.viewModel<TimeTrackerViewModel>();
            if (!viewModel.isNewTimeProjectSheetOpen())
                return QString();
            const auto &editing = viewModel.editingTimeProject();
            // The id is part of the key, so two projects give different keys, and neither equals
            // the "new" key of an empty sheet.
            return editing ? QStringLiteral("edit_") + editing->id : QStringLiteral("new");
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new NewTimeProjectSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<TimeTrackerViewModel>().setNewTimeProjectSheetOpen(false);
        },
    };
}

Feature::Sheet editEntrySheet()
{
    return {
        [](const KeloState &state) {
            const auto &viewModel = state.viewModel<TimeTrackerViewModel>();
            if (!viewModel.isEditingTimeEntrySheetOpen())
                return QString();
            const auto &entry = viewModel.editingTimeEntry();
            // The plain "edit" covers an open flag without an entry: the key must not be empty, as
            // that means closed.
            return entry ? QStringLiteral("edit_") + entry->id : QStringLiteral("edit");
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new EditTimeEntrySheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<TimeTrackerViewModel>().setEditingTimeEntrySheetOpen(false);
        },
    };
}

// There is only one kind of manual entry, so a constant key is enough.
Feature::Sheet manualEntrySheet()
{
    return {
        [](const KeloState &state) {
            return state.viewModel<TimeTrackerViewModel>().isManualTimeEntrySheetOpen()
                ? QStringLiteral("manual")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new ManualTimeEntrySheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<TimeTrackerViewModel>().setManualTimeEntrySheetOpen(false);
        },
    };
}

} // namespace

// The functions are passed on without being called, except those that assemble the sheet
// descriptions.
Feature feature()
{
    return { NavSection::timeTracker, TimeTrackerFeature::model(),
        &Feature::makePage<TimeTrackerMainView>, &badge,
        { editEntrySheet(), projectSheet(), manualEntrySheet() } };
}

} // namespace TimeTrackerFeatureViews
