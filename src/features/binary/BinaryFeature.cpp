/*
 * Returns a feature model with nothing but its name set.
 */
#include "features/binary/BinaryFeature.h"

namespace BinaryFeature {

FeatureModel model()
{
    FeatureModel model;
    model.name = QStringLiteral("binary");
    return model;
}

} // namespace BinaryFeature
