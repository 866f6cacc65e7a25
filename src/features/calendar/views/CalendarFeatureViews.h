#pragma once

#include "state/Feature.h"

// The calendar as the window shows it: its page, the number of events beside its sidebar entry,
// and its sheets.
namespace CalendarFeatureViews {

Feature feature();

} // namespace CalendarFeatureViews
