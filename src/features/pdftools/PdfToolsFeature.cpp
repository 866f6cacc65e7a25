/*
 * Builds the feature's model from its "pdftools" identifier and its view model type.
 */
#include "features/pdftools/PdfToolsFeature.h"

#include "features/pdftools/PdfToolsViewModel.h"

namespace PdfToolsFeature {

FeatureModel model()
{
    return FeatureModel::withViewModel<PdfToolsViewModel>(QStringLiteral("pdftools"));
}

} // namespace PdfToolsFeature
