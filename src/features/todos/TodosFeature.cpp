#include "features/todos/TodosFeature.h"

#include "features/todos/TodoDemoData.h"
#include "features/todos/TodoRepository.h"
#include "features/todos/TodosViewModel.h"

namespace TodosFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<TodosViewModel>(QStringLiteral("todos"));
    model.load = FeatureModel::calling(&TodosViewModel::loadData);
    model.reloadOnActivation = model.load;
    model.demoSeeders = {
        { QStringLiteral("todos"),
            [] { return TodoDemoData::seed(TodoRepository::shared(), Date::now()); } },
    };
    return model;
}

} // namespace TodosFeature
