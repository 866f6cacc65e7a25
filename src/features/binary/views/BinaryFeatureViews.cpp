#include "features/binary/views/BinaryFeatureViews.h"

#include "features/binary/BinaryFeature.h"

namespace BinaryFeatureViews {

Feature feature()
{
    return { std::nullopt, BinaryFeature::model() };
}

} // namespace BinaryFeatureViews
