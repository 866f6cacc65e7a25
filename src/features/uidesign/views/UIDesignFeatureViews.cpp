#include "features/uidesign/views/UIDesignFeatureViews.h"

#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/views/UIDesignMainView.h"

namespace UIDesignFeatureViews {

Feature feature()
{
    return { NavSection::uiDesign, UIDesignFeature::model(), &Feature::makePage<UIDesignMainView> };
}

} // namespace UIDesignFeatureViews
