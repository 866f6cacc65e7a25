#pragma once

#include "state/Feature.h"

// The to-dos feature as the window shows it: the to-dos page, the count of open to-dos beside its
// sidebar entry (in the warning colours while any is due today or overdue, none at 0), and the
// to-do list sheet for a new list and for the list being edited.
namespace TodosFeatureViews {

Feature feature();

} // namespace TodosFeatureViews
