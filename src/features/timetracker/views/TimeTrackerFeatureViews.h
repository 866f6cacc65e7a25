#pragma once

#include "state/Feature.h"

// The time tracker as the window shows it: its page, the running clock (or today's time) beside
// its sidebar entry, and its sheets: the quick edit of an entry, the project sheet and the
// manual entry.
namespace TimeTrackerFeatureViews {

Feature feature();

} // namespace TimeTrackerFeatureViews
