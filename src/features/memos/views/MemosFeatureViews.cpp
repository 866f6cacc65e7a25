/*
 * Assembles the description of the memos feature from its navigation section, model, page factory,
 * badge function and edit sheet. The functions hold no state of their own: each looks up the
 * MemosViewModel in the KeloState it is given.
 */
#include "features/memos/views/MemosFeatureViews.h"

#include "features/memos/MemosFeature.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/EditMemoSheet.h"
#include "features/memos/views/MemosMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace MemosFeatureViews {

namespace {

std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::count(state.viewModel<MemosViewModel>().storedMemoCount());
}

// The edit sheet, for the memo in editingMemo.
Feature::Sheet editMemoSheet()
{
    return {
        [](const KeloState &state) {
            // The string is the same for every memo, so it tells that the sheet is open but not
            // which memo it shows.
            return state.viewModel<MemosViewModel>().isEditingMemoSheetOpen()
                ? QStringLiteral("memo")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            auto *sheet = new EditMemoSheet(state.viewModel<MemosViewModel>(), parent);
            // The window closing writes what the sheet holds, and names it when it cannot.
            state.holdPendingEdits(sheet, [sheet] {
                // An empty list means that the edits were committed; a failed commit returns the
                // name to show to the user.
                return sheet->commitPendingEdits()
                    ? QStringList()
                    : QStringList { QStringLiteral("正在编辑的笔记") };
            });
            return sheet;
        },
        [](KeloState &state) { state.viewModel<MemosViewModel>().setEditingMemoSheetOpen(false); },
    };
}

} // namespace

Feature feature()
{
    return { NavSection::memos, MemosFeature::model(), &Feature::makePage<MemosMainView>, &badge,
        { editMemoSheet() } };
}

} // namespace MemosFeatureViews
