#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one strict UTF-8 reading the developer tools' Base64 and URL decoders share.
namespace DevToolsUtf8 {

// The text of the bytes (a leading byte order mark dropped); nothing when they are not UTF-8.
std::optional<QString> strict(const QByteArray &bytes);

} // namespace DevToolsUtf8
