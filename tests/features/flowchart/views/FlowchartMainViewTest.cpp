#include "features/flowchart/views/FlowchartMainView.h"

#include "features/flowchart/views/FlowchartCanvasView.h"
#include "features/flowchart/views/FlowchartInspectorView.h"
#include "features/flowchart/views/FlowchartSidebarView.h"
#include "features/flowchart/views/FlowchartToolbarView.h"

#include "FlowchartViewsTestSupport.h"
#include "core/ui/DiagramTitleEditor.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "features/flowchart/views/FlowchartDocumentsList.h"
#include "support/FileEnvironment.h"

#include "core/Theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace FlowchartViewsTest;
using FlowchartTest::node;

// Which of the toolbar's chart pieces show: the save status, save, theme and export.
QList<bool> chartPiecesShown(const FlowchartToolbarView &toolbar)
{
    QList<bool> shown;
    for (const char *name : { "saveStatus", "save", "themeMenu", "exportMenu" }) {
        const auto *widget = toolbar.findChild<QWidget *>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        shown.append(widget && widget->isVisible());
    }
    return shown;
}

// Before any chart exists the page offers no shapes to add to nothing: its empty state stands in
// for the canvas, the sidebar shows the documents (saying there are none), and the empty state's
// button makes the first chart, which opens with the shapes at hand.
TEST(FlowchartFirstUse, WithoutAChartThePageShowsItsEmptyStateUntilOneIsMade)
{
    FlowchartTest::reset();
    KeloState state(FeatureList::models());
    FlowchartViewModel &vm = state.viewModel<FlowchartViewModel>();
    ASSERT_FALSE(vm.selectedDocument());
    EXPECT_EQ(vm.sidebarTab(), FlowchartSidebarTab::shapes);
    FlowchartMainView page(state);
    page.resize(1200, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_TRUE(page.isEmptyStateShown());
    EXPECT_TRUE(page.emptyState()->isVisible());
    EXPECT_FALSE(page.canvas()->isVisible());
    EXPECT_FALSE(page.inspectorPanel()->isVisible());
    EXPECT_EQ(page.emptyState()->look().title, QStringLiteral("还没有流程图"));
    EXPECT_EQ(page.sidebar()->shownTab(), FlowchartSidebarTab::documents);
    EXPECT_TRUE(page.sidebar()->documentsList()->isVisible());
    EXPECT_TRUE(page.sidebar()->documentsList()->isEmptyStateShown());
    EXPECT_EQ(page.sidebar()->documentsList()->emptyStateText(), QStringLiteral("暂无流程图"));
    // Nothing to save, colour or export yet.
    EXPECT_EQ(chartPiecesShown(*page.toolbar()), QList<bool>(4, false));

    auto *create = page.emptyState()->accessory();
    ASSERT_TRUE(create && create->isVisible());
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(vm.selectedDocument());
    EXPECT_EQ(vm.selectedDocument()->title, QStringLiteral("新建流程图"));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_FALSE(page.isEmptyStateShown());
    EXPECT_TRUE(page.canvas()->isVisible());
    EXPECT_EQ(page.sidebar()->shownTab(), FlowchartSidebarTab::shapes);
    EXPECT_EQ(chartPiecesShown(*page.toolbar()), QList<bool>(4, true));
    // A shape from the library lands in the middle of the canvas.
    page.sidebar()->findChild<QAbstractButton *>(QStringLiteral("shape:process"))->click();
    ASSERT_TRUE(vm.selectedNode());
    const QPointF middle(page.canvas()->width() / 2.0, page.canvas()->height() / 2.0);
    const QPointF centre(vm.selectedNode()->x + 70, vm.selectedNode()->y + 30);
    EXPECT_LE(QLineF(centre, middle).length(), FlowchartViewModel::gridSize);

    // A search that lists none of the charts closes the open one: the list and the page say so.
    vm.setDocumentSearchText(QStringLiteral("没有这个"));
    vm.loadDocuments();
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_TRUE(page.isEmptyStateShown());
    EXPECT_EQ(page.emptyState()->look().title, QStringLiteral("未打开流程图"));
    EXPECT_EQ(chartPiecesShown(*page.toolbar()), QList<bool>(4, false));
    EXPECT_EQ(
        page.sidebar()->documentsList()->emptyStateText(), QStringLiteral("未找到匹配流程图"));
}

class FlowchartMainViewTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        open({ node(QStringLiteral("A"), 100, 100), node(QStringLiteral("B"), 300, 100) });
        window = new QWidget;
        window->resize(1200, 800);
        page = new FlowchartMainView(state, window);
        page->setGeometry(window->rect());
        page->setSavePathRequest([this](const QString &name, const QString &,
                                     std::function<void(const QString &)> chosen) {
            suggested = name;
            pendingChoice = std::move(chosen);
        });
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        TestSupport::settle();
    }

    void TearDown() override { delete window; }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, Qt::Key(k), modifiers);
        TestSupport::settle();
    }

    QWidget *window = nullptr;
    FlowchartMainView *page = nullptr;
    QString suggested;
    std::function<void(const QString &)> pendingChoice;
};

TEST_F(FlowchartMainViewTest, ShowingThePageClearsTheSelection)
{
    vm->setSelectedNodeId(QStringLiteral("A"));
    vm->beginAnchorDrag(QStringLiteral("A"), FlowchartAnchor::right);
    vm->setConnectingCurrentPoint(QPointF(10, 10));
    page->hide();
    page->show();
    EXPECT_FALSE(vm->selectedNodeId());
    EXPECT_FALSE(vm->connectingStartNodeId());
    EXPECT_FALSE(vm->connectingCurrentPoint());
}

TEST_F(FlowchartMainViewTest, KeysStepBackOneLevelAndLeaveTextFieldsAlone)
{
    page->canvas()->setFocus();
    vm->setSelectedNodeId(QStringLiteral("A"));
    key(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("A")).x, 110);
    key(Qt::Key_C);
    EXPECT_TRUE(vm->isConnectMode());
    key(Qt::Key_Escape);
    EXPECT_FALSE(vm->isConnectMode());
    EXPECT_EQ(vm->selectedNodeId(), QStringLiteral("A"));
    key(Qt::Key_Space);
    EXPECT_EQ(vm->editingNodeId(), QStringLiteral("A"));
    EXPECT_EQ(QApplication::focusWidget(), page->canvas()->inlineEditor());
    key(Qt::Key_Backspace); // the editor's
    EXPECT_EQ(vm->selectedDocument()->nodes.size(), 2);
    key(Qt::Key_Escape); // ends the edit unsaved
    EXPECT_FALSE(vm->editingNodeId());
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("A"));
    key(Qt::Key_Escape); // clears the selection
    EXPECT_FALSE(vm->selectedNodeId());

    // In the inspector's text field Backspace, "c" and "l" are text.
    vm->setSelectedNodeId(QStringLiteral("A"));
    TestSupport::settle();
    QLineEdit *field = page->inspector()->nodeTextField();
    field->setFocus();
    field->end(false);
    key(Qt::Key_Backspace);
    key(Qt::Key_C);
    key(Qt::Key_L);
    EXPECT_EQ(field->text(), QStringLiteral("cl"));
    EXPECT_FALSE(vm->isConnectMode());
    EXPECT_EQ(vm->selectedDocument()->nodes.size(), 2);
    key(Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("cl"));

    // Ctrl+Z undoes from the canvas.
    page->canvas()->setFocus();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("A"));
}

TEST_F(FlowchartMainViewTest, KeysActOnlyInThePagesWindow)
{
    vm->setSelectedNodeId(QStringLiteral("A"));
    QWidget elsewhere;
    elsewhere.show();
    QTest::keyClick(&elsewhere, Qt::Key_Delete);
    EXPECT_EQ(vm->selectedDocument()->nodes.size(), 2);
    page->canvas()->setFocus();
    key(Qt::Key_Delete);
    EXPECT_EQ(vm->selectedDocument()->nodes.size(), 1);
}

TEST_F(FlowchartMainViewTest, JsonExportTakesTheChartAtTheClick)
{
    QTemporaryDir dir;
    const QString json = vm->exportJSONString();
    page->toolbar()->exportJSONWithPanel();
    EXPECT_EQ(suggested, QStringLiteral("测试流程图.json"));
    ASSERT_TRUE(pendingChoice);
    // Another chart is opened while the dialog is up; the file still holds the first.
    vm->createDocument(QStringLiteral("另一个"));
    const QString path = dir.filePath(QStringLiteral("out.json"));
    pendingChoice(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), json);
    EXPECT_EQ(toasts.last(), QStringLiteral("已导出 JSON 文件至: out.json"));

    // A write that fails says so.
    vm->exportJSONFile(
        { json, QStringLiteral("out.json") }, dir.filePath(QStringLiteral("missing/out.json")));
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("导出 JSON 文件失败: ")))
        << toasts.last().toStdString();

    // Names are kept to one file name.
    vm->renameSelectedDocument(QStringLiteral("../a/b"));
    page->toolbar()->exportJSONWithPanel();
    EXPECT_EQ(suggested, QStringLiteral("_a_b.json"));
}

TEST_F(FlowchartMainViewTest, PanelsFollowTheirFlags)
{
    EXPECT_TRUE(page->sidebar()->isVisible());
    EXPECT_TRUE(page->inspectorPanel()->isVisible());
    EXPECT_EQ(page->inspectorPanel()->width(), 250);
    page->findChild<QAbstractButton *>(QStringLiteral("closeInspector"))->click();
    page->findChild<QAbstractButton *>(QStringLiteral("sidebarToggle"))->click();
    TestSupport::settle();
    // On screen the panels slide out at their own width, then leave the canvas the whole page.
    EXPECT_EQ(page->inspectorPanel()->width(), 250);
    EXPECT_TRUE(TestSupport::waitFor(
        [&] { return !page->inspectorPanel()->isVisible() && !page->sidebar()->isVisible(); }));
    TestSupport::settle();
    EXPECT_EQ(page->canvas()->width(), page->width());

    // Reopened, they slide back in; a slide ended early puts them in place.
    vm->setSidebarOpen(true);
    vm->setInspectorOpen(true);
    TestSupport::settle();
    EXPECT_TRUE(page->sidebar()->isVisible());
    page->finishAnimations();
    TestSupport::settle();
    EXPECT_EQ(page->sidebar()->geometry(), QRect(0, 0, 230, page->height()));
    EXPECT_EQ(page->canvas()->width(), page->width() - 230 - 250);
    EXPECT_EQ(page->inspectorPanel()->mapTo(page, QPoint(0, 0)).x(), page->width() - 250);

    // A hidden page shows a change at once.
    page->hide();
    vm->setInspectorOpen(false);
    TestSupport::settle();
    page->show();
    TestSupport::settle();
    EXPECT_FALSE(page->inspectorPanel()->isVisible());
}

} // namespace

namespace {

using namespace FlowchartViewsTest;

using FlowchartToolbarTest = Fixture;

TEST_F(FlowchartToolbarTest, TogglesShowTheirStateAndThePanelTogglesEase)
{
    const Theme::AppearanceScope light(false);
    open({ FlowchartTest::node(QStringLiteral("A"), 100, 100) });
    FlowchartToolbarView toolbar(*vm, {});
    toolbar.resize(1100, 48);
    toolbar.show();
    TestSupport::settle();
    auto *snap = toolbar.findChild<QAbstractButton *>(QStringLiteral("snapToggle"));
    ASSERT_NE(snap, nullptr);
    // The snap pill starts on: accent on the soft accent; a click turns it to the tertiary text
    // on the toolbar background at once.
    const auto background
        = [snap] { return snap->grab().toImage().pixelColor(3, snap->height() / 2); };
    const QColor onColour = background();
    EXPECT_LT(std::abs(onColour.red() - Theme::toolbarBackground().red())
            + std::abs(onColour.blue() - Theme::toolbarBackground().blue()),
        std::abs(Theme::accentSoft().red() - Theme::toolbarBackground().red())
            + std::abs(Theme::accentSoft().blue() - Theme::toolbarBackground().blue()) + 1);
    snap->click();
    TestSupport::settle();
    EXPECT_FALSE(vm->snapToGrid());
    const QColor offColour = background();
    EXPECT_EQ(offColour.rgb(), Theme::toolbarBackground().rgb());
    EXPECT_NE(onColour.rgb(), offColour.rgb());

    // The panel toggles ease to their new colours over 0.2 s, whoever changed the flag.
    ASSERT_TRUE(vm->isInspectorOpen());
    EXPECT_EQ(toolbar.inspectorToggleAmount(), 1);
    vm->setInspectorOpen(false);
    ASSERT_TRUE(TestSupport::waitFor([&] { return toolbar.inspectorToggleAmount() < 1; }));
    EXPECT_GT(toolbar.inspectorToggleAmount(), 0); // on its way
    EXPECT_TRUE(TestSupport::waitFor([&] { return toolbar.inspectorToggleAmount() == 0; }));
    const double sidebar = toolbar.sidebarToggleAmount();
    toolbar.findChild<QAbstractButton *>(QStringLiteral("sidebarToggle"))->click();
    TestSupport::settle();
    EXPECT_NE(vm->isSidebarOpen(), sidebar == 1);
    toolbar.finishAnimations();
    EXPECT_EQ(toolbar.sidebarToggleAmount(), vm->isSidebarOpen() ? 1 : 0);
}

TEST_F(FlowchartToolbarTest, TheTitleFieldClosesUntouchedWhenAnotherChartOpensOrOnEscape)
{
    FlowchartDocument first = FlowchartTest::document(QStringLiteral("第一张"), 500);
    ASSERT_TRUE(FlowchartRepository::shared().save(first));
    open({}, {}, QStringLiteral("第二张"));
    const QString second = vm->selectedDocument()->id;
    FlowchartToolbarView toolbar(*vm, {});
    toolbar.resize(1100, 48);
    toolbar.show();
    DiagramTitleEditor *title = toolbar.titleEditor();
    QTest::mouseClick(title->button(), Qt::LeftButton);
    ASSERT_TRUE(title->isEditing());
    EXPECT_EQ(title->field()->text(), QStringLiteral("第二张"));

    // Another chart opened while the field is open: it closes, and no chart is renamed.
    title->field()->setText(QStringLiteral("新标题"));
    vm->selectDocument(*vm->repository().fetch(first.id));
    TestSupport::settle();
    EXPECT_FALSE(title->isEditing());
    EXPECT_FALSE(title->field()->isVisible());
    EXPECT_TRUE(title->button()->isVisible());
    EXPECT_EQ(vm->selectedDocument()->title, QStringLiteral("第一张"));
    EXPECT_EQ(vm->repository().fetch(second)->title, QStringLiteral("第二张"));

    // On the chart it was opened on, Return renames that chart.
    title->start();
    title->field()->setText(QStringLiteral("  新标题 "));
    QTest::keyClick(title->field(), Qt::Key_Return);
    EXPECT_EQ(vm->selectedDocument()->id, first.id);
    EXPECT_EQ(vm->selectedDocument()->title, QStringLiteral("新标题"));
    EXPECT_TRUE(title->button()->isVisible());

    // Escape closes the field and the chart keeps its name.
    QTest::mouseClick(title->button(), Qt::LeftButton);
    ASSERT_TRUE(title->isEditing());
    title->field()->setText(QStringLiteral("不要这个"));
    QTest::keyClick(title->field(), Qt::Key_Escape);
    EXPECT_FALSE(title->isEditing());
    EXPECT_FALSE(title->field()->isVisible());
    EXPECT_TRUE(title->button()->isVisible());
    EXPECT_EQ(vm->selectedDocument()->title, QStringLiteral("新标题"));
}

} // namespace
