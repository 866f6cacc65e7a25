#include "features/pdftools/views/PdfToolsFeatureViews.h"

#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/views/PdfToolsMainView.h"

namespace PdfToolsFeatureViews {

Feature feature()
{
    return { NavSection::pdfTools, PdfToolsFeature::model(), &Feature::makePage<PdfToolsMainView> };
}

} // namespace PdfToolsFeatureViews
