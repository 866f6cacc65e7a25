/*
 * Bundles the developer tools section into one Feature value: its place in the navigation, its
 * model, its page factory and its badge.
 */
#include "features/devtools/views/DevToolsFeatureViews.h"

#include "features/devtools/DevToolsFeature.h"
#include "features/devtools/views/DevToolsMainView.h"

#include "core/ui/SidebarBadge.h"

namespace DevToolsFeatureViews {

namespace {

// The text is constant and the state goes unread.
std::optional<SidebarBadge> badge(const KeloState &)
{
    return SidebarBadge::unit(QStringLiteral("6 款"));
}

} // namespace

Feature feature()
{
    return { NavSection::devTools, DevToolsFeature::model(), &Feature::makePage<DevToolsMainView>,
        &badge };
}

} // namespace DevToolsFeatureViews
