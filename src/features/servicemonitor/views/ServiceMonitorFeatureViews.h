/*
 * Declares the function that hands out the service monitor's Feature entry.
 */
#pragma once

#include "state/Feature.h"

namespace ServiceMonitorFeatureViews {

Feature feature();

} // namespace ServiceMonitorFeatureViews
