/*
 * Ties the to-dos to the window: feature() bundles the section, the model, the page factory, the
 * badge function and two sheets. Badge and sheets read the view model through the state passed to
 * them on each call, so nothing is stored here.
 */
#include "features/todos/views/TodosFeatureViews.h"

#include "features/todos/TodosFeature.h"
#include "features/todos/TodosViewModel.h"
#include "features/todos/views/NewTodoListSheet.h"
#include "features/todos/views/TodosMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace TodosFeatureViews {

namespace {

std::optional<SidebarBadge> badge(const KeloState &state)
{
    const TodosViewModel &todos = state.viewModel<TodosViewModel>();
    const int pending = todos.pendingTodoCount();
    if (pending < 1)
        return std::nullopt;
    SidebarBadge badge = SidebarBadge::count(pending);
    badge.warning = todos.todayPendingCount() >= 1;
    return badge;
}

Feature::Sheet newListSheet()
{
    // The first function gives a key, empty while the sheet is closed; the second builds the
    // dialog, with nullopt because no list is being edited; the third clears the flag the first
    // one reads.
    return {
        [](const KeloState &state) {
            return state.viewModel<TodosViewModel>().isNewTodoListSheetOpen()
                ? QStringLiteral("new")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new NewTodoListSheet(state, std::nullopt, parent);
        },
        [](KeloState &state) { state.viewModel<TodosViewModel>().setNewTodoListSheetOpen(false); },
    };
}

Feature::Sheet editListSheet()
{
    return {
        [](const KeloState &state) {
            const TodosViewModel &todos = state.viewModel<TodosViewModel>();
            // The flag alone is not enough: without a list being edited the key stays empty, so
            // the id below is read from a list that exists.
            if (!todos.isEditingTodoListSheetOpen() || !todos.editingTodoList())
                return QString();
            // A list with the id 7 gives "edit_7", so two lists have different keys.
            return QStringLiteral("edit_") + todos.editingTodoList()->id;
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new NewTodoListSheet(
                state, state.viewModel<TodosViewModel>().editingTodoList(), parent);
        },
        [](KeloState &state) {
            state.viewModel<TodosViewModel>().setEditingTodoListSheetOpen(false);
        },
    };
}

} // namespace

Feature feature()
{
    return { NavSection::todos, TodosFeature::model(), &Feature::makePage<TodosMainView>, &badge,
        { newListSheet(), editListSheet() } };
}

} // namespace TodosFeatureViews
