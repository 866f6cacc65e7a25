#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>

#include <optional>

// The tabs of the settings page, in the order the tab bar lists them. The raw value is the case
// name.
enum class SettingsTab { appearance, navConfig, storage, browserExtension, about, laboratory };

// Its case name, its title and its symbol.
EnumTextTable<SettingsTab, 3> enumTextTable(SettingsTab);
