#include "features/requirements/views/RequirementsFeatureViews.h"

#include "features/requirements/RequirementsFeature.h"
#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/ManageCategorySheet.h"
#include "features/requirements/views/ManageProjectsSheet.h"
#include "features/requirements/views/NewIssueSheet.h"
#include "features/requirements/views/NewProjectSheet.h"
#include "features/requirements/views/RequirementsMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace RequirementsFeatureViews {

namespace {

QWidget *page(KeloState &state, QWidget *parent)
{
    // Deleting a project reloads every feature, so the board selects the first one left.
    state.viewModel<RequirementsViewModel>().onReloadAllData = [&state] { state.reloadAllData(); };
    return new RequirementsMainView(state, parent);
}

std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::count(state.viewModel<RequirementsViewModel>().totalIssuesCount());
}

// A sheet presented while its flag is set; closing it clears the flag.
template<typename Sheet>
Feature::Sheet flagSheet(bool (RequirementsViewModel::*isOpen)() const,
    void (RequirementsViewModel::*setOpen)(bool), QString (*key)(const KeloState &) = nullptr)
{
    return {
        [isOpen, key](const KeloState &state) {
            if (!(state.viewModel<RequirementsViewModel>().*isOpen)())
                return QString();
            return key ? key(state) : QStringLiteral("open");
        },
        [](KeloState &state, QWidget *parent) -> QDialog * { return new Sheet(state, parent); },
        [setOpen](KeloState &state) { (state.viewModel<RequirementsViewModel>().*setOpen)(false); },
    };
}

// The project sheet's title counts the projects: another number presents it anew.
QString projectCountKey(const KeloState &state)
{
    return QStringLiteral("open-%1").arg(
        state.viewModel<RequirementsViewModel>().projects().size());
}

} // namespace

Feature feature()
{
    return { NavSection::requirements, RequirementsFeature::model(), &page, &badge,
        {
            flagSheet<NewIssueSheet>(&RequirementsViewModel::isNewIssueSheetOpen,
                &RequirementsViewModel::setNewIssueSheetOpen),
            flagSheet<ManageCategorySheet>(&RequirementsViewModel::isManageCategorySheetOpen,
                &RequirementsViewModel::setManageCategorySheetOpen),
            flagSheet<ManageProjectsSheet>(&RequirementsViewModel::isManageProjectsSheetOpen,
                &RequirementsViewModel::setManageProjectsSheetOpen, &projectCountKey),
            // Last, so it is presented above the project sheet that opens it.
            flagSheet<NewProjectSheet>(&RequirementsViewModel::isNewProjectSheetOpen,
                &RequirementsViewModel::setNewProjectSheetOpen),
        } };
}

} // namespace RequirementsFeatureViews
