#include "features/binary/views/BinaryFeatureViews.h"

#include "features/binary/BinaryFeature.h"

namespace BinaryFeatureViews {

Feature feature()
{
    return { NavSection::downloads, BinaryFeature::model(), nullptr };
}

} // namespace BinaryFeatureViews
