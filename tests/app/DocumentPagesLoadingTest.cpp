// The document pages say that their list loads while it is read on a worker, show the newest
// document as soon as it is read, and the list with its count once it arrives.
#include "app/FeatureList.h"
#include "state/DemoData.h"
#include "state/KeloState.h"

#include "features/flowchart/FlowchartFeature.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartDocumentsList.h"
#include "features/flowchart/views/FlowchartMainView.h"
#include "features/flowchart/views/FlowchartSidebarView.h"
#include "features/mindmap/MindMapFeature.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapDocumentsSidebar.h"
#include "features/mindmap/views/MindMapMainView.h"
#include "features/mindmap/views/MindMapToolbarView.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignMainView.h"

#include "core/ui/DiagramToolbar.h"
#include "core/ui/EmptyStateView.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

TEST(DocumentPagesLoading, ThePagesSayTheirListLoadsUntilItArrives)
{
    ASSERT_TRUE(DemoData::seedAll(
        { MindMapFeature::model(), FlowchartFeature::model(), UIDesignFeature::model() }));
    KeloState state(FeatureList::models(), KeloState::InitialLoad::memosFirst);

    MindMapMainView maps(state);
    EXPECT_TRUE(maps.sidebar()->isLoadingShown());
    EXPECT_FALSE(maps.sidebar()->isEmptyStateShown());
    FlowchartMainView charts(state);
    EXPECT_TRUE(charts.sidebar()->documentsList()->isLoadingShown());
    UIDesignMainView designs(state);
    EXPECT_FALSE(designs.loadingState()->isHidden());
    EXPECT_TRUE(designs.emptyState()->isHidden());

    auto &mapModel = state.viewModel<MindMapViewModel>();
    auto &chartModel = state.viewModel<FlowchartViewModel>();
    auto &designModel = state.viewModel<UIDesignViewModel>();
    // The map open before its list: the toolbar tells of the map, not of the list.
    QString statusWhileListed;
    bool openBeforeList = false;
    QObject::connect(&mapModel, &MindMapViewModel::documentChanged, &maps, [&] {
        if (!mapModel.selectedDocument() || mapModel.hasLoadedDocuments() || openBeforeList)
            return;
        openBeforeList = true;
        statusWhileListed = maps.toolbar()->saveStatus()->text();
    });
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return mapModel.selectedDocument() && chartModel.selectedDocument()
            && designModel.selectedDocument();
    }));
    TestSupport::settle();
    EXPECT_TRUE(openBeforeList);
    EXPECT_EQ(statusWhileListed, QStringLiteral("已加载"));
    EXPECT_FALSE(maps.sidebar()->isLoadingShown());
    EXPECT_EQ(maps.sidebar()->countText(), QString::number(mapModel.documents().size()));
    EXPECT_EQ(maps.sidebar()->shownRows().size(), mapModel.documents().size());
    EXPECT_FALSE(charts.sidebar()->documentsList()->isLoadingShown());
    EXPECT_EQ(charts.sidebar()->documentsList()->shownRows().size(), chartModel.documents().size());
    EXPECT_TRUE(designs.loadingState()->isHidden());
}
