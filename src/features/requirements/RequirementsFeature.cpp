/*
 * Builds the FeatureModel of the requirements feature: the view model, the function that loads it,
 * and the functions that seed, clear and count its data.
 */
#include "features/requirements/RequirementsFeature.h"

#include "features/requirements/RequirementsViewModel.h"

#include "core/DatabaseManager.h"

namespace RequirementsFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<RequirementsViewModel>(QStringLiteral("requirements"));
    // The cast is unchecked: it relies on the object being the RequirementsViewModel named in
    // withViewModel above.
    model.load = [](QObject &viewModel) {
        auto &requirements = static_cast<RequirementsViewModel &>(viewModel);
        requirements.loadProjects();
        requirements.loadIssues();
    };
    model.demoSeeders = {
        { QStringLiteral("requirements"),
            [] { return DatabaseManager::shared().seedRequirementsDemoData(); } },
    };
    // The laboratory entry reuses model.load, so that has to be assigned before this line copies
    // it.
    model.laboratory = { { QStringLiteral("需求看板"), 0,
        [] { return DatabaseManager::shared().seedRequirementsDemoData(); },
        [] { return DatabaseManager::shared().clearRequirementsData(); }, model.load,
        // The issues of every project, not only of the one selected on the board.
        [](const QObject &viewModel) {
            const auto &requirements = static_cast<const RequirementsViewModel &>(viewModel);
            return QList<qsizetype> { requirements.projects().size(),
                qsizetype(requirements.totalIssuesCount()) };
        } } };
    return model;
}

} // namespace RequirementsFeature
