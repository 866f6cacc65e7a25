#pragma once

#include "core/FeatureModel.h"

// The memos feature as the window's state takes it: its view model, loaded on every full reload
// and whenever the application becomes active again (memos clipped by the browser's host arrive
// meanwhile), and its demonstration memos.
namespace MemosFeature {

FeatureModel model();

} // namespace MemosFeature
