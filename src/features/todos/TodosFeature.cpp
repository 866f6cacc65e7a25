/*
 * Assembles the to-dos feature's descriptor by binding view model methods and repository calls to
 * the hooks of a FeatureModel.
 */
#include "features/todos/TodosFeature.h"

#include "features/todos/TodoDemoData.h"
#include "features/todos/TodoRepository.h"
#include "features/todos/TodosViewModel.h"

namespace TodosFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<TodosViewModel>(QStringLiteral("todos"));
    model.load = FeatureModel::calling(&TodosViewModel::loadData);
    // Copies the loader assigned just above, so load has to be set first.
    model.reloadOnActivation = model.load;
    model.demoSeeders = {
        { QStringLiteral("todos"),
            [] { return TodoDemoData::seed(TodoRepository::shared(), Date::now()); } },
    };
    // Both lambdas write straight to the repository; the view model's lists stay as they were
    // until loadData runs.
    model.laboratory = { { QStringLiteral("待办清单"), 0,
        [] { return TodoRepository::shared().seedDemoData(Date::now()); },
        [] { return TodoRepository::shared().deleteAll(); },
        FeatureModel::calling(&TodosViewModel::loadData),
        FeatureModel::counting<TodosViewModel>(
            &TodosViewModel::todoLists, &TodosViewModel::allTodos) } };
    return model;
}

} // namespace TodosFeature
