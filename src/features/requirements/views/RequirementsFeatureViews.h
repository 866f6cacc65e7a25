#pragma once

#include "state/Feature.h"

// The requirements feature as the window shows it. Its board is not built yet: the section shows
// the placeholder page and the feature brings only its demonstration data.
namespace RequirementsFeatureViews {

Feature feature();

} // namespace RequirementsFeatureViews
