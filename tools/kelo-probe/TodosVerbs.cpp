// Verbs of the to-do feature: what the to-do page lists and what the sidebars count, read through
// the window's state with the to-dos feature.
#include "Probe.h"

#include "state/KeloState.h"

#include "features/todos/TodoItem.h"
#include "features/todos/TodosFeature.h"
#include "features/todos/TodosViewModel.h"

namespace TodosVerbs {

const char kUsage[] = "todos list [--filter today|next7Days|inbox|completed|all] [--list ID] | "
                      "todos counts | todos seed";

// Selects one filter on the view model and prints what filteredTodos() then yields, in that order.
// With neither option given the filter is today.
int list(const QStringList &args)
{
    // viewModel below is a reference taken from this state, so the state has to stay in scope for
    // as long as the view model is used.
    KeloState state({ TodosFeature::model() });
    TodosViewModel &viewModel = state.viewModel<TodosViewModel>();
    TodoSmartFilter filter = TodoSmartFilter::today();
    // --list is looked at first, so with both options given --filter is ignored. The ID goes into
    // the filter as typed; nothing here checks that such a list exists.
    if (const auto listId = Probe::option(args, QStringLiteral("list"))) {
        filter = TodoSmartFilter::customList(*listId);
    } else if (const auto name = Probe::option(args, QStringLiteral("filter"))) {
        const auto parsed = TodoSmartFilter::fromCaseName(*name);
        // An unknown name ends the verb here, before anything is printed as a result.
        if (!parsed)
            return Probe::fail(QStringLiteral("unknown filter: ") + *name);
        filter = *parsed;
    }
    // filteredTodos() takes no argument, so the filter has to be selected before the loop below
    // asks for the to-dos.
    viewModel.setSelectedSmartFilter(filter);
    auto todos = nlohmann::ordered_json::array();
    for (const TodoItem &todo : viewModel.filteredTodos())
        todos.push_back(todo.toJson());
    Probe::print(nlohmann::ordered_json {
        { "filter", Probe::utf8(filter.id()) },
        { "sortMode", Probe::utf8(EnumText::text(viewModel.todoSortMode())) },
        { "todos", todos },
    });
    return 0;
}

// Gathers every number from the view model rather than counting to-dos here, so the output shows
// the view model's own arithmetic.
int counts()
{
    KeloState state({ TodosFeature::model() });
    TodosViewModel &viewModel = state.viewModel<TodosViewModel>();
    auto lists = nlohmann::ordered_json::array();
    for (const TodoList &todoList : viewModel.todoLists()) {
        // A brace list whose items are all key and value pairs becomes one JSON object, so each
        // pass appends one object to the array.
        lists.push_back(
            { { "id", Probe::utf8(todoList.id) }, { "name", Probe::utf8(todoList.name) },
                { "pendingCount", viewModel.pendingCountForListId(todoList.id) } });
    }
    auto tags = nlohmann::ordered_json::array();
    for (const QString &tag : viewModel.allTags()) {
        tags.push_back(
            { { "tag", Probe::utf8(tag) }, { "pendingCount", viewModel.pendingCountForTag(tag) } });
    }
    Probe::print(nlohmann::ordered_json {
        { "pendingTodoCount", viewModel.pendingTodoCount() },
        { "todayPendingCount", viewModel.todayPendingCount() },
        { "next7DaysPendingCount", viewModel.next7DaysPendingCount() },
        { "inboxPendingCount", viewModel.inboxPendingCount() },
        { "completedTodoCount", viewModel.completedTodoCount() },
        { "todayProgress", viewModel.todayProgress() },
        { "hasOverdueTodos", viewModel.hasOverdueTodos() },
        { "lists", lists },
        { "tags", tags },
    });
    return 0;
}

// The demonstration lists and to-dos, as the application's demo data adds them.
int seed()
{
    // The seeders run in the model's order and the first failure ends the verb; what earlier ones
    // stored is not taken back here.
    for (const FeatureModel::DemoSeeder &seeder : TodosFeature::model().demoSeeders) {
        if (!seeder.seed())
            return Probe::fail(QStringLiteral("seeding the demonstration to-dos failed"));
    }
    // Made only after the seeders have run, so that it starts from the seeded data. The sizes
    // printed are totals, so lists and to-dos that were there before count as well.
    KeloState state({ TodosFeature::model() });
    TodosViewModel &viewModel = state.viewModel<TodosViewModel>();
    Probe::print(nlohmann::ordered_json {
        { "lists", viewModel.todoLists().size() },
        { "todos", viewModel.allTodos().size() },
    });
    return 0;
}

// Looks for a database problem first, so that is reported even when the verb is mistyped. An empty
// args gives an empty sub, which matches nothing and ends in the usage text.
int todos(const QStringList &args)
{
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    const QString sub = args.value(0);
    if (sub == QLatin1String("list"))
        return list(args.mid(1));
    if (sub == QLatin1String("counts") && args.size() == 1)
        return counts();
    if (sub == QLatin1String("seed") && args.size() == 1)
        return seed();
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

const ProbeVerb kTodos { "todos", kUsage, todos };

} // namespace TodosVerbs
