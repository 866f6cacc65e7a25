// The flowchart view model: opening and saving documents (autosave on a real timer), node
// editing with snapping and placement, undo, connecting, and what happens when the store cannot
// read or write.
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/FlowchartRepository.h"

#include "FlowchartTestHelpers.h"
#include "support/Waiting.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace FlowchartTest;
using Anchor = FlowchartAnchor;

namespace {

class FlowchartViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        toasts.clear();
    }

    // A view model over the stored documents whose toasts land in toasts.
    std::unique_ptr<FlowchartViewModel> open()
    {
        auto viewModel = std::make_unique<FlowchartViewModel>(
            FlowchartRepository::shared(), [this](const QString &text) { toasts << text; });
        viewModel->loadDocuments();
        return viewModel;
    }

    // A stored, empty document titled title, updated at updatedAt.
    FlowchartDocument store(const QString &title, double updatedAt,
        const QList<FlowchartNode> &nodes = {}, const QList<FlowchartEdge> &edges = {})
    {
        FlowchartDocument chart = document(title, updatedAt);
        chart.nodes = nodes;
        chart.edges = edges;
        EXPECT_TRUE(FlowchartRepository::shared().save(chart));
        return chart;
    }

    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last(); }

    QStringList toasts;
};

// Counts the writes of flowchart rows, as the database sees them.
class WriteCounter final
{
public:
    WriteCounter()
    {
        sql(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS flowchart_writes (n INTEGER);"
            "DELETE FROM flowchart_writes; INSERT INTO flowchart_writes VALUES (0);"
            "CREATE TRIGGER IF NOT EXISTS count_flowchart_updates AFTER UPDATE ON "
            "flowchart_documents BEGIN UPDATE flowchart_writes SET n = n + 1; END;"));
    }
    ~WriteCounter() { sql(QStringLiteral("DROP TRIGGER IF EXISTS count_flowchart_updates;")); }
    int count() const
    {
        auto &database = DatabaseManager::shared();
        return database.dbQueue.sync([&] {
            SqlStatement statement(database.db(), "SELECT n FROM flowchart_writes;");
            return statement.step() ? int(statement.integer(0)) : -1;
        });
    }
};

} // namespace

TEST_F(FlowchartViewModelTest, OpensTheMostRecentlyChangedDocument)
{
    store(QStringLiteral("旧"), 1000);
    const FlowchartDocument recent = store(QStringLiteral("新"), 2000);
    auto viewModel = open();
    ASSERT_TRUE(viewModel->selectedDocument());
    EXPECT_EQ(viewModel->selectedDocument()->id, recent.id);
    EXPECT_EQ(viewModel->documents().size(), 2);
    EXPECT_EQ(viewModel->scale(), 1.0);
    EXPECT_EQ(viewModel->lastSavedTimeString(), QStringLiteral("已加载"));
    EXPECT_EQ(viewModel->sidebarTab(), FlowchartSidebarTab::shapes);
    EXPECT_FALSE(viewModel->hasUnsavedChanges());
}

TEST_F(FlowchartViewModelTest, ANewFlowchartHoldsAStartAndAStepJoinedTopToBottom)
{
    auto viewModel = open();
    EXPECT_FALSE(viewModel->selectedDocument());
    viewModel->createDocument(QStringLiteral("新建流程图"));
    EXPECT_EQ(lastToast(), QStringLiteral("已创建新流程图"));
    ASSERT_TRUE(viewModel->selectedDocument());
    const FlowchartDocument &chart = *viewModel->selectedDocument();
    ASSERT_EQ(chart.nodes.size(), 2);
    ASSERT_EQ(chart.edges.size(), 1);
    EXPECT_EQ(chart.nodes[0].text, QStringLiteral("开始"));
    EXPECT_EQ(chart.nodes[1].text, QStringLiteral("步骤 1"));
    EXPECT_EQ(chart.nodes[0].center().x(), chart.nodes[1].center().x());
    EXPECT_EQ(chart.edges[0].fromNodeId, chart.nodes[0].id);
    EXPECT_EQ(chart.edges[0].fromAnchor, Anchor::bottom);
    EXPECT_EQ(chart.edges[0].toAnchor, Anchor::top);
    EXPECT_EQ(FlowchartRepository::shared().fetch(chart.id), chart);
}

TEST_F(FlowchartViewModelTest, TenQuickEditsMakeOneSaveASecondAfterTheLast)
{
    store(QStringLiteral("图"), 1000, { node(QStringLiteral("a"), 0, 0) });
    auto viewModel = open();
    WriteCounter writes;
    for (int i = 0; i < 10; ++i)
        viewModel->setNodeText(QStringLiteral("a"), QString::number(i));
    EXPECT_TRUE(viewModel->hasUnsavedChanges());
    EXPECT_EQ(writes.count(), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel->hasUnsavedChanges(); }));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(viewModel->lastSavedTimeString().startsWith(QStringLiteral("已自动保存 ")));
    EXPECT_EQ(
        viewModel->lastSavedTimeString().size(), QStringLiteral("已自动保存 00:00:00").size());
    EXPECT_FALSE(toasts.contains(QStringLiteral("流程图已保存")));
    EXPECT_EQ(FlowchartRepository::shared().fetch(viewModel->selectedDocument()->id)->nodes[0].text,
        QStringLiteral("9"));
    EXPECT_EQ(viewModel->documents().first(), FlowchartSummary::of(*viewModel->selectedDocument()));

    // The save button stores even an unchanged document and says so.
    viewModel->saveDocument(false);
    EXPECT_EQ(lastToast(), QStringLiteral("流程图已保存"));
    EXPECT_EQ(writes.count(), 2);
}

TEST_F(FlowchartViewModelTest, SnappingRoundsHalvesAwayFromZero)
{
    const std::vector<std::pair<double, double>> cases
        = { { 205, 210 }, { -5, -10 }, { 265, 270 }, { 255, 260 }, { 204.9, 200 }, { 0, 0 } };
    for (const auto &[value, snapped] : cases)
        EXPECT_EQ(FlowchartViewModel::snapped(value), snapped) << value;

    store(QStringLiteral("图"), 1000, { node(QStringLiteral("a"), 200, 100) });
    auto viewModel = open();
    const auto x = [&] { return viewModel->selectedDocument()->nodes[0].x; };
    viewModel->updateDrag(QStringLiteral("a"), { 3, 4 });
    EXPECT_EQ(viewModel->liveNodes()[0].x, 203);
    viewModel->endDrag(QStringLiteral("a"), { 3, 4 });
    EXPECT_EQ(x(), 200);
    EXPECT_EQ(viewModel->undoCount(), 0);
    EXPECT_FALSE(viewModel->draggingNodeId());
    EXPECT_FALSE(viewModel->hasUnsavedChanges());

    viewModel->endDrag(QStringLiteral("a"), { 16, 0 });
    EXPECT_EQ(x(), 220);
    viewModel->setSnapToGrid(false);
    viewModel->endDrag(QStringLiteral("a"), { -4, 0 });
    EXPECT_EQ(x(), 216);
    EXPECT_EQ(viewModel->undoCount(), 2);

    // A nudge by 1 with snapping on stays put but still counts as a change.
    viewModel->setSnapToGrid(true);
    viewModel->saveDocument(true);
    viewModel->moveNode(QStringLiteral("a"), 1, 0);
    EXPECT_EQ(x(), 220);
    EXPECT_TRUE(viewModel->hasUnsavedChanges());
}

TEST_F(FlowchartViewModelTest, NewNodesTakeTheFreeSpotNearestTheMiddleOfTheView)
{
    store(QStringLiteral("图"), 1000);
    auto viewModel = open();
    viewModel->setViewSize(QSizeF(800, 600));
    // The first in the middle of the view (process is 140 × 60), rounded to the grid.
    viewModel->addNode(FlowchartShapeType::process);
    const FlowchartNode first = *viewModel->selectedNode();
    EXPECT_EQ(QPointF(first.x, first.y), QPointF(330, 270));
    EXPECT_EQ(first.width, 140);
    EXPECT_EQ(first.height, 60);
    EXPECT_EQ(first.text, QStringLiteral("处理过程"));
    EXPECT_EQ(toasts.first(), QStringLiteral("已添加「处理过程」"));
    EXPECT_FALSE(viewModel->selectedEdgeId());

    // Each further one lands clear of all the others (20 apart at least), as near as it can.
    for (int i = 0; i < 12; ++i) {
        viewModel->addNode(i % 2 ? FlowchartShapeType::decision : FlowchartShapeType::process);
        const FlowchartNode added = *viewModel->selectedNode();
        const QRectF rect(added.x, added.y, added.width, added.height);
        for (const FlowchartNode &other : viewModel->selectedDocument()->nodes) {
            if (other.id == added.id)
                continue;
            EXPECT_FALSE(rect.intersects(
                QRectF(other.x, other.y, other.width, other.height).adjusted(-20, -20, 20, 20)))
                << i;
        }
        EXPECT_LT(QLineF(rect.center(), QPointF(400, 300)).length(), 400) << i;
    }
    const FlowchartNode second = viewModel->selectedDocument()->nodes.at(1);
    EXPECT_EQ(QPointF(second.x, second.y), QPointF(330, 190)) << "just over the first: the nearest";

    // The middle of the view follows the pan and the zoom.
    viewModel->setOffset({ -1000, 0 });
    viewModel->setScale(2.0);
    viewModel->addNode(FlowchartShapeType::decision);
    EXPECT_EQ(viewModel->selectedNode()->x, (400 + 1000) / 2.0 - 60);

    // At a point: centred on it, then rounded to the grid (decision is 120 × 75), taken or not.
    viewModel->addNode(FlowchartShapeType::decision, QPointF(100, 100));
    viewModel->addNode(FlowchartShapeType::decision, QPointF(100, 100));
    EXPECT_EQ(viewModel->selectedNode()->x, 40);
    EXPECT_EQ(viewModel->selectedNode()->y, 60);
}

TEST_F(FlowchartViewModelTest, HistoryKeepsThirtyStepsAndNudgesAreNotRecorded)
{
    store(QStringLiteral("图"), 1000, { node(QStringLiteral("a"), 0, 0) });
    auto viewModel = open();
    for (int i = 0; i < 40; ++i)
        viewModel->setNodeText(QStringLiteral("a"), QString::number(i));
    EXPECT_EQ(viewModel->undoCount(), 30);
    for (int i = 0; i < 30; ++i)
        viewModel->undo();
    EXPECT_EQ(lastToast(), QStringLiteral("已撤销"));
    EXPECT_EQ(viewModel->selectedDocument()->nodes[0].text, QStringLiteral("9"));
    viewModel->undo();
    EXPECT_EQ(lastToast(), QStringLiteral("没有可撤销的操作"));
    viewModel->redo();
    EXPECT_EQ(lastToast(), QStringLiteral("已重做"));
    viewModel->setNodeText(QStringLiteral("a"), QStringLiteral("new"));
    viewModel->redo();
    EXPECT_EQ(lastToast(), QStringLiteral("没有可重做的操作"));

    // Nudges: the next undo goes back past them to before the last recorded edit.
    viewModel->setNodeFillColor(QStringLiteral("a"), QStringLiteral("FFEBEE"));
    const int recorded = viewModel->undoCount();
    viewModel->moveNode(QStringLiteral("a"), 10, 0);
    viewModel->moveNode(QStringLiteral("a"), 0, 10);
    EXPECT_EQ(viewModel->undoCount(), recorded);
    viewModel->undo();
    const FlowchartNode &restored = viewModel->selectedDocument()->nodes[0];
    EXPECT_EQ(restored.x, 0);
    EXPECT_EQ(restored.y, 0);
    EXPECT_FALSE(restored.fillColorHex);

    // Title and theme are not recorded either.
    const int before = viewModel->undoCount();
    viewModel->renameSelectedDocument(QStringLiteral("  新名字  "));
    viewModel->switchTheme(FlowchartThemeType::darkSlate);
    EXPECT_EQ(lastToast(), QStringLiteral("已切换主题: 暗色极客 (Dark)"));
    EXPECT_EQ(viewModel->undoCount(), before);
    EXPECT_EQ(viewModel->selectedDocument()->title, QStringLiteral("新名字"));
    viewModel->renameSelectedDocument(QStringLiteral("   "));
    EXPECT_EQ(viewModel->selectedDocument()->title, QStringLiteral("新名字"));
}

TEST_F(FlowchartViewModelTest, NothingToUndoOrRedoIsAWarningAndAStepBackIsASuccess)
{
    store(QStringLiteral("图"), 1000, { node(QStringLiteral("a"), 0, 0) });
    QList<std::pair<QString, ToastKind>> shown;
    FlowchartViewModel viewModel(
        FlowchartRepository::shared(), [&shown](const QString &text, ToastKind kind) {
            shown.append({ text, kind });
        });
    viewModel.loadDocuments();
    viewModel.undo();
    viewModel.redo();
    viewModel.setNodeText(QStringLiteral("a"), QStringLiteral("b"));
    viewModel.undo();
    viewModel.redo();
    const QList<std::pair<QString, ToastKind>> expected {
        { QStringLiteral("没有可撤销的操作"), ToastKind::warning },
        { QStringLiteral("没有可重做的操作"), ToastKind::warning },
        { QStringLiteral("已撤销"), ToastKind::success },
        { QStringLiteral("已重做"), ToastKind::success },
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(FlowchartViewModelTest, DeletingRemovesANodeWithItsEdgesInOneStep)
{
    store(QStringLiteral("图"), 1000,
        { node(QStringLiteral("a"), 0, 0), node(QStringLiteral("b"), 0, 200),
            node(QStringLiteral("c"), 300, 0) },
        { edge(QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("b")),
            edge(QStringLiteral("ca"), QStringLiteral("c"), QStringLiteral("a")),
            edge(QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("a")),
            edge(QStringLiteral("bc"), QStringLiteral("b"), QStringLiteral("c")) });
    auto viewModel = open();

    // Nothing selected: an undo step that changes nothing.
    viewModel->deleteSelection();
    EXPECT_EQ(viewModel->undoCount(), 1);
    EXPECT_TRUE(toasts.isEmpty());

    viewModel->setSelectedNodeId(QStringLiteral("a"));
    viewModel->deleteSelection();
    EXPECT_EQ(lastToast(), QStringLiteral("已删除选中图元"));
    EXPECT_EQ(viewModel->selectedDocument()->nodes.size(), 2);
    ASSERT_EQ(viewModel->selectedDocument()->edges.size(), 1);
    EXPECT_EQ(viewModel->selectedDocument()->edges[0].id, QStringLiteral("bc"));
    viewModel->undo();
    EXPECT_EQ(viewModel->selectedDocument()->edges.size(), 4);
    viewModel->undo();
    EXPECT_EQ(viewModel->selectedDocument()->edges.size(), 4);

    viewModel->setSelectedEdgeId(QStringLiteral("bc"));
    viewModel->deleteSelection();
    EXPECT_EQ(lastToast(), QStringLiteral("已删除连线"));
    EXPECT_EQ(viewModel->selectedDocument()->edges.size(), 3);
    EXPECT_FALSE(viewModel->selectedEdgeId());

    // A copy keeps the colours but not the text colour, 30 down and right.
    viewModel->setSelectedNodeId(QStringLiteral("b"));
    viewModel->setNodeFillColor(QStringLiteral("b"), QStringLiteral("E8F5E9"));
    viewModel->duplicateSelectedNode();
    EXPECT_EQ(lastToast(), QStringLiteral("已复制图元"));
    const FlowchartNode copy = *viewModel->selectedNode();
    EXPECT_EQ(copy.fillColorHex, QStringLiteral("E8F5E9"));
    EXPECT_FALSE(copy.textColorHex);
    EXPECT_EQ(copy.x, 30);
    EXPECT_EQ(copy.y, 230);
}

TEST_F(FlowchartViewModelTest, ConnectingChoosesAnchorsAndRefusesDuplicates)
{
    store(QStringLiteral("图"), 1000,
        { node(QStringLiteral("a"), 0, 0, 100, 50, QStringLiteral("甲")),
            node(QStringLiteral("below"), 0, 200, 100, 50, QStringLiteral("乙")),
            node(QStringLiteral("tie"), 100, 100, 100, 50),
            node(QStringLiteral("leftUp"), -100, -20, 100, 50) });
    auto viewModel = open();
    const auto lastEdge = [&] { return viewModel->selectedDocument()->edges.last(); };

    viewModel->setSelectedNodeId(QStringLiteral("a"));
    viewModel->toggleConnectMode();
    EXPECT_EQ(lastToast(), QStringLiteral("已选「甲」，请点击目标图元建立连接 (Esc 取消)"));
    viewModel->handleConnectClick(QStringLiteral("below"));
    EXPECT_EQ(lastToast(), QStringLiteral("已连接: 甲 ➔ 乙"));
    EXPECT_EQ(lastEdge().fromAnchor, Anchor::bottom);
    EXPECT_EQ(lastEdge().toAnchor, Anchor::top);
    EXPECT_EQ(viewModel->selectedEdgeId(), lastEdge().id);
    EXPECT_FALSE(viewModel->selectedNodeId());
    EXPECT_FALSE(viewModel->isConnectMode());

    const std::vector<std::tuple<const char *, Anchor, Anchor>> automatic = {
        { "tie", Anchor::bottom, Anchor::top },
        { "leftUp", Anchor::left, Anchor::right },
    };
    for (const auto &[target, from, to] : automatic) {
        viewModel->createEdge(QStringLiteral("a"), QLatin1String(target));
        EXPECT_EQ(lastEdge().fromAnchor, from) << target;
        EXPECT_EQ(lastEdge().toAnchor, to) << target;
    }

    const int edges = int(viewModel->selectedDocument()->edges.size());
    const int steps = viewModel->undoCount();
    viewModel->toggleConnectMode(QStringLiteral("a"));
    viewModel->handleConnectClick(QStringLiteral("below"));
    EXPECT_EQ(lastToast(), QStringLiteral("两图元之间已存在该连线"));
    EXPECT_EQ(viewModel->selectedDocument()->edges.size(), edges);
    EXPECT_EQ(viewModel->undoCount(), steps);
    EXPECT_FALSE(viewModel->isConnectMode());
    viewModel->createEdge(QStringLiteral("below"), QStringLiteral("a"));
    EXPECT_EQ(viewModel->selectedDocument()->edges.size(), edges + 1);

    // Without a source: the first click picks it, a click on it again leaves the mode.
    viewModel->setSelectedNodeId(std::nullopt);
    viewModel->toggleConnectMode();
    EXPECT_EQ(lastToast(), QStringLiteral("请点击起始图元"));
    viewModel->handleConnectClick(QStringLiteral("a"));
    EXPECT_EQ(lastToast(), QStringLiteral("已选「甲」，请点击目标图元"));
    EXPECT_TRUE(viewModel->isConnectMode());
    viewModel->handleConnectClick(QStringLiteral("a"));
    EXPECT_FALSE(viewModel->isConnectMode());
    EXPECT_EQ(viewModel->selectedDocument()->edges.size(), edges + 1);

    // Anchor drags: another anchor of the same node makes a loop; the start anchor nothing.
    viewModel->beginAnchorDrag(QStringLiteral("a"), Anchor::right);
    viewModel->endAnchorDrag(QStringLiteral("a"), Anchor::right);
    EXPECT_EQ(viewModel->selectedDocument()->edges.size(), edges + 1);
    EXPECT_FALSE(viewModel->connectingStartNodeId());
    viewModel->beginAnchorDrag(QStringLiteral("a"), Anchor::right);
    viewModel->endAnchorDrag(QStringLiteral("a"), Anchor::bottom);
    EXPECT_EQ(lastToast(), QStringLiteral("已建立连接线"));
    EXPECT_EQ(lastEdge().fromNodeId, QStringLiteral("a"));
    EXPECT_EQ(lastEdge().toNodeId, QStringLiteral("a"));
    EXPECT_FALSE(viewModel->connectingStartAnchor());

    // Reversing swaps the ends and keeps the label; a label of spaces is no label.
    viewModel->setEdgeLabel(lastEdge().id, QStringLiteral("  是  "));
    EXPECT_EQ(lastEdge().label, QStringLiteral("是"));
    viewModel->reverseSelectedEdge();
    EXPECT_EQ(lastToast(), QStringLiteral("已反转连线方向 ⇄"));
    EXPECT_EQ(lastEdge().fromAnchor, Anchor::bottom);
    EXPECT_EQ(lastEdge().toAnchor, Anchor::right);
    EXPECT_EQ(lastEdge().label, QStringLiteral("是"));
    viewModel->setEdgeLabel(lastEdge().id, QStringLiteral("   "));
    EXPECT_FALSE(lastEdge().label);
}

TEST_F(FlowchartViewModelTest, AnUnreadableDocumentOpensReadOnlyAndIsNeverWritten)
{
    const QString nodes = QStringLiteral(
        R"([{"id":"a","shapeType":"process","text":"x","x":0,"y":0,"width":9,"height":9}])");
    const QString edges = QStringLiteral("[]");
    ASSERT_TRUE(insertRaw(QStringLiteral("damaged"), QStringLiteral("坏的"), nodes, edges, 5000));
    const FlowchartDocument other = store(QStringLiteral("好的"), 1000);
    const QStringList before = rawRow(QStringLiteral("damaged"));

    auto viewModel = open();
    ASSERT_TRUE(viewModel->selectedDocument());
    EXPECT_EQ(viewModel->selectedDocument()->id, QStringLiteral("damaged"));
    EXPECT_TRUE(viewModel->selectedDocument()->isReadOnly);
    EXPECT_EQ(toasts, QStringList({ FlowchartViewModel::readOnlyMessage() }));

    toasts.clear();
    viewModel->addNode(FlowchartShapeType::process);
    viewModel->renameSelectedDocument(QStringLiteral("改名"));
    viewModel->switchTheme(FlowchartThemeType::oceanBlue);
    viewModel->deleteSelection();
    viewModel->saveDocument(false);
    EXPECT_EQ(toasts.size(), 5);
    EXPECT_EQ(toasts.filter(FlowchartViewModel::readOnlyMessage()).size(), 5);
    EXPECT_FALSE(viewModel->hasUnsavedChanges());
    EXPECT_FALSE(viewModel->isAutoSavePending());
    EXPECT_EQ(viewModel->undoCount(), 0);

    viewModel->duplicateDocument(QStringLiteral("damaged"));
    EXPECT_EQ(lastToast(), QStringLiteral("复制流程图失败"));
    viewModel->selectDocument(other);
    viewModel->setNodeText(QStringLiteral("none"), QStringLiteral("x"));
    viewModel->loadDocuments();
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(rawRow(QStringLiteral("damaged")), before);
}

TEST_F(FlowchartViewModelTest, AFailedSaveKeepsTheChangesPendingAndSaysSo)
{
    const FlowchartDocument first
        = store(QStringLiteral("一"), 2000, { node(QStringLiteral("a"), 0, 0) });
    const FlowchartDocument second = store(QStringLiteral("二"), 1000);
    auto viewModel = open();
    viewModel->setNodeText(QStringLiteral("a"), QStringLiteral("改"));
    {
        WriteLock lock;
        ASSERT_TRUE(lock.isLocked());
        EXPECT_FALSE(viewModel->saveDocument(false));
        EXPECT_EQ(lastToast(), QStringLiteral("保存流程图失败"));
        EXPECT_TRUE(viewModel->hasUnsavedChanges());
        EXPECT_EQ(viewModel->lastSavedTimeString(), QStringLiteral("已加载"));

        // Switching away would drop the changes: it stays.
        EXPECT_FALSE(viewModel->selectDocument(second));
        EXPECT_EQ(viewModel->selectedDocument()->id, first.id);

        // The changes wait for a retry, which says nothing more while the lock lasts.
        EXPECT_TRUE(viewModel->isAutoSavePending());
        EXPECT_TRUE(viewModel->hasUnsavedChanges());

        // Nothing new is created, copied or deleted, and nothing says otherwise.
        const QList<FlowchartSummary> listed = viewModel->documents();
        viewModel->createDocument(QStringLiteral("新建流程图"));
        EXPECT_EQ(lastToast(), QStringLiteral("创建流程图失败"));
        viewModel->duplicateDocument(first.id);
        EXPECT_EQ(lastToast(), QStringLiteral("复制流程图失败"));
        viewModel->deleteDocument(second.id);
        EXPECT_EQ(lastToast(), QStringLiteral("删除流程图失败"));
        EXPECT_EQ(viewModel->documents(), listed);
        EXPECT_EQ(viewModel->selectedDocument()->id, first.id);
    }
    EXPECT_EQ(FlowchartRepository::shared().fetch(first.id)->nodes[0].text, QStringLiteral("a"));
    EXPECT_TRUE(viewModel->selectDocument(second));
    EXPECT_EQ(FlowchartRepository::shared().fetch(first.id)->nodes[0].text, QStringLiteral("改"));

    // A number JSON cannot hold is refused before anything is written.
    viewModel->addNode(
        FlowchartShapeType::note, QPointF(std::numeric_limits<double>::infinity(), 0));
    EXPECT_FALSE(viewModel->saveDocument(false));
    EXPECT_EQ(lastToast(), QStringLiteral("保存流程图失败"));
    EXPECT_TRUE(FlowchartRepository::shared().fetch(second.id)->nodes.isEmpty());
}

TEST_F(FlowchartViewModelTest, ClosingOrSwitchingNeverLosesOrRestampsADocument)
{
    const FlowchartDocument first
        = store(QStringLiteral("甲图"), 2000, { node(QStringLiteral("a"), 0, 0) });
    const FlowchartDocument second = store(QStringLiteral("乙图"), 1000);
    auto viewModel = open();

    // A search that matches nothing closes the editor, storing its changes first.
    viewModel->setNodeText(QStringLiteral("a"), QStringLiteral("未保存"));
    viewModel->setSelectedNodeId(QStringLiteral("a"));
    viewModel->setDocumentSearchText(QStringLiteral("没有这样的标题"));
    viewModel->loadDocuments();
    EXPECT_TRUE(viewModel->documents().isEmpty());
    EXPECT_FALSE(viewModel->selectedDocument());
    EXPECT_EQ(viewModel->selectedNodeId(), QStringLiteral("a"));
    EXPECT_EQ(
        FlowchartRepository::shared().fetch(first.id)->nodes[0].text, QStringLiteral("未保存"));
    EXPECT_FALSE(viewModel->isAutoSavePending());

    // Opening another document saves the open one and cancels its pending autosave.
    viewModel->setDocumentSearchText(QString());
    viewModel->loadDocuments();
    viewModel->setNodeText(QStringLiteral("a"), QStringLiteral("再改"));
    ASSERT_TRUE(viewModel->isAutoSavePending());
    const QStringList secondBefore = rawRow(second.id);
    viewModel->selectDocument(viewModel->documents().last().id);
    EXPECT_EQ(viewModel->selectedDocument()->id, second.id);
    EXPECT_FALSE(viewModel->isAutoSavePending());
    EXPECT_EQ(viewModel->undoCount(), 0);
    EXPECT_EQ(rawRow(second.id), secondBefore);
    viewModel->undo();
    EXPECT_EQ(lastToast(), QStringLiteral("没有可撤销的操作"));

    // Deleting the open document drops its changes; it does not come back.
    viewModel->addNode(FlowchartShapeType::cloud);
    ASSERT_TRUE(viewModel->isAutoSavePending());
    viewModel->deleteDocument(second.id);
    EXPECT_EQ(lastToast(), QStringLiteral("已删除流程图: 乙图"));
    EXPECT_FALSE(viewModel->isAutoSavePending());
    EXPECT_EQ(viewModel->selectedDocument()->id, first.id);
    viewModel->loadDocuments();
    EXPECT_EQ(titles(viewModel->documents()), QStringList({ QStringLiteral("甲图") }));

    // An id that is not listed does nothing.
    toasts.clear();
    viewModel->deleteDocument(QStringLiteral("missing"));
    EXPECT_TRUE(toasts.isEmpty());

    // A copy opens with its own ids.
    viewModel->duplicateDocument(first.id);
    EXPECT_EQ(lastToast(), QStringLiteral("已复制流程图副本"));
    EXPECT_EQ(viewModel->selectedDocument()->title, QStringLiteral("甲图 (副本)"));
}

TEST_F(FlowchartViewModelTest, ASaveKeepsWhatAnotherWriterStoredMeanwhileAndCopiesAConflict)
{
    const FlowchartDocument chart
        = store(QStringLiteral("共用图"), 100, { node(QStringLiteral("n1"), 0, 0) });
    auto viewModel = open();
    ASSERT_EQ(viewModel->selectedDocument()->id, chart.id);
    // Another writer (kelo-probe, another window) stores its change of the row.
    const auto otherWrites = [&](const std::function<void(FlowchartDocument &)> &change) {
        FlowchartDocument stored = *FlowchartRepository::shared().fetch(chart.id);
        change(stored);
        stored.updatedAt = Date::now();
        ASSERT_TRUE(FlowchartRepository::shared().save(stored));
    };
    const auto nodeIds = [](const FlowchartDocument &document) {
        QStringList ids;
        for (const FlowchartNode &n : document.nodes)
            ids << n.id;
        return ids;
    };

    // Disjoint changes: both nodes added stay, and the window shows them.
    otherWrites([](FlowchartDocument &d) { d.nodes.append(node(QStringLiteral("n2"), 300, 0)); });
    viewModel->addNode(FlowchartShapeType::process);
    const QString mine = viewModel->selectedDocument()->nodes.last().id;
    ASSERT_TRUE(viewModel->saveDocument(false));
    EXPECT_EQ(lastToast(), QStringLiteral("流程图已保存"));
    const QStringList all = { QStringLiteral("n1"), mine, QStringLiteral("n2") };
    EXPECT_EQ(nodeIds(*FlowchartRepository::shared().fetch(chart.id)), all);
    EXPECT_EQ(nodeIds(*viewModel->selectedDocument()), all);

    // The same node changed on both sides: the window's text is stored, the other writer's
    // version is kept as a new flowchart, listed, and the toast names it.
    otherWrites([](FlowchartDocument &d) { d.nodes.first().text = QStringLiteral("那边"); });
    viewModel->setNodeText(QStringLiteral("n1"), QStringLiteral("这边"));
    ASSERT_TRUE(viewModel->saveDocument(false));
    const QString copyTitle = QStringLiteral("共用图（冲突副本）");
    EXPECT_EQ(lastToast(),
        QStringLiteral("此文档已在别处被修改，那边的版本已另存为「") + copyTitle
            + QStringLiteral("」"));
    EXPECT_EQ(
        FlowchartRepository::shared().fetch(chart.id)->nodes.first().text, QStringLiteral("这边"));
    const QList<FlowchartDocument> stored = FlowchartRepository::shared().fetchAll();
    ASSERT_EQ(stored.size(), 2);
    const auto copy = std::find_if(stored.cbegin(), stored.cend(),
        [&](const FlowchartDocument &d) { return d.title == copyTitle; });
    ASSERT_NE(copy, stored.cend());
    EXPECT_EQ(copy->nodes.first().text, QStringLiteral("那边"));
    EXPECT_EQ(nodeIds(*copy), all);
    EXPECT_TRUE(titles(viewModel->documents()).contains(copyTitle));
}
