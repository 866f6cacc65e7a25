// The flowchart page while another program holds the database locked: switching to another
// flowchart right after an edit, or saving by hand, stores the open one from the window's thread,
// which waits for the lock only a moment. The switch is refused, the change stays pending for the
// retry on a worker, and the window never stops for long.
#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"

#include "FlowchartTestHelpers.h"
#include "support/BadDatabases.h"
#include "support/LongestTurn.h"
#include "support/Waiting.h"

#include "core/DatabaseManager.h"

#include <gtest/gtest.h>

using namespace FlowchartTest;

namespace {

TEST(FlowchartLockedDatabaseTest, SwitchingRightAfterAnEditNeverHoldsTheWindowForTheLock)
{
    reset();
    FlowchartDocument first = document(QStringLiteral("甲图"), 2000);
    first.nodes = { node(QStringLiteral("a"), 0, 0) };
    const FlowchartDocument second = document(QStringLiteral("乙图"), 1000);
    ASSERT_TRUE(FlowchartRepository::shared().save(first));
    ASSERT_TRUE(FlowchartRepository::shared().save(second));
    QStringList toasts;
    FlowchartViewModel viewModel(
        FlowchartRepository::shared(), [&](const QString &text) { toasts << text; });
    viewModel.loadDocuments();
    ASSERT_EQ(viewModel.selectedDocument()->id, first.id);

    BadDatabases::ExclusiveHolder lock(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(lock.isHolding());
    const TestSupport::LongestTurn turns;
    ASSERT_TRUE(turns.runAsATurn([&] {
        viewModel.setNodeText(QStringLiteral("a"), QStringLiteral("锁住时改"));
        EXPECT_FALSE(viewModel.selectDocument(second.id));
    }));
    ASSERT_TRUE(turns.runAsATurn([&] { EXPECT_FALSE(viewModel.selectDocument(second)); }));
    ASSERT_TRUE(turns.runAsATurn([&] { EXPECT_FALSE(viewModel.saveDocument(false)); }));
    EXPECT_LT(turns.longestMs(), 500);
    EXPECT_EQ(toasts, QStringList(3, QStringLiteral("保存流程图失败")));
    EXPECT_EQ(viewModel.selectedDocument()->id, first.id);
    EXPECT_TRUE(viewModel.hasUnsavedChanges());
    EXPECT_TRUE(viewModel.isAutoSavePending()) << "the retry takes it";

    lock.release();
    EXPECT_TRUE(viewModel.selectDocument(second.id));
    EXPECT_EQ(
        FlowchartRepository::shared().fetch(first.id)->nodes[0].text, QStringLiteral("锁住时改"));
}

} // namespace
