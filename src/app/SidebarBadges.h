#pragma once

#include "core/ui/SidebarBadge.h"
#include "state/NavSection.h"

#include <optional>

class KeloState;

// The live figure beside each sidebar entry, asked of the section's feature at the moment the
// sidebar draws. A feature that is not there yet, or has no figure, has no badge.
namespace SidebarBadges {

std::optional<SidebarBadge> badge(NavSection section, const KeloState &state);

} // namespace SidebarBadges
