/*
 * Turns two root folders, the data folder and the user's configuration folder, into the full paths
 * the rest of the feature reads. The path functions compose strings without touching the disk, so
 * a returned path says nothing about whether the file exists; findPackage is the exception and
 * tests its candidates. Callers pass the roots in, so a check can be pointed at other folders.
 */
#include "features/extension/ExtensionLocations.h"

#include "features/extension/BrowserExtensionIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString join(const QString &folder, const QString &path)
{
    // filePath puts one separator between the parts, and hands an absolute path back unchanged, so
    // the second argument has to stay relative.
    return QDir(folder).filePath(path);
}

} // namespace

namespace ExtensionLocations {

QString extensionFolder(const QString &dataFolder)
{
    return join(dataFolder, QStringLiteral("browser-extension"));
}

QString extensionManifest(const QString &dataFolder)
{
    return join(extensionFolder(dataFolder), QStringLiteral("manifest.json"));
}

QString nativeHost(const QString &dataFolder)
{
    return join(extensionFolder(dataFolder), QStringLiteral("native_host/kelo_host"));
}

QString heartbeatFile(const QString &dataFolder)
{
    return join(dataFolder, QStringLiteral(".extension_active"));
}

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QList<SupportedBrowser> supportedBrowsers(const QString &configFolder)
{
    // Captures configFolder by reference, which is fine because the lambda is used up before this
    // function returns.
    const auto hosts = [&](const char *profileFolder) {
        return join(configFolder,
            QString::fromUtf8(profileFolder) + QStringLiteral("/NativeMessagingHosts"));
    };
    return {
        { QStringLiteral("Google Chrome"), hosts("google-chrome"),
            QStringLiteral("/opt/google/chrome/chrome") },
        { QStringLiteral("Microsoft Edge"), hosts("microsoft-edge"),
            QStringLiteral("/opt/microsoft/msedge/msedge") },
        { QStringLiteral("Brave Browser"), hosts("BraveSoftware/Brave-Browser"),
            QStringLiteral("/opt/brave.com/brave/brave") },
        { QStringLiteral("Chromium"), hosts("chromium"),
            QStringLiteral("/usr/lib/chromium/chromium") },
    };
}

QStringList profileTraces(const QString &configFolder)
{
    // Looks at the Default profile only. The id is the last path component, so each entry names
    // one folder belonging to this extension.
    const QString id = QString::fromLatin1(BrowserExtensionIdentity::kExtensionId);
    return {
        join(configFolder, QStringLiteral("google-chrome/Default/Local Extension Settings/") + id),
        join(configFolder, QStringLiteral("google-chrome/Default/Extensions/") + id),
        join(configFolder, QStringLiteral("microsoft-edge/Default/Local Extension Settings/") + id),
        join(configFolder,
            QStringLiteral("BraveSoftware/Brave-Browser/Default/Local Extension Settings/") + id),
    };
}

QString chromePreferences(const QString &configFolder)
{
    return join(configFolder, QStringLiteral("google-chrome/Default/Preferences"));
}

std::optional<QString> findPackage()
{
    const QString name = QString::fromLatin1(BrowserExtensionIdentity::kPackageFileName);
    QStringList candidates;
    // applicationDirPath needs a living application object, so without one both program-relative
    // candidates are left out. For a program in /usr/bin the second candidate is
    // /usr/bin/../share/kelo/ plus the name.
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        candidates << join(programFolder, name)
                   << join(programFolder, QStringLiteral("../share/kelo/") + name);
    }
#ifdef KELO_BUILT_EXTENSION_PACKAGE
    candidates << QStringLiteral(KELO_BUILT_EXTENSION_PACKAGE);
#endif
    // The first regular file wins, so a package beside the executable hides the others. cleanPath
    // then folds the "..", giving /usr/share/kelo/ plus the name in the example above.
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return std::nullopt;
}

} // namespace ExtensionLocations
