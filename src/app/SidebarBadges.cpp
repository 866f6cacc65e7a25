#include "app/SidebarBadges.h"

#include "state/KeloState.h"
#include "app/PageFactory.h"

#include "features/memos/MemosViewModel.h"
#include "features/todos/TodosViewModel.h"

namespace SidebarBadges {

std::optional<SidebarBadge> badge(NavSection section, const KeloState &state)
{
    switch (section) {
    case NavSection::memos:
        // Every stored memo, 0 included.
        return SidebarBadge::count(state.memosVM().allMemos().size());
    case NavSection::todos: {
        // Open to-dos; in the warning colours while any is due today or overdue.
        const TodosViewModel &todos = state.todosVM();
        const int pending = todos.pendingTodoCount();
        if (pending < 1)
            return std::nullopt;
        SidebarBadge badge = SidebarBadge::count(pending);
        badge.warning = todos.todayPendingCount() >= 1;
        return badge;
    }
    case NavSection::devTools:
        if (PageFactory::hasPage(section))
            return SidebarBadge::unit(QStringLiteral("6 款"));
        return std::nullopt;
    case NavSection::pdfTools:
        if (PageFactory::hasPage(section))
            return SidebarBadge::unit(QStringLiteral("5 项"));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace SidebarBadges
