/*
 * Describes the PDF tools section to the navigation: its model, a factory for its page and a badge
 * whose fixed text does not depend on the state.
 */
#include "features/pdftools/views/PdfToolsFeatureViews.h"

#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/views/PdfToolsMainView.h"

#include "core/ui/SidebarBadge.h"

namespace PdfToolsFeatureViews {

namespace {

std::optional<SidebarBadge> badge(const KeloState &)
{
    return SidebarBadge::unit(QStringLiteral("5 项"));
}

} // namespace

Feature feature()
{
    return { NavSection::pdfTools, PdfToolsFeature::model(), &Feature::makePage<PdfToolsMainView>,
        &badge };
}

} // namespace PdfToolsFeatureViews
