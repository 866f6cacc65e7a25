/*
 * Describes the quick view section to the window as one Feature: its model, its page, its badge
 * and three sheets. Each sheet is a set of three functions: the first turns the view model's state
 * into a key, empty while the sheet is closed, the second builds the dialog, and the third resets
 * the state that opened it. The view model thus holds the open state, and nothing is stored here.
 */
#include "features/quickview/views/QuickViewFeatureViews.h"

#include "features/quickview/QuickViewFeature.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/AddQuickFileSheet.h"
#include "features/quickview/views/EditQuickFileSheet.h"
#include "features/quickview/views/ManageQuickFilesSheet.h"
#include "features/quickview/views/QuickViewMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace QuickViewFeatureViews {

namespace {

// The registered files.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::unit(
        QString::number(state.viewModel<QuickViewViewModel>().quickFiles().size())
        + QStringLiteral(" 文件"));
}

Feature::Sheet manageSheet()
{
    return {
        [](const KeloState &state) {
            return state.viewModel<QuickViewViewModel>().isManagingQuickFilesSheetOpen()
                ? QStringLiteral("manage")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new ManageQuickFilesSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<QuickViewViewModel>().setManagingQuickFilesSheetOpen(false);
        },
    };
}

// Opened by a flag of its own, so the tab bar's and the empty page's buttons need no access to the
// dialog.
Feature::Sheet addSheet()
{
    return {
        [](const KeloState &state) {
            return state.viewModel<QuickViewViewModel>().isAddingQuickFileSheetOpen()
                ? QStringLiteral("add")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new AddQuickFileSheet(state, parent);
        },
        [](KeloState &state) {
            state.viewModel<QuickViewViewModel>().setAddingQuickFileSheetOpen(false);
        },
    };
}

Feature::Sheet editSheet()
{
    return {
        [](const KeloState &state) {
            const auto &file = state.viewModel<QuickViewViewModel>().editingQuickFile();
            // The id is part of the key, so moving from record "A" to record "B" changes it from
            // "edit_A" to "edit_B" instead of looking like the same open sheet.
            return file ? QStringLiteral("edit_") + file->id : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            const auto file = state.viewModel<QuickViewViewModel>().editingQuickFile();
            // The record is optional and is read again here, so it has to be tested before it is
            // dereferenced; without one there is no dialog.
            if (!file)
                return nullptr;
            return new EditQuickFileSheet(state, *file, parent);
        },
        [](KeloState &state) {
            state.viewModel<QuickViewViewModel>().setEditingQuickFile(std::nullopt);
        },
    };
}

} // namespace

Feature feature()
{
    return { NavSection::quickView, QuickViewFeature::model(),
        &Feature::makePage<QuickViewMainView>, &badge, { manageSheet(), addSheet(), editSheet() } };
}

} // namespace QuickViewFeatureViews
