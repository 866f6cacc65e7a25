#pragma once

#include "core/ui/SidebarBadge.h"
#include "state/NavSection.h"

#include <optional>

class KeloState;

// The live figure beside each sidebar entry, read from the feature's view model at the moment
// the sidebar draws. A feature that is not there yet has no badge.
namespace SidebarBadges {

std::optional<SidebarBadge> badge(NavSection section, const KeloState &state);

} // namespace SidebarBadges
