// The mind-map layout: bubble sizes from the interface font, the columns and centres of the
// branches, colours and connectors, and what collapsing hides.
#include "features/mindmap/MindMapLayout.h"

#include "core/Theme.h"

#include "MindMapTestHelpers.h"

#include <gtest/gtest.h>

using namespace MindMapTest;

namespace {

// The tests build a tree with the helper, which uses a node's title as its id, lay it out from a
// given start point and read the flat result: nodes with frames and colours, and one line for each
// shown node but the root. Expected sizes come mostly from nodeSize, so positions are checked
// without fixing the font's exact metrics. This lookup returns a pointer into the result's own
// list, valid only while that result lives, or null when the id was not laid out, which is how
// hidden children are recognised.
const MindMapLayoutNode *find(const MindMapLayoutResult &layout, const QString &id)
{
    for (const MindMapLayoutNode &node : layout.nodes) {
        if (node.id == id)
            return &node;
    }
    return nullptr;
}

} // namespace

TEST(MindMapLayout, ALoneUntitledRootIsMeasuredAsThePlaceholder)
{
    const MindMapLayoutResult layout
        = MindMapLayoutEngine::layout(tree(QString()), MindMapThemeType::warmOrange, 100, 100);
    ASSERT_EQ(layout.nodes.size(), 1);
    EXPECT_TRUE(layout.lines.isEmpty());
    const QRectF frame = layout.nodes[0].frame;
    // An empty title takes the size of the placeholder text at depth 0, so the bubble has room for
    // what stands in for the title.
    EXPECT_EQ(frame.size(), MindMapLayoutEngine::nodeSize(QStringLiteral("分支主题"), 0, false));
    EXPECT_GE(frame.width(), 110);
    EXPECT_GE(frame.height(), 46);
    // The start point is the root's left edge and its vertical centre, not its top left corner.
    EXPECT_EQ(frame.left(), 100);
    EXPECT_EQ(frame.center().y(), 100);
    // The bounds leave a margin of 40 on each side of the bubbles.
    EXPECT_EQ(layout.bounds, frame.adjusted(-40, -40, 40, 40));
    EXPECT_EQ(layout.nodes[0].branchColor, colorFromHex(QStringLiteral("D97B29")));
}

TEST(MindMapLayout, SizesComeFromTheFontRoundedUp)
{
    // CJK glyphs advance one em: a depth-2 title of N of them is 13·N + 32 wide.
    for (const QString &title :
        { QStringLiteral("思维导图"), QStringLiteral("本地效能工具箱与服务") })
        EXPECT_EQ(MindMapLayoutEngine::nodeSize(title, 2, false).width(), 13 * title.size() + 32)
            << title.toStdString();
    // Notes add 18 unless the minimum width holds.
    const QString wide = QStringLiteral("一个足够长的分支主题标题");
    // The title has 12 glyphs, wide enough to exceed the minimum, so the 18 for notes shows in
    // full.
    EXPECT_EQ(MindMapLayoutEngine::nodeSize(wide, 1, true).width(),
        MindMapLayoutEngine::nodeSize(wide, 1, false).width() + 18);
    // One letter with its padding, and even with the 18 for notes, stays under the depth-2 minimum
    // of 70, so both widths are the same.
    EXPECT_EQ(MindMapLayoutEngine::nodeSize(QStringLiteral("a"), 2, true).width(), 70);
    EXPECT_EQ(MindMapLayoutEngine::nodeSize(QStringLiteral("a"), 2, false).width(), 70);
    const QSizeF twoLines = MindMapLayoutEngine::nodeSize(QStringLiteral("上\n下"), 2, false);
    EXPECT_GT(
        twoLines.height(), MindMapLayoutEngine::nodeSize(QStringLiteral("上"), 2, false).height());
    // A height equal to its own ceiling is a whole number, even where the font's line height is
    // not.
    EXPECT_EQ(twoLines.height(), std::ceil(twoLines.height()));
}

TEST(MindMapLayout, BranchesAreCentredOnTheirSubtrees)
{
    // Outer branches of one bubble each, the middle one holding four leaves.
    std::vector<MindMapNode> leaves;
    for (int i = 0; i < 4; ++i)
        leaves.push_back(tree(QStringLiteral("m%1").arg(i)));
    const MindMapNode root = tree(QStringLiteral("R"),
        { tree(QStringLiteral("a")), tree(QStringLiteral("m"), leaves),
            tree(QStringLiteral("c")) });
    const MindMapLayoutResult layout
        = MindMapLayoutEngine::layout(root, MindMapThemeType::classicBlue, 0, 0);

    // A branch without children takes up just its own bubble's height.
    const double outer = MindMapLayoutEngine::nodeSize(QStringLiteral("a"), 1, false).height();
    const double leaf = MindMapLayoutEngine::nodeSize(QStringLiteral("m0"), 2, false).height();
    // Four leaves with three gaps of 18. With leaves 30 high that is 120 + 54 = 174, and this
    // height, not the bubble of m, is what the branch occupies.
    const double middle = 4 * leaf + 3 * 18;
    // total = outer + middle + outer + 2 × 28; centres −total/2 + h/2 and so on.
    const double total = 2 * outer + middle + 56;
    // With outer branches 36 high and a middle of 174 the total is 72 + 174 + 56 = 302, so a lies
    // at −151 + 18 = −133 and c at 133. The equal outer branches keep m at 0.
    EXPECT_DOUBLE_EQ(find(layout, QStringLiteral("a"))->frame.center().y(), -total / 2 + outer / 2);
    EXPECT_DOUBLE_EQ(find(layout, QStringLiteral("m"))->frame.center().y(), 0);
    EXPECT_DOUBLE_EQ(find(layout, QStringLiteral("c"))->frame.center().y(), total / 2 - outer / 2);
    // With subtree heights 36, 100 and 36 the same rule gives −96, 0 and 96.
    EXPECT_DOUBLE_EQ(-(36 + 100 + 36 + 56) / 2.0 + 18, -96);

    const QRectF rootFrame = layout.nodes[0].frame;
    // The gap between columns shrinks with depth: 80 after the root, 64 after a branch.
    EXPECT_EQ(find(layout, QStringLiteral("a"))->frame.left(), rootFrame.right() + 80);
    const QRectF m = find(layout, QStringLiteral("m"))->frame;
    EXPECT_EQ(find(layout, QStringLiteral("m0"))->frame.left(), m.right() + 64);
    EXPECT_DOUBLE_EQ(find(layout, QStringLiteral("m0"))->frame.top(), -middle / 2);

    QStringList order;
    for (const MindMapLayoutNode &node : layout.nodes)
        order << node.id;
    // A node comes before its children, and a branch's whole subtree before the next branch. Other
    // tests rely on this order when they index nodes directly.
    EXPECT_EQ(order.join(u','), QStringLiteral("R,a,m,m0,m1,m2,m3,c"));
    ASSERT_EQ(layout.lines.size(), 7);
    EXPECT_EQ(layout.lines[0].fromPoint, QPointF(rootFrame.right(), rootFrame.center().y()));
    // Lines leaving the root are thicker than those further out.
    EXPECT_EQ(layout.lines[0].lineWidth, 2.5);
    EXPECT_EQ(layout.lines[3].lineWidth, 2.0);
    EXPECT_EQ(layout.lines[3].fromPoint, QPointF(m.right(), m.center().y()));
}

TEST(MindMapLayout, TheSeventhBranchTakesTheFirstColourAgain)
{
    std::vector<MindMapNode> branches;
    // Each branch gets a leaf, to show that colour and index pass down.
    for (int i = 0; i < 7; ++i)
        branches.push_back(
            tree(QStringLiteral("b%1").arg(i), { tree(QStringLiteral("l%1").arg(i)) }));
    const MindMapLayoutResult layout = MindMapLayoutEngine::layout(
        tree(QStringLiteral("R"), branches), MindMapThemeType::freshMint, 100, 100);
    const QStringList colours = MindMapTheme::branchColors(MindMapThemeType::freshMint);
    for (int i = 0; i < 7; ++i) {
        const MindMapLayoutNode *branch = find(layout, QStringLiteral("b%1").arg(i));
        // The index goes on counting while the colour wraps: the seventh branch has index 6 and
        // colour 6 % 6 = 0.
        EXPECT_EQ(branch->branchIndex, i);
        EXPECT_EQ(branch->branchColor, colorFromHex(colours.at(i % 6)));
        EXPECT_EQ(find(layout, QStringLiteral("l%1").arg(i))->branchColor, branch->branchColor);
        EXPECT_EQ(find(layout, QStringLiteral("l%1").arg(i))->branchIndex, i);
    }
    EXPECT_EQ(layout.nodes[0].branchColor, colorFromHex(QStringLiteral("1E7E34")));
}

TEST(MindMapLayout, AnOwnColourRecoloursTheNodeAndItsLineOnly)
{
    MindMapNode red = tree(QStringLiteral("red"), { tree(QStringLiteral("child")) });
    red.colorHex = QStringLiteral("#FF0000");
    MindMapNode bad = tree(QStringLiteral("bad"));
    // Five digits are no valid colour. The node turns black instead of falling back to its
    // branch's colour.
    bad.colorHex = QStringLiteral("12345");
    MindMapNode root = tree(QStringLiteral("R"), { tree(QStringLiteral("b"), { red, bad }) });
    root.colorHex = QStringLiteral("00FF00"); // never used for the root
    const MindMapLayoutResult layout
        = MindMapLayoutEngine::layout(root, MindMapThemeType::warmOrange, 100, 100);

    const QColor branch = colorFromHex(QStringLiteral("D97B29"));
    EXPECT_EQ(layout.nodes[0].branchColor, branch);
    EXPECT_EQ(find(layout, QStringLiteral("red"))->branchColor, QColor(255, 0, 0));
    // An own colour is not inherited: the child of red goes back to the branch's colour.
    EXPECT_EQ(find(layout, QStringLiteral("child"))->branchColor, branch);
    EXPECT_EQ(find(layout, QStringLiteral("bad"))->branchColor, QColor(0, 0, 0));
    // Lines follow the nodes' order: b, red, child, bad.
    EXPECT_NEAR(layout.lines[0].color.alphaF(), 0.88, 0.002);
    // rgb() leaves the alpha out, so the colour is compared here and the opacity separately: 0.88
    // for lines from the root, 0.75 for those below.
    EXPECT_EQ(layout.lines[1].color.rgb(), QColor(255, 0, 0).rgb());
    EXPECT_NEAR(layout.lines[1].color.alphaF(), 0.75, 0.002);
    // A line takes the colour of the node it leads to. This one starts at red but ends at child.
    EXPECT_EQ(layout.lines[2].color.rgb(), branch.rgb());
    EXPECT_EQ(layout.lines[3].color.rgb(), QColor(0, 0, 0).rgb());
    EXPECT_NEAR(layout.lines[3].color.alphaF(), 0.75, 0.002);
    // Deeper columns are 52 to the right.
    EXPECT_EQ(find(layout, QStringLiteral("child"))->frame.left(),
        find(layout, QStringLiteral("red"))->frame.right() + 52);
}

TEST(MindMapLayout, CollapsingHidesChildrenButCountsThem)
{
    MindMapNode root
        = tree(QStringLiteral("R"), { tree(QStringLiteral("a")), tree(QStringLiteral("b")) });
    root.isCollapsed = true;
    MindMapLayoutResult layout
        = MindMapLayoutEngine::layout(root, MindMapThemeType::warmOrange, 100, 100);
    ASSERT_EQ(layout.nodes.size(), 1);
    EXPECT_TRUE(layout.lines.isEmpty());
    // The count is of the tree's children, not of those laid out, so a collapsed bubble can still
    // tell how many it hides.
    EXPECT_EQ(layout.nodes[0].childrenCount, 2);
    EXPECT_TRUE(layout.nodes[0].isCollapsed);

    root.isCollapsed = false;
    root.children[0].children = { tree(QStringLiteral("x")), tree(QStringLiteral("y")) };
    root.children[0].isCollapsed = true;
    layout = MindMapLayoutEngine::layout(root, MindMapThemeType::warmOrange, 100, 100);
    // R, a and b are left; x and y are hidden with the collapse of a, while its sibling b stays.
    EXPECT_EQ(layout.nodes.size(), 3);
    EXPECT_EQ(find(layout, QStringLiteral("a"))->childrenCount, 2);
    EXPECT_FALSE(find(layout, QStringLiteral("x")));
}

TEST(MindMapLayout, NotesWidenTheBubble)
{
    MindMapNode withNotes = tree(QStringLiteral("一个足够长的分支主题标题"));
    // A single space counts as notes for the width, although the Markdown export leaves blank
    // notes out.
    withNotes.notes = QStringLiteral(" ");
    MindMapNode plain = tree(QStringLiteral("一个足够长的分支主题标题"));
    // Both nodes have the same title and would otherwise share an id.
    plain.id = QStringLiteral("plain");
    const MindMapLayoutResult layout = MindMapLayoutEngine::layout(
        tree(QStringLiteral("R"), { withNotes, plain }), MindMapThemeType::warmOrange, 100, 100);
    EXPECT_EQ(layout.nodes[1].frame.width(), layout.nodes[2].frame.width() + 18);
}

TEST(MindMapLayout, ConnectorIdsWriteShortestCoordinates)
{
    // Whole numbers keep a ".0", others get the fewest digits that name the value, and large ones
    // are written out without an exponent.
    EXPECT_EQ(MindMapLayoutEngine::coordinateText(300), QStringLiteral("300.0"));
    EXPECT_EQ(MindMapLayoutEngine::coordinateText(100.5), QStringLiteral("100.5"));
    EXPECT_EQ(MindMapLayoutEngine::coordinateText(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(MindMapLayoutEngine::coordinateText(-96), QStringLiteral("-96.0"));
    EXPECT_EQ(
        MindMapLayoutEngine::coordinateText(1e21), QStringLiteral("1000000000000000000000.0"));

    const MindMapLayoutResult layout
        = MindMapLayoutEngine::layout(tree(QStringLiteral("R"), { tree(QStringLiteral("a")) }),
            MindMapThemeType::warmOrange, 100, 100);
    const MindMapConnectionLine &line = layout.lines[0];
    EXPECT_EQ(line.id,
        MindMapLayoutEngine::coordinateText(line.fromPoint.x()) + u'_'
            + MindMapLayoutEngine::coordinateText(line.fromPoint.y()) + QStringLiteral("->")
            + MindMapLayoutEngine::coordinateText(line.toPoint.x()) + u'_'
            + MindMapLayoutEngine::coordinateText(line.toPoint.y()));
    // The root's centre is at y = 100, so this checks the written form without going through
    // coordinateText again.
    EXPECT_TRUE(line.id.contains(QStringLiteral("_100.0->")));
}
