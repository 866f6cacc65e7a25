#pragma once

#include "state/Feature.h"

// The mind-map feature as the window shows it. Its page is still to come, so the section shows
// its placeholder page; the view model is made and loaded all the same.
namespace MindMapFeatureViews {

Feature feature();

} // namespace MindMapFeatureViews
