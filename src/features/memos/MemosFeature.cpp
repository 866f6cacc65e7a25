#include "features/memos/MemosFeature.h"

#include "features/memos/MemoDemoData.h"
#include "features/memos/MemoDemoHistory.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"

namespace MemosFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<MemosViewModel>(QStringLiteral("memos"));
    model.load = FeatureModel::calling(&MemosViewModel::loadMemos);
    model.reloadsOnActivation = true;
    model.demoSeeders = {
        { QStringLiteral("memos-history"),
            [] { return MemoDemoHistory::seed(MemoRepository::shared()); } },
        { QStringLiteral("memos"), [] { return MemoDemoData::seed(MemoRepository::shared()); } },
    };
    return model;
}

} // namespace MemosFeature
