#include "features/mindmap/MindMapFeature.h"

#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"

namespace MindMapFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<MindMapViewModel>(QStringLiteral("mindmap"));
    model.load = FeatureModel::calling(&MindMapViewModel::loadDocuments);
    model.loadsWithItsPage = true;
    model.loadFigures = FeatureModel::calling(&MindMapViewModel::countStoredDocuments);
    model.savePending = FeatureModel::saving(&MindMapViewModel::savePendingEdits);
    model.startSaving = FeatureModel::calling(&MindMapViewModel::startSavingPendingEdits);
    model.demoSeeders = {
        { QStringLiteral("mindmap"),
            [] { return MindMapRepository::shared().seedDemoDocuments(); } },
    };
    // The count follows the list once its page read it; before, it is the stored documents as
    // loadFigures counted them, the figure the sidebar badge shows.
    model.laboratory = { { QStringLiteral("思维导图"), 0,
        [] { return MindMapRepository::shared().seedDemoDocuments(); },
        [] { return MindMapRepository::shared().deleteAll(); }, model.load,
        FeatureModel::counting<MindMapViewModel>(&MindMapViewModel::documentCount) } };
    return model;
}

} // namespace MindMapFeature
