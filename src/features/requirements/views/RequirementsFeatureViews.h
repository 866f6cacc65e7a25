#pragma once

#include "state/Feature.h"

// The requirements feature as the window shows it: the board page, the sidebar's count of all
// issues and the four sheets (new issue, new project, categories, projects).
namespace RequirementsFeatureViews {

Feature feature();

} // namespace RequirementsFeatureViews
