#pragma once

#include "state/Feature.h"

// The binary inspector: a preview the downloads page opens over itself for one file, so no page,
// badge or sheet of its own. It stands under the downloads section, which shows its placeholder
// until the downloads page is there (that feature's line then takes the section).
namespace BinaryFeatureViews {

Feature feature();

} // namespace BinaryFeatureViews
