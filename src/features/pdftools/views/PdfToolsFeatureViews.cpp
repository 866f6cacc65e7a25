#include "features/pdftools/views/PdfToolsFeatureViews.h"

#include "features/pdftools/PdfToolsFeature.h"

namespace PdfToolsFeatureViews {

Feature feature()
{
    return { NavSection::pdfTools, PdfToolsFeature::model() };
}

} // namespace PdfToolsFeatureViews
