#pragma once

#include "platform/Date.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the application knows about its browser extension at one moment.
struct BrowserExtensionStatus
{
    bool isExtensionExtracted = false; // manifest.json and kelo_host are in place
    bool isNativeHostRegistered = false; // registeredBrowsers is not empty
    bool isChromeExtensionDetected
        = false; // recent heartbeat, manual confirmation or profile trace
    bool isManuallyConfirmed = false;
    bool isHeartbeatExpired = false; // a heartbeat was read but is too old (or from the future)
    QString nativeHostPath;
    QString extensionDirectoryPath;
    QStringList registeredBrowsers; // in browser-table order
    QStringList installedBrowsers; // in browser-table order
    int memosCount = 0; // memos with a non-empty source_url
    std::optional<Date> lastActiveDate;

    bool operator==(const BrowserExtensionStatus &) const = default;
};
