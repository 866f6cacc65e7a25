#pragma once

#include <QList>
#include <QString>

#include <optional>

// The six tools of the developer tools page, in tab order. The raw value is the case name.
enum class DevToolTab { timestamp, base64, hash, url, uuid, json };

namespace DevToolTabs {

const QList<DevToolTab> &all();
QString rawValue(DevToolTab tab);
// Exact match of a raw value; anything else gives no tab.
std::optional<DevToolTab> fromRaw(const QString &raw);
QString title(DevToolTab tab);
QString symbol(DevToolTab tab);
QString description(DevToolTab tab);

} // namespace DevToolTabs
