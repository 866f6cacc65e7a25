#pragma once

#include "core/FeatureModel.h"

// The browser extension's part of the window's state: nothing of its own, its service is the
// program's one BrowserExtensionService.
namespace ExtensionFeature {
FeatureModel model();
}
