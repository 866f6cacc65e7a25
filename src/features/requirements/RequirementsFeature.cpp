#include "features/requirements/RequirementsFeature.h"

#include "core/DatabaseManager.h"

namespace RequirementsFeature {

FeatureModel model()
{
    FeatureModel model;
    model.name = QStringLiteral("requirements");
    model.demoSeeders = {
        { QStringLiteral("requirements"),
            [] { return DatabaseManager::shared().seedRequirementsDemoData(); } },
    };
    return model;
}

} // namespace RequirementsFeature
