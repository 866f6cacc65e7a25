/*
 * Drives the inspector panel with key presses, focus changes and clicks, then checks what reaches
 * the view model's document. The fixture starts from two nodes, A and B, joined by edge E, and the
 * selection set on the view model decides which sections the panel shows. Edits travel the other
 * way: a text field holds what is typed until something commits it, and a commit adds one undo
 * step. After a selection change the tests call settle() before they type into the panel or read
 * it back.
 */
#include "features/flowchart/views/FlowchartInspectorView.h"

#include "FlowchartViewsTestSupport.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace FlowchartViewsTest;
using FlowchartTest::edge;
using FlowchartTest::node;

class FlowchartInspectorViewTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        FlowchartEdge line = edge(QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("B"));
        open({ node(QStringLiteral("A"), 0, 0), node(QStringLiteral("B"), 0, 200) }, { line });
        window = new QWidget;
        window->resize(260, 900);
        // The window is the parent of the inspector and of the spare line edit, so deleting it in
        // TearDown deletes both.
        inspector = new FlowchartInspectorView(*vm, window);
        inspector->resize(260, 900);
        other = new QLineEdit(window); // somewhere else for the focus to go
        window->show();
        window->activateWindow();
        // Qt gives a widget keyboard focus only in the active window, and the commit on losing
        // focus needs real focus events.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        TestSupport::settle();
    }

    void TearDown() override { delete window; }

    // Looks a button up by its object name, so names such as "fill:FFFFFF" or "chip:通过" tie these
    // tests to the panel.
    QAbstractButton *button(const QString &name) const
    {
        return inspector->findChild<QAbstractButton *>(name);
    }

    QWidget *window = nullptr;
    FlowchartInspectorView *inspector = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(FlowchartInspectorViewTest, ShowsTheSectionsOfTheSelection)
{
    EXPECT_TRUE(inspector->showsEmptyState());
    EXPECT_FALSE(inspector->showsNodeSection());
    vm->setSelectedNodeId(QStringLiteral("A"));
    // Selecting an edge leaves the node selected, so both sections show together.
    vm->setSelectedEdgeId(QStringLiteral("E"));
    TestSupport::settle();
    EXPECT_FALSE(inspector->showsEmptyState());
    EXPECT_TRUE(inspector->showsNodeSection());
    EXPECT_TRUE(inspector->showsEdgeSection());
    EXPECT_EQ(inspector->nodeTextField()->text(), QStringLiteral("A"));
}

TEST_F(FlowchartInspectorViewTest, NodeTextIsOneUndoStepPerCommit)
{
    vm->setSelectedNodeId(QStringLiteral("A"));
    TestSupport::settle();
    QLineEdit *field = inspector->nodeTextField();
    field->setFocus();
    // The keys land after the existing text: "A" becomes "A12" in the field while the stored text
    // is still "A".
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("A")); // not yet
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("A12"));
    EXPECT_EQ(vm->undoCount(), 1);

    // Focus leaving the field stores it.
    QTest::keyClicks(field, QStringLiteral("3"));
    other->setFocus();
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("A123"));
    EXPECT_EQ(vm->undoCount(), 2);

    // So does a pause of 800 ms.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("4"));
    // Polls for up to 3000 ms, which leaves slow machines ample room beyond the 800 ms pause.
    EXPECT_TRUE(TestSupport::waitFor(
        [this] { return stored(QStringLiteral("A")).text == QStringLiteral("A1234"); }, 3000));
    EXPECT_EQ(vm->undoCount(), 3);

    // And selecting something else stores the text for the node it was typed for.
    QTest::keyClicks(field, QStringLiteral("5"));
    // The selection changes before the pause has run out, so "A12345" is still pending. It must go
    // to A, and B must keep its own text.
    vm->setSelectedNodeId(QStringLiteral("B"));
    TestSupport::settle();
    EXPECT_EQ(stored(QStringLiteral("A")).text, QStringLiteral("A12345"));
    EXPECT_EQ(stored(QStringLiteral("B")).text, QStringLiteral("B"));
    EXPECT_EQ(inspector->nodeTextField()->text(), QStringLiteral("B"));
}

TEST_F(FlowchartInspectorViewTest, EdgeLabelKeepsInnerSpacesAndIsTrimmedWhenStored)
{
    vm->setSelectedEdgeId(QStringLiteral("E"));
    TestSupport::settle();
    QLineEdit *field = inspector->edgeLabelField();
    field->setFocus();
    typeText(field, QStringLiteral(" 是 否 "));
    EXPECT_EQ(field->text(), QStringLiteral(" 是 否 "));
    QTest::keyClick(field, Qt::Key_Return);
    // Only the outer spaces go: " 是 否 " is stored as "是 否".
    EXPECT_EQ(vm->selectedEdge()->label, QStringLiteral("是 否"));
    EXPECT_EQ(vm->undoCount(), 1);

    // Emptying the field removes the label.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    // The label is optional, and an emptied field leaves it without a value rather than holding an
    // empty string.
    EXPECT_FALSE(vm->selectedEdge()->label);
    TestSupport::settle();
    EXPECT_TRUE(field->text().isEmpty());

    // A quick label stores itself; again when already chosen.
    button(QStringLiteral("chip:通过"))->click();
    button(QStringLiteral("chip:通过"))->click();
    EXPECT_EQ(vm->selectedEdge()->label, QStringLiteral("通过"));
    // The four steps are the typed label, its removal and the two chip clicks; the second click
    // counts although the label stays the same.
    EXPECT_EQ(vm->undoCount(), 4);
}

TEST_F(FlowchartInspectorViewTest, ControlsCallTheirOperations)
{
    vm->setSelectedNodeId(QStringLiteral("A"));
    vm->setSelectedEdgeId(QStringLiteral("E"));
    TestSupport::settle();
    button(QStringLiteral("fill:FFFFFF"))->click();
    EXPECT_EQ(stored(QStringLiteral("A")).fillColorHex, QStringLiteral("FFFFFF"));
    button(QStringLiteral("stroke:D32F2F"))->click();
    EXPECT_EQ(stored(QStringLiteral("A")).strokeColorHex, QStringLiteral("D32F2F"));

    // Anchors one at a time; reverse; line style.
    inspector->fromAnchorMenu()->activated(
        inspector->fromAnchorMenu()->findText(QStringLiteral("右")));
    EXPECT_EQ(vm->selectedEdge()->fromAnchor, FlowchartAnchor::right);
    // Choosing one end must not disturb the other: the end anchor is still top here, and the start
    // anchor is still right after the next choice.
    EXPECT_EQ(vm->selectedEdge()->toAnchor, FlowchartAnchor::top);
    // Emitting activated stands in for a user's pick, since setting the index from code does not
    // emit it.
    inspector->toAnchorMenu()->activated(inspector->toAnchorMenu()->findText(QStringLiteral("左")));
    EXPECT_EQ(vm->selectedEdge()->fromAnchor, FlowchartAnchor::right);
    EXPECT_EQ(vm->selectedEdge()->toAnchor, FlowchartAnchor::left);
    button(QStringLiteral("style:curved"))->click();
    EXPECT_EQ(vm->selectedEdge()->lineStyle, FlowchartLineStyle::curved);
    button(QStringLiteral("theme:darkSlate"))->click();
    EXPECT_EQ(vm->currentTheme(), FlowchartThemeType::darkSlate);
    EXPECT_EQ(toasts.last(), QStringLiteral("已切换主题: 暗色极客 (Dark)"));

    // Deleting the node: the edge goes with it, the empty state comes back.
    vm->setSelectedEdgeId(std::nullopt);
    button(QStringLiteral("deleteNode"))->click();
    TestSupport::settle();
    EXPECT_EQ(vm->selectedDocument()->nodes.size(), 1);
    EXPECT_TRUE(inspector->showsEmptyState());
}

} // namespace
