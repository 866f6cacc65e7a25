/*
 * Builds the time tracker's screenshot scenes, each made of a name, the steps that set up the
 * state, a function that supplies the widget to show and a cleanup step. Nothing runs while the
 * list is built: the lambdas do their work when a scene is played. They keep a reference to the
 * stage, which therefore has to outlive the list. Most of them act on the view model, and the
 * cleanups undo what the steps opened or started.
 */
#include "features/timetracker/views/TimeTrackerScenes.h"

#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/NewTimeProjectSheet.h"
#include "features/timetracker/views/TimeEntryDetailDrawerView.h"
#include "features/timetracker/views/TimeEntrySheets.h"
#include "features/timetracker/views/TimeTrackerMainView.h"
#include "state/KeloState.h"

#include <optional>

namespace TimeTrackerScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Looks the view model up at each call. The other lambdas copy this one by value, since they
    // are still used after scenes() has returned.
    const auto tracker = [&stage]() -> TimeTrackerViewModel & {
        return stage.state().viewModel<TimeTrackerViewModel>();
    };
    const auto timeMode = [tracker](TimeTrackerViewMode mode) {
        return [tracker, mode] { tracker().setTimeTrackerMode(mode); };
    };
    const auto startTimer = [tracker] {
        // With no projects the timer starts without one, so the scene also works on empty data.
        const auto project = tracker().timeProjects().isEmpty()
            ? std::nullopt
            : std::optional<QString>(tracker().timeProjects().first().id);
        tracker().startTimer(
            QStringLiteral("整理本周的工时报表"), project, { QStringLiteral("Meeting") }, true);
    };
    // Discards the timer if one is running and goes back to the log, so the next scene doesn't
    // inherit this scene's timer or mode.
    const auto stopTimer = [tracker] {
        if (tracker().runningTimeEntry())
            tracker().discardTimer();
        tracker().setTimeTrackerMode(TimeTrackerViewMode::log);
    };

    QList<ScreenshotScene> scenes;

    // A running timer (the log's card, the top bar's chip), its reports and projects, and the
    // project sheet.
    for (const auto &[name, mode] : { std::pair { "timetracker-running", TimeTrackerViewMode::log },
             std::pair { "timetracker-reports", TimeTrackerViewMode::reports },
             std::pair { "timetracker-projects", TimeTrackerViewMode::projects } }) {
        scenes.append({ QString::fromLatin1(name),
            { stage.showSection(NavSection::timeTracker), startTimer, timeMode(mode) },
            stage.showWindow(), stopTimer });
    }
    scenes.append({ QStringLiteral("timetracker-project-sheet"),
        { stage.showSection(NavSection::timeTracker),
            [tracker] {
                // Cleared before the sheet opens, so no project from an earlier edit is still set.
                tracker().setEditingTimeProject(std::nullopt);
                tracker().setNewTimeProjectSheetOpen(true);
            } },
        stage.showChild<NewTimeProjectSheet>(),
        [tracker] { tracker().setNewTimeProjectSheetOpen(false); } });

    // The entry drawer on the running task: preview; then edit mode with a segment's inline editor
    // and the add form open. And the quick edit and manual entry sheets.
    const auto openRunningDrawer = [tracker] {
        // A segment of the newest finished task runs, so the drawer lists finished ones beside it.
        for (const TimeEntry &entry : tracker().timeEntries()) {
            // Passes over the running entry, which has no end time, and entries whose description
            // is blank.
            if (entry.endTime && !entry.description.trimmed().isEmpty()) {
                tracker().startTimer(
                    entry.description, entry.projectId, entry.tags, entry.isBillable);
                // Leaves the loop right after starting the timer, so that one timer is started and
                // the list isn't walked further after the change.
                break;
            }
        }
        // If no finished entry qualified and nothing was running, there is no entry to show and
        // the drawer stays closed.
        if (tracker().runningTimeEntry())
            tracker().openDetailDrawer(*tracker().runningTimeEntry());
    };
    // The drawer's slide and the mode switch's chip end before the picture; closing waits for
    // the drawer to be gone.
    const auto timeAnimationsEnd = [&stage] {
        ScreenshotStage::waitForAnimationsUnder(stage.pageAs<TimeTrackerMainView>());
    };
    // Closes the drawer, waits until the page no longer has one, and only then discards the entry
    // it was showing. A missing page also ends the wait.
    const auto closeDrawer = [&stage, tracker, stopTimer] {
        tracker().closeDetailDrawer();
        ScreenshotStage::waitUntil([&stage] {
            auto *page = stage.pageAs<TimeTrackerMainView>();
            return !page || !page->drawer();
        });
        stopTimer();
    };
    scenes.append({ QStringLiteral("timetracker-drawer-preview"),
        { stage.showSection(NavSection::timeTracker), openRunningDrawer, timeAnimationsEnd },
        stage.showWindow(), closeDrawer });
    scenes.append({ QStringLiteral("timetracker-drawer-edit"),
        { stage.showSection(NavSection::timeTracker), openRunningDrawer, timeAnimationsEnd,
            [&stage] {
                auto *page = stage.pageAs<TimeTrackerMainView>();
                TimeEntryDetailDrawerView *drawer = page ? page->drawer() : nullptr;
                // The drawer is absent when openRunningDrawer found nothing to open; the editing
                // steps are then skipped.
                if (!drawer)
                    return;
                drawer->setPreviewMode(false);
                for (const TimeEntry &segment : drawer->segments()) {
                    // Opens the editor for the first finished segment; the running one has no end
                    // time.
                    if (segment.endTime) {
                        drawer->togglePunchRecordEditing(segment);
                        break;
                    }
                }
                drawer->openManualPunchRecordForm();
            },
            timeAnimationsEnd },
        stage.showWindow(), closeDrawer });
    scenes.append({ QStringLiteral("timetracker-edit-sheet"),
        { stage.showSection(NavSection::timeTracker),
            [tracker] {
                // Without entries there is nothing to edit, so the sheet isn't opened.
                if (tracker().timeEntries().isEmpty())
                    return;
                // The entry is set first, so it is in place when the sheet opens.
                tracker().setEditingTimeEntry(tracker().timeEntries().first());
                tracker().setEditingTimeEntrySheetOpen(true);
            } },
        stage.showChild<EditTimeEntrySheet>(),
        [tracker] { tracker().setEditingTimeEntrySheetOpen(false); } });
    scenes.append({ QStringLiteral("timetracker-manual-sheet"),
        { stage.showSection(NavSection::timeTracker),
            [tracker] { tracker().setManualTimeEntrySheetOpen(true); } },
        stage.showChild<ManualTimeEntrySheet>(),
        [tracker] { tracker().setManualTimeEntrySheetOpen(false); } });

    return scenes;
}

} // namespace TimeTrackerScenes
