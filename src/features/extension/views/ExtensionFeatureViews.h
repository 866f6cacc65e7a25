#pragma once

#include "state/Feature.h"

// The browser extension has no page: it offers the settings page its 浏览器助手 section.
namespace ExtensionFeatureViews {
Feature feature();
}
