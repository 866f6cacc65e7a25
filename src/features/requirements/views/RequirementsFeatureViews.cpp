#include "features/requirements/views/RequirementsFeatureViews.h"

#include "features/requirements/RequirementsFeature.h"

namespace RequirementsFeatureViews {

Feature feature()
{
    return { NavSection::requirements, RequirementsFeature::model() };
}

} // namespace RequirementsFeatureViews
