/*
 * Builds the developer tools' feature model, setting only its name.
 */
#include "features/devtools/DevToolsFeature.h"

namespace DevToolsFeature {

FeatureModel model()
{
    FeatureModel model;
    model.name = QStringLiteral("devtools");
    return model;
}

} // namespace DevToolsFeature
