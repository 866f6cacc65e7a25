#pragma once

#include "features/extension/ExtensionError.h"
#include "features/extension/ExtensionLocations.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Puts the extension and kelo_host into the data folder and registers the host with every
// browser present. Plain file work, run off the main thread by the service.
namespace ExtensionDeployment {

// The number of browsers registered, or what went wrong.
using Outcome = std::variant<int, ExtensionError>;

// The whole deployment: data folder, package, host permissions, host manifests.
Outcome deploy(const QString &dataFolder, const std::optional<QString> &package,
    const QList<SupportedBrowser> &browsers);

// Unpacks the package into a staging folder inside the data folder, then moves its
// kelo-chrome-extension folder into place as browser-extension. The previous extension folder is
// replaced only once the new one is complete.
std::optional<ExtensionError> installExtensionPackage(
    const QString &dataFolder, const std::optional<QString> &package);

void makeNativeHostExecutable(const QString &dataFolder);

// Writes the host manifest into the folder of each browser present (its profile folder or its
// program exists) and removes the manifests of earlier versions there.
Outcome writeHostManifests(const QString &dataFolder, const QList<SupportedBrowser> &browsers);

// The manifest the browsers read to start the host.
QByteArray hostManifest(const QString &nativeHostPath);

} // namespace ExtensionDeployment
