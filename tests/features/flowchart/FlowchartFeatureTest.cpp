// The flowchart feature in the window's state: made from the one feature list, loaded with the
// other features, seeded with their demonstration data, its toasts shown by the window.
#include "features/flowchart/FlowchartFeature.h"
#include "app/FeatureList.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "state/DemoData.h"
#include "state/KeloState.h"

#include "FlowchartTestHelpers.h"

#include <gtest/gtest.h>

using namespace FlowchartTest;

TEST(FlowchartFeatureTest, TheWindowStateOpensTheNewestFlowchartAndShowsItsToasts)
{
    reset();
    ASSERT_TRUE(DemoData::seedAll({ FlowchartFeature::model() }));
    EXPECT_EQ(rowCount(), 2);

    KeloState state(FeatureList::models());
    FlowchartViewModel &flowcharts = state.viewModel<FlowchartViewModel>();
    EXPECT_EQ(flowcharts.documents().size(), 2);
    ASSERT_TRUE(flowcharts.selectedDocument());
    EXPECT_EQ(
        flowcharts.selectedDocument()->title, QStringLiteral("个人时间管理与待办执行闭环流转图"));

    flowcharts.switchTheme(FlowchartThemeType::darkSlate);
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已切换主题: 暗色极客 (Dark)"));
}
