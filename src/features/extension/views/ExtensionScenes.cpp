#include "features/extension/views/ExtensionScenes.h"

#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionDeployment.h"
#include "features/extension/ExtensionLocations.h"
#include "state/NavSection.h"

#include "core/DatabaseManager.h"

#include <QDir>
#include <QFile>

namespace ExtensionScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // The settings page's tab of the extension, and the appearance tab the pages' pictures show.
    const auto extensionTab
        = [&stage] { stage.showSettingsTab(QStringLiteral("browserExtension")); };
    const auto appearanceTab = [&stage] { stage.showSettingsTab(QStringLiteral("appearance")); };
    // The tab on a fresh machine (red), then deployed for Chromium with a heartbeat just written
    // (green). The files go again on leaving, so the next appearance's fresh picture is fresh
    // again.
    const auto dataFolder = [] { return DatabaseManager::shared().baseDirectory(); };
    const auto chromiumFolder
        = [] { return ExtensionLocations::configFolder() + QStringLiteral("/chromium"); };
    return {
        { QStringLiteral("settings-extension"),
            { stage.showSection(NavSection::settings), extensionTab }, stage.showWindow(),
            appearanceTab },
        { QStringLiteral("settings-extension-ready"),
            { stage.showSection(NavSection::settings),
                [dataFolder, chromiumFolder] {
                    BrowserExtensionService &service = BrowserExtensionService::shared();
                    QDir().mkpath(chromiumFolder());
                    ExtensionDeployment::deploy(
                        dataFolder(), service.packagePath(), service.supportedBrowsers());
                    service.writeHeartbeat(QStringLiteral("clip"));
                },
                extensionTab },
            stage.showWindow(),
            [dataFolder, chromiumFolder, appearanceTab] {
                QDir(ExtensionLocations::extensionFolder(dataFolder())).removeRecursively();
                QDir(chromiumFolder()).removeRecursively();
                QFile::remove(ExtensionLocations::heartbeatFile(dataFolder()));
                appearanceTab();
                BrowserExtensionService::shared().refreshStatus();
            } },
    };
}

} // namespace ExtensionScenes
