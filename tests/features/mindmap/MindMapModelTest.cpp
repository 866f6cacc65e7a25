// The mind-map tree: counting, searching and changing nodes, the JSON forms, and the Markdown
// outline both ways (the import keeps the outline's nesting).
#include "features/mindmap/MindMapDocument.h"
#include "features/mindmap/MindMapRepository.h"

#include "MindMapTestHelpers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace MindMapTest;

namespace {

// The tests take small trees through each operation and compare the outcome either as whole values
// or as the text from shape(), which writes the title, notes in square brackets and children in
// parentheses. JSON keeps everything, so a tree read back must equal the one written. Markdown
// carries only titles, notes and nesting, and an import makes new ids, so outlines are compared by
// shape. The sample tree is returned by value, so a test can change its copy freely.
MindMapNode mindMapModelSampleTree()
{
    // R(A(A1,A2),B,C(C1(C11)))
    return tree(QStringLiteral("R"),
        { tree(QStringLiteral("A"), { tree(QStringLiteral("A1")), tree(QStringLiteral("A2")) }),
            tree(QStringLiteral("B")),
            tree(QStringLiteral("C"),
                { tree(QStringLiteral("C1"), { tree(QStringLiteral("C11")) }) }) });
}

} // namespace

// The count includes the node itself and ignores collapsing: R, X and the two hidden children make
// 4.
TEST(MindMapTree, CountsEveryNodeCollapsedOrNot)
{
    EXPECT_EQ(tree(QStringLiteral("R")).nodeCount(), 1);
    MindMapNode collapsed
        = tree(QStringLiteral("X"), { tree(QStringLiteral("1")), tree(QStringLiteral("2")) });
    collapsed.isCollapsed = true;
    EXPECT_EQ(tree(QStringLiteral("R"), { collapsed }).nodeCount(), 4);
    EXPECT_EQ(mindMapModelSampleTree().nodeCount(), 8);
}

TEST(MindMapTree, FindsNodesParentsAndSiblings)
{
    const MindMapNode root = mindMapModelSampleTree();
    EXPECT_EQ(root.findNode(QStringLiteral("C11"))->title, QStringLiteral("C11"));
    // The search starts with the node it is called on, so the root finds itself.
    EXPECT_EQ(root.findNode(QStringLiteral("R"))->nodeCount(), 8);
    // Ids match exactly; a trailing space is enough to miss.
    EXPECT_FALSE(root.findNode(QStringLiteral("C1 ")));
    EXPECT_EQ(root.findParent(QStringLiteral("C11"))->id, QStringLiteral("C1"));
    // Null stands both for the root, which has no parent, and for an id that is not in the tree,
    // so a caller cannot tell the two apart from this result.
    EXPECT_FALSE(root.findParent(QStringLiteral("R")));
    EXPECT_FALSE(root.findParent(QStringLiteral("nobody")));

    // The root and an only child look the same here: neither neighbour is set.
    const auto rootSiblings = root.siblings(QStringLiteral("R"));
    EXPECT_FALSE(rootSiblings.previous);
    EXPECT_FALSE(rootSiblings.next);
    const auto only = root.siblings(QStringLiteral("C1"));
    EXPECT_FALSE(only.previous);
    EXPECT_FALSE(only.next);
    const auto middle = root.siblings(QStringLiteral("B"));
    EXPECT_EQ(middle.previous->id, QStringLiteral("A"));
    EXPECT_EQ(middle.next->id, QStringLiteral("C"));
}

TEST(MindMapTree, ChangesKeepTheRootAndExpandTheParent)
{
    MindMapNode root = mindMapModelSampleTree();
    // A full copy of the tree. Comparing with it shows that a refused change leaves nothing half
    // done, not just that it returns false.
    const MindMapNode before = root;
    EXPECT_FALSE(root.insertSibling(tree(QStringLiteral("S")), QStringLiteral("R")));
    EXPECT_FALSE(root.removeNode(QStringLiteral("R")));
    EXPECT_FALSE(root.addChild(tree(QStringLiteral("S")), QStringLiteral("none")));
    EXPECT_EQ(root, before);

    // C1 is collapsed first so that the effect of addChild can be seen: it opens the parent, or
    // the new node would be hidden as soon as it was made.
    ASSERT_TRUE(root.toggleCollapse(QStringLiteral("C1")));
    EXPECT_TRUE(root.findNode(QStringLiteral("C1"))->isCollapsed);
    ASSERT_TRUE(root.addChild(tree(QStringLiteral("N")), QStringLiteral("C1")));
    EXPECT_FALSE(root.findNode(QStringLiteral("C1"))->isCollapsed);

    // The new sibling goes directly after the named node, between A1 and A2, not at the end of the
    // list.
    ASSERT_TRUE(root.insertSibling(tree(QStringLiteral("A1b")), QStringLiteral("A1")));
    // Removing C takes its whole subtree along, including the N just added under C1.
    ASSERT_TRUE(root.removeNode(QStringLiteral("C")));
    // Unlike removal and sibling insertion, an update is allowed on the root.
    ASSERT_TRUE(root.updateNode(
        QStringLiteral("R"), [](MindMapNode &n) { n.title = QStringLiteral("Root"); }));
    EXPECT_EQ(shape(root), QStringLiteral("Root(A(A1,A1b,A2),B)"));
}

TEST(MindMapTree, JsonLeavesOutAbsentMembersAndReadsStrictly)
{
    MindMapNode root = tree(QStringLiteral("R"), { tree(QStringLiteral("A")) });
    root.children[0].notes = QStringLiteral("备注");
    root.children[0].colorHex = QStringLiteral("#FF0000");
    const std::string text = root.toJSONString();
    // The ordered type keeps members as written. Plain nlohmann::json sorts its keys and would
    // hide a change of order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    // Absent values are left out altogether, not written as null.
    EXPECT_FALSE(json.contains("notes"));
    EXPECT_FALSE(json.contains("colorHex"));
    std::vector<std::string> keys;
    for (const auto &item : json["children"][0].items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "id", "title", "notes", "isCollapsed", "colorHex", "children" }));
    EXPECT_NE(text.find("\n  \"id\""), std::string::npos) << "pretty-printed";
    // Comparing whole nodes covers the ids and the collapse state too, which shape() does not
    // show.
    EXPECT_EQ(MindMapNode::fromJSONString(text), root);

    struct Case
    {
        const char *json;
        bool readable;
    };
    // isCollapsed and children must be present and of the right type, so 0 does not pass for
    // false. notes and colorHex may be missing or null but not a number, and an unknown key does
    // no harm. One bad child makes the whole tree unreadable.
    const Case cases[] = {
        { R"({"id":"a","title":"t","isCollapsed":false,"children":[]})", true },
        { R"({"id":"a","title":"t","isCollapsed":false,"children":[],"notes":null,"colorHex":null,"x":1})",
            true },
        { R"({"id":"a","title":"t","children":[]})", false },
        { R"({"id":"a","title":"t","isCollapsed":false})", false },
        { R"({"id":"a","title":"t","isCollapsed":0,"children":[]})", false },
        { R"({"id":"a","title":"t","isCollapsed":false,"children":[{"id":"b"}]})", false },
        { R"({"id":"a","title":"t","isCollapsed":false,"children":[],"notes":3})", false },
        { "{}", false },
        { "not json", false },
    };
    // Text that is not JSON gives an empty result like the other bad cases; no exception reaches
    // the caller.
    for (const Case &c : cases)
        EXPECT_EQ(MindMapNode::fromJSONString(c.json).has_value(), c.readable) << c.json;
}

TEST(MindMapTree, TheDocumentJsonCountsDatesFrom2001)
{
    // 978307200 is the Unix time of the start of 2001 in UTC. The document is dated 12.5 seconds
    // later, and 12.5 is what must be written.
    MindMapDocument document = MindMapTest::document(QStringLiteral("图"), 978307200 + 12.5);
    const nlohmann::ordered_json json = document.toJson();
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "id", "title", "rootNode", "themeId", "nodeCount", "createdAt", "updatedAt" }));
    EXPECT_EQ(json["createdAt"].get<double>(), 12.5);
    // Parsing into the sorting type changes the order of the keys, so this also shows that reading
    // does not depend on it.
    EXPECT_EQ(MindMapDocument::fromJson(nlohmann::json::parse(document.toJSONString())), document);
}

// A document as earlier versions wrote it, with keys of a newer one on the document and a node:
// read and written again it comes back byte for byte (dates stay fractional numbers, the kept keys
// follow the known ones), and each required member of the wrong type makes it unreadable.
TEST(MindMapTree, AStoredDocumentIsWrittenBackAsItWasRead)
{
    // Written without spaces because dump() without an indent writes none, and the two are
    // compared as text.
    const std::string stored
        = R"({"id":"M","title":"图","rootNode":{"id":"R","title":"根","notes":"备注",)"
          R"("isCollapsed":false,"children":[{"id":"A","title":"甲","isCollapsed":true,)"
          R"("colorHex":"#FF0000","children":[],"shape":"cloud","weight":2}]},)"
          R"("themeId":"forest","nodeCount":2,"createdAt":12.5,"updatedAt":100.0,)"
          R"("layout":{"x":1},"version":3})";
    const std::optional<MindMapDocument> document
        = MindMapDocument::fromJson(nlohmann::json::parse(stored));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->createdAt, Date { 978307200 + 12.5 });
    EXPECT_EQ(document->nodeCount, 2);
    EXPECT_EQ(shape(document->rootNode), QStringLiteral("根[备注](甲)"));
    EXPECT_EQ(document->rootNode.children[0].colorHex, QStringLiteral("#FF0000"));
    // The dates must stay floating-point numbers on the way through: if 100.0 became an integer it
    // would come back as 100 and the texts would differ.
    EXPECT_EQ(document->toJson().dump(), stored);

    // Replaces the first occurrence only. The text to replace must occur in the stored document,
    // otherwise find gives npos and replace throws std::out_of_range.
    const auto with = [&stored](const std::string &from, const std::string &to) {
        std::string text = stored;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each variant is still valid JSON, so the parser accepts it and it is fromJson that refuses.
    // A count of 2.0 is a floating-point value although it is whole, and 3000000000 is beyond a
    // signed 32-bit integer. In the rootNode case the old object moves under another key to keep
    // the braces balanced.
    for (const std::string &broken : {
             with(R"("nodeCount":2)", R"("nodeCount":2.0)"),
             with(R"("nodeCount":2)", R"("nodeCount":3000000000)"),
             with(R"("createdAt":12.5)", R"("createdAt":"12.5")"),
             with(R"("themeId":"forest",)", ""),
             with(R"("title":"图")", R"("title":null)"),
             with(R"("rootNode":{"id":"R")", R"("rootNode":null,"x":{"id":"R")"),
             with(R"("colorHex":"#FF0000")", R"("colorHex":1)"),
         })
        EXPECT_FALSE(MindMapDocument::fromJson(nlohmann::json::parse(broken))) << broken;
}

TEST(MindMapOutline, ExportWritesNotesUnderTheirBullet)
{
    MindMapNode root = tree(QStringLiteral("A"), { tree(QStringLiteral("B")) });
    root.notes = QStringLiteral("x");
    // Each level indents by two spaces. The notes line is indented like the children and comes
    // before them, so on import it still belongs to A.
    EXPECT_EQ(root.toMarkdown(0), QStringLiteral("- A\n  > x\n  - B\n"));

    MindMapNode blank = tree(QString());
    blank.notes = QStringLiteral("   ");
    // An empty title is written as the placeholder, while notes of spaces only are dropped.
    EXPECT_EQ(blank.toMarkdown(0), QStringLiteral("- 未命名主题\n"));

    MindMapNode three = tree(QStringLiteral("T"));
    three.notes = QStringLiteral("one\n\nthree");
    // Level 1 shifts every line by two. The empty middle line keeps its marker, so the notes do
    // not break in two.
    EXPECT_EQ(three.toMarkdown(1), QStringLiteral("  - T\n    > one\n    > \n    > three\n"));
}

TEST(MindMapOutline, ImportKeepsTheNesting)
{
    struct Case
    {
        const char *name;
        QString text;
        QString shape;
    };
    // The first line that is not blank becomes the root, be it a heading, a bullet or plain text.
    // A later item hangs under the nearest earlier one with a smaller indent, or under the root if
    // there is none: with indents 4, 2 and 0, the items a, b and c all become the root's children.
    // In notes one space after the marker is dropped, so three spaces leave two.
    const Case cases[] = {
        { "the import sheet's sample",
            QStringLiteral("# 产品设计与研发规划\n- 需求评审与架构设计\n  - 原型线框图确定\n  - "
                           "数据库表结构建模\n- 核心业务功能开发\n  - 用户鉴权与角色权限\n  - "
                           "订单处理与支付对接\n- 测试与版本验收\n  - 自动化单元测试\n  - "
                           "预发环境灰度发布"),
            QStringLiteral("产品设计与研发规划(需求评审与架构设计(原型线框图确定,数据库表结构建模),"
                           "核心业务功能开发(用户鉴权与角色权限,订单处理与支付对接),"
                           "测试与版本验收(自动化单元测试,预发环境灰度发布))") },
        { "mixed bullets, blank lines, a plain line",
            QStringLiteral("## Plan\n- a\n  - b\n* c\n\n   \nd"),
            QStringLiteral("Plan(a(b),c,d)") },
        { "tabs count to the next multiple of four",
            QStringLiteral("R\n- a\n\t- b\n  \t- c\n    - d\n- e"),
            QStringLiteral("R(a(b,c,d),e)") },
        { "CRLF line ends", QStringLiteral("R\r\n- a\r\n  - b\r\n- c\r\n"),
            QStringLiteral("R(a(b),c)") },
        { "notes go to the node made last",
            QStringLiteral("- R\n  > 根备注\n  - a\n    > 第一行\n    > \n    >   缩进\n  - b"),
            QStringLiteral("R[根备注](a[第一行\n\n  缩进],b)") },
        { "blank notes are absent", QStringLiteral("R\n- a\n  >   \n  >"), QStringLiteral("R(a)") },
        { "a deeper first item still hangs under the root",
            QStringLiteral("R\n    - a\n  - b\n- c"), QStringLiteral("R(a,b,c)") },
        { "a heading-only first line", QStringLiteral("###\n- a"), QStringLiteral("(a)") },
        { "blank text", QStringLiteral(" \n\t\n"), QStringLiteral("中心主题") },
        { "empty text", QString(), QStringLiteral("中心主题") },
    };
    for (const Case &c : cases) {
        const MindMapNode root = MindMapNode::fromMarkdown(c.text);
        EXPECT_EQ(shape(root), c.shape) << c.name;
        // The length of a UUID written with hyphens. The default root made for empty text must
        // have such an id as well.
        EXPECT_EQ(root.id.size(), 36) << c.name;
        EXPECT_FALSE(root.isCollapsed);
    }
}

TEST(MindMapOutline, BothSamplesComeBackAsTheSameTree)
{
    for (const MindMapDocument &sample : { MindMapRepository::efficiencySample(Date::now()),
             MindMapRepository::growthSample(Date::now()) }) {
        // Ids, colours and collapse states do not survive the outline, so only shape and count are
        // compared.
        const MindMapNode back = MindMapNode::fromMarkdown(sample.rootNode.toMarkdown(0));
        EXPECT_EQ(shape(back), shape(sample.rootNode));
        EXPECT_EQ(back.nodeCount(), sample.rootNode.nodeCount());
    }
    // The round trip would also succeed with a shortened sample, so the sizes are fixed
    // separately.
    EXPECT_EQ(MindMapRepository::efficiencySample(Date::now()).rootNode.nodeCount(), 21);
    EXPECT_EQ(MindMapRepository::growthSample(Date::now()).rootNode.nodeCount(), 13);
}

TEST(MindMapTree, TreesDeeperThanTheLimitAreRefusedOrFlattened)
{
    // Stored JSON nested 5,000 deep does not read (the store then opens it read-only).
    std::string deep;
    // Built as text, since the point is to hand the reader more depth than it accepts. Each
    // opening leaves a children array open, and the second loop closes them all.
    for (int i = 0; i < 5000; ++i)
        deep += R"({"id":"n","title":"t","isCollapsed":false,"children":[)";
    for (int i = 0; i < 5000; ++i)
        deep += "]}";
    EXPECT_FALSE(MindMapNode::fromJSONString(deep));

    // An outline indented one step further on every line keeps its nodes, at most 256 deep.
    QString outline = QStringLiteral("R\n");
    for (int i = 0; i < 5000; ++i)
        outline += QString(i, u' ') + QStringLiteral("- n\n");
    const MindMapNode root = MindMapNode::fromMarkdown(outline);
    // The root and 5000 items: lines beyond the depth limit are moved up, not dropped.
    EXPECT_EQ(root.nodeCount(), 5001);
    int depth = 0;
    const MindMapNode *node = &root;
    // Follows the last child at each level, where the latest lines were added, and counts the
    // steps from the root.
    while (!node->children.empty()) {
        node = &node->children.back();
        ++depth;
    }
    EXPECT_EQ(depth, MindMapNode::maxDepth);
    // The import's limit must not exceed what the JSON reader takes, or an imported map could be
    // stored but not read again.
    EXPECT_EQ(MindMapNode::fromJSONString(root.toJSONString()), root);
}
