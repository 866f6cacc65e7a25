#include "features/flowchart/FlowchartFeature.h"

#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"

namespace FlowchartFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<FlowchartViewModel>(QStringLiteral("flowchart"));
    model.load = FeatureModel::calling(&FlowchartViewModel::loadDocuments);
    model.loadsWithItsPage = true;
    model.loadFigures = FeatureModel::calling(&FlowchartViewModel::countStoredDocuments);
    model.savePending = FeatureModel::saving(&FlowchartViewModel::savePendingEdits);
    model.startSaving = FeatureModel::calling(&FlowchartViewModel::startSavingPendingEdits);
    model.demoSeeders = {
        { QStringLiteral("flowchart"),
            [] { return FlowchartRepository::shared().seedDemoDocuments(); } },
    };
    model.laboratory = { { QStringLiteral("流程图绘制"), 0,
        [] { return FlowchartRepository::shared().seedDemoDocuments(); },
        [] { return FlowchartRepository::shared().deleteAll(); }, model.load,
        FeatureModel::counting<FlowchartViewModel>(&FlowchartViewModel::documents) } };
    return model;
}

} // namespace FlowchartFeature
