#include "features/launcher/LauncherFeature.h"

#include "features/launcher/AppLauncherService.h"
#include "features/launcher/ApplicationsViewModel.h"
#include "features/launcher/QuickShortcutRepository.h"
#include "features/launcher/QuickShortcutsViewModel.h"

#include "platform/DesktopEntries.h"

namespace LauncherFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<ApplicationsViewModel>(QStringLiteral("launcher"));
    model.load = FeatureModel::calling(&ApplicationsViewModel::loadApps);
    return model;
}

FeatureModel shortcutsModel()
{
    FeatureModel model
        = FeatureModel::withViewModel<QuickShortcutsViewModel>(QStringLiteral("shortcuts"));
    model.load = FeatureModel::calling(&QuickShortcutsViewModel::loadShortcuts);
    // The default shortcuts; their terminal and file manager are found by a scan of their own
    // and the desktop's answer for folders (the laboratory runs on the main thread, under a busy
    // cursor: a few small files and one short query).
    const auto seed = [] {
        return QuickShortcutRepository::shared().seedDefaultShortcuts(
            AppLauncherService::scanFolders(
                AppLauncherService::applicationFolders(), AppLauncherService::currentDesktops()),
            DesktopEntries::defaultApplication(QStringLiteral("inode/directory")));
    };
    model.demoSeeders = { { QStringLiteral("shortcuts"), seed } };
    model.laboratory = { { QStringLiteral("快捷工具与文件源"), 0, seed,
        [] { return QuickShortcutRepository::shared().removeAll(); }, model.load,
        FeatureModel::counting<QuickShortcutsViewModel>(&QuickShortcutsViewModel::shortcuts) } };
    return model;
}

} // namespace LauncherFeature
