#include "app/PageFactory.h"

#include "state/KeloState.h"
#include "app/PlaceholderPage.h"

#include "features/memos/views/MemosMainView.h"
#include "features/todos/views/TodosMainView.h"

namespace PageFactory {

namespace {

using Builder = QWidget *(*)(KeloState &state, QWidget *parent);

template<typename Page> QWidget *build(KeloState &state, QWidget *parent)
{
    return new Page(state, parent);
}

// The feature's page builder, or nullptr while the feature has no page. Each feature adds its
// page here.
Builder builderFor(NavSection section)
{
    switch (section) {
    case NavSection::memos:
        return &build<MemosMainView>;
    case NavSection::todos:
        return &build<TodosMainView>;
    default:
        return nullptr;
    }
}

} // namespace

QWidget *createPage(NavSection section, KeloState &state, QWidget *parent)
{
    if (const Builder builder = builderFor(section))
        return builder(state, parent);
    return new PlaceholderPage(section, parent);
}

bool hasPage(NavSection section)
{
    return builderFor(section) != nullptr;
}

} // namespace PageFactory
