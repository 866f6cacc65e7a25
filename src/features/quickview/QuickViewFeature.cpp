#include "features/quickview/QuickViewFeature.h"

#include "features/quickview/QuickFileSourceRepository.h"
#include "features/quickview/QuickViewViewModel.h"

namespace QuickViewFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<QuickViewViewModel>(QStringLiteral("quickview"));
    model.load = FeatureModel::calling(&QuickViewViewModel::loadQuickFiles);
    model.demoSeeders = {
        { QStringLiteral("quickview"),
            [] { return QuickFileSourceRepository::shared().seedDefaultFiles(); } },
    };
    return model;
}

} // namespace QuickViewFeature
