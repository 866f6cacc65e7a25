#include "features/memos/MemosFeature.h"

#include "features/memos/MemoDemoData.h"
#include "features/memos/MemoDemoHistory.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"

namespace MemosFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<MemosViewModel>(QStringLiteral("memos"));
    // The window paints before the memos are read: they are read off the main thread, the first
    // screen of the stream first. Coming back to the window reads again only what another
    // program (the browser extension's host) changed meanwhile.
    model.load = FeatureModel::calling(&MemosViewModel::loadMemosInBackground);
    model.reloadOnActivation = FeatureModel::calling(&MemosViewModel::reloadIfChangedElsewhere);
    // A memo write that another program's lock refused is unsaved work, as an editor's is.
    model.savePending = FeatureModel::saving(&MemosViewModel::savePendingWrites);
    model.startSaving = FeatureModel::calling(&MemosViewModel::startPendingWrites);
    model.demoSeeders = {
        { QStringLiteral("memos-history"),
            [] { return MemoDemoHistory::seed(MemoRepository::shared()); } },
        { QStringLiteral("memos"), [] { return MemoDemoData::seed(MemoRepository::shared()); } },
    };
    model.laboratory = { { QStringLiteral("灵感手记"), 0,
        [] { return MemoRepository::shared().seedDemoMemos(); },
        [] { return MemoRepository::shared().deleteAll(); },
        FeatureModel::calling(&MemosViewModel::loadMemos),
        FeatureModel::counting<MemosViewModel>(&MemosViewModel::allMemos) } };
    return model;
}

} // namespace MemosFeature
