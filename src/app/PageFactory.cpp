#include "app/PageFactory.h"

#include "app/FeatureList.h"
#include "app/PlaceholderPage.h"

namespace PageFactory {

QWidget *createPage(NavSection section, KeloState &state, QWidget *parent)
{
    if (const Feature *feature = FeatureList::find(section); feature && feature->page)
        return feature->page(state, parent);
    return new PlaceholderPage(section, parent);
}

bool hasPage(NavSection section)
{
    const Feature *feature = FeatureList::find(section);
    return feature && feature->page;
}

} // namespace PageFactory
