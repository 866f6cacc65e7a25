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
    model.laboratory = { { QStringLiteral("本地数据库"), 0,
        [] { return DatabaseSourceRepository::shared().seedDefaultSource(); },
        [] { return DatabaseSourceRepository::shared().deleteAll(); }, model.load,
        FeatureModel::counting<DatabaseViewModel>(&DatabaseViewModel::databaseSources) } };
    return model;
}

} // namespace DatabaseFeature
