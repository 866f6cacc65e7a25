#pragma once

#include "state/Feature.h"

// The downloads browser as the window shows it: its section and its page.
namespace DownloadsFeatureViews {

Feature feature();

} // namespace DownloadsFeatureViews
