#pragma once

#include "features/extension/ExtensionError.h"

#include <QString>

#include <optional>

// Unpacks a ZIP archive into a folder with libzip. Every entry must stay inside the folder: an
// absolute name or one with a ".." component fails the whole archive before anything is written.
// Regular files keep their executable bit; links are not made.
namespace ExtensionArchive {

std::optional<ExtensionError> extract(const QString &archivePath, const QString &targetFolder);

// True when the entry name is relative and has no "..", so it lands below the target folder.
bool isSafeEntryName(const QString &name);

} // namespace ExtensionArchive
