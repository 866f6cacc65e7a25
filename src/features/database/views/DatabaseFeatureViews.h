#pragma once

#include "state/Feature.h"

// The database browser as the window shows it: its page, the number of registered files beside
// its sidebar entry, and its sheets: adding, editing and managing sources.
namespace DatabaseFeatureViews {

Feature feature();

} // namespace DatabaseFeatureViews
