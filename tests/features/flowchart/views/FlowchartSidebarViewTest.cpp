/*
 * Drives the flowchart sidebar as a user would and checks what reaches the view model, the
 * repository and the rows on screen. Charts are stored first, open() makes one current, and show()
 * then builds the view on that state. The cases cover title search, renaming of open and closed
 * charts, and shapes added from the palette. The title filter is also checked without a view, on
 * plain summaries.
 */
#include "features/flowchart/views/FlowchartSidebarView.h"

#include "FlowchartViewsTestSupport.h"

#include "core/Theme.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/PaintedButton.h"
#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/views/FlowchartDocumentsList.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace FlowchartViewsTest;

class FlowchartSidebarViewTest : public Fixture
{
protected:
    // Call this once per test and after the chart and tab are set, because the view is built on
    // the view model as it stands and a second call would replace the pointer without deleting the
    // first view.
    void show()
    {
        sidebar = new FlowchartSidebarView(*vm);
        sidebar->resize(230, 700);
        sidebar->show();
        TestSupport::settle();
    }

    // Runs before the fixture's members are destroyed, so the view goes while the view model it
    // refers to still exists. Tests that never call show() delete a null pointer, which does
    // nothing.
    void TearDown() override { delete sidebar; }

    QAbstractButton *button(const QString &name) const
    {
        // Searches all descendants by object name and gives null when none matches, so callers
        // that click at once depend on the exact name.
        return sidebar->findChild<QAbstractButton *>(name);
    }

    FlowchartSidebarView *sidebar = nullptr;
};

TEST_F(FlowchartSidebarViewTest, FilterByTitle)
{
    QList<FlowchartSummary> documents;
    for (const QString &title : { QStringLiteral("Alpha Flow"), QStringLiteral("beta"),
             QStringLiteral("付款 流程"), QStringLiteral("流程") })
        documents.append(FlowchartSummary::of(FlowchartTest::document(title, 1)));
    struct Case
    {
        QString search;
        QStringList titles;
    };
    // A blank search filters nothing, although three spaces occur in none of the titles. Otherwise
    // case is ignored and the search is not trimmed: with its leading space it no longer matches
    // the title 流程.
    const Case cases[] = {
        { QString(), { "Alpha Flow", "beta", "付款 流程", "流程" } },
        { QStringLiteral("   "), { "Alpha Flow", "beta", "付款 流程", "流程" } },
        { QStringLiteral("ALPHA"), { "Alpha Flow" } },
        { QStringLiteral("flow"), { "Alpha Flow" } },
        { QStringLiteral("流程"), { "付款 流程", "流程" } },
        { QStringLiteral(" 流程"), { "付款 流程" } }, // the space as typed
        { QStringLiteral("无"), {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            FlowchartTest::titles(FlowchartDocumentsList::filteredDocuments(documents, c.search)),
            c.titles)
            << c.search.toStdString();
}

TEST_F(FlowchartSidebarViewTest, RenamesAChartThatIsNotOpen)
{
    FlowchartDocument other = FlowchartTest::document(QStringLiteral("旧名字"), 500);
    ASSERT_TRUE(FlowchartRepository::shared().save(other));
    open({ FlowchartTest::node(QStringLiteral("A"), 0, 0) }, {}, QStringLiteral("打开的"));
    vm->setSidebarTab(FlowchartSidebarTab::documents);
    show();
    ASSERT_EQ(sidebar->listedIds().size(), 2);
    // A copy, so that the later comparison is not the document against itself. From here the name
    // hides the fixture's open() in this test.
    const FlowchartDocument open = *vm->selectedDocument();

    sidebar->startRename(*vm->repository().fetch(other.id));
    ASSERT_NE(sidebar->renameField(), nullptr);
    EXPECT_EQ(sidebar->renameField()->text(), QStringLiteral("旧名字"));
    sidebar->renameField()->setText(QStringLiteral("  新名字 "));
    QTest::keyClick(sidebar->renameField(), Qt::Key_Return);
    EXPECT_FALSE(sidebar->renamingDocumentId());
    EXPECT_EQ(vm->repository().fetch(other.id)->title, QStringLiteral("新名字"));
    EXPECT_EQ(FlowchartTest::titles(vm->documents()),
        (QStringList { QStringLiteral("打开的"), QStringLiteral("新名字") }));
    // The open chart is untouched and nothing of it waits to be saved.
    EXPECT_EQ(*vm->selectedDocument(), open);
    EXPECT_FALSE(vm->hasUnsavedChanges());

    // A blank name leaves rename mode and the title.
    sidebar->startRename(*vm->repository().fetch(other.id));
    sidebar->renameField()->setText(QStringLiteral("   "));
    sidebar->commitRename();
    EXPECT_FALSE(sidebar->renamingDocumentId());
    EXPECT_EQ(vm->repository().fetch(other.id)->title, QStringLiteral("新名字"));

    // Renaming the open chart goes through the open document.
    sidebar->startRename(open);
    sidebar->renameField()->setText(QStringLiteral("改名了"));
    sidebar->commitRename();
    // Here the new title sits in the open document as an unsaved change, whereas the closed chart
    // above was written straight to the repository.
    EXPECT_EQ(vm->selectedDocument()->title, QStringLiteral("改名了"));
    EXPECT_TRUE(vm->hasUnsavedChanges());
}

TEST_F(FlowchartSidebarViewTest, RowsCountNodesAndLinesAndARenameOutlivesTheSearch)
{
    FlowchartDocument other = FlowchartTest::document(QStringLiteral("另一张"), 500);
    other.themeId = QStringLiteral("oceanBlue");
    ASSERT_TRUE(FlowchartRepository::shared().save(other));
    open({ FlowchartTest::node(QStringLiteral("A"), 0, 0),
             FlowchartTest::node(QStringLiteral("B"), 0, 200) },
        { FlowchartTest::edge(QStringLiteral("e"), QStringLiteral("A"), QStringLiteral("B")) },
        QStringLiteral("Open chart"));
    vm->setSidebarTab(FlowchartSidebarTab::documents);
    show();
    const QString openId = vm->selectedDocument()->id;
    auto *list = sidebar->findChild<FlowchartDocumentsList *>();
    ASSERT_NE(list, nullptr);
    const DocumentListSidebar::Entry *row = list->row(openId);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(DocumentListView::metaText(row->look), QStringLiteral("2 节点 • 1 连线"));
    EXPECT_EQ(list->listView()->selectedId(), openId);
    const DocumentListSidebar::Entry *otherRow = list->row(other.id);
    ASSERT_NE(otherRow, nullptr);
    EXPECT_EQ(DocumentListView::metaText(otherRow->look), QStringLiteral("0 节点 • 0 连线"));
    // The dot takes the line colour of the chart's own theme, set by themeId above.
    EXPECT_EQ(otherRow->look.dot,
        colorFromHex(FlowchartPalette::defaultLineColorHex(FlowchartThemeType::oceanBlue)));

    // A rename keeps its typed text while a search hides the row, and shows again with it.
    sidebar->startRename(*vm->repository().fetch(other.id));
    // Typing replaces the old title instead of adding to it, as the text New found further down
    // shows.
    QTest::keyClicks(sidebar->renameField(), QStringLiteral("New"));
    // OPEN matches Open chart regardless of case and leaves out 另一张, the row being renamed.
    QTest::keyClicks(sidebar->searchField(), QStringLiteral("OPEN"));
    EXPECT_EQ(vm->documentSearchText(), QStringLiteral("OPEN"));
    TestSupport::settle();
    EXPECT_EQ(sidebar->listedIds(), QStringList { openId });
    EXPECT_EQ(sidebar->renameField(), nullptr);
    // The search box has no clear button: the text is taken out by hand.
    auto *search = sidebar->findChild<DocumentSearchField *>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->clearButton()->isHidden());
    // One Backspace for each of the four letters of OPEN.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(sidebar->searchField(), Qt::Key_Backspace);
    EXPECT_EQ(vm->documentSearchText(), QString());
    TestSupport::settle();
    EXPECT_EQ(sidebar->listedIds().size(), 2);
    ASSERT_NE(sidebar->renameField(), nullptr);
    EXPECT_EQ(sidebar->renameField()->text(), QStringLiteral("New"));
    QTest::keyClick(sidebar->renameField(), Qt::Key_Return);
    EXPECT_EQ(vm->repository().fetch(other.id)->title, QStringLiteral("New"));
    EXPECT_EQ(vm->selectedDocument()->id, openId);

    // Opening the other chart moves the highlight to its row.
    ASSERT_TRUE(vm->selectDocument(*vm->repository().fetch(other.id)));
    EXPECT_EQ(list->listView()->selectedId(), other.id);
}

TEST_F(FlowchartSidebarViewTest, PaletteAddsShapesApartNearTheMiddleOfTheView)
{
    open({});
    show();
    // The middle is (400, 300), and the first shape's corner is expected 70 left of it and 30
    // above.
    vm->setViewSize(QSizeF(800, 600));
    for (int i = 0; i < 6; ++i)
        button(QStringLiteral("shape:process"))->click();
    const QList<FlowchartNode> &nodes = vm->selectedDocument()->nodes;
    ASSERT_EQ(nodes.size(), 6);
    EXPECT_EQ(QPointF(nodes.first().x, nodes.first().y), QPointF(330, 270));
    // Ids keep a node from being compared with itself. QRectF::intersects is false for rectangles
    // that merely share an edge, so touching shapes would pass.
    for (const FlowchartNode &a : nodes) {
        for (const FlowchartNode &b : nodes) {
            if (a.id == b.id)
                continue;
            EXPECT_FALSE(QRectF(a.x, a.y, a.width, a.height)
                             .intersects(QRectF(b.x, b.y, b.width, b.height)));
        }
    }
    EXPECT_EQ(toasts.last(), QStringLiteral("已添加「处理过程」"));
    EXPECT_EQ(vm->undoCount(), 6);

    // Opening another chart empties the toasts and leaves the view size at 800 × 600.
    open({});
    vm->setScale(2);
    vm->setOffset(QSizeF(100, 40));
    button(QStringLiteral("shape:io"))->click();
    const FlowchartNode node = vm->selectedDocument()->nodes.first();
    // Centred on the middle of the view, (400 − 100) ÷ 2 and (300 − 40) ÷ 2, its corner on the
    // grid (io is 140 × 56: 102 rounds to 100).
    EXPECT_EQ(QPointF(node.x, node.y), QPointF(80, 100));
    EXPECT_EQ(node.text, QStringLiteral("数据输入/输出"));
    EXPECT_EQ(
        button(QStringLiteral("shape:io"))->toolTip(), QStringLiteral("添加「数据输入/输出」"));
}

} // namespace
