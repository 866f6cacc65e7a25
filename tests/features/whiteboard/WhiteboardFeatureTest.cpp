// The whiteboard feature in the window's state: made last from the one feature list, its list of
// boards refreshed on every full reload, its toast and changes left to the page, its demonstration
// board seeded with the others, and a pending save written when the state goes down.
#include "features/whiteboard/WhiteboardFeature.h"
#include "app/FeatureList.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "state/DemoData.h"
#include "state/KeloState.h"

#include "support/Waiting.h"

#include <gtest/gtest.h>

TEST(WhiteboardFeatureTest, TheWindowStateMakesItLastAndLeavesItsToastToThePage)
{
    ASSERT_TRUE(DemoData::seedAll({ WhiteboardFeature::model() }));
    EXPECT_EQ(FeatureList::models().last().name, QStringLiteral("whiteboard"));

    auto state = std::make_unique<KeloState>(FeatureList::models());
    WhiteboardViewModel &whiteboard = state->viewModel<WhiteboardViewModel>();
    ASSERT_EQ(whiteboard.projects().size(), 1);
    EXPECT_EQ(whiteboard.projects().first().name, QStringLiteral("概念拓扑与思维模型白板"));
    EXPECT_FALSE(whiteboard.onShowToast);
    EXPECT_FALSE(whiteboard.currentDocument()); // opened by the page when it appears

    TestSupport::settle(); // what the state itself reads on workers
    int stateChanges = 0;
    QObject::connect(state.get(), &KeloState::changed, state.get(), [&] { ++stateChanges; });
    whiteboard.ensureProjectOpen(); // read on a worker
    ASSERT_TRUE(TestSupport::waitFor([&] { return !whiteboard.isOpeningFirstProject(); }));
    EXPECT_EQ(stateChanges, 0);

    WhiteboardStorageService::shared().createDemoProject();
    state->reloadAllData();
    EXPECT_EQ(whiteboard.projects().size(), 2);

    const QString id = whiteboard.currentDocument()->id;
    whiteboard.addCard();
    state.reset();
    EXPECT_EQ(WhiteboardStorageService::shared().loadProject(id)->cards.size(), 4);
}
