// The mind-map feature in the window's state: made from the one feature list, loaded with the
// other features, seeded with the demonstration data, its toasts shown by the window with their
// kind.
#include "features/mindmap/MindMapFeature.h"
#include "app/FeatureList.h"
#include "features/mindmap/MindMapViewModel.h"
#include "state/DemoData.h"
#include "state/KeloState.h"

#include "MindMapTestHelpers.h"

#include <gtest/gtest.h>

using namespace MindMapTest;

TEST(MindMapFeatureTest, TheWindowStateOpensTheNewestMapAndShowsItsToasts)
{
    reset();
    ASSERT_TRUE(DemoData::seedAll({ MindMapFeature::model() }));
    EXPECT_EQ(rowCount(), 2);

    KeloState state(FeatureList::models());
    MindMapViewModel &maps = state.viewModel<MindMapViewModel>();
    EXPECT_EQ(maps.documents().size(), 2);
    ASSERT_TRUE(maps.selectedDocument());

    maps.applyTheme(MindMapThemeType::minimalist);
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已应用主题: 极简质感 (Minimal)"));
    EXPECT_EQ(state.toastKind(), ToastKind::success);
    maps.setSelectedNodeId(maps.selectedDocument()->rootNode.id);
    maps.requestDeleteSelectedNode();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("中心主题不可删除"));
    EXPECT_EQ(state.toastKind(), ToastKind::warning);

    // A full reload keeps the open map and its pending change.
    state.reloadAllData();
    EXPECT_EQ(maps.currentTheme(), MindMapThemeType::minimalist);
    EXPECT_TRUE(maps.hasUnsavedChanges());
}
