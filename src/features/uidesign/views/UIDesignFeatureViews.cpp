#include "features/uidesign/views/UIDesignFeatureViews.h"

#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/views/UIDesignMainView.h"

namespace UIDesignFeatureViews {

namespace {

QWidget *page(KeloState &state, QWidget *parent)
{
    return new UIDesignMainView(state, parent);
}

} // namespace

Feature feature()
{
    Feature feature;
    feature.section = NavSection::uiDesign;
    feature.model = UIDesignFeature::model();
    feature.page = &page;
    return feature;
}

} // namespace UIDesignFeatureViews
