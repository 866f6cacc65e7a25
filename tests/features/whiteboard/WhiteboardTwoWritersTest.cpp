// A board saved by the window while another writer (a second store over the same folder, as
// kelo-probe is) stored it meanwhile: what each changed alone is kept, and where both changed one
// card the other writer's board is kept as a copy beside it, which a toast names.
#include "features/whiteboard/WhiteboardViewModel.h"

#include "WhiteboardTestHelpers.h"

#include <QFileInfo>

using namespace WhiteboardTest;

namespace {

class WhiteboardTwoWritersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vm = std::make_unique<WhiteboardViewModel>(*store);
        vm->onShowToast = [this](const QString &text, ToastKind kind) {
            toasts << text;
            kinds << kind;
        };
        const auto entry = store->createProject(QStringLiteral("板"), QString());
        ASSERT_TRUE(entry);
        id = entry->id;
        ASSERT_TRUE(vm->openProject(id));
        starterId = vm->currentDocument()->cards.constFirst().id;
    }
    // The other writer's change, stored at once.
    void otherWrites(const std::function<void(WhiteboardDocument &)> &change)
    {
        WhiteboardDocument board = *other.loadProject(id);
        change(board);
        ASSERT_TRUE(other.saveProject(board));
    }
    static QStringList cardIds(const WhiteboardDocument &board)
    {
        QStringList ids;
        for (const WhiteboardCard &card : board.cards)
            ids << card.id;
        return ids;
    }

    Store store;
    WhiteboardStorageService other { QFileInfo(store.base()).path() };
    std::unique_ptr<WhiteboardViewModel> vm;
    QString id;
    QString starterId;
    QStringList toasts;
    QList<ToastKind> kinds;
};

TEST_F(WhiteboardTwoWritersTest, TheWindowsSaveKeepsCardsAnotherWriterAddedOrDeleted)
{
    otherWrites([](WhiteboardDocument &board) {
        WhiteboardCard card = board.cards.constFirst();
        card.id = QStringLiteral("card_other");
        card.title = QStringLiteral("别处的卡片");
        board.cards.append(card);
    });
    vm->addCard();
    const QString mine = vm->currentDocument()->cards.constLast().id;
    vm->saveNowAndReport();
    EXPECT_EQ(toasts.last(), QStringLiteral("卡片白板已保存，并合并了别处的修改"));
    EXPECT_EQ(kinds.last(), ToastKind::success);
    const QStringList both = { starterId, mine, QStringLiteral("card_other") };
    EXPECT_EQ(cardIds(*store->loadProject(id)), both);
    EXPECT_EQ(cardIds(*vm->currentDocument()), both); // the window shows what it stored
    EXPECT_EQ(store->loadManifest().projects.constFirst().cardCount, 3);

    // The other writer deletes the card it added and moves the starter; the window, saving its
    // own change again, neither brings the card back nor moves the starter back.
    otherWrites([](WhiteboardDocument &board) {
        board.cards.removeLast();
        board.cards.first().x = 999;
    });
    vm->setCardColor(mine, QStringLiteral("#FFE4E1"));
    ASSERT_TRUE(vm->saveNow());
    const WhiteboardDocument stored = *store->loadProject(id);
    EXPECT_EQ(cardIds(stored), QStringList({ starterId, mine }));
    EXPECT_EQ(stored.cards.at(0).x, 999);
    EXPECT_EQ(stored.cards.at(1).colorHex, QStringLiteral("#FFE4E1"));
    EXPECT_EQ(store->loadManifest().projects.size(), 1); // no copy: nothing was in conflict

    // Saving with nothing stored meanwhile is a plain save.
    vm->addCard();
    vm->saveNowAndReport();
    EXPECT_EQ(toasts.last(), QStringLiteral("卡片白板已保存"));
}

TEST_F(WhiteboardTwoWritersTest, ACardChangedOnBothSidesKeepsTheOtherBoardAsACopy)
{
    otherWrites([](WhiteboardDocument &board) {
        board.cards.first().colorHex = QStringLiteral("#FF0000");
        WhiteboardCard added = board.cards.constFirst();
        added.id = QStringLiteral("card_other");
        board.cards.append(added);
    });
    vm->setCardColor(starterId, QStringLiteral("#00FF00"));
    vm->saveNowAndReport();

    const QString copyName = QStringLiteral("板（冲突副本）");
    EXPECT_EQ(toasts.last(),
        QStringLiteral("白板已在别处被修改，那边的版本已另存为「") + copyName
            + QStringLiteral("」"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_FALSE(vm->hasUnsavedChanges());
    // The board holds the window's colour and the other writer's card ...
    const WhiteboardDocument stored = *store->loadProject(id);
    EXPECT_EQ(stored.cards.constFirst().colorHex, QStringLiteral("#00FF00"));
    EXPECT_EQ(cardIds(stored), QStringList({ starterId, QStringLiteral("card_other") }));
    // ... and the copy the other writer's board whole.
    const QList<WhiteboardProjectMeta> projects = store->loadManifest().projects;
    ASSERT_EQ(projects.size(), 2);
    const WhiteboardProjectMeta &copy = projects.constFirst();
    EXPECT_EQ(copy.name, copyName);
    const WhiteboardDocument kept = *store->loadProject(copy.id);
    EXPECT_EQ(kept.cards.constFirst().colorHex, QStringLiteral("#FF0000"));
    EXPECT_EQ(cardIds(kept), cardIds(stored));
    EXPECT_EQ(vm->projects().size(), 2); // the list shows the copy
}

TEST_F(WhiteboardTwoWritersTest, AStoredFileThatNoLongerReadsIsNotWrittenOver)
{
    const QByteArray broken = "{ not a board";
    store.write(id + QStringLiteral("/project.json"), broken);
    vm->addCard();
    vm->saveNowAndReport();
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_TRUE(vm->hasUnsavedChanges());
    EXPECT_EQ(store.read(id + QStringLiteral("/project.json")), broken);
}

} // namespace
