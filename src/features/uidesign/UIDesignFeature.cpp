#include "features/uidesign/UIDesignFeature.h"

#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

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
    model.demoSeeders = {
        { QStringLiteral("uidesign"),
            [] {
                UIDesignDocument demo = makeDemoUIDesignDocument();
                demo.title = demoTitle();
                return UIDesignRepository::shared().save(demo);
            } },
    };
    return model;
}

} // namespace UIDesignFeature
