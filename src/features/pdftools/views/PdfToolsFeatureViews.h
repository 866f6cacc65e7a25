#pragma once

#include "state/Feature.h"

// The PDF tools section: its model; the section shows its placeholder page until the tools have
// a page of their own.
namespace PdfToolsFeatureViews {

Feature feature();

} // namespace PdfToolsFeatureViews
