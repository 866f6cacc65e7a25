#include "app/PageFactory.h"

#include "app/KeloState.h"
#include "app/PlaceholderPage.h"

namespace PageFactory {

namespace {

// The feature's page, or nullptr while the feature has none.
QWidget *featurePage(NavSection section, KeloState &state, QWidget *parent)
{
    Q_UNUSED(state);
    Q_UNUSED(parent);
    switch (section) {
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
    default:
        return false;
    }
}

} // namespace PageFactory
