/*
 * Bundles the database browser into one Feature value: page, sidebar badge and three sheets. A
 * sheet is three functions over the view model: the first derives a key from its state, the second
 * builds the dialog, the third clears the state that gave the key. Nothing here opens a dialog
 * directly; a button elsewhere sets view model state, such as the adding flag, and the key follows
 * from it.
 */
#include "features/database/views/DatabaseFeatureViews.h"

#include "features/database/DatabaseFeature.h"
#include "features/database/DatabaseViewModel.h"
#include "features/database/views/DatabaseMainView.h"
#include "features/database/views/DatabaseSourceSheets.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace DatabaseFeatureViews {

namespace {

// With no sources the badge still reads "0 库" rather than being absent. QString::number adds no
// group separators, so 1200 sources read "1200 库".
std::optional<SidebarBadge> badge(const KeloState &state)
{
    const auto &viewModel = state.viewModel<DatabaseViewModel>();
    return SidebarBadge::unit(
        QString::number(viewModel.databaseSources().size()) + QStringLiteral(" 库"));
}

Feature::Sheet addSheet()
{
    return {
        [](const KeloState &state) {
            return state.viewModel<DatabaseViewModel>().isAddingDatabaseSourceSheetOpen()
                ? QStringLiteral("add")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new AddDatabaseSourceSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<DatabaseViewModel>().setAddingDatabaseSourceSheetOpen(false);
        },
    };
}

// The key carries the source's id, so id "a1" gives "edit_a1" and two sources never share a key.
Feature::Sheet editSheet()
{
    return {
        [](const KeloState &state) {
            const auto &source = state.viewModel<DatabaseViewModel>().editingDatabaseSource();
            return source ? QStringLiteral("edit_") + source->id : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            const auto &source = state.viewModel<DatabaseViewModel>().editingDatabaseSource();
            // The source is read again when the dialog is built and may have been cleared since
            // the key was taken, so the dereference below needs this check.
            if (!source)
                return nullptr;
            return new EditDatabaseSourceSheet(state, *source, parent);
        },
        [](KeloState &state) {
            state.viewModel<DatabaseViewModel>().setEditingDatabaseSource(std::nullopt);
        },
    };
}

Feature::Sheet manageSheet()
{
    return {
        [](const KeloState &state) {
            return state.viewModel<DatabaseViewModel>().isManagingDatabaseSourcesSheetOpen()
                ? QStringLiteral("manage")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new ManageDatabaseSourcesSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<DatabaseViewModel>().setManagingDatabaseSourcesSheetOpen(false);
        },
    };
}

} // namespace

Feature feature()
{
    // The manage sheet comes first, so the add sheet it asks for opens above it.
    return { NavSection::database, DatabaseFeature::model(), &Feature::makePage<DatabaseMainView>,
        &badge, { manageSheet(), addSheet(), editSheet() } };
}

} // namespace DatabaseFeatureViews
