#pragma once

#include "core/FeatureModel.h"

// The service monitor as the window's state takes it: its view model, loaded on every full reload
// with its heartbeat started after the first load, and the two sample services as demonstration
// data.
namespace ServiceMonitorFeature {

FeatureModel model();

} // namespace ServiceMonitorFeature
