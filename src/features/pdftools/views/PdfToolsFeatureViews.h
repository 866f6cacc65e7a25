#pragma once

#include "state/Feature.h"

// The PDF tools section: its model and its page.
namespace PdfToolsFeatureViews {

Feature feature();

} // namespace PdfToolsFeatureViews
