#include "features/binary/views/BinaryFeatureViews.h"

#include "features/binary/BinaryFeature.h"
#include "features/binary/views/BinaryPreviewView.h"

#include "state/KeloState.h"

namespace BinaryFeatureViews {

Feature feature()
{
    Feature feature { std::nullopt, BinaryFeature::model() };
    // Over the downloads section while the state holds a file for it; each opening is a new
    // preview with the defaults.
    feature.overlays
        = { { [](const KeloState &state) {
                 if (!state.binaryPreview() || state.selectedNav() != NavSection::downloads)
                     return QString();
                 return QString::number(state.binaryPreviewOpenings());
             },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return BinaryPreviewView::forState(state, parent);
            },
            BinaryPreviewView::zOrder } };
    return feature;
}

} // namespace BinaryFeatureViews
