// A big board's save takes a while to write: opening, renaming, deleting, making or copying a board
// meanwhile waits for that write off the window's thread and then does what was asked, instead of
// saying the save failed; closing meanwhile waits for it and has nothing to ask about.
#include "features/whiteboard/WhiteboardViewModel.h"

#include "WhiteboardTestHelpers.h"

#include "support/Waiting.h"

using namespace WhiteboardTest;

namespace {

// 20,000 cards with some text each: some 30 MB of board file.
void fillBoard(WhiteboardStorageService &store, const QString &id)
{
    WhiteboardDocument board = *store.loadProject(id);
    const QString text = QString(QStringLiteral("卡片正文，")).repeated(40);
    for (int index = 0; index < 20000; ++index) {
        WhiteboardCard card;
        card.id = QStringLiteral("card-%1").arg(index);
        card.title = QStringLiteral("卡片 %1").arg(index);
        card.content = text;
        card.x = (index % 100) * 80.0;
        card.y = (index / 100) * 40.0;
        card.width = 160;
        card.height = 100;
        card.colorHex = QStringLiteral("#FFFFFF");
        card.zIndex = index;
        card.createdAt = Date { 1700000000 };
        card.updatedAt = card.createdAt;
        board.cards.append(card);
    }
    ASSERT_TRUE(store.saveProject(board));
}

TEST(WhiteboardBigBoardTest, ClosingSwitchingRenamingAndDeletingWaitForTheBigBoardsOwnSave)
{
    Store store;
    const auto big = store->createProject(QStringLiteral("大白板"), QString());
    const auto other = store->createProject(QStringLiteral("另一块"), QString());
    const auto spare = store->createProject(QStringLiteral("待删"), QString());
    ASSERT_TRUE(big && other && spare);
    fillBoard(*store, big->id);
    if (::testing::Test::HasFatalFailure())
        return;
    WhiteboardViewModel vm(*store);
    QStringList toasts;
    vm.onShowToast = [&](const QString &text, ToastKind) { toasts << text; };
    ASSERT_TRUE(vm.openProject(big->id));
    const qsizetype cards = vm.currentDocument()->cards.size();

    // Closing while it writes: nothing is left unsaved, so nothing is asked.
    vm.addCard();
    vm.startSavingPendingEdits();
    ASSERT_TRUE(TestSupport::waitFor([&] { return store->isWritingBoard(); }));
    EXPECT_TRUE(vm.savePendingEdits().isEmpty());
    EXPECT_EQ(store->loadProject(big->id)->cards.size(), cards + 1);

    vm.addCard();
    toasts.clear();
    vm.startSavingPendingEdits();
    ASSERT_TRUE(TestSupport::waitFor([&] { return store->isWritingBoard(); }));
    // Asked while it writes: each waits for it, in the order asked.
    vm.renameProject(big->id, QStringLiteral("大白板二"));
    vm.deleteProject(spare->id);
    vm.createProjectFromSheet(QStringLiteral("新板"), QString());
    vm.duplicateProject(other->id);
    EXPECT_TRUE(vm.openProject(other->id));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return vm.currentDocument() && vm.currentDocument()->id == other->id; }));
    EXPECT_FALSE(toasts.contains(QStringLiteral("当前白板保存失败，未切换")))
        << toasts.join(u'|').toStdString();
    EXPECT_FALSE(toasts.contains(QStringLiteral("重命名白板失败")));
    EXPECT_FALSE(toasts.contains(QStringLiteral("删除白板工程失败")));
    EXPECT_TRUE(toasts.contains(QStringLiteral("白板已重命名为「大白板二」")));
    EXPECT_TRUE(toasts.contains(QStringLiteral("工程已删除")));
    EXPECT_TRUE(toasts.contains(QStringLiteral("已创建并打开白板「新板」")));
    EXPECT_TRUE(toasts.contains(QStringLiteral("已创建副本「另一块 的副本」")));

    const std::optional<WhiteboardDocument> stored = store->loadProject(big->id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cards.size(), cards + 2);
    EXPECT_EQ(stored->name, QStringLiteral("大白板二"));
    QStringList names;
    for (const WhiteboardProjectMeta &entry : vm.projects())
        names << entry.name;
    EXPECT_FALSE(names.contains(QStringLiteral("待删")));
    EXPECT_TRUE(names.contains(QStringLiteral("新板")));
    EXPECT_FALSE(vm.hasUnsavedChanges());
}

} // namespace
