/*
 * Finds the section's feature on each call and hands the state to its badge function, if it has
 * one.
 */
#include "app/SidebarBadges.h"

#include "app/FeatureList.h"

namespace SidebarBadges {

std::optional<SidebarBadge> badge(NavSection section, const KeloState &state)
{
    if (const Feature *feature = FeatureList::find(section); feature && feature->badge)
        return feature->badge(state);
    return std::nullopt;
}

} // namespace SidebarBadges
