#pragma once

#include "features/extension/BrowserExtensionStatus.h"
#include "features/extension/ExtensionLocations.h"
#include "platform/Date.h"

#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

// What the heartbeat, the manual confirmation and the browser profiles say about the extension.
struct ExtensionActivity
{
    bool detected = false;
    std::optional<Date> lastActiveDate;
    bool manuallyConfirmed = false;
    bool heartbeatExpired = false;

    bool operator==(const ExtensionActivity &) const = default;
};

// The status check of the browser extension, free of the service so that it can run on any
// thread: it reads files only, and counts memos through the function it is given.
namespace ExtensionStatusCheck {

struct Inputs
{
    QString dataFolder;
    QString configFolder;
    bool manualConfirmation = false; // the preference, read by the caller on the main thread
    Date now;
    std::function<int()> countClippedMemos; // empty: 0
};

BrowserExtensionStatus check(const Inputs &inputs);

ExtensionActivity detectExtensionActivity(
    const QString &heartbeatPath, bool manualConfirmation, const QString &configFolder, Date now);

// A browser counts as registered when its host manifest names this host, and that host is an
// executable file.
bool isRegistered(const QString &manifestPath, const QString &nativeHostPath);

// Memos with a non-empty source_url; run inside the database queue. 0 on any failure.
int countClippedMemos(sqlite3 *db);

// The same count on the application's connection, or 0 without one.
int countClippedMemosOfApplication();

} // namespace ExtensionStatusCheck
