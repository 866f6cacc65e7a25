/*
 * Builds one status snapshot from the files on disk, the preference and clock passed in, and a
 * memo count obtained through a callback. check is the entry: it tests the deployed files, then
 * each supported browser's host manifest, then the signs of a loaded extension. Missing or
 * malformed files count as a negative answer rather than an error. The database counters stand
 * apart, so that check itself needs no connection.
 */
#include "features/extension/ExtensionStatusCheck.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "features/extension/BrowserExtensionIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

// Gives a value just for a readable file whose top level is a JSON object, so callers can use find
// on it directly.
std::optional<nlohmann::json> readJsonObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The last argument turns exceptions off: broken or empty text comes back as a discarded
    // value, which the next test catches.
    nlohmann::json value = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

bool pathExists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace

namespace ExtensionStatusCheck {

BrowserExtensionStatus check(const Inputs &inputs)
{
    BrowserExtensionStatus status;
    status.extensionDirectoryPath = ExtensionLocations::extensionFolder(inputs.dataFolder);
    status.nativeHostPath = ExtensionLocations::nativeHost(inputs.dataFolder);
    // Both the manifest and the host program must be there, so a half-finished extraction counts
    // as not extracted.
    status.isExtensionExtracted
        = pathExists(ExtensionLocations::extensionManifest(inputs.dataFolder))
        && pathExists(status.nativeHostPath);

    const QString manifestName
        = QString::fromLatin1(BrowserExtensionIdentity::kHostManifestFileName);
    // Installed and registered are judged separately: a browser can appear in either list without
    // the other, since a manifest may exist where the program is not at the expected path.
    for (const SupportedBrowser &browser :
        ExtensionLocations::supportedBrowsers(inputs.configFolder)) {
        if (pathExists(browser.applicationPath))
            status.installedBrowsers.append(browser.name);
        const QString manifest
            = browser.nativeMessagingHostsDirectory + QLatin1Char('/') + manifestName;
        if (isRegistered(manifest, status.nativeHostPath))
            status.registeredBrowsers.append(browser.name);
    }
    // One registered browser is enough for the overall flag.
    status.isNativeHostRegistered = !status.registeredBrowsers.isEmpty();

    const ExtensionActivity activity
        = detectExtensionActivity(ExtensionLocations::heartbeatFile(inputs.dataFolder),
            inputs.manualConfirmation, inputs.configFolder, inputs.now);
    status.isChromeExtensionDetected = activity.detected;
    status.lastActiveDate = activity.lastActiveDate;
    status.isManuallyConfirmed = activity.manuallyConfirmed;
    status.isHeartbeatExpired = activity.heartbeatExpired;

    status.memosCount = inputs.countClippedMemos ? inputs.countClippedMemos() : 0;
    return status;
}

// Evidence is weighed in a fixed order. A heartbeat with a numeric lastActive settles the matter
// by itself: when it is stale, neither the profile traces nor a bare manual preference is
// consulted. Without such a heartbeat the preference comes next, then the profile folders, then
// Chrome's preferences.
ExtensionActivity detectExtensionActivity(
    const QString &heartbeatPath, bool manualConfirmation, const QString &configFolder, Date now)
{
    if (const auto heartbeat = readJsonObject(heartbeatPath)) {
        const auto lastActive = heartbeat->find("lastActive");
        if (lastActive != heartbeat->end() && lastActive->is_number()) {
            const Date date { lastActive->get<double>() };
            const auto action = heartbeat->find("action");
            const std::string actionText = action != heartbeat->end() && action->is_string()
                ? action->get<std::string>()
                : "";
            // A heartbeat written by a manual confirmation has no age limit, but it counts as such
            // only while the preference is still on; otherwise it is judged by age like any other.
            if (actionText == BrowserExtensionIdentity::kManualConfirmedAction
                && manualConfirmation)
                return { true, date, true, false };
            // The window includes age 0 and excludes the limit itself. A date ahead of now has a
            // negative age and is treated as expired.
            const double age = now.secondsSince(date);
            const bool fresh
                = age >= 0 && age < BrowserExtensionIdentity::kHeartbeatValiditySeconds;
            return { fresh, date, false, !fresh };
        }
    }
    if (manualConfirmation)
        return { true, std::nullopt, true, false };
    for (const QString &trace : ExtensionLocations::profileTraces(configFolder)) {
        if (pathExists(trace))
            return { true, std::nullopt, false, false };
    }
    // A plain byte search for the id, without parsing the JSON; an unreadable file falls through
    // to "not detected".
    QFile preferences(ExtensionLocations::chromePreferences(configFolder));
    if (preferences.open(QIODevice::ReadOnly)
        && preferences.readAll().contains(BrowserExtensionIdentity::kExtensionId))
        return { true, std::nullopt, false, false };
    return {};
}

// A manifest that is missing, is not an object, or has no string under "path" means not
// registered. The type is tested first because get would throw on another type.
bool isRegistered(const QString &manifestPath, const QString &nativeHostPath)
{
    const auto manifest = readJsonObject(manifestPath);
    if (!manifest)
        return false;
    const auto path = manifest->find("path");
    if (path == manifest->end() || !path->is_string())
        return false;
    // Any other program behind the name would not be ours to vouch for.
    const QFileInfo named(QString::fromStdString(path->get<std::string>()));
    const QFileInfo ours(nativeHostPath);
    // Canonical paths resolve symbolic links, so two spellings of one file match. They are empty
    // for files that do not exist, and the existence tests keep two missing files from comparing
    // equal.
    return named.isFile() && named.isExecutable() && ours.exists()
        && named.canonicalFilePath() == ours.canonicalFilePath();
}

int countClippedMemos(sqlite3 *db)
{
    if (!db)
        return 0;
    // COUNT(*) yields one row even for an empty table, so a failed step means an error, not zero
    // memos; both end up as 0.
    SqlStatement count(
        db, "SELECT COUNT(*) FROM memos WHERE source_url IS NOT NULL AND source_url != '';");
    return count.isValid() && count.step() ? static_cast<int>(count.integer(0)) : 0;
}

int countClippedMemosOfApplication()
{
    DatabaseManager &manager = DatabaseManager::shared();
    if (!manager.db())
        return 0;
    // The connection is used inside the queue, as countClippedMemos requires. db() is read again
    // there, and a null at that point still gives 0.
    return manager.dbQueue.sync([&] { return countClippedMemos(manager.db()); });
}

} // namespace ExtensionStatusCheck
