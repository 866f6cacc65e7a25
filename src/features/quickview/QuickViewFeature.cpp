/*
 * Describes the quick view to the rest of the program: its view model, how to load it, and how to
 * fill and empty its table. Seeding and clearing go straight to the shared repository.
 */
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
    // model.load is read here, so it has to be assigned before this entry is built.
    model.laboratory = { { QStringLiteral("快捷工具与文件源"), 1,
        [] { return QuickFileSourceRepository::shared().seedDefaultFiles(); },
        [] { return QuickFileSourceRepository::shared().removeAll(); }, model.load,
        FeatureModel::counting<QuickViewViewModel>(&QuickViewViewModel::quickFiles) } };
    return model;
}

} // namespace QuickViewFeature
