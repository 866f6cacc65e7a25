#include "features/database/DatabaseFeature.h"

#include "features/database/DatabaseSourceRepository.h"
#include "features/database/DatabaseViewModel.h"

namespace DatabaseFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<DatabaseViewModel>(QStringLiteral("database"));
    model.load = FeatureModel::calling(&DatabaseViewModel::loadDatabaseSources);
    model.demoSeeders = {
        { QStringLiteral("database"),
            [] { return DatabaseSourceRepository::shared().seedDefaultSource(); } },
    };
    return model;
}

} // namespace DatabaseFeature
