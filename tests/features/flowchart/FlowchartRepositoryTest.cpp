// The flowchart records' strict JSON and palettes, and the store of flowchart documents: listing
// and searching, upserts, copies, samples, and rows it cannot read or write.
#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartPalette.h"

#include "core/Theme.h"

#include "FlowchartTestHelpers.h"
#include "support/QueryPlans.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace FlowchartTest;

namespace {

// Parses before decoding, and nlohmann's parse throws on malformed text, so the argument has to be
// valid JSON. A result without a value then means that fromJson refused the object, not that the
// text was broken.
std::optional<FlowchartNode> decodeNode(const char *text)
{
    return FlowchartNode::fromJson(nlohmann::json::parse(text));
}

std::optional<FlowchartEdge> decodeEdge(const char *text)
{
    return FlowchartEdge::fromJson(nlohmann::json::parse(text));
}

// The repository is one shared object, so rows would carry over from test to test without the
// reset before each. Counts such as the single row expected after saving one chart twice hold only
// if a test starts with an empty table.
class FlowchartRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    FlowchartRepository &repository = FlowchartRepository::shared();
};

} // namespace

TEST_F(FlowchartRepositoryTest, NodesDecodeStrictly)
{
    // The closing brace is left off on purpose: each case adds its own ending, either a bare brace
    // or further members and then the brace.
    const char *complete = R"({"id":"n","shapeType":"process","text":"t","x":1,"y":2,"width":3,)"
                           R"("height":4,"fontSize":13)";
    const std::string base(complete);
    struct Case
    {
        std::string json;
        bool decodes;
    };
    // Unknown keys are accepted and null stands for an absent optional, but a missing required
    // key, a value of the wrong type or an unknown shape name refuses the node. Nothing is
    // converted: neither "1" nor true passes for a number.
    const std::vector<Case> cases = {
        { base + "}", true },
        { base + R"(,"fillColorHex":null})", true },
        { base + R"(,"extra":[1,2],"fillColorHex":"E8F5E9"})", true },
        { base + R"(,"fillColorHex":12})", false }, // an optional of the wrong type
        { R"({"id":"n","shapeType":"process","text":"t","x":1,"y":2,"width":3,"height":4})",
            false }, // no fontSize
        { R"({"id":"n","shapeType":"hexagon","text":"t","x":1,"y":2,"width":3,"height":4,)"
          R"("fontSize":13})",
            false },
        { R"({"id":"n","shapeType":"process","text":"t","x":"1","y":2,"width":3,"height":4,)"
          R"("fontSize":13})",
            false }, // a number written as a string
        { R"({"id":"n","shapeType":"process","text":"t","x":true,"y":2,"width":3,"height":4,)"
          R"("fontSize":13})",
            false },
        { R"({"id":7,"shapeType":"process","text":"t","x":1,"y":2,"width":3,"height":4,)"
          R"("fontSize":13})",
            false },
        { "[]", false },
    };
    // Both readers: a parsed object, and a stored list read as a stream.
    for (const Case &c : cases) {
        EXPECT_EQ(decodeNode(c.json.c_str()).has_value(), c.decodes) << c.json;
        // The same object, wrapped as a list of one, goes through the stream reader, which has to
        // reach the same verdict as fromJson.
        const std::string list = "[" + c.json + "]";
        EXPECT_EQ(FlowchartDocument::decodeNodes(list.data(), list.size()).has_value(), c.decodes)
            << list;
    }
    // The unknown member holds arrays and objects inside each other, and the reader has to skip it
    // as a whole to find the members after it. The base already has x as 1, and the x of 5 after
    // the skipped part replaces it, so the last of two equal keys counts.
    const std::string nested = "[" + base + R"(,"meta":{"a":[1,{"b":null}],"c":"d"},"x":5}])";
    const auto skipped = FlowchartDocument::decodeNodes(nested.data(), nested.size());
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->first().x, 5);
    // Refused here are a root that is no array, elements that are no objects, and text with
    // nothing in it. In the last entry a valid x of 1 is followed by a null x; the later value
    // counts, so the node is refused even though the first one was good.
    for (const std::string &bad : { std::string("{}"), std::string("\"x\""), std::string("[1]"),
             std::string("[[]]"), std::string(""), "[" + base + R"(,"x":null}])" }) {
        EXPECT_FALSE(FlowchartDocument::decodeNodes(bad.data(), bad.size())) << bad;
    }
    const std::string empty = "[]";
    // An empty array is a successful read of no nodes. It compares equal to an empty list, while a
    // refused text gives no value at all and would not.
    EXPECT_EQ(FlowchartDocument::decodeNodes(empty.data(), empty.size()), QList<FlowchartNode>());

    // Null and missing optionals are absent, and writing leaves the key out.
    const auto withNull = decodeNode((base + R"(,"fillColorHex":null})").c_str());
    ASSERT_TRUE(withNull);
    EXPECT_FALSE(withNull->fillColorHex);
    EXPECT_FALSE(withNull->toJson().contains("fillColorHex"));

    // One bad element fails the whole list.
    const std::string list = "[" + base + "}," + base + R"(,"shapeType":"star"}])";
    EXPECT_FALSE(FlowchartDocument::decodeNodes(list.data(), list.size()));
    const std::string good = "[" + base + "}]";
    EXPECT_TRUE(FlowchartDocument::decodeNodes(good.data(), good.size()));
    // The text ends inside an object. The stream reader has to report that as no value, since its
    // callers hand it stored text that nobody has parsed before.
    const std::string broken = "[{";
    EXPECT_FALSE(FlowchartDocument::decodeNodes(broken.data(), broken.size()));
}

TEST_F(FlowchartRepositoryTest, EdgesRoundTripAndRequireTheirKeys)
{
    // The keys stand in the order toJson writes them, because the dump is compared with this text
    // character by character. Changing the write order of the edge's members means changing this
    // literal too.
    const char *curved = R"({"id":"e","fromNodeId":"a","fromAnchor":"right","toNodeId":"b",)"
                         R"("toAnchor":"left","lineStyle":"curved","lineWidth":1.8})";
    const auto edge = decodeEdge(curved);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->lineStyle, FlowchartLineStyle::curved);
    EXPECT_FALSE(edge->label);
    EXPECT_FALSE(edge->colorHex);
    EXPECT_EQ(edge->toJson().dump(), curved);

    EXPECT_FALSE(decodeEdge(R"({"id":"e","fromNodeId":"a","fromAnchor":"right","toNodeId":"b",)"
                            R"("toAnchor":"left","lineWidth":1.8})")); // no lineStyle
    // An anchor name outside the known ones refuses the edge. There is no fallback side, unlike an
    // unknown theme id, which is read as the classic theme.
    EXPECT_FALSE(decodeEdge(R"({"id":"e","fromNodeId":"a","fromAnchor":"middle","toNodeId":"b",)"
                            R"("toAnchor":"left","lineStyle":"curved","lineWidth":1.8})"));
    EXPECT_FALSE(decodeEdge(R"({"id":"e","fromNodeId":"a","fromAnchor":"right","toNodeId":"b",)"
                            R"("toAnchor":"left","lineStyle":"curved"})")); // no lineWidth
}

TEST_F(FlowchartRepositoryTest, StoredFormsAreCompactWithWholeNumbersAndDatesFrom2001)
{
    // Date counts seconds from 1970, while the stored form counts from the start of 2001, which is
    // 978307200 seconds later. This date is therefore stored as 10.5, and the half is exact in
    // binary, so it can be compared without a tolerance.
    const FlowchartDocument sample = FlowchartRepository::personalSample(Date { 978307200 + 10.5 });
    const nlohmann::ordered_json first = sample.nodes.first().toJson();
    EXPECT_EQ(first.size(), 10u); // every field but textColorHex
    EXPECT_FALSE(first.contains("textColorHex"));
    // The id is put in from the sample itself because its ending is generated anew for each
    // sample. The coordinates are doubles in memory, yet a whole value is written as 260 and not
    // 260.0.
    EXPECT_EQ(first.dump(),
        R"({"id":")" + sample.nodes.first().id.toStdString()
            + R"(","shapeType":"startEnd","text":"开始新的一天","x":260,"y":50,"width":130,)"
              R"("height":44,"fillColorHex":"E8F5E9","strokeColorHex":"2E7D32","fontSize":13})");
    EXPECT_EQ(FlowchartDocument::encodeNodes({}), "[]");

    const nlohmann::ordered_json document = sample.toJson();
    EXPECT_EQ(document["createdAt"].get<double>(), 10.5);
    // The text is parsed into plain json, which sorts its keys, and not into the ordered_json that
    // wrote it. Reading back an equal document thus also shows that fromJson does not depend on
    // the order of the keys.
    const auto back = FlowchartDocument::fromJson(nlohmann::json::parse(document.dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample);
}

TEST_F(FlowchartRepositoryTest, ThemesReadUnknownIdsAsClassicAndFollowTheAppearance)
{
    FlowchartDocument document;
    // themeId holds free text, and theme() turns it into one of the known themes. "neon" matches
    // none of them, so the classic theme comes out and not an error.
    document.themeId = QStringLiteral("neon");
    EXPECT_EQ(document.theme(), FlowchartThemeType::classicLight);
    EXPECT_EQ(EnumText::label(document.theme()), QStringLiteral("经典明亮 (Classic)"));
    {
        // The braces end the life of the dark scope before the light one is made, so the two
        // appearances do not nest.
        const Theme::AppearanceScope dark(true);
        EXPECT_EQ(
            FlowchartPalette::nodeFillColor(FlowchartThemeType::freshMint), QColor("#23201C"));
        EXPECT_EQ(
            FlowchartPalette::nodeStrokeColor(FlowchartThemeType::freshMint), QColor("#4CAF50"));
        EXPECT_EQ(
            FlowchartPalette::nodeTextColor(FlowchartThemeType::freshMint), QColor("#F5F0E8"));
        EXPECT_EQ(FlowchartPalette::canvasBackgroundColor(FlowchartThemeType::freshMint),
            QColor("#121814"));
    }
    {
        const Theme::AppearanceScope light(false);
        EXPECT_EQ(
            FlowchartPalette::nodeFillColor(FlowchartThemeType::freshMint), QColor("#FFFFFF"));
        EXPECT_EQ(
            FlowchartPalette::nodeStrokeColor(FlowchartThemeType::freshMint), QColor("#2E7D32"));
        EXPECT_EQ(
            FlowchartPalette::nodeTextColor(FlowchartThemeType::freshMint), QColor("#1F2937"));
        EXPECT_EQ(FlowchartPalette::canvasBackgroundColor(FlowchartThemeType::freshMint),
            QColor("#F3F8F5"));
        // darkSlate stays dark in the light appearance.
        EXPECT_EQ(FlowchartPalette::canvasBackgroundColor(FlowchartThemeType::darkSlate),
            QColor("#282A31"));
    }
    // The functions ending in Hex give the digits without a leading hash, the form in which nodes
    // and edges store their own colours, such as "E8F5E9".
    EXPECT_EQ(FlowchartPalette::defaultLineColorHex(FlowchartThemeType::darkSlate),
        QStringLiteral("9CA3AF"));
}

TEST_F(FlowchartRepositoryTest, EachThemeHasOneSwatchColour)
{
    // The swatches are compared by position, in the order EnumText::values gives the themes.
    // Adding a theme or moving one in that order means editing this list.
    const QStringList expected { "374151", "1976D2", "2E7D32", "D97B29", "9CA3AF" };
    QStringList swatches;
    for (const FlowchartThemeType theme : EnumText::values<FlowchartThemeType>())
        swatches.append(FlowchartPalette::swatchColorHex(theme));
    EXPECT_EQ(swatches, expected);
}

TEST_F(FlowchartRepositoryTest, SearchMatchesTitlesAsTypedAndLiterally)
{
    // The list runs from the latest update to the oldest. The samples are dated far later than the
    // two charts saved with the times 10 and 5, which fixes the order of four titles the cases
    // expect.
    ASSERT_TRUE(repository.seedDemoDocuments());
    ASSERT_TRUE(repository.save(document(QString(QLatin1String("")), 10)));
    ASSERT_TRUE(repository.save(document(QStringLiteral("v2_草稿 50%"), 5)));
    const QString first = QStringLiteral("个人时间管理与待办执行闭环流转图");
    const QString second = QStringLiteral("团队敏捷任务研发交付流转图");
    struct Case
    {
        std::optional<QString> search;
        QStringList titles;
    };
    // No search and a search of blanks both list everything, but blanks around a word are part of
    // the search, so " 闭环 " finds nothing. The percent sign and the underscore have to be escaped
    // for LIKE: as wildcards, "%" would match all four titles instead of one. Latin letters match
    // in either case, as "V2_" shows.
    const std::vector<Case> cases = {
        { std::nullopt, { first, second, QString(), QStringLiteral("v2_草稿 50%") } },
        { QStringLiteral("   "), { first, second, QString(), QStringLiteral("v2_草稿 50%") } },
        { QStringLiteral("闭环"), { first } },
        { QStringLiteral(" 闭环 "), {} },
        { QStringLiteral("%"), { QStringLiteral("v2_草稿 50%") } },
        { QStringLiteral("_"), { QStringLiteral("v2_草稿 50%") } },
        { QStringLiteral("V2_"), { QStringLiteral("v2_草稿 50%") } },
        { QStringLiteral("no such title"), {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(titles(repository.fetchAll(c.search)), c.titles)
            << c.search.value_or("(none)").toStdString();
}

TEST_F(FlowchartRepositoryTest, SavingAgainUpdatesInPlaceAndKeepsTheCreationTime)
{
    FlowchartDocument chart = document(QStringLiteral("旧标题"), 1000);
    chart.nodes = { node(QStringLiteral("a"), 0, 0) };
    ASSERT_TRUE(repository.save(chart));
    chart.title = QStringLiteral("新标题");
    // The second save carries a creation time of 5000, but the row keeps the 1000 of the first.
    // Only the update time, here with a fraction to show that it survives, follows the document.
    chart.createdAt = Date { 5000 };
    chart.updatedAt = Date { 2000.25 };
    ASSERT_TRUE(repository.save(chart));
    EXPECT_EQ(rowCount(), 1);
    const auto stored = repository.fetch(chart.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("新标题"));
    EXPECT_EQ(stored->createdAt, Date { 1000 });
    EXPECT_EQ(stored->updatedAt, Date { 2000.25 });
    EXPECT_EQ(stored->nodes, chart.nodes);
    EXPECT_FALSE(repository.fetch(QStringLiteral("missing")));
}

TEST_F(FlowchartRepositoryTest, TheListCountsTheNodesAndLinesTheDocumentOpensWith)
{
    FlowchartDocument chart = document(QStringLiteral("流程"), 1000);
    chart.themeId = QStringLiteral("oceanBlue");
    chart.nodes = { node(QStringLiteral("a"), 0, 0), node(QStringLiteral("b"), 0, 100) };
    chart.edges = { edge(QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("b")) };
    ASSERT_TRUE(repository.save(chart));
    EXPECT_EQ(repository.fetchSummaries(), QList { FlowchartSummary::of(chart) });

    // A save over the row, plain or merging, and a copy count what they write.
    const FlowchartDocument loaded = chart;
    // From here three versions differ. The loaded one has nodes a and b with a line, the row gets
    // a, b and c without the line, and the edited one below has only b and c. The merging save
    // receives the edited and the loaded version and settles the result against the row.
    chart.nodes.append(node(QStringLiteral("c"), 0, 200));
    chart.edges.clear();
    chart.updatedAt = Date { 2000 };
    ASSERT_TRUE(repository.save(chart));
    EXPECT_EQ(repository.fetchSummaries(), QList { FlowchartSummary::of(chart) });
    FlowchartDocument edited = chart;
    edited.nodes.removeFirst();
    edited.updatedAt = Date { 3000 };
    const auto merged = repository.save(edited, loaded);
    ASSERT_TRUE(merged);
    const auto copy = repository.duplicate(chart.id);
    ASSERT_TRUE(copy);
    QList<FlowchartSummary> listed = repository.fetchSummaries();
    ASSERT_EQ(listed.size(), 2);
    // The copy comes first because its update time is newer than the 3000 of the edited chart. The
    // other entry is checked against merged->stored, what the save reports as written, and not
    // against the edited document passed in.
    EXPECT_EQ(listed, QList({ FlowchartSummary::of(*copy), FlowchartSummary::of(merged->stored) }));
    EXPECT_EQ(listed.last().nodeCount, merged->stored.nodes.size());

    // A stored list counts what the document opens with: none for a list the reader refuses,
    // however many entries its text holds (a node of no shape, a line without its ends). The
    // rows are those fetchAll lists.
    const QString oneNode = QString::fromStdString(
        FlowchartDocument::encodeNodes({ node(QStringLiteral("n"), 0, 0) }));
    QString unknownShape = oneNode;
    unknownShape.replace(QStringLiteral("\"process\""), QStringLiteral("\"hexagon\""));
    // If the writer or the helper's default shape changed, the replacement would find nothing and
    // the row would stay readable. This stops the test before it checks a row that is not damaged.
    ASSERT_NE(unknownShape, oneNode);
    struct Damaged
    {
        QString id;
        QString nodes;
        QString edges;
        qsizetype nodeCount;
        qsizetype edgeCount;
    };
    // Nodes and edges are judged separately. The "garbled" row has cut-off node text and an object
    // where the edge list should be, so both counts are 0, while "endlessLine" keeps its one
    // readable node although its edge list is refused.
    const Damaged damaged[] = {
        { QStringLiteral("garbled"), QStringLiteral("[{"), QStringLiteral(R"({"id":"e"})"), 0, 0 },
        { QStringLiteral("incomplete"), QStringLiteral(R"([{"id":"a"},{"id":"b"}])"),
            QStringLiteral("[]"), 0, 0 },
        { QStringLiteral("unknownShape"), unknownShape, QStringLiteral("[]"), 0, 0 },
        { QStringLiteral("endlessLine"), oneNode, QStringLiteral(R"([{"id":"e"}])"), 1, 0 },
    };
    // Each row is dated one second before the previous one: 50, 49, 48 and 47. All of them are
    // older than the chart and its copy, so the damaged rows follow in array order from index 2,
    // which the loop further down relies on.
    double updatedAt = 50;
    for (const Damaged &row : damaged)
        ASSERT_TRUE(insertRaw(row.id, row.id, row.nodes, row.edges, updatedAt--));
    listed = repository.fetchSummaries();
    const QList<FlowchartDocument> opened = repository.fetchAll();
    ASSERT_EQ(listed.size(), 6);
    ASSERT_EQ(opened.size(), 6);
    // Comparing position by position checks the order as well as the counts, so a summary and the
    // document it opens always stand at the same place in both lists.
    for (qsizetype i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i], FlowchartSummary::of(opened[i])) << listed[i].id.toStdString();
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(listed[i + 2].id, damaged[i].id);
        EXPECT_EQ(listed[i + 2].nodeCount, damaged[i].nodeCount) << damaged[i].id.toStdString();
        EXPECT_EQ(listed[i + 2].edgeCount, damaged[i].edgeCount) << damaged[i].id.toStdString();
    }

    // The list reads the columns fetchAll reads, with the same statement.
    for (const std::optional<QString> &search :
        { std::optional<QString>(), std::optional(QStringLiteral("流")) }) {
        const QList<QByteArray> statements
            = StoredRows::statementsRun([&] { repository.fetchSummaries(search); });
        // A single statement means that the counts come from the rows already read, without a
        // further query for each chart.
        ASSERT_EQ(statements.size(), 1);
        EXPECT_EQ(statements, StoredRows::statementsRun([&] { repository.fetchAll(search); }));
        // Both JSON columns belong in the list query, since a list that the reader refuses has to
        // count as 0. That is known only after decoding its text.
        EXPECT_TRUE(statements.first().startsWith(
            "SELECT id, title, nodes_json, edges_json, theme_id, created_at, updated_at\nFROM "
            "flowchart_documents\n"))
            << statements.first().toStdString();
    }
}

TEST_F(FlowchartRepositoryTest, CopyRenumbersEverythingAndDropsDanglingEdges)
{
    FlowchartDocument chart = document(QStringLiteral("流程"), 1000);
    chart.themeId = QStringLiteral("oceanBlue");
    chart.nodes = { node(QStringLiteral("a"), 0, 0), node(QStringLiteral("b"), 0, 100) };
    // The second edge ends at a node that does not exist. Saving accepts such an edge; only the
    // copy leaves it out, which is why one edge is expected there.
    chart.edges = { edge(QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("b")),
        edge(QStringLiteral("ghost"), QStringLiteral("a"), QStringLiteral("nowhere")) };
    chart.edges[0].label = QStringLiteral("是");
    ASSERT_TRUE(repository.save(chart));

    const auto copy = repository.duplicate(chart.id);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id, chart.id);
    EXPECT_EQ(copy->title, QStringLiteral("流程 (副本)"));
    EXPECT_EQ(copy->themeId, QStringLiteral("oceanBlue"));
    ASSERT_EQ(copy->nodes.size(), 2);
    ASSERT_EQ(copy->edges.size(), 1);
    EXPECT_NE(copy->nodes[0].id, QStringLiteral("a"));
    EXPECT_NE(copy->edges[0].id, QStringLiteral("ab"));
    // The ends have to go through the same mapping from old to new ids as the nodes. An end still
    // reading "a" would point at no node of the copy.
    EXPECT_EQ(copy->edges[0].fromNodeId, copy->nodes[0].id);
    EXPECT_EQ(copy->edges[0].toNodeId, copy->nodes[1].id);
    EXPECT_EQ(copy->edges[0].label, QStringLiteral("是"));
    EXPECT_GT(copy->createdAt, Date { 1000 });
    // The returned copy has to equal the row read back in every compared field, dates included, so
    // it may not hold a value that changes on the way through the database.
    EXPECT_EQ(repository.fetch(copy->id), copy);

    EXPECT_FALSE(repository.duplicate(QStringLiteral("missing")));
    // The chart and its one copy are the two rows; the failed copy of a missing id has added none.
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(FlowchartRepositoryTest, SamplesAreAddedOnEveryCall)
{
    ASSERT_TRUE(repository.seedDemoDocuments());
    const QList<FlowchartDocument> once = repository.fetchAll();
    ASSERT_EQ(titles(once),
        QStringList({ QStringLiteral("个人时间管理与待办执行闭环流转图"),
            QStringLiteral("团队敏捷任务研发交付流转图") }));
    const FlowchartDocument &personal = once.first();
    EXPECT_EQ(personal.nodes.size(), 7);
    EXPECT_EQ(personal.edges.size(), 7);
    // What follows "node-start-" is the sample's generated ending of six characters. The last node
    // carries the same ending, so the ids within one sample belong together while those of two
    // samples differ.
    const QString suffix = personal.nodes.first().id.mid(QStringLiteral("node-start-").size());
    EXPECT_EQ(suffix.size(), 6);
    EXPECT_EQ(personal.nodes.last().id, QStringLiteral("node-end-") + suffix);
    EXPECT_EQ(personal.edges.at(3).label, QStringLiteral("否 (零碎事务)"));
    EXPECT_EQ(once.last().themeId, QStringLiteral("modernOrange"));
    // This hour between the two samples puts the personal one first in a list sorted by update
    // time. If both had the same time, the titles expected above would have no fixed order.
    EXPECT_DOUBLE_EQ(personal.updatedAt.secondsSince(once.last().updatedAt), 3600);

    // Four rows after the second call mean that the new samples have new ids. With the same ids
    // the save would update the existing rows and leave two.
    ASSERT_TRUE(repository.seedDemoDocuments());
    EXPECT_EQ(repository.fetchAll().size(), 4);
    EXPECT_TRUE(repository.deleteAll());
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(FlowchartRepositoryTest, UnreadableRowsAreListedReadOnlyAndNeverWrittenOver)
{
    // Apart from its shape name this node is complete, so "hexagon" alone makes the list
    // unreadable. The row goes in as raw text because a FlowchartDocument has no shape to express
    // it.
    const QString nodes = QStringLiteral(
        R"([{"id":"a","shapeType":"hexagon","text":"","x":0,"y":0,"width":1,"height":1,"fontSize":13}])");
    const QString edges = QStringLiteral(
        R"([{"id":"e","fromNodeId":"a","fromAnchor":"top","toNodeId":"b","toAnchor":"top","lineStyle":"straight","lineWidth":2}])");
    ASSERT_TRUE(insertRaw(QStringLiteral("damaged"), QStringLiteral("坏的"), nodes, edges, 100));
    // The row is kept as text to show at the end that the refused calls have not changed it at
    // all.
    const QStringList before = rawRow(QStringLiteral("damaged"));

    const QList<FlowchartDocument> listed = repository.fetchAll();
    ASSERT_EQ(listed.size(), 1);
    // One refused list makes the whole document read-only, but only that list comes back empty.
    // The edge stays although neither of its ends is among the loaded nodes.
    EXPECT_TRUE(listed.first().isReadOnly);
    EXPECT_TRUE(listed.first().nodes.isEmpty());
    EXPECT_EQ(listed.first().edges.size(), 1); // the edges as stored

    FlowchartDocument changed = listed.first();
    changed.title = QStringLiteral("覆盖");
    // The loaded document has no nodes, so writing it would replace the stored node text with "[]"
    // and lose what is there. The read-only mark makes save refuse before that happens.
    EXPECT_FALSE(repository.save(changed));
    EXPECT_FALSE(repository.duplicate(QStringLiteral("damaged")));
    EXPECT_EQ(rawRow(QStringLiteral("damaged")), before);
    EXPECT_EQ(rowCount(), 1);

    // A JSON text that is not even JSON reads the same way.
    ASSERT_TRUE(insertRaw(QStringLiteral("garbled"), QStringLiteral("乱码"), QStringLiteral("[{"),
        QStringLiteral("[]"), 50));
    const auto garbled = repository.fetch(QStringLiteral("garbled"));
    ASSERT_TRUE(garbled);
    EXPECT_TRUE(garbled->isReadOnly);
}

TEST_F(FlowchartRepositoryTest, NumbersThatJsonCannotHoldAreRefusedBeforeWriting)
{
    FlowchartDocument chart = document(QStringLiteral("数"), 1000);
    chart.nodes = { node(QStringLiteral("a"), 0, 0) };
    ASSERT_TRUE(repository.save(chart));
    const QStringList before = rawRow(chart.id);
    // JSON has no notation for these values, and nlohmann writes them as null. The strict reader
    // takes no null for a required number, so a row written that way could not be opened for
    // editing again.
    for (double bad :
        { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        FlowchartDocument changed = chart;
        changed.nodes[0].x = bad;
        EXPECT_FALSE(repository.save(changed));
        // Starting again from the good chart leaves the edge's line width as the only bad number.
        // Otherwise the x set above would already explain the refusal.
        changed = chart;
        changed.edges = { edge(QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("a")) };
        changed.edges[0].lineWidth = bad;
        EXPECT_FALSE(repository.save(changed));
    }
    EXPECT_EQ(rawRow(chart.id), before);
}

TEST_F(FlowchartRepositoryTest, AWriteLockHeldByAnotherConnectionFailsTheSave)
{
    const FlowchartDocument chart = document(QStringLiteral("锁"), 1000);
    WriteLock lock;
    ASSERT_TRUE(lock.isLocked());
    EXPECT_FALSE(repository.save(chart));
    EXPECT_FALSE(repository.deleteDocument(chart.id));
    lock.release();
    // The calls that failed under the lock succeed once it is released, so a failed write must not
    // leave the repository's own connection stuck in a transaction.
    EXPECT_TRUE(repository.save(chart));
    EXPECT_TRUE(repository.deleteDocument(chart.id));
    EXPECT_EQ(rowCount(), 0);
}

// A chart's JSON as earlier versions wrote it: read and written again it comes back byte for byte
// (whole numbers without a fraction below 2^53, dates as fractional numbers, absent optionals
// left out, the keys of a newer version after the known ones); a required member of the wrong
// type anywhere makes it unreadable.
TEST_F(FlowchartRepositoryTest, AnExportedChartIsWrittenBackAsItWasRead)
{
    // The width of 1e+16 lies above 2^53, about 9.007e15, and so keeps its floating form, while
    // 260 is written whole. A date keeps its fraction even at 0.0. The unknown rotation and dash
    // stand last in their objects because that is where they are written back.
    const std::string exported
        = R"({"id":"F","title":"流程","nodes":[{"id":"a","shapeType":"decision","text":"甲",)"
          R"("x":260,"y":50.5,"width":1e+16,"height":44,"fillColorHex":"E8F5E9","fontSize":13,)"
          R"("rotation":45}],"edges":[{"id":"e","fromNodeId":"a","fromAnchor":"bottom",)"
          R"("toNodeId":"a","toAnchor":"top","label":"是","lineStyle":"straight",)"
          R"("colorHex":"FF0000","lineWidth":2,"dash":[4,2]}],"themeId":"classicLight",)"
          R"("createdAt":10.5,"updatedAt":0.0})";
    const std::optional<FlowchartDocument> chart
        = FlowchartDocument::fromJson(nlohmann::json::parse(exported));
    ASSERT_TRUE(chart);
    // A stored date of 0 is the start of 2001, 978307200 seconds after 1970.
    EXPECT_EQ(chart->updatedAt, Date { 978307200 });
    ASSERT_EQ(chart->nodes.size(), 1);
    EXPECT_EQ(chart->nodes[0].y, 50.5);
    EXPECT_FALSE(chart->nodes[0].strokeColorHex);
    EXPECT_EQ(chart->toJson().dump(), exported);

    // Replaces the first match only. If the fragment is not found, replace throws out_of_range for
    // the position, so a case that no longer fits the exported text fails loudly instead of
    // testing the unchanged chart.
    const auto with = [&exported](const std::string &from, const std::string &to) {
        std::string text = exported;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Every variant has to stay valid JSON, or parse would throw before fromJson is asked. That is
    // why the edges case keeps the old array under another key: the brackets still balance while
    // edges itself is a number.
    for (const std::string &broken : {
             with(R"("title":"流程")", R"("title":null)"),
             with(R"("createdAt":10.5)", R"("createdAt":"10.5")"),
             with(R"("themeId":"classicLight",)", ""),
             with(R"("edges":[)", R"("edges":7,"x":[)"),
             with(R"("x":260)", R"("x":"260")"),
             with(R"("lineStyle":"straight")", R"("lineStyle":"wavy")"),
         })
        EXPECT_FALSE(FlowchartDocument::fromJson(nlohmann::json::parse(broken))) << broken;
}

// Nodes and lines a newer version stored with keys this one does not know: a chart edited here
// and saved keeps them on every one.
TEST_F(FlowchartRepositoryTest, KeysOfANewerVersionStayThroughASave)
{
    // Only the first node has a rotation, so the test can tell whether an unknown key stays with
    // its own node or spreads to the others.
    const QString nodes = QStringLiteral(
        R"([{"id":"a","shapeType":"process","text":"甲","x":0,"y":0,"width":140,"height":60,)"
        R"("fontSize":13,"rotation":45},{"id":"b","shapeType":"process","text":"乙","x":0,)"
        R"("y":100,"width":140,"height":60,"fontSize":13}])");
    const QString edges = QStringLiteral(
        R"([{"id":"e","fromNodeId":"a","fromAnchor":"bottom","toNodeId":"b","toAnchor":"top",)"
        R"("lineStyle":"straight","lineWidth":2,"dash":[4,2]}])");
    ASSERT_TRUE(insertRaw(QStringLiteral("future"), QStringLiteral("未来"), nodes, edges, 100));
    std::optional<FlowchartDocument> chart = repository.fetch(QStringLiteral("future"));
    ASSERT_TRUE(chart);
    // Unknown keys must not make a chart read-only, since the save below would then be refused.
    ASSERT_FALSE(chart->isReadOnly);
    chart->nodes[0].text = QStringLiteral("改");
    ASSERT_TRUE(repository.save(*chart));

    // The raw row is read because it shows the text actually stored; index 2 holds the nodes and
    // index 3 the edges. The rotation has to survive on the very node whose text was changed.
    const QStringList row = rawRow(QStringLiteral("future"));
    const auto storedNodes = nlohmann::json::parse(row.at(2).toStdString());
    const auto storedEdges = nlohmann::json::parse(row.at(3).toStdString());
    EXPECT_EQ(storedNodes[0]["text"], "改");
    EXPECT_EQ(storedNodes[0]["rotation"], 45);
    EXPECT_FALSE(storedNodes[1].contains("rotation"));
    EXPECT_EQ(storedEdges[0]["dash"], nlohmann::json::parse("[4,2]"));
    // The same holds without the database: a single node carries its unknown key from fromJson to
    // toJson.
    EXPECT_EQ(decodeNode(R"({"id":"a","shapeType":"process","text":"","x":0,"y":0,"width":1,)"
                         R"("height":1,"fontSize":13,"z":2})")
                  ->toJson()["z"],
        2);
}
