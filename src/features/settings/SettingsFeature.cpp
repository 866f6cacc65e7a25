/*
 * Builds the settings' feature entry, setting nothing beyond its name.
 */
#include "features/settings/SettingsFeature.h"

namespace SettingsFeature {

FeatureModel model()
{
    FeatureModel model;
    model.name = QStringLiteral("settings");
    return model;
}

} // namespace SettingsFeature
