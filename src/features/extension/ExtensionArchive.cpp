/*
 * Hands the work to SafeUnpack and turns its failure into an ExtensionError with the same code and
 * message; an empty optional means success.
 */
#include "features/extension/ExtensionArchive.h"

#include "core/archive/SafeUnpack.h"

namespace ExtensionArchive {

bool isSafeEntryName(const QString &name)
{
    return SafeUnpack::isSafeEntryName(name);
}

std::optional<ExtensionError> extract(const QString &archivePath, const QString &targetFolder)
{
    // Options other than the log component keep SafeUnpack's defaults.
    SafeUnpack::Options options;
    options.logComponent = QStringLiteral("Extension");
    if (const auto failed = SafeUnpack::unpack(archivePath, targetFolder, options))
        return ExtensionError { failed->code, failed->message };
    return std::nullopt;
}

} // namespace ExtensionArchive
