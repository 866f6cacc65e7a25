/*
 * Installs the extension from its package and tells the browsers where its native host is.
 * deploy() runs the steps in order and stops at the first error: data folder, package, host
 * permissions, manifests. The later steps find the host by its path below the data folder, so the
 * package has to be in place before them. No state is kept between calls; the outcome is a browser
 * count or an ExtensionError.
 */
#include "features/extension/ExtensionDeployment.h"

#include "features/extension/BrowserExtensionIdentity.h"
#include "features/extension/ExtensionArchive.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

constexpr int kNotFound = 404;
// Failures of our own folder work, which has no error number of its own.
constexpr int kFileOperationFailed = 1;

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace

namespace ExtensionDeployment {

Outcome deploy(const QString &dataFolder, const std::optional<QString> &package,
    const QList<SupportedBrowser> &browsers)
{
    // mkpath also succeeds when the folder already exists. The staging folder is created inside
    // it, and QTemporaryDir does not create missing parents.
    if (!QDir().mkpath(dataFolder))
        return ExtensionError { kFileOperationFailed,
            QStringLiteral("无法创建数据文件夹 ") + dataFolder };
    if (const auto error = installExtensionPackage(dataFolder, package))
        return *error;
    // Done before the manifests are written, so a browser that reads a new manifest finds a host
    // it can start.
    makeNativeHostExecutable(dataFolder);
    return writeHostManifests(dataFolder, browsers);
}

std::optional<ExtensionError> installExtensionPackage(
    const QString &dataFolder, const std::optional<QString> &package)
{
    // isFile() is false for a missing path and for a folder, so both end here.
    if (!package || !QFileInfo(*package).isFile())
        return ExtensionError { kNotFound,
            QStringLiteral("未找到内置的 kelo-chrome-extension 扩展包资源") };

    // Staged inside the data folder, so that the final move is a rename on the same disk.
    QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".browser-extension-XXXXXX")));
    if (!staging.isValid())
        return ExtensionError { kFileOperationFailed,
            QStringLiteral("无法创建临时文件夹: ") + staging.errorString() };
    if (const auto error = ExtensionArchive::extract(*package, staging.path()))
        return error;

    const QString unpacked
        = QDir(staging.path())
              .filePath(QString::fromLatin1(BrowserExtensionIdentity::kPackageFolderName));
    if (!QFileInfo(unpacked).isDir())
        return std::nullopt; // nothing to move; the host check that follows reports it

    const QString destination = ExtensionLocations::extensionFolder(dataFolder);
    // The old extension is parked inside the staging folder: the move stays a rename, and the
    // folder's automatic removal deletes it after success.
    const QString previous = QDir(staging.path()).filePath(QStringLiteral("previous"));
    const bool hadPrevious = exists(destination);
    // The old folder has to move away first, since a rename does not replace an existing folder
    // that has content.
    if (hadPrevious && !QDir().rename(destination, previous))
        return ExtensionError { kFileOperationFailed,
            QStringLiteral("无法移开旧的扩展文件夹 ") + destination };
    if (!QDir().rename(unpacked, destination)) {
        // Puts the old extension back, so a failed swap does not leave the user without one. On a
        // first installation there is nothing to restore.
        if (hadPrevious)
            QDir().rename(previous, destination);
        return ExtensionError { kFileOperationFailed,
            QStringLiteral("无法移动扩展文件夹到 ") + destination };
    }
    return std::nullopt; // the staging folder, with the previous extension, goes away here
}

void makeNativeHostExecutable(const QString &dataFolder)
{
    const QString host = ExtensionLocations::nativeHost(dataFolder);
    // A missing host is passed over here; writeHostManifests() reports it as an error.
    if (!exists(host))
        return;
    // Sets exactly rwxr-xr-x (0755), replacing whatever mode the file had after unpacking.
    QFile::setPermissions(host,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
}

QByteArray hostManifest(const QString &nativeHostPath)
{
    // The browser compares the whole origin, so the closing slash is required and the id must be
    // that of the installed extension.
    const QString origin = QStringLiteral("chrome-extension://")
        + QLatin1String(BrowserExtensionIdentity::kExtensionId) + QLatin1Char('/');
    // ordered_json keeps the keys in the order written here; plain json would sort them.
    const nlohmann::ordered_json manifest = {
        { "name", BrowserExtensionIdentity::kHostName },
        { "description", BrowserExtensionIdentity::kHostDescription },
        { "path", nativeHostPath.toStdString() },
        { "type", "stdio" },
        { "allowed_origins", nlohmann::ordered_json::array({ origin.toStdString() }) },
    };
    return QByteArray::fromStdString(manifest.dump(2));
}

Outcome writeHostManifests(const QString &dataFolder, const QList<SupportedBrowser> &browsers)
{
    const QString host = ExtensionLocations::nativeHost(dataFolder);
    // Checked before any browser folder is touched, so no manifest is written for a host that does
    // not exist.
    if (!exists(host))
        return ExtensionError { kNotFound, QStringLiteral("找不到 Native Host 二进制: ") + host };
    const QByteArray manifest = hostManifest(host);

    int registered = 0;
    for (const SupportedBrowser &browser : browsers) {
        const QString folder = browser.nativeMessagingHostsDirectory;
        // The parent of the hosts folder is tested, not the folder itself, which may not exist
        // yet: for a/b/hosts the test is on a/b. The installed program alone is enough too, for a
        // browser that has not been started.
        const bool present
            = exists(QFileInfo(folder).absolutePath()) || exists(browser.applicationPath);
        if (!present)
            continue;
        if (!QDir().mkpath(folder))
            return ExtensionError { kFileOperationFailed,
                QStringLiteral("无法创建文件夹 ") + folder };
        const QString path = QDir(folder).filePath(
            QString::fromLatin1(BrowserExtensionIdentity::kHostManifestFileName));
        // A link put in the manifest's place is replaced by a file of ours, never followed.
        const WholeFile::Result written = WholeFile::replace(path, manifest);
        // An error ends the loop, and browsers handled earlier keep their new manifests. A code of
        // 0 becomes kFileOperationFailed, so a failure never carries 0.
        if (!written.ok())
            return ExtensionError { written.errorCode != 0 ? written.errorCode
                                                           : kFileOperationFailed,
                path + QStringLiteral(": ") + written.error };
        // Runs after the new manifest is written; removing a file that is not there has no effect.
        for (const char *legacy : BrowserExtensionIdentity::kLegacyHostManifestFileNames)
            QFile::remove(QDir(folder).filePath(QString::fromLatin1(legacy)));
        ++registered;
    }
    // Counts the browsers present, not those listed: with three listed and two present the result
    // is 2.
    return registered;
}

} // namespace ExtensionDeployment
