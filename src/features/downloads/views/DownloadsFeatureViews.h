#pragma once

#include "state/Feature.h"

// The downloads browser as the window shows it: its section (the page comes later; until then
// the section's placeholder).
namespace DownloadsFeatureViews {

Feature feature();

} // namespace DownloadsFeatureViews
