/*
 * Describes screenshot scenes, each with a name, steps that set up the state, a function giving
 * the widget to picture and a clean-up step. The steps work on the live view model and window, so
 * the clean-up has to undo them for the scenes that follow. Where steps must hand something on,
 * the lambdas share it through a shared_ptr.
 */
#include "features/todos/views/TodosScenes.h"

#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodosMainView.h"
#include "state/KeloState.h"

#include <QMenu>
#include <QPointer>

#include <memory>

namespace TodosScenes {

// The returned lambdas hold stage by reference, so it must outlive the list.
QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    QList<ScreenshotScene> scenes;

    // The to-do drawer at the smallest window: its header keeps "编辑模式" and the close button.
    scenes.append({ QStringLiteral("todos-drawer-minimum"),
        { stage.resizeTo(stage.minimumSize()), stage.showSection(NavSection::todos),
            [&stage] {
                KeloState &state = stage.state();
                // Opens the first to-do that has subtasks; if there is none, the drawer stays
                // closed.
                for (const TodoItem &todo : state.viewModel<TodosViewModel>().allTodos()) {
                    if (!todo.subtasks.isEmpty()) {
                        state.openTodoDetail(todo);
                        return;
                    }
                }
            },
            stage.animationsEnd() },
        stage.showWindow(), [&stage] {
            // The drawer is closed and its animation awaited before the window gets its default
            // size back, so the resize does not meet a moving drawer.
            if (auto *page = stage.pageAs<TodosMainView>())
                page->closeDetailDrawer();
            ScreenshotStage::waitForAnimationsUnder(stage.window());
            stage.window()->resize(stage.defaultSize());
        } });

    // Every to-do: the rings of open ones without a priority.
    scenes.append({ QStringLiteral("todos-all"),
        { stage.showSection(NavSection::todos),
            [&stage] {
                stage.state().viewModel<TodosViewModel>().setSelectedSmartFilter(
                    TodoSmartFilter::all());
            } },
        stage.showWindow(), [&stage] {
            // Sets the today filter, whatever was selected before the scene.
            stage.state().viewModel<TodosViewModel>().setSelectedSmartFilter(
                TodoSmartFilter::today());
        } });

    // The sort menu: the current mode carries the check mark after its text.
    auto sortMenu = std::make_shared<QPointer<QMenu>>();
    scenes.append({ QStringLiteral("todos-sort-menu"),
        { stage.showSection(NavSection::todos),
            [&stage, sortMenu] {
                // The QPointer turns null when the menu is destroyed, so the steps below can test
                // it.
                if (auto *page = stage.pageAs<TodosMainView>())
                    *sortMenu = page->sortMenu()->openMenu();
            } },
        [&stage, sortMenu]() -> QWidget * {
            if (*sortMenu)
                return sortMenu->data();
            // Without an open menu the whole window is pictured, so the scene still has a widget.
            return stage.window();
        },
        [sortMenu] {
            if (*sortMenu)
                (*sortMenu)->close();
        } });

    // To-dos without any tag: the sub-sidebar has no divider and no "标签分类" below the lists.
    auto taggedTodos = std::make_shared<QList<TodoItem>>();
    scenes.append({ QStringLiteral("todos-no-tags"),
        { stage.showSection(NavSection::todos),
            [&stage, taggedTodos] {
                TodosViewModel &todos = stage.state().viewModel<TodosViewModel>();
                // Drops what an earlier run may have left, so the clean-up restores just this
                // run's to-dos.
                taggedTodos->clear();
                for (const TodoItem &todo : todos.allTodos()) {
                    if (!todo.tags.isEmpty())
                        taggedTodos->append(todo);
                }
                // Saving waits until the first loop is done, so the to-dos are not changed while
                // they are walked. The loop variable is a copy on purpose: clearing its tags
                // leaves the originals in taggedTodos intact.
                for (TodoItem todo : std::as_const(*taggedTodos)) {
                    todo.tags.clear();
                    todos.saveTodo(todo);
                }
            } },
        stage.showWindow(), [&stage, taggedTodos] {
            TodosViewModel &todos = stage.state().viewModel<TodosViewModel>();
            // Saves the untouched originals, which brings the tags back.
            for (const TodoItem &todo : std::as_const(*taggedTodos))
                todos.saveTodo(todo);
            taggedTodos->clear();
        } });

    return scenes;
}

} // namespace TodosScenes
