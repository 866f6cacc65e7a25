#include "features/uidesign/UIDesignFeature.h"

#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "platform/Uuid.h"

namespace UIDesignFeature {

QString demoTitle()
{
    return QStringLiteral("移动端效率工作台原型设计");
}

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<UIDesignViewModel>(QStringLiteral("uidesign"));
    model.load = FeatureModel::calling(&UIDesignViewModel::loadDocuments);
    model.loadsWithItsPage = true;
    model.loadFigures = FeatureModel::calling(&UIDesignViewModel::countStoredDocuments);
    model.savePending = FeatureModel::saving(&UIDesignViewModel::savePendingEdits);
    model.startSaving = FeatureModel::calling(&UIDesignViewModel::startSavingPendingEdits);
    model.demoSeeders = {
        { QStringLiteral("uidesign"),
            [] {
                UIDesignDocument demo = makeDemoUIDesignDocument();
                demo.title = demoTitle();
                return UIDesignRepository::shared().save(demo);
            } },
    };
    // The count follows the list once its page read it; before, it is the stored documents as
    // loadFigures counted them, the figure the sidebar badge shows.
    model.laboratory = { { QStringLiteral("UI 原型设计"), 0,
        [] {
            // A new id each time, so every seed adds a design beside the earlier ones.
            UIDesignDocument demo = makeDemoUIDesignDocument();
            demo.id = Uuid::upperCase();
            demo.title = demoTitle();
            return UIDesignRepository::shared().save(demo);
        },
        [] { return UIDesignRepository::shared().deleteAll(); }, model.load,
        FeatureModel::counting<UIDesignViewModel>(&UIDesignViewModel::documentCount) } };
    return model;
}

} // namespace UIDesignFeature
