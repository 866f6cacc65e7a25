#include "app/PageFactory.h"

#include "app/KeloState.h"
#include "app/PlaceholderPage.h"

#include "features/memos/views/MemosMainView.h"
#include "features/todos/views/TodosMainView.h"

namespace PageFactory {

namespace {

// The feature's page, or nullptr while the feature has none.
QWidget *featurePage(NavSection section, KeloState &state, QWidget *parent)
{
    switch (section) {
    case NavSection::memos:
        return new MemosMainView(state, parent);
    case NavSection::todos:
        return new TodosMainView(state, parent);
    default:
        return nullptr;
    }
}

} // namespace

QWidget *createPage(NavSection section, KeloState &state, QWidget *parent)
{
    if (QWidget *page = featurePage(section, state, parent))
        return page;
    return new PlaceholderPage(section, parent);
}

bool hasPage(NavSection section)
{
    // Lists the same sections as featurePage().
    switch (section) {
    case NavSection::memos:
    case NavSection::todos:
        return true;
    default:
        return false;
    }
}

} // namespace PageFactory
