#pragma once

#include "state/Feature.h"

// The quick view feature as the window shows it: the quick view page, and the add, manage and
// edit sheets presented from the view model's flags and its record being edited.
namespace QuickViewFeatureViews {

Feature feature();

} // namespace QuickViewFeatureViews
