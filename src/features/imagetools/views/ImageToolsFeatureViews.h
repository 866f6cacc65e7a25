#pragma once

#include "state/Feature.h"

// The image tools as the window shows them: their page, with no sidebar figure and no sheets.
namespace ImageToolsFeatureViews {

Feature feature();

} // namespace ImageToolsFeatureViews
