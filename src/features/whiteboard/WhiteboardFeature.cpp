/*
 * Assembles the whiteboard's FeatureModel: the view model's reload and save methods are bound to
 * the model's hooks, and the demo and reset actions go to the shared storage service.
 */
#include "features/whiteboard/WhiteboardFeature.h"

#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"

namespace WhiteboardFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<WhiteboardViewModel>(QStringLiteral("whiteboard"));
    model.setToast = nullptr;
    model.connectChanged = nullptr;
    model.load = FeatureModel::calling(&WhiteboardViewModel::reloadProjects);
    model.savePending = FeatureModel::saving(&WhiteboardViewModel::savePendingEdits);
    model.startSaving = FeatureModel::calling(&WhiteboardViewModel::startSavingPendingEdits);
    // createDemoProject() returns an optional; holding a value counts as success.
    model.demoSeeders = {
        { QStringLiteral("whiteboard"),
            [] { return WhiteboardStorageService::shared().createDemoProject().has_value(); } },
    };
    // This entry reads model.load, so load has to be assigned before it.
    model.laboratory = { { QStringLiteral("思维模型白板"), 0,
        [] { return WhiteboardStorageService::shared().createDemoProject().has_value(); },
        [] { return WhiteboardStorageService::shared().resetAll(); }, model.load,
        FeatureModel::counting<WhiteboardViewModel>(&WhiteboardViewModel::projects) } };
    return model;
}

} // namespace WhiteboardFeature
