// The mind-map view model: opening, creating, deleting and saving documents (autosave on the
// real timer), undo and redo, node editing and navigation, the outline import, and what happens
// when the store cannot write or could not read a tree.
#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/MindMapRepository.h"

#include "MindMapTestHelpers.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace MindMapTest;

namespace {

// Text and kind are stored together, so lastToast() and lastKind() describe the same message.
struct Toast
{
    QString text;
    ToastKind kind;
};

class MindMapViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        toasts.clear();
    }
    // failWrites acts on the shared database and would make later tests fail too. TearDown also
    // runs after a failed ASSERT has ended the test early, which a call at the end of the test
    // body would not.
    void TearDown() override { TestSupport::allowWrites("mindmap_documents"); }

    // loadDocuments() also opens a document, so the rows a test needs must be stored before this
    // call. The callback points to the fixture, so the view model has to be destroyed before it.
    std::unique_ptr<MindMapViewModel> open()
    {
        auto viewModel = std::make_unique<MindMapViewModel>(
            MindMapRepository::shared(), [this](const QString &text, ToastKind kind) {
                toasts.append({ text, kind });
            });
        viewModel->loadDocuments();
        return viewModel;
    }

    // Rows go straight to the repository, past the view model, so they cause no toast and no
    // autosave. The check is an EXPECT because Google Test's ASSERT macros work only in functions
    // that return void.
    MindMapDocument store(const QString &title, double updatedAt, const MindMapNode &root = {})
    {
        MindMapDocument doc = document(title, updatedAt, root);
        EXPECT_TRUE(MindMapRepository::shared().upsert(doc));
        return doc;
    }

    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().text; }
    // Without a toast the kind reads as success, so a check for a warning cannot pass when nothing
    // was reported.
    ToastKind lastKind() const
    {
        return toasts.isEmpty() ? ToastKind::success : toasts.last().kind;
    }

    QList<Toast> toasts;
};

// Counts the updates of stored mind maps, as the database sees them.
class WriteCounter final
{
public:
    // The counter is one row set back to 0, raised by a trigger after an UPDATE of a mind-map row.
    // Inserting a new row does not count, but saving a document that is already stored does.
    // Counting in the database catches writes whichever method made them.
    WriteCounter()
    {
        sql(QStringLiteral("CREATE TABLE IF NOT EXISTS mindmap_writes (n INTEGER);"
                           "DELETE FROM mindmap_writes; INSERT INTO mindmap_writes VALUES (0);"
                           "CREATE TRIGGER IF NOT EXISTS count_mindmap_writes AFTER UPDATE ON "
                           "mindmap_documents BEGIN UPDATE mindmap_writes SET n = n + 1; END;"));
    }
    // Only the trigger is dropped, so the updates of later tests go uncounted. The small table
    // stays and is emptied by the next constructor.
    ~WriteCounter() { sql(QStringLiteral("DROP TRIGGER IF EXISTS count_mindmap_writes;")); }
    int count() const
    {
        auto &database = DatabaseManager::shared();
        // The read goes through the database queue, like the other uses of this connection. A
        // missing row gives -1, which cannot be mistaken for no writes.
        return database.dbQueue.sync([&] {
            SqlStatement statement(database.db(), "SELECT n FROM mindmap_writes;");
            return statement.step() ? int(statement.integer(0)) : -1;
        });
    }
};

// Six nodes whose ids equal their titles: R, a, a1, a2, b and c. Fixed ids let the tests name a
// node directly, and a second call builds an equal tree to compare with.
MindMapNode threeBranches()
{
    return tree(QStringLiteral("R"),
        { tree(QStringLiteral("a"), { tree(QStringLiteral("a1")), tree(QStringLiteral("a2")) }),
            tree(QStringLiteral("b")), tree(QStringLiteral("c")) });
}

} // namespace

TEST_F(MindMapViewModelTest, OpensTheMostRecentDocumentAsLoaded)
{
    store(QStringLiteral("旧"), 1000);
    const MindMapDocument recent = store(QStringLiteral("新"), 2000);
    auto viewModel = open();
    ASSERT_TRUE(viewModel->selectedDocument());
    EXPECT_EQ(viewModel->selectedDocument()->id, recent.id);
    EXPECT_EQ(viewModel->lastSavedTimeString(), QStringLiteral("已加载"));
    EXPECT_TRUE(viewModel->isDocumentsSidebarOpen());
    EXPECT_FALSE(viewModel->isInspectorOpen());

    // The table is emptied and a second view model opened on it, to show the state without a
    // document: a different saved text, an empty outline and an empty JSON object, not a failure.
    reset();
    auto empty = open();
    EXPECT_FALSE(empty->selectedDocument());
    EXPECT_EQ(empty->lastSavedTimeString(), QStringLiteral("刚刚已保存"));
    EXPECT_EQ(empty->markdownOutline(), QString());
    EXPECT_EQ(empty->documentJSON(), QStringLiteral("{}"));
}

TEST_F(MindMapViewModelTest, ThirtySnapshotsAreKept)
{
    store(QStringLiteral("图"), 1000);
    auto viewModel = open();
    const QString rootId = viewModel->selectedDocument()->rootNode.id;
    // Entry i holds the tree after i + 1 renames, so the results of undo and redo can be looked up
    // by position.
    QList<MindMapNode> after;
    for (int i = 0; i < 35; ++i) {
        viewModel->renameNode(rootId, QStringLiteral("第%1次").arg(i + 1));
        after << viewModel->selectedDocument()->rootNode;
    }
    // Each of the 35 renames records a snapshot and only the latest 30 are kept, so the five
    // oldest are gone.
    EXPECT_EQ(viewModel->undoCount(), 30);
    for (int i = 0; i < 30; ++i)
        viewModel->undo();
    // Thirty steps back from the 35th rename lead to the state after the fifth, which is after[4].
    // The original title can no longer be reached, and one more undo only gives a warning.
    EXPECT_EQ(viewModel->selectedDocument()->rootNode, after.at(4));
    EXPECT_EQ(lastToast(), QStringLiteral("已撤销"));
    viewModel->undo();
    EXPECT_EQ(lastToast(), QStringLiteral("没有可撤销的操作"));
    EXPECT_EQ(lastKind(), ToastKind::warning);

    viewModel->redo();
    EXPECT_EQ(lastToast(), QStringLiteral("已重做"));
    EXPECT_EQ(viewModel->selectedDocument()->rootNode, after.at(5));
    // One redo leaves 29 more to go, but a new recorded change drops them all, because they belong
    // to a course of edits that no longer follows from the current tree.
    viewModel->toggleCollapse(rootId);
    viewModel->redo();
    EXPECT_EQ(lastToast(), QStringLiteral("没有可重做的操作"));
}

TEST_F(MindMapViewModelTest, UndoingAnAddedNodeSelectsTheRoot)
{
    store(QStringLiteral("图"), 1000, threeBranches());
    auto viewModel = open();
    // The new node becomes a child of the root, is selected, and goes straight into editing with
    // its default title as the text.
    viewModel->addChildNode();
    ASSERT_TRUE(viewModel->selectedNode());
    EXPECT_EQ(viewModel->selectedDocument()->rootNode.children.size(), 4u);
    EXPECT_EQ(viewModel->editingNodeText(), QStringLiteral("分支主题"));
    EXPECT_EQ(viewModel->editingNodeId(), viewModel->selectedNodeId());
    viewModel->undo();
    // The undo removes the node that was selected and being edited, so the selection must not keep
    // its id and falls back to the root.
    EXPECT_EQ(viewModel->selectedNodeId(), QStringLiteral("R"));
    EXPECT_EQ(viewModel->selectedDocument()->rootNode, threeBranches());
    // The tree equals the stored one again, but undo counts as a change like others and leaves the
    // document marked as unsaved.
    EXPECT_TRUE(viewModel->hasUnsavedChanges());
}

TEST_F(MindMapViewModelTest, TitleAndThemeChangesAreNotRecorded)
{
    store(QStringLiteral("图"), 1000);
    auto viewModel = open();
    // A name of blanks is ignored altogether: it neither marks the document as changed nor starts
    // the autosave timer.
    viewModel->renameCurrentDocument(QStringLiteral("   "));
    EXPECT_FALSE(viewModel->hasUnsavedChanges());
    EXPECT_FALSE(viewModel->isAutoSavePending());
    viewModel->renameCurrentDocument(QStringLiteral("  新名字 "));
    EXPECT_EQ(viewModel->selectedDocument()->title, QStringLiteral("新名字"));
    // The document's title and the root node's title are separate values; renaming the map leaves
    // the centre of the tree as it was.
    EXPECT_NE(viewModel->selectedDocument()->rootNode.title, QStringLiteral("新名字"));
    viewModel->applyTheme(MindMapThemeType::purpleDream);
    EXPECT_EQ(lastToast(), QStringLiteral("已应用主题: 星空紫夜 (Purple)"));
    EXPECT_EQ(viewModel->currentTheme(), MindMapThemeType::purpleDream);
    // The undo history holds trees only. The rename and the theme change alter the document around
    // the tree, so neither adds a snapshot.
    EXPECT_EQ(viewModel->undoCount(), 0);
}

TEST_F(MindMapViewModelTest, ChangesWithinASecondMakeOneWrite)
{
    const MindMapDocument doc = store(QStringLiteral("图"), 1000, threeBranches());
    auto viewModel = open();
    // The counter is set up after the document is stored and opened, so it starts at 0 just before
    // the edits.
    WriteCounter writes;
    // Four edits of different kinds follow one another: theme, title, notes and colour. They must
    // share one pending autosave instead of writing once each.
    viewModel->applyTheme(MindMapThemeType::classicBlue);
    viewModel->renameNode(QStringLiteral("a"), QStringLiteral("A"));
    viewModel->setNodeNotes(QStringLiteral("b"), QStringLiteral("  备注\n "));
    viewModel->setNodeColor(QStringLiteral("c"), QStringLiteral("FF0000"));
    EXPECT_EQ(writes.count(), 0);
    // The wait runs the event loop, so the real autosave timer can fire. The unsaved mark goes
    // away only after a successful write, which makes it the sign to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewModel->hasUnsavedChanges(); }, 3000));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(viewModel->lastSavedTimeString().startsWith(QStringLiteral("已自动保存 ")));
    // The row is read back from the store, so the checks below prove what was written and not only
    // what the view model holds. The notes arrive without their surrounding blanks.
    const MindMapDocument stored = *MindMapRepository::shared().fetch(doc.id);
    EXPECT_EQ(stored.themeId, QStringLiteral("classicBlue"));
    EXPECT_EQ(stored.rootNode.findNode(QStringLiteral("b"))->notes, QStringLiteral("备注"));
    EXPECT_EQ(stored.rootNode.findNode(QStringLiteral("c"))->colorHex, QStringLiteral("FF0000"));
    // A save also refreshes the entry in the list, which must match the open document without a
    // reload.
    EXPECT_EQ(viewModel->documents().first(), MindMapSummary::of(*viewModel->selectedDocument()));
    for (const Toast &toast : toasts)
        EXPECT_NE(toast.text, QStringLiteral("导图已成功保存"));

    // The save button stores an unchanged document too, and says so.
    viewModel->saveCurrentDocument(false);
    // Called with false, the save reports its success, which the autosave above did not. It writes
    // with no change pending as well, so the count goes from 1 to 2.
    EXPECT_EQ(lastToast(), QStringLiteral("导图已成功保存"));
    EXPECT_EQ(writes.count(), 2);
}

TEST_F(MindMapViewModelTest, SwitchingDocumentsSavesThePendingChangeFirst)
{
    const MindMapDocument first = store(QStringLiteral("一"), 1000, threeBranches());
    const MindMapDocument second = store(QStringLiteral("二"), 2000);
    auto viewModel = open();
    // open() chose the second document because it is newer, so the first has to be opened before
    // it can be edited.
    viewModel->selectDocument(first);
    viewModel->deleteNode(QStringLiteral("b"));
    EXPECT_EQ(lastToast(), QStringLiteral("已删除分支节点"));
    // The deletion is still waiting for the autosave at this point. Switching has to write it
    // before the first document is let go, or the change would be lost.
    viewModel->selectDocument(second);
    EXPECT_FALSE(viewModel->isAutoSavePending());
    // Both histories are emptied on a switch; an undo would otherwise put the first map's tree
    // into the second.
    EXPECT_EQ(viewModel->undoCount(), 0);
    EXPECT_EQ(viewModel->redoCount(), 0);
    EXPECT_FALSE(
        MindMapRepository::shared().fetch(first.id)->rootNode.findNode(QStringLiteral("b")));
    // Deleting the leaf b takes the six nodes down to five, and the stored count follows.
    EXPECT_EQ(MindMapRepository::shared().fetch(first.id)->nodeCount, 5);
}

TEST_F(MindMapViewModelTest, DeletingTheOpenDocumentDropsItsPendingChange)
{
    store(QStringLiteral("留下"), 1000);
    const MindMapDocument doomed = store(QStringLiteral("删除"), 2000, threeBranches());
    auto viewModel = open();
    // An id that is not in the list is ignored without a toast.
    viewModel->deleteDocument(QStringLiteral("not listed"));
    EXPECT_TRUE(toasts.isEmpty());
    // Folding a branch is a change too, so an autosave is now pending for the document about to be
    // deleted.
    viewModel->toggleCollapse(QStringLiteral("a"));
    viewModel->deleteDocument(doomed.id);
    EXPECT_EQ(lastToast(), QStringLiteral("已删除导图: 删除"));
    EXPECT_EQ(viewModel->selectedDocument()->title, QStringLiteral("留下"));
    // The pending save is dropped, not carried out: an upsert after the delete would insert the
    // row again.
    EXPECT_FALSE(viewModel->isAutoSavePending());
    // Past the autosave's delay, nothing may bring the row back (a fault shows at once).
    EXPECT_FALSE(TestSupport::waitFor([&] { return rowCount() != 1; }, 1200));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(MindMapViewModelTest, NodeEditingFollowsTheSelection)
{
    store(QStringLiteral("图"), 1000, threeBranches());
    auto viewModel = open();
    viewModel->setSelectedNodeId(QStringLiteral("R"));
    // The root has no parent to hold a sibling, so the new node is added as its child instead,
    // which makes four.
    viewModel->addSiblingNode();
    EXPECT_EQ(viewModel->selectedDocument()->rootNode.children.size(), 4u);

    // A sibling is placed directly after the node it is made for, at index 1 behind a, and not at
    // the end of the list.
    viewModel->addSiblingNode(QStringLiteral("a"));
    EXPECT_EQ(viewModel->selectedDocument()->rootNode.children[1].id, *viewModel->selectedNodeId());
    viewModel->setEditingNodeText(QStringLiteral("   "));
    // Committing blank text keeps the former title, yet still ends the editing.
    viewModel->commitEditing();
    EXPECT_EQ(viewModel->selectedNode()->title, QStringLiteral("分支主题"));
    EXPECT_FALSE(viewModel->editingNodeId());

    // Opening and committing b with its text unchanged must not use up one of the limited undo
    // steps.
    const int snapshots = viewModel->undoCount();
    viewModel->startEditing(QStringLiteral("b"));
    EXPECT_EQ(viewModel->editingNodeText(), QStringLiteral("b"));
    viewModel->commitEditing();
    EXPECT_EQ(viewModel->undoCount(), snapshots);

    viewModel->startEditing(QStringLiteral("c"), QStringLiteral("丢弃"));
    // Clearing the selection abandons the edit: the text typed for c is dropped, not committed.
    viewModel->clearSelection();
    EXPECT_EQ(viewModel->selectedDocument()->rootNode.findNode(QStringLiteral("c"))->title,
        QStringLiteral("c"));
    EXPECT_FALSE(viewModel->selectedNodeId());

    viewModel->setNodeNotes(QStringLiteral("c"), QStringLiteral("x"));
    // Notes of nothing but white space remove the earlier notes. The field becomes an empty
    // optional, not an empty string.
    viewModel->setNodeNotes(QStringLiteral("c"), QStringLiteral("  \n "));
    EXPECT_FALSE(viewModel->selectedDocument()->rootNode.findNode(QStringLiteral("c"))->notes);
}

TEST_F(MindMapViewModelTest, DeletingAsksOnlyForNodesWithChildren)
{
    store(QStringLiteral("图"), 1000, threeBranches());
    auto viewModel = open();
    viewModel->setSelectedNodeId(QStringLiteral("R"));
    viewModel->requestDeleteSelectedNode();
    EXPECT_EQ(lastToast(), QStringLiteral("中心主题不可删除"));

    viewModel->setSelectedNodeId(QStringLiteral("a"));
    // Node a has children that would go with it, so the request only opens the confirmation and
    // remembers the node; the tree stays as it is.
    viewModel->requestDeleteSelectedNode();
    EXPECT_TRUE(viewModel->isDeleteNodeConfirmOpen());
    EXPECT_EQ(viewModel->nodeToDelete()->id, QStringLiteral("a"));
    EXPECT_TRUE(viewModel->selectedDocument()->rootNode.findNode(QStringLiteral("a")));

    viewModel->setSelectedNodeId(QStringLiteral("a2"));
    // A leaf is deleted at once without a question, and the selection moves to its parent, so the
    // keyboard still has a node to work from.
    viewModel->requestDeleteSelectedNode();
    EXPECT_FALSE(viewModel->selectedDocument()->rootNode.findNode(QStringLiteral("a2")));
    EXPECT_EQ(viewModel->selectedNodeId(), QStringLiteral("a"));
}

TEST_F(MindMapViewModelTest, ArrowsMoveAlongTheTree)
{
    MindMapNode root = threeBranches();
    // The folded a covers the case of moving right into hidden children. A move with no target
    // leaves the selection where it is.
    root.children[0].isCollapsed = true;
    store(QStringLiteral("图"), 1000, root);
    auto viewModel = open();
    struct Step
    {
        QString from;
        MindMapDirection direction;
        QString to;
    };
    const Step steps[] = {
        { QStringLiteral("a"), MindMapDirection::right, QStringLiteral("a") }, // collapsed
        { QStringLiteral("R"), MindMapDirection::left, QStringLiteral("R") },
        { QStringLiteral("a"), MindMapDirection::up, QStringLiteral("a") },
        { QStringLiteral("a"), MindMapDirection::down, QStringLiteral("b") },
        { QStringLiteral("c"), MindMapDirection::up, QStringLiteral("b") },
        { QStringLiteral("c"), MindMapDirection::down, QStringLiteral("c") },
        { QStringLiteral("R"), MindMapDirection::right, QStringLiteral("a") },
        { QStringLiteral("a2"), MindMapDirection::left, QStringLiteral("a") },
    };
    for (const Step &step : steps) {
        // The starting node is set before each move, so the steps do not depend on one another.
        // The last one starts from a2, which is hidden under the folded a and still leads left to
        // it.
        viewModel->setSelectedNodeId(step.from);
        viewModel->navigateSelection(step.direction);
        EXPECT_EQ(viewModel->selectedNodeId(), step.to) << step.from.toStdString();
    }
    EXPECT_EQ(viewModel->undoCount(), 0);
    EXPECT_FALSE(viewModel->hasUnsavedChanges());
}

TEST_F(MindMapViewModelTest, ImportingAnOutlineMakesANestedDocument)
{
    auto viewModel = open();
    viewModel->importMarkdown(QStringLiteral(" \n\t "));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(rowCount(), 0);

    // A title that is passed in is used as it is, even when empty. Only a call without one takes
    // the title from the outline, as the next import shows with 计划.
    viewModel->importMarkdown(QStringLiteral("# 计划\n- 一\n  - 一点一\n- 二"), QString());
    EXPECT_EQ(lastToast(), QStringLiteral("已成功导入思维导图"));
    EXPECT_EQ(viewModel->selectedDocument()->title, QString());
    EXPECT_EQ(
        shape(viewModel->selectedDocument()->rootNode), QStringLiteral("计划(一(一点一),二)"));
    EXPECT_EQ(viewModel->selectedDocument()->nodeCount, 4);
    EXPECT_EQ(viewModel->undoCount(), 0);

    viewModel->importMarkdown(QStringLiteral("# 计划"));
    EXPECT_EQ(viewModel->selectedDocument()->title, QStringLiteral("计划"));
    // A heading mark with no text gives no title, so the default name is used.
    viewModel->importMarkdown(QStringLiteral("#"));
    EXPECT_EQ(viewModel->selectedDocument()->title, QStringLiteral("导入的思维导图"));
    // Three imports stored three rows; the blank one at the start stored none.
    EXPECT_EQ(rowCount(), 3);

    // The outline export reads back as the same tree.
    const MindMapNode sample = MindMapRepository::efficiencySample(Date::now()).rootNode;
    viewModel->importMarkdown(sample.toMarkdown(0));
    // shape() compares titles, notes and nesting but not ids, since an outline carries none for
    // the nodes it creates.
    EXPECT_EQ(shape(viewModel->selectedDocument()->rootNode), shape(sample));
    EXPECT_EQ(viewModel->markdownOutline(), sample.toMarkdown(0));
}

TEST_F(MindMapViewModelTest, FailedWritesSayWhatFailedAndKeepTheChanges)
{
    const MindMapDocument first = store(QStringLiteral("一"), 1000, threeBranches());
    const MindMapDocument second = store(QStringLiteral("二"), 2000);
    auto viewModel = open();
    viewModel->selectDocument(first);
    // This rename stays pending through all the failures below, and the end of the test looks for
    // it in the store.
    viewModel->renameNode(QStringLiteral("a"), QStringLiteral("改"));
    // Blocking INSERT is enough to make the save of an existing document fail, as the next check
    // shows; DELETE is blocked separately for the deletion further down.
    TestSupport::failWrites("mindmap_documents", "INSERT");
    TestSupport::failWrites("mindmap_documents", "DELETE");

    EXPECT_FALSE(viewModel->saveCurrentDocument(false));
    EXPECT_EQ(lastToast(), QStringLiteral("保存导图失败"));
    EXPECT_EQ(lastKind(), ToastKind::warning);
    EXPECT_TRUE(viewModel->hasUnsavedChanges());
    // The text still says loaded, so a failed save does not claim a time at which the document was
    // saved.
    EXPECT_EQ(viewModel->lastSavedTimeString(), QStringLiteral("已加载"));

    // Switching would drop the unsaved rename, so it is refused when the change cannot be written,
    // and the first document stays open.
    EXPECT_FALSE(viewModel->selectDocument(second));
    EXPECT_EQ(viewModel->selectedDocument()->id, first.id);

    const struct
    {
        std::function<void()> act;
        QString toast;
    } failures[] = {
        { [&] { viewModel->createDocument(QStringLiteral("新")); },
            QStringLiteral("创建思维导图失败") },
        { [&] { viewModel->importMarkdown(QStringLiteral("# 新\n- a")); },
            QStringLiteral("导入思维导图失败") },
        { [&] { viewModel->duplicateDocument(second.id); }, QStringLiteral("复制思维导图失败") },
        { [&] { viewModel->deleteDocument(second.id); }, QStringLiteral("删除导图失败") },
    };
    for (const auto &failure : failures) {
        // The list is emptied before each action, so the toast that is checked comes from that
        // action and not from an earlier one.
        toasts.clear();
        failure.act();
        EXPECT_EQ(lastToast(), failure.toast);
        EXPECT_EQ(lastKind(), ToastKind::warning);
        EXPECT_EQ(viewModel->selectedDocument()->id, first.id);
    }
    EXPECT_EQ(rowCount(), 2);

    // A search that lists nothing closes the document only once its change is stored.
    viewModel->setDocumentSearchText(QStringLiteral("没有这个"));
    // Nothing matches the search, so the open document would be closed. Its change still cannot be
    // stored, so it stays open.
    viewModel->loadDocuments();
    EXPECT_TRUE(viewModel->selectedDocument());
    TestSupport::allowWrites("mindmap_documents");
    // With writes allowed again, the same call saves the rename first and then closes the
    // document. The row read below holds the new title.
    viewModel->loadDocuments();
    EXPECT_FALSE(viewModel->selectedDocument());
    EXPECT_EQ(
        MindMapRepository::shared().fetch(first.id)->rootNode.findNode(QStringLiteral("a"))->title,
        QStringLiteral("改"));
}

TEST_F(MindMapViewModelTest, AnUnreadableTreeOpensReadOnly)
{
    ASSERT_TRUE(
        insertRaw(QStringLiteral("bad"), QStringLiteral("坏"), QStringLiteral("{\"id\":"), 5));
    const QStringList stored = rawRow(QStringLiteral("bad"));
    auto viewModel = open();
    ASSERT_TRUE(viewModel->selectedDocument());
    EXPECT_TRUE(viewModel->selectedDocument()->isReadOnly);
    // The stored text breaks off before the value of its id, so the id of the substitute root has
    // to be read from the opened document.
    const QString rootId = viewModel->selectedDocument()->rootNode.id;
    // These cover the tree, the document's title and theme, and the explicit save and copy. Each
    // has to refuse with a warning instead of silently doing nothing.
    const std::function<void()> changes[] = {
        [&] { viewModel->addChildNode(); },
        [&] { viewModel->renameNode(rootId, QStringLiteral("新")); },
        [&] { viewModel->toggleCollapse(rootId); },
        [&] { viewModel->setNodeNotes(rootId, QStringLiteral("n")); },
        [&] { viewModel->renameCurrentDocument(QStringLiteral("新")); },
        [&] { viewModel->applyTheme(MindMapThemeType::minimalist); },
        [&] { viewModel->saveCurrentDocument(false); },
        [&] { viewModel->duplicateDocument(QStringLiteral("bad")); },
    };
    for (const auto &change : changes) {
        toasts.clear();
        change();
        ASSERT_FALSE(toasts.isEmpty());
        EXPECT_EQ(lastKind(), ToastKind::warning);
    }
    EXPECT_EQ(viewModel->selectedDocument()->rootNode.title, QStringLiteral("坏"));
    EXPECT_FALSE(viewModel->hasUnsavedChanges());
    // The raw row is unchanged after all the attempts, so the unreadable text is still there in
    // full, and the row count shows that no copy was made.
    EXPECT_EQ(rawRow(QStringLiteral("bad")), stored);
    EXPECT_EQ(rowCount(), 1);
}
