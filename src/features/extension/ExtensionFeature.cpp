/*
 * Supplies a feature model in which only the name is set.
 */
#include "features/extension/ExtensionFeature.h"

namespace ExtensionFeature {

FeatureModel model()
{
    FeatureModel model;
    model.name = QStringLiteral("extension");
    return model;
}

} // namespace ExtensionFeature
