#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>

#include <optional>

// The six tools of the developer tools page, in tab order. The raw value is the case name.
enum class DevToolTab { timestamp, base64, hash, url, uuid, json };

// Its case name, title, symbol and description (the column DevToolTabs::description reads).
EnumTextTable<DevToolTab, 4> enumTextTable(DevToolTab);

namespace DevToolTabs {

// The description column of a tab's table: DevToolTabs::description(tab).
inline constexpr EnumText::Column description { 3 };

} // namespace DevToolTabs
