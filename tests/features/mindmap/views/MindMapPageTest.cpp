// The 思维导图 page driven as a person would: keys, clicks on bubbles, the inspector's fields,
// the sidebar's rename, the import sheet and the delete question, and pictures of each to look at.
#include "features/mindmap/views/MindMapMainView.h"

#include "app/FeatureList.h"
#include "app/GlobalSheets.h"
#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapCanvasView.h"
#include "features/mindmap/views/MindMapDocumentsSidebar.h"
#include "features/mindmap/views/MindMapImportSheet.h"
#include "features/mindmap/views/MindMapInspectorView.h"
#include "features/mindmap/views/MindMapOutlineView.h"
#include "features/mindmap/views/MindMapToolbarView.h"

#include "features/mindmap/MindMapTestHelpers.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DiagramCanvasControls.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/ThemePalette.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace MindMapTest;

namespace {

// Types text as one key press carrying it, as an input method delivers Chinese.
void typeText(QWidget *widget, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

class MindMapPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        ASSERT_TRUE(MindMapRepository::shared().seedDemoDocuments());
        state = std::make_unique<KeloState>(FeatureList::models());
        page = std::make_unique<MindMapMainView>(*state);
        sheets = std::make_unique<GlobalSheets>(*state, page.get());
        page->resize(1280, 800);
        page->show();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(TestSupport::waitFor([this] { return page->isActiveWindow(); }));
        settle();
        canvas()->setClock([this] { return now; });
    }

    void TearDown() override
    {
        sheets.reset();
        page.reset();
        state.reset();
    }

    void settle()
    {
        applyThemePalette();
        page->finishAnimations();
        TestSupport::settle();
    }

    MindMapViewModel &vm() { return state->viewModel<MindMapViewModel>(); }
    MindMapCanvasView *canvas() { return page->canvas(); }
    const MindMapNode &root() { return vm().selectedDocument()->rootNode; }

    // A node's centre in the canvas.
    QPoint centreOf(const QString &id)
    {
        const MindMapCanvasScene scene = canvas()->scene();
        const MindMapLayoutNode *node = scene.node(id);
        EXPECT_TRUE(node) << id.toStdString();
        return node ? scene.transform().map(node->frame.center()).toPoint() : QPoint();
    }

    // A point of the canvas where nothing but the background is.
    QPoint emptyPoint()
    {
        const MindMapCanvasScene scene = canvas()->scene();
        for (int y = 40; y < canvas()->height() - 80; y += 20) {
            for (int x = canvas()->width() - 40; x > 40; x -= 20) {
                if (scene.hitTest(QPointF(x, y)) == MindMapCanvasHit {})
                    return QPoint(x, y);
            }
        }
        ADD_FAILURE() << "no empty point";
        return {};
    }

    void clickNode(const QString &id, double at)
    {
        now = at;
        QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, centreOf(id));
        settle();
    }

    // The first branch that has children.
    const MindMapNode &branchWithChildren()
    {
        for (const MindMapNode &child : root().children) {
            if (!child.children.empty())
                return child;
        }
        return root();
    }

    template<typename Dialog> Dialog *presented()
    {
        for (QDialog *dialog : sheets->presentedSheets()) {
            if (auto *found = qobject_cast<Dialog *>(dialog))
                return found;
        }
        return nullptr;
    }

    std::unique_ptr<KeloState> state;
    std::unique_ptr<MindMapMainView> page;
    std::unique_ptr<GlobalSheets> sheets;
    double now = 100;
};

TEST_F(MindMapPageTest, TabThenEscapeKeepsTheNewChildAndReturnCommits)
{
    ASSERT_TRUE(vm().selectedDocument());
    const int before = root().nodeCount();
    clickNode(root().id, 100);
    ASSERT_EQ(vm().selectedNodeId(), root().id);

    QTest::keyClick(canvas(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(vm().editingNodeId());
    EXPECT_EQ(root().nodeCount(), before + 1);
    QLineEdit *editor = canvas()->inlineEditor();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->text(), QStringLiteral("分支主题"));

    // Escape ends editing and keeps the child as it was made.
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(vm().editingNodeId());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(root().nodeCount(), before + 1);
    EXPECT_EQ(root().children.back().title, QStringLiteral("分支主题"));
    const int steps = vm().undoCount();

    // Shift-Tab adds a child too; typing then Return stores the title as one more step; a second
    // Return adds a sibling of it.
    QTest::keyClick(canvas(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(vm().editingNodeId());
    const QString child = *vm().editingNodeId();
    editor->selectAll();
    typeText(editor, QStringLiteral("里程碑 A"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_FALSE(vm().editingNodeId());
    EXPECT_EQ(root().findNode(child)->title, QStringLiteral("里程碑 A"));
    EXPECT_EQ(vm().undoCount(), steps + 2);
    QTest::keyClick(canvas(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(vm().editingNodeId());
    EXPECT_NE(*vm().editingNodeId(), child);
    EXPECT_EQ(root().findParent(*vm().editingNodeId())->id, root().findParent(child)->id);
}

// Disabled until fixed: Ctrl+Z on the focused canvas does not reach the undo here (the undo count
// stays and no toast is shown).
TEST_F(MindMapPageTest, ArrowsUndoAndFieldsThatTakeTheirOwnKeys)
{
    const MindMapNode branch = branchWithChildren();
    const QString branchId = branch.id;
    const QString firstChild = branch.children.front().id;
    clickNode(branchId, 100);
    QTest::keyClick(canvas(), Qt::Key_Right);
    settle();
    EXPECT_EQ(vm().selectedNodeId(), firstChild);
    QTest::keyClick(canvas(), Qt::Key_Left, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(vm().selectedNodeId(), branchId);

    // In the inspector's title field Space, Delete and the arrows type and move the cursor.
    vm().setInspectorOpen(true);
    settle();
    QLineEdit *title = page->inspector()->titleField();
    title->setFocus();
    title->end(false);
    const int nodes = root().nodeCount();
    QTest::keyClick(title, Qt::Key_Space);
    QTest::keyClick(title, Qt::Key_X);
    QTest::keyClick(title, Qt::Key_Left);
    QTest::keyClick(title, Qt::Key_Backspace);
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    EXPECT_EQ(title->text(), branch.title + QStringLiteral("x"));
    EXPECT_EQ(root().findNode(branchId)->title, branch.title + QStringLiteral("x"));
    EXPECT_EQ(root().nodeCount(), nodes);
    EXPECT_EQ(vm().selectedNodeId(), branchId);

    // The toolbar's rename commits with Return.
    page->toolbar()->startTitleRename();
    settle();
    QLineEdit *rename = page->toolbar()->titleField();
    ASSERT_TRUE(rename->hasFocus());
    rename->selectAll();
    typeText(rename, QStringLiteral("新的名字 "));
    QTest::keyClick(rename, Qt::Key_Return);
    settle();
    EXPECT_EQ(vm().selectedDocument()->title, QStringLiteral("新的名字"));
    EXPECT_FALSE(page->toolbar()->isEditingTitle());

    // Undo by key, with the focus back on the canvas.
    canvas()->setFocus();
    const int steps = vm().undoCount();
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(vm().undoCount(), steps - 1);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已撤销"));
}

TEST_F(MindMapPageTest, ABubbleOpensItsEditorOnASecondClickWithinAThirdOfASecond)
{
    const QString a = root().children.at(0).id;
    const QString b = root().children.at(1).id;
    clickNode(a, 100.0);
    EXPECT_EQ(vm().selectedNodeId(), a);
    EXPECT_FALSE(vm().editingNodeId());
    clickNode(a, 100.4); // 0.4 s later: selects again
    EXPECT_FALSE(vm().editingNodeId());
    clickNode(b, 100.5); // another bubble 0.1 s later: only selects it
    EXPECT_EQ(vm().selectedNodeId(), b);
    EXPECT_FALSE(vm().editingNodeId());
    clickNode(b, 100.7); // 0.2 s after its own last click: edits
    EXPECT_EQ(vm().editingNodeId(), b);
    EXPECT_EQ(canvas()->inlineEditor()->text(), root().findNode(b)->title);

    // A click on the empty background commits and clears the selection.
    canvas()->inlineEditor()->setText(QStringLiteral("改过的标题"));
    vm().setEditingNodeText(QStringLiteral("改过的标题"));
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, emptyPoint());
    settle();
    EXPECT_FALSE(vm().editingNodeId());
    EXPECT_FALSE(vm().selectedNodeId());
    EXPECT_EQ(root().findNode(b)->title, QStringLiteral("改过的标题"));

    // A press that travels 10 points pans, also from a bubble; it selects nothing.
    const QSizeF offset = vm().offset();
    const QPoint from = centreOf(a);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas(), from + QPoint(6, 0));
    EXPECT_EQ(canvas()->dragOffset(), QPointF());
    QTest::mouseMove(canvas(), from + QPoint(40, 25));
    EXPECT_EQ(vm().offset(), offset);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 25));
    settle();
    EXPECT_EQ(vm().offset(), QSizeF(offset.width() + 40, offset.height() + 25));
    EXPECT_FALSE(vm().selectedNodeId());
}

TEST_F(MindMapPageTest, ClicksMeetTheMapAsChangedSinceThePaint)
{
    // The canvas hit-tests the frame it painted last; a change since then is laid out anew.
    const QString id = root().children.at(0).id;
    canvas()->repaint();
    const QRectF before = canvas()->scene().node(id)->frame;
    vm().renameNode(id, QStringLiteral("一个比原来长得多得多得多的分支标题"));
    const MindMapCanvasScene after = canvas()->scene();
    const QRectF wider = after.node(id)->frame;
    ASSERT_GT(wider.width(), before.width() + 60);
    const QPoint grown
        = after.transform().map(QPointF(wider.right() - 8, wider.center().y())).toPoint();
    now = 100;
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, grown);
    EXPECT_EQ(vm().selectedNodeId(), id);
}

TEST_F(MindMapPageTest, TheDeleteQuestionNamesTheBranchAndItsChildren)
{
    const MindMapNode branch = branchWithChildren();
    const int before = root().nodeCount();
    clickNode(branch.id, 100);
    QTest::keyClick(canvas(), Qt::Key_Backspace);
    settle();
    auto *question = presented<ConfirmationSheet>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title(), QStringLiteral("确定删除该分支节点吗？"));
    EXPECT_EQ(question->message(),
        QStringLiteral("分支「%1」包含 %2 个子节点，删除后将同时删除其全部下级子分支。")
            .arg(branch.title)
            .arg(branch.children.size()));
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("确认删除"));
    // While it is open no key of the page is taken.
    EXPECT_FALSE(page->decideKey(Qt::Key_Tab, Qt::NoModifier).consumed);

    question->cancelButton()->click();
    settle();
    EXPECT_FALSE(vm().isDeleteNodeConfirmOpen());
    EXPECT_FALSE(vm().nodeToDelete());
    EXPECT_EQ(root().nodeCount(), before);

    QTest::keyClick(canvas(), Qt::Key_Delete);
    settle();
    question = presented<ConfirmationSheet>();
    ASSERT_TRUE(question);
    question->confirmButton()->click();
    settle();
    EXPECT_FALSE(root().findNode(branch.id));
    EXPECT_EQ(root().nodeCount(), before - branch.nodeCount());
    EXPECT_EQ(vm().selectedNodeId(), root().id);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已删除分支节点"));
    EXPECT_FALSE(vm().isDeleteNodeConfirmOpen());

    // The message's other forms: no pending node, an untitled one, direct children only.
    EXPECT_EQ(MindMapMainView::deleteBranchMessage(std::nullopt),
        QStringLiteral("删除后将同时删除其全部下级子分支内容。"));
    MindMapNode untitled = tree(QString(),
        { tree(QStringLiteral("x"), { tree(QStringLiteral("1")), tree(QStringLiteral("2")) }) });
    EXPECT_EQ(MindMapMainView::deleteBranchMessage(untitled),
        QStringLiteral("分支「未命名主题」包含 1 个子节点，删除后将同时删除其全部下级子分支。"));
}

// Disabled until fixed: Return in the rename field of a map that is not open neither renames nor
// opens it, and the field stays open.
TEST_F(MindMapPageTest, TheSidebarRenamesAMapThatIsNotOpen)
{
    ASSERT_GE(vm().documents().size(), 2);
    const MindMapDocument open = *vm().selectedDocument();
    QString otherId;
    for (const MindMapSummary &document : vm().documents()) {
        if (document.id != open.id)
            otherId = document.id;
    }
    MindMapDocumentsSidebar *sidebar = page->sidebar();
    sidebar->startRename(otherId);
    settle();
    ASSERT_TRUE(sidebar->row(otherId));
    QLineEdit *field = sidebar->renameField();
    ASSERT_TRUE(field);
    EXPECT_EQ(sidebar->listView()->renamingId(), otherId);
    // A click on the renaming row does not open it.
    const QRect row = sidebar->listView()->rowRect(otherId);
    QTest::mouseClick(sidebar->listView()->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(row.right() - 8, row.bottom() - 8));
    settle();
    EXPECT_EQ(vm().selectedDocument()->id, open.id);
    field->selectAll();
    typeText(field, QStringLiteral("  季度计划 "));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(vm().selectedDocument()->id, otherId);
    EXPECT_EQ(vm().selectedDocument()->title, QStringLiteral("季度计划"));
    EXPECT_FALSE(sidebar->renamingDocumentId());
    for (const MindMapDocument &document : MindMapRepository::shared().fetchAll()) {
        if (document.id == open.id) {
            EXPECT_EQ(document.title, open.title);
        }
    }
    // Spaces only: nothing changes and the field closes.
    sidebar->startRename(otherId);
    settle();
    ASSERT_TRUE(sidebar->renameField());
    sidebar->renameField()->setText(QStringLiteral("   "));
    QTest::keyClick(sidebar->renameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(vm().selectedDocument()->title, QStringLiteral("季度计划"));
    EXPECT_EQ(sidebar->renameField(), nullptr);

    // The search ignores case, counts all maps, and says when nothing matches.
    vm().setDocumentSearchText(QStringLiteral("zzz-no-match"));
    settle();
    EXPECT_TRUE(sidebar->isEmptyStateShown());
    EXPECT_EQ(sidebar->emptyStateText(), QStringLiteral("未找到匹配导图"));
    EXPECT_EQ(sidebar->countText(), QString::number(vm().documents().size()));
    const QList<MindMapSummary> docs { MindMapSummary::of(document(QStringLiteral("Plan"), 1)),
        MindMapSummary::of(document(QStringLiteral("other"), 2)) };
    EXPECT_EQ(titles(MindMapDocumentsSidebar::filteredDocuments(docs, QStringLiteral("PLAN"))),
        (QStringList { "Plan" }));
    EXPECT_EQ(MindMapDocumentsSidebar::filteredDocuments(docs, QStringLiteral("   ")).size(), 2);
    EXPECT_TRUE(
        MindMapDocumentsSidebar::filteredDocuments(docs, QStringLiteral("Plan ")).isEmpty());
}

TEST_F(MindMapPageTest, TheInspectorStoresTypingAsOneStep)
{
    const QString a = root().children.at(0).id;
    const QString b = root().children.at(1).id;
    vm().setSelectedNodeId(a);
    vm().setInspectorOpen(true);
    settle();
    MindMapInspectorView *inspector = page->inspector();
    QLineEdit *title = inspector->titleField();
    title->setFocus();
    const int steps = vm().undoCount();
    title->selectAll();
    typeText(title, QStringLiteral("准备 阶段"));
    settle();
    // Nothing stored while typing; a space between words stays in the field.
    EXPECT_EQ(vm().undoCount(), steps);
    EXPECT_EQ(title->text(), QStringLiteral("准备 阶段"));
    // 800 ms without typing: one step.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm().undoCount() == steps + 1; }));
    EXPECT_EQ(root().findNode(a)->title, QStringLiteral("准备 阶段"));
    EXPECT_TRUE(title->hasFocus());

    // Notes keep their line breaks while typed; another selection stores them at once.
    QPlainTextEdit *notes = inspector->notesEditor();
    notes->setFocus();
    typeText(notes, QStringLiteral("第一行"));
    QTest::keyClick(notes, Qt::Key_Return);
    typeText(notes, QStringLiteral("第二行 "));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("第一行\n第二行 "));
    vm().setSelectedNodeId(b);
    settle();
    EXPECT_EQ(root().findNode(a)->notes, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(vm().undoCount(), steps + 2);
    EXPECT_EQ(title->text(), root().findNode(b)->title);

    // Return in the title stores at once; emptied, the title becomes "分支主题".
    title->setFocus();
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Backspace);
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    EXPECT_EQ(root().findNode(b)->title, QStringLiteral("分支主题"));
    EXPECT_EQ(title->text(), QStringLiteral("分支主题"));
    // Focus leaving the notes stores them; the clear button shows once notes exist.
    notes->setFocus();
    typeText(notes, QStringLiteral("备注"));
    canvas()->setFocus();
    settle();
    EXPECT_EQ(root().findNode(b)->notes, QStringLiteral("备注"));
    EXPECT_TRUE(inspector->clearNotesButton()->isVisible());
    const int before = vm().undoCount();
    inspector->clearNotesButton()->click();
    settle();
    EXPECT_FALSE(root().findNode(b)->notes);
    EXPECT_FALSE(inspector->clearNotesButton()->isVisible());
    // Every swatch click is a step, the same colour again too; a theme is none.
    inspector->swatches().at(1)->click();
    inspector->swatches().at(1)->click();
    settle();
    EXPECT_EQ(root().findNode(b)->colorHex, QStringLiteral("D32F2F"));
    EXPECT_EQ(inspector->markedSwatch(), QStringLiteral("D32F2F"));
    EXPECT_EQ(vm().undoCount(), before + 3);
    inspector->themeRows().at(3)->click();
    settle();
    EXPECT_EQ(vm().undoCount(), before + 3);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已应用主题: 星空紫夜 (Purple)"));

    // Nothing selected: only the empty state and the themes.
    vm().clearSelection();
    settle();
    EXPECT_TRUE(inspector->isEmptyStateShown());
}

TEST_F(MindMapPageTest, TheInspectorsFieldsLieInsideItsPanel)
{
    vm().setSelectedNodeId(root().children.at(0).id);
    vm().setInspectorOpen(true);
    MindMapInspectorView *inspector = page->inspector();
    QList<std::pair<QString, QWidget *>> parts {
        { QStringLiteral("title"), inspector->titleField() },
        { QStringLiteral("notes"), inspector->notesEditor() },
        { QStringLiteral("reset"), inspector->resetSwatch() },
    };
    for (PaintedButton *swatch : inspector->swatches())
        parts.append({ swatch->objectName(), swatch });
    for (PaintedButton *row : inspector->themeRows())
        parts.append({ row->objectName(), row });
    for (const int width : { 1200, 1600 }) {
        page->resize(width, 800);
        settle();
        const QRect panel(page->panel()->mapTo(page.get(), QPoint()), page->panel()->size());
        EXPECT_TRUE(page->rect().contains(panel)) << width;
        for (const auto &[name, widget] : parts) {
            ASSERT_TRUE(widget->isVisible()) << name.toStdString();
            const QRect frame(widget->mapTo(page.get(), QPoint()), widget->size());
            EXPECT_TRUE(panel.contains(frame))
                << name.toStdString() << " at " << width << ": " << frame.left() << ".."
                << frame.right() << " in " << panel.left() << ".." << panel.right();
        }
    }
}

// The canvas of a window 1200 and 1600 wide with the panel open: the zoom control and the hints
// keep inside it and apart, and every shown node's action bar keeps inside it, above the
// controls and off its own node.
TEST_F(MindMapPageTest, TheOverlaysKeepInsideTheCanvasAndApart)
{
    vm().setInspectorOpen(true);
    for (const int width : { 980, 1380 }) {
        page->resize(width, 800);
        settle();
        const QRectF shown(canvas()->rect());
        const QRect zoom = canvas()->zoomControl()->geometry();
        const QRect hints = canvas()->hintsBar()->geometry();
        EXPECT_TRUE(shown.contains(zoom)) << width;
        ASSERT_TRUE(canvas()->hintsBar()->isVisible()) << width;
        EXPECT_TRUE(shown.contains(hints)) << width;
        EXPECT_FALSE(hints.intersects(zoom)) << width;
        const double controlsTop = std::min(zoom.top(), hints.top());
        const MindMapLayoutResult layout = canvas()->scene().layout();
        for (const MindMapLayoutNode &node : layout.nodes) {
            if (!shown.contains(canvas()->scene().transform().mapRect(node.frame)))
                continue;
            vm().setSelectedNodeId(node.id);
            settle();
            const MindMapCanvasScene scene = canvas()->scene();
            const std::optional<MindMapPainter::ActionBar> bar = scene.actionBar();
            ASSERT_TRUE(bar) << node.title.toStdString();
            const QRectF placed = scene.transform().mapRect(bar->bounds);
            EXPECT_TRUE(shown.contains(placed)) << node.title.toStdString() << " at " << width;
            EXPECT_LE(placed.bottom(), controlsTop) << node.title.toStdString() << " at " << width;
            EXPECT_FALSE(bar->bounds.intersects(node.frame)) << node.title.toStdString();
        }
    }
}

// A branch's second child in the middle of the canvas: its bar is centred over it, 26 points
// above its top edge, though it covers the child above there. The same child at the canvas's
// right edge: its bar is moved inside, and no higher or lower.
TEST_F(MindMapPageTest, TheActionBarSitsAboveItsNodeWhateverItCoversAndKeepsInsideTheCanvas)
{
    const MindMapNode &branch = branchWithChildren();
    ASSERT_GE(branch.children.size(), 2u);
    const QString above = branch.children.at(0).id;
    const QString child = branch.children.at(1).id;
    vm().setSelectedNodeId(child);
    const auto nodeAt = [this](const QString &id) { return *canvas()->scene().node(id); };
    const auto panBy = [this](QPointF by) {
        vm().setOffset(vm().offset() + QSizeF(by.x(), by.y()));
        settle();
    };
    const QRectF shown(canvas()->rect());
    panBy(shown.center() - canvas()->scene().transform().mapRect(nodeAt(child).frame).center());
    std::optional<MindMapPainter::ActionBar> bar = canvas()->scene().actionBar();
    ASSERT_TRUE(bar);
    const QRectF frame = nodeAt(child).frame;
    EXPECT_DOUBLE_EQ(bar->bounds.center().x(), frame.center().x());
    EXPECT_DOUBLE_EQ(bar->bounds.center().y(), frame.top() - 26);
    EXPECT_TRUE(bar->bounds.intersects(nodeAt(above).frame)) << "the bubble above stays covered";
    EXPECT_FALSE(bar->bounds.intersects(frame));

    panBy(QPointF(shown.right() - 4 - canvas()->scene().transform().mapRect(frame).right(), 0));
    const MindMapCanvasScene scene = canvas()->scene();
    bar = scene.actionBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(shown.contains(scene.transform().mapRect(bar->bounds)));
    EXPECT_DOUBLE_EQ(bar->bounds.center().y(), nodeAt(child).frame.top() - 26);
}

TEST_F(MindMapPageTest, TheImportSheetMakesTheSampleIntoThreeBranchesOfTwo)
{
    page->toolbar()->importButton()->click();
    settle();
    auto *sheet = presented<MindMapImportSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("导入的思维导图"));
    EXPECT_EQ(sheet->outlineEditor()->toPlainText().toUtf8().size(), 284);
    // While it is open the page takes no key.
    EXPECT_FALSE(page->decideKey(Qt::Key_Return, Qt::NoModifier).consumed);
    TestSupport::saveScreenshot(sheet, QStringLiteral("mindmap-import-sheet"));
    sheet->buttons()->confirmButton()->click();
    settle();
    EXPECT_FALSE(vm().isImportSheetOpen());
    EXPECT_FALSE(presented<MindMapImportSheet>());
    const MindMapDocument &imported = *vm().selectedDocument();
    EXPECT_EQ(imported.title, QStringLiteral("导入的思维导图"));
    EXPECT_EQ(shape(imported.rootNode).count(u'('), 4);
    EXPECT_EQ(imported.rootNode.title, QStringLiteral("产品设计与研发规划"));
    ASSERT_EQ(imported.rootNode.children.size(), 3u);
    for (const MindMapNode &branch : imported.rootNode.children)
        EXPECT_EQ(branch.children.size(), 2u);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已成功导入思维导图"));

    // A blank outline closes the sheet and makes nothing.
    const qsizetype count = vm().documents().size();
    vm().setImportSheetOpen(true);
    settle();
    sheet = presented<MindMapImportSheet>();
    ASSERT_TRUE(sheet);
    sheet->outlineEditor()->setPlainText(QStringLiteral(" \n \n"));
    sheet->generate();
    settle();
    EXPECT_EQ(vm().documents().size(), count);
    EXPECT_FALSE(vm().isImportSheetOpen());
}

TEST_F(MindMapPageTest, TheSaveDialogHoldsTheWindowUntilThePictureIsWritten)
{
    // While the dialog asks where the picture goes, the map cannot change under it: the window's
    // keys and clicks go to the dialog. Confirmed, the picture is written there and the page
    // takes its keys again.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString title = vm().selectedDocument()->title;
    clickNode(root().id, 100);
    const int nodes = root().nodeCount();
    vm().exportPNG();
    ASSERT_TRUE(TestSupport::waitFor(
        [this] { return page->saveDialog() && page->saveDialog()->isVisible(); }));
    QFileDialog *dialog = page->saveDialog();
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    EXPECT_EQ(
        QFileInfo(dialog->selectedFiles().value(0)).fileName(), title + QStringLiteral(".png"));

    QTest::keyClick(page->windowHandle(), Qt::Key_Tab);
    QTest::mouseClick(page->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        canvas()->mapTo(page.get(), emptyPoint()));
    settle();
    EXPECT_EQ(root().nodeCount(), nodes);
    EXPECT_EQ(vm().selectedNodeId(), root().id);

    const QString path = folder.filePath(QStringLiteral("导图.png"));
    // The person types the place into the dialog's name field.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(path);
    static_cast<QDialog *>(dialog)->accept(); // as its save button does
    ASSERT_TRUE(TestSupport::waitFor([&] { return QFileInfo::exists(path); }));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(8).startsWith("\x89PNG"));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已成功导出图片至: 导图.png"));
    EXPECT_FALSE(QApplication::activeModalWidget());

    // The window system gives the window back its activation.
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(TestSupport::waitFor([this] { return page->isActiveWindow(); }));
    QTest::keyClick(page->windowHandle(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(root().nodeCount(), nodes + 1);
}

TEST_F(MindMapPageTest, PicturesOfThePage)
{
    // A selected branch with its action bar, the panel's properties tab.
    const MindMapNode branch = branchWithChildren();
    clickNode(branch.id, 100);
    vm().setInspectorOpen(true);
    settle();
    TestSupport::saveScreenshot(page.get(), QStringLiteral("mindmap-page-selected"));
    const MindMapCanvasScene scene = canvas()->scene();
    ASSERT_TRUE(scene.actionBarNode());

    // The outline tab beside the canvas, 260 wide.
    page->tabButton(1)->click();
    settle();
    EXPECT_EQ(vm().inspectorTab(), MindMapInspectorTab::outline);
    EXPECT_TRUE(page->outline()->isVisible());
    EXPECT_EQ(page->panel()->width(), 260);
    EXPECT_TRUE(canvas()->isVisible());
    EXPECT_EQ(page->outline()->items().size(), flattenOutline(root()).size());
    TestSupport::saveScreenshot(page.get(), QStringLiteral("mindmap-page-outline"));

    // A collapsed branch with its badge, in the dark.
    vm().toggleCollapse(branch.id);
    vm().clearSelection();
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    settle();
    TestSupport::saveScreenshot(page.get(), QStringLiteral("mindmap-page-collapsed-dark"));
    page->panelCloseButton()->click();
    settle();
    EXPECT_FALSE(vm().isInspectorOpen());
    EXPECT_EQ(vm().inspectorTab(), MindMapInspectorTab::outline);
}

} // namespace

TEST_F(MindMapPageTest, InspectorSectionLabelsTakeTheirThemeColourAtOnceAndAfterASwitch)
{
    const auto colour = [this] {
        for (const QLabel *label : page->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("强调颜色"))
                return label->palette().color(QPalette::WindowText);
        }
        ADD_FAILURE() << "no section label";
        return QColor();
    };
    EXPECT_EQ(colour(), Theme::textTertiary());
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    settle();
    EXPECT_EQ(colour(), Theme::textTertiary());
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    settle();
}
