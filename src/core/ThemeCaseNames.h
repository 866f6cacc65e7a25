#pragma once

#include "core/Theme.h"

#include <QString>

#include <optional>

// A palette or an appearance mode read back from its case name ("cyberBlue", "dark"), exactly, as
// the command-line drivers name them. Kept out of Theme.h, which most files include, for the few
// that read case names.
std::optional<AppThemeType> appThemeTypeFromCaseName(const QString &name);
std::optional<AppearanceMode> appearanceModeFromCaseName(const QString &name);
