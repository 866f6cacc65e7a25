#include "features/previews/PreviewsFeature.h"

#include "features/previews/PreviewsViewModel.h"
#include "features/previews/SpreadsheetReaderService.h"

namespace PreviewsFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<PreviewsViewModel>(QStringLiteral("previews"));
    model.makeViewModel = [] {
        return std::make_unique<PreviewsViewModel>(&SpreadsheetReaderService::readSpreadsheet);
    };
    return model;
}

} // namespace PreviewsFeature
