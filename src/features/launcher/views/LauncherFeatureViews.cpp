#include "features/launcher/views/LauncherFeatureViews.h"

#include "features/launcher/ApplicationsViewModel.h"
#include "features/launcher/LauncherFeature.h"
#include "features/launcher/QuickShortcutsViewModel.h"
#include "features/launcher/views/AddShortcutSheet.h"
#include "features/launcher/views/AllAppsMainView.h"
#include "features/launcher/views/RightShortcutsBarView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace LauncherFeatureViews {

namespace {

// The applications the last scan found.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::count(state.viewModel<ApplicationsViewModel>().installedApps().size());
}

} // namespace

Feature feature()
{
    return { NavSection::allApps, LauncherFeature::model(), &Feature::makePage<AllAppsMainView>,
        &badge };
}

Feature shortcutsFeature()
{
    Feature shortcuts;
    shortcuts.model = LauncherFeature::shortcutsModel();
    shortcuts.sheets = { {
        [](const KeloState &state) {
            return state.viewModel<QuickShortcutsViewModel>().isAddingShortcutSheetOpen()
                ? QStringLiteral("addShortcut")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new AddShortcutSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<QuickShortcutsViewModel>().setAddingShortcutSheetOpen(false);
        },
    } };
    shortcuts.trailingColumn = Feature::TrailingColumn { NavSection::memos,
        [](KeloState &state, QWidget *parent) -> QWidget * {
            return new RightShortcutsBarView(state, parent);
        } };
    return shortcuts;
}

} // namespace LauncherFeatureViews
