#pragma once

#include "state/Feature.h"

// The previews as the window shows them: no page of their own (their section's page is the
// downloads page); each preview is laid over the whole window while it is open.
namespace PreviewsFeatureViews {

Feature feature();

} // namespace PreviewsFeatureViews
