#pragma once

#include "state/Feature.h"

// The memos feature as the window shows it: the memos page, the count of every stored memo beside
// its sidebar entry (0 included), and the memo edit sheet.
namespace MemosFeatureViews {

Feature feature();

} // namespace MemosFeatureViews
