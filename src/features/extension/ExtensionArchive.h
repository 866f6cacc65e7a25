#pragma once

#include "features/extension/ExtensionError.h"

#include <QString>

#include <optional>

// Unpacks the extension package through core/archive/SafeUnpack: an absolute name or one with a
// ".." component fails the whole archive before anything is written, the entry count and the
// inflated size are bounded, regular files keep their executable bit and links are not made.
namespace ExtensionArchive {

std::optional<ExtensionError> extract(const QString &archivePath, const QString &targetFolder);

// True when the entry name is relative and has no "..", so it lands below the target folder.
bool isSafeEntryName(const QString &name);

} // namespace ExtensionArchive
