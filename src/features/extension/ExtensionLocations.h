#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A Chromium-family browser the host is registered with: its native messaging hosts folder
// under the user's configuration folder, and where its program lives when installed.
struct SupportedBrowser
{
    QString name;
    QString nativeMessagingHostsDirectory;
    QString applicationPath;

    bool operator==(const SupportedBrowser &) const = default;
};

// Where the extension's files live. D is the data folder (~/Kelo); C the user's configuration
// folder (~/.config, or $XDG_CONFIG_HOME), where the browsers keep their profiles.
namespace ExtensionLocations {

QString extensionFolder(const QString &dataFolder); // D/browser-extension
QString extensionManifest(const QString &dataFolder); // D/browser-extension/manifest.json
QString nativeHost(const QString &dataFolder); // D/browser-extension/native_host/kelo_host
QString heartbeatFile(const QString &dataFolder); // D/.extension_active

QString configFolder();

// Google Chrome, Microsoft Edge, Brave, Chromium, in this order.
QList<SupportedBrowser> supportedBrowsers(const QString &configFolder);

// Places in the browsers' default profiles whose existence shows the extension was installed.
QStringList profileTraces(const QString &configFolder);
QString chromePreferences(const QString &configFolder);

// The extension package shipped with the program: beside the executable (a build tree or an
// unpacked release), in ../share/kelo of an installed one, or the one this build tree packed.
std::optional<QString> findPackage();

} // namespace ExtensionLocations
