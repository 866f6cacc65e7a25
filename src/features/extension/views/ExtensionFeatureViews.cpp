/*
 * Pairs the extension's model with a factory for its settings widget, which is built when the
 * factory is called and belongs to the parent passed in.
 */
#include "features/extension/views/ExtensionFeatureViews.h"

#include "features/extension/ExtensionFeature.h"
#include "features/extension/views/BrowserExtensionSettingsSection.h"

namespace ExtensionFeatureViews {

Feature feature()
{
    Feature feature { std::nullopt, ExtensionFeature::model() };
    feature.settingsSections
        = { { QStringLiteral("browserExtension"), [](KeloState &, QWidget *parent) -> QWidget * {
                 return new BrowserExtensionSettingsSection(parent);
             } } };
    return feature;
}

} // namespace ExtensionFeatureViews
