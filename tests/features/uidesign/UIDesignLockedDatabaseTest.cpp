// The UI design page while another program holds the database locked: opening another design
// right after an edit, saving and deleting reach the database from the window's thread, which
// waits for the lock only a moment. Each fails at once, the edit stays pending for the retry on a
// worker, and a delete that failed leaves the design and its edit as they were.
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "UIDesignTestHelpers.h"
#include "support/BadDatabases.h"
#include "support/LongestTurn.h"
#include "support/Waiting.h"

#include "core/DatabaseManager.h"

#include <gtest/gtest.h>

using namespace UIDesignTest;

namespace {

TEST(UIDesignLockedDatabaseTest, OpeningSavingAndDeletingNeverHoldTheWindowForTheLock)
{
    reset();
    ASSERT_TRUE(UIDesignRepository::shared().save(document("D", "Design", {}, 2000)));
    ASSERT_TRUE(UIDesignRepository::shared().save(document("E", "Other", {}, 1000)));
    QStringList toasts;
    UIDesignViewModel viewModel(
        UIDesignRepository::shared(), [&](const QString &text, ToastKind) { toasts << text; });
    viewModel.loadDocuments();
    ASSERT_EQ(viewModel.selectedDocument()->id, QStringLiteral("D"));

    BadDatabases::ExclusiveHolder lock(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(lock.isHolding());
    const TestSupport::LongestTurn turns;
    ASSERT_TRUE(turns.runAsATurn([&] {
        viewModel.addElement(UIElementType::rectangle, QPointF(10, 10));
        viewModel.selectDocument(QStringLiteral("E"));
    }));
    EXPECT_EQ(viewModel.selectedDocument()->id, QStringLiteral("D"));
    ASSERT_TRUE(turns.runAsATurn([&] { EXPECT_FALSE(viewModel.saveCurrentDocument()); }));
    ASSERT_TRUE(turns.runAsATurn([&] { viewModel.deleteDocument(QStringLiteral("D")); }));
    EXPECT_LT(turns.longestMs(), 500);
    EXPECT_EQ(toasts.last(), QStringLiteral("删除设计稿失败"));
    EXPECT_EQ(toasts.count(QStringLiteral("设计稿保存失败")), toasts.size() - 1);
    EXPECT_EQ(viewModel.documents().size(), 2);
    EXPECT_EQ(viewModel.selectedDocument()->id, QStringLiteral("D"));
    EXPECT_EQ(viewModel.selectedDocument()->elements.size(), 1);
    EXPECT_TRUE(viewModel.isAutoSavePending()) << "the retry takes the edit";

    lock.release();
    EXPECT_TRUE(viewModel.saveCurrentDocument());
    EXPECT_EQ(UIDesignRepository::shared().fetch(QStringLiteral("D"))->elements.size(), 1);
}

} // namespace
