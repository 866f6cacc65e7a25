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
    // The count follows the list once its page read it; before, it is the stored documents as
    // loadFigures counted them, the figure the sidebar badge shows.
    model.laboratory = { { QStringLiteral("流程图绘制"), 0,
        [] { return FlowchartRepository::shared().seedDemoDocuments(); },
        [] { return FlowchartRepository::shared().deleteAll(); }, model.load,
        FeatureModel::counting<FlowchartViewModel>(&FlowchartViewModel::documentCount) } };
    return model;
}

} // namespace FlowchartFeature
