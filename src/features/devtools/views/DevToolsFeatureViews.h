#pragma once

#include "state/Feature.h"

// The developer tools section: its page and no badge or sheets.
namespace DevToolsFeatureViews {

Feature feature();

} // namespace DevToolsFeatureViews
