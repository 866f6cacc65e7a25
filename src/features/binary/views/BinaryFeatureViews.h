#pragma once

#include "state/Feature.h"

// The binary inspector: a preview laid over the window while the downloads section is shown and
// the state holds a file for it (the downloads page opens it), so no section, page, badge or
// sheet of its own.
namespace BinaryFeatureViews {

Feature feature();

} // namespace BinaryFeatureViews
