#include "features/timetracker/TimeTrackerFeature.h"

#include "features/timetracker/TimeTrackerRepository.h"
#include "features/timetracker/TimeTrackerViewModel.h"

#include "platform/Date.h"

namespace TimeTrackerFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<TimeTrackerViewModel>(QStringLiteral("timetracker"));
    model.load = [](QObject &object) {
        auto &viewModel = static_cast<TimeTrackerViewModel &>(object);
        viewModel.loadData();
        // The clock starts once the stored running entry is known.
        if (!viewModel.isTickerActive())
            viewModel.startTicker();
    };
    model.reloadOnActivation = FeatureModel::calling(&TimeTrackerViewModel::loadData);
    model.demoSeeders = {
        { QStringLiteral("timetracker"),
            [] {
                return TimeTrackerRepository::shared().seedDemoData(Date::now().secondsSince1970);
            } },
    };
    model.laboratory = { { QStringLiteral("工时追踪"), 0,
        [] { return TimeTrackerRepository::shared().seedDemoData(Date::now().secondsSince1970); },
        [] { return TimeTrackerRepository::shared().deleteAll(); },
        FeatureModel::calling(&TimeTrackerViewModel::loadData),
        FeatureModel::counting<TimeTrackerViewModel>(
            &TimeTrackerViewModel::timeProjects, &TimeTrackerViewModel::timeEntries) } };
    return model;
}

} // namespace TimeTrackerFeature
