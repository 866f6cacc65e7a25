#pragma once

#include "state/Feature.h"

// The mind-map feature as the window shows it: the 思维导图 page, and the two sheets its view
// model's flags present over the window (the outline import and the delete-branch question).
namespace MindMapFeatureViews {

Feature feature();

} // namespace MindMapFeatureViews
