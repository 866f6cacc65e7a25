// The mind-map store: order and search, the exact upsert, stored node counts, duplicates with
// new ids, the two samples, rows whose tree does not decode, and a database held by another
// writer.
#include "features/mindmap/MindMapRepository.h"

#include "MindMapTestHelpers.h"
#include "support/QueryPlans.h"
#include "support/WriteFailures.h"

#include <sqlite3.h>

#include <QSet>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace MindMapTest;

namespace {

// The repository is one shared object over one database, so the tests are kept apart only by
// emptying the table before each of them.
class MindMapRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    MindMapRepository &repository = MindMapRepository::shared();
};

// The ids go into a set, so a repeated id is counted once. A set as large as the tree therefore
// proves that its ids are distinct.
void collectIds(const MindMapNode &node, QSet<QString> &ids)
{
    ids.insert(node.id);
    for (const MindMapNode &child : node.children)
        collectIds(child, ids);
}

} // namespace

TEST_F(MindMapRepositoryTest, ListsNewestFirstAndFiltersTitles)
{
    // The rows go in as 10, 30, 20, so neither insertion order nor its reverse gives the expected
    // list; only sorting by update time, newest first, does.
    ASSERT_TRUE(repository.upsert(document(QStringLiteral("十"), 10)));
    ASSERT_TRUE(repository.upsert(document(QStringLiteral("三十 导图"), 30)));
    ASSERT_TRUE(repository.upsert(document(QStringLiteral("二十"), 20)));
    EXPECT_EQ(titles(repository.fetchAll()),
        QStringList({ QStringLiteral("三十 导图"), QStringLiteral("二十"), QStringLiteral("十") }));
    // A search made of blanks counts as no search and lists all three rows.
    EXPECT_EQ(repository.fetchAll(QStringLiteral("   ")).size(), 3);
    EXPECT_EQ(titles(repository.fetchAll(QStringLiteral("导图"))),
        QStringList { QStringLiteral("三十 导图") });
    // Wildcards in the text match only themselves.
    EXPECT_TRUE(repository.fetchAll(QStringLiteral("%")).isEmpty());
    // In an SQL LIKE pattern, an unescaped underscore would match any single character and so list
    // all three titles. The empty result shows that the search text is taken literally.
    EXPECT_TRUE(repository.fetchAll(QStringLiteral("_")).isEmpty());
    ASSERT_TRUE(repository.upsert(document(QStringLiteral("完成 100%"), 5)));
    EXPECT_EQ(titles(repository.fetchAll(QStringLiteral("%"))),
        QStringList { QStringLiteral("完成 100%") });

    // The newest for a search is what its list shows first, read whole.
    for (const QString &search : { QString(), QStringLiteral("十"), QStringLiteral("%") })
        EXPECT_EQ(repository.fetchNewest(search), repository.fetchAll(search).first())
            << search.toStdString();
    // With no matching title the result is an empty optional. The loop above covers the opposite
    // case: 十 occurs in three titles, and the newest of them, 三十 导图, is the one returned.
    EXPECT_FALSE(repository.fetchNewest(QStringLiteral("无此标题")));
}

TEST_F(MindMapRepositoryTest, UpsertKeepsOneRowTheCreationTimeAndTheTreesCount)
{
    MindMapDocument doc = document(QStringLiteral("A"), 100);
    // The wrong count is deliberate. The store counts the tree itself, so the row holds 3 for the
    // root, x and y, not 99.
    doc.nodeCount = 99;
    doc.rootNode.children = { tree(QStringLiteral("x")), tree(QStringLiteral("y")) };
    ASSERT_TRUE(repository.upsert(doc));
    // rawRow returns the columns in the order id, title, tree, theme, count, created, updated. The
    // numbers come through SQLite's quote(), so they are compared as texts such as 3 or 100.0.
    EXPECT_EQ(rawRow(doc.id).at(4), QStringLiteral("3"));

    doc.title = QStringLiteral("B");
    doc.themeId = QStringLiteral("classicBlue");
    doc.rootNode.children.pop_back();
    // A later creation time is offered on purpose. The second upsert updates the existing row,
    // which must keep its 100.0 while the update time moves on to 600.0.
    doc.createdAt = Date { 500 };
    doc.updatedAt = Date { 600 };
    ASSERT_TRUE(repository.upsert(doc));
    EXPECT_EQ(rowCount(), 1);
    const QStringList row = rawRow(doc.id);
    EXPECT_EQ(row.at(1), QStringLiteral("B"));
    EXPECT_EQ(row.at(3), QStringLiteral("classicBlue"));
    EXPECT_EQ(row.at(4), QStringLiteral("2"));
    EXPECT_EQ(row.at(5), QStringLiteral("100.0"));
    EXPECT_EQ(row.at(6), QStringLiteral("600.0"));
    // The stored text is parsed back and compared as a tree, so the check does not depend on the
    // layout of the JSON. The next line checks that layout separately: the text is spread over
    // several lines.
    EXPECT_EQ(MindMapNode::fromJSONString(row.at(2).toStdString()), doc.rootNode);
    EXPECT_TRUE(row.at(2).contains(QLatin1Char('\n')));
}

TEST_F(MindMapRepositoryTest, StoredCountsBelowOneReadAsTheTrees)
{
    const std::string json
        = tree(QStringLiteral("R"), { tree(QStringLiteral("a")) }).toJSONString();
    ASSERT_TRUE(insertRaw(
        QStringLiteral("low"), QStringLiteral("low"), QString::fromStdString(json), 1, 0));
    // The row claims 0 nodes but its tree has two. fetchAll and fetchNewest replace a count below
    // one with the tree's own, while fetch by id hands back the stored 0 unchanged.
    EXPECT_EQ(repository.fetchAll().first().nodeCount, 2);
    EXPECT_EQ(repository.fetchNewest()->nodeCount, 2);
    EXPECT_EQ(repository.fetch(QStringLiteral("low"))->nodeCount, 0);
    // This tree cannot be decoded, so there is nothing to count and the summary shows 1 for its
    // lone substitute root. The row saved through upsert has a count of 3 already, which is listed
    // as it stands.
    ASSERT_TRUE(
        insertRaw(QStringLiteral("bad"), QStringLiteral("bad"), QStringLiteral("[{"), 2, -1));
    ASSERT_TRUE(repository.upsert(document(QStringLiteral("saved"), 3,
        tree(QStringLiteral("R"), { tree(QStringLiteral("a")), tree(QStringLiteral("b")) }))));
    QMap<QString, int> listed;
    for (const MindMapSummary &summary : repository.fetchSummaries())
        listed.insert(summary.title, summary.nodeCount);
    EXPECT_EQ(listed, (QMap<QString, int> { { "low", 2 }, { "bad", 1 }, { "saved", 3 } }));
}

TEST_F(MindMapRepositoryTest, TheListReadsTheColumnsFetchAllReads)
{
    ASSERT_TRUE(repository.upsert(document(QStringLiteral("A"), 1)));
    // Both forms are tried, because a search may add a condition to the statement and the two
    // readers have to agree with and without it.
    for (const std::optional<QString> &search :
        { std::optional<QString>(), std::optional(QStringLiteral("A")) }) {
        const QList<QByteArray> statements
            = StoredRows::statementsRun([&] { repository.fetchSummaries(search); });
        ASSERT_EQ(statements.size(), 1);
        // Comparing the complete statement texts ties the list to fetchAll in its columns, its
        // filter and its order. A change made to only one of the two queries fails here.
        EXPECT_EQ(statements, StoredRows::statementsRun([&] { repository.fetchAll(search); }));
        EXPECT_TRUE(statements.first().startsWith("SELECT id, title, root_node_json, theme_id, "
                                                  "node_count, created_at, updated_at\nFROM "
                                                  "mindmap_documents\n"))
            << statements.first().toStdString();
    }
}

TEST_F(MindMapRepositoryTest, DuplicatesGetNewIdsEverywhere)
{
    MindMapDocument doc = document(QStringLiteral("A"), 100,
        tree(QStringLiteral("R"), { tree(QStringLiteral("a"), { tree(QStringLiteral("b")) }) }));
    doc.themeId = QStringLiteral("purpleDream");
    ASSERT_TRUE(repository.upsert(doc));
    const std::optional<MindMapDocument> copy = repository.duplicateDocument(doc.id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->title, QStringLiteral("A (副本)"));
    EXPECT_EQ(copy->themeId, QStringLiteral("purpleDream"));
    // shape() writes titles and notes but no ids, which is what is needed here: the copy must look
    // the same while its ids differ.
    EXPECT_EQ(shape(copy->rootNode), shape(doc.rootNode));
    QSet<QString> before;
    QSet<QString> after;
    collectIds(doc.rootNode, before);
    collectIds(copy->rootNode, after);
    // Three distinct ids for three nodes show that the copy repeats none within itself. The next
    // check shows that it shares none with the source, the root and the deepest node included.
    EXPECT_EQ(after.size(), 3);
    EXPECT_FALSE(after.intersects(before));
    EXPECT_EQ(rowCount(), 2);

    // An unknown id gives an empty optional, and the row count shows that no stray copy was
    // stored.
    EXPECT_FALSE(repository.duplicateDocument(QStringLiteral("missing")));
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(MindMapRepositoryTest, SeedingTwiceStoresFourSamples)
{
    ASSERT_TRUE(repository.seedDemoDocuments());
    // Seeding does not look for samples that are already there: each call adds both again, so two
    // calls leave four rows.
    ASSERT_TRUE(repository.seedDemoDocuments());
    const QList<MindMapDocument> all = repository.fetchAll();
    ASSERT_EQ(all.size(), 4);
    // The map is keyed by title, so the two copies of a sample fall together into one entry. A
    // title that is absent reads as 0 and fails the checks below.
    QMap<QString, int> counts;
    for (const MindMapDocument &doc : all)
        counts[doc.title] = doc.nodeCount;
    EXPECT_EQ(counts.value(QStringLiteral("个人效能与工作管理全景图")), 21);
    EXPECT_EQ(counts.value(QStringLiteral("个人成长与技能进阶规划")), 13);
}

TEST_F(MindMapRepositoryTest, AnUnreadableTreeIsListedReadOnlyAndNeverWrittenOver)
{
    // The three texts fail in different ways: a valid object without a node's fields, an id of the
    // wrong type, and text that is not JSON at all.
    for (const char *json : { "{}", "{\"id\":1}", "[broken" }) {
        // Each round inserts the same id, so the row of the previous round has to go first.
        reset();
        ASSERT_TRUE(insertRaw(
            QStringLiteral("bad"), QStringLiteral("坏的"), QString::fromUtf8(json), 5, -3));
        const QStringList stored = rawRow(QStringLiteral("bad"));
        const QList<MindMapDocument> all = repository.fetchAll();
        ASSERT_EQ(all.size(), 1) << json;
        const MindMapDocument &doc = all.first();
        EXPECT_TRUE(doc.isReadOnly);
        // The tree is replaced by a single root that carries the row's title, and the stored count
        // of -3 reads as 1. The user can see which map is affected without the broken text being
        // touched.
        EXPECT_EQ(doc.rootNode.title, QStringLiteral("坏的"));
        EXPECT_TRUE(doc.rootNode.children.empty());
        EXPECT_EQ(doc.nodeCount, 1);

        // The edited copy keeps its read-only mark, and upsert refuses it on that account. Writing
        // it would replace the unreadable text with the substitute tree and lose what was stored.
        MindMapDocument edited = doc;
        edited.rootNode.children.push_back(tree(QStringLiteral("x")));
        EXPECT_FALSE(repository.upsert(edited));
        EXPECT_FALSE(repository.duplicateDocument(doc.id));
        // All columns are compared as SQLite holds them, so even a rewrite that changed nothing
        // but the update time would show.
        EXPECT_EQ(rawRow(QStringLiteral("bad")), stored);
        EXPECT_EQ(rowCount(), 1);
    }
}

TEST_F(MindMapRepositoryTest, AWriterHoldingTheDatabaseMakesWritesFail)
{
    const MindMapDocument doc = document(QStringLiteral("A"), 100);
    ASSERT_TRUE(repository.upsert(doc));
    auto &database = DatabaseManager::shared();
    // The store's connection now waits only 100 ms for a lock, so the two blocked writes fail
    // quickly. The call goes through dbQueue, where the connection is used.
    database.dbQueue.sync([&] { sqlite3_busy_timeout(database.db(), 100); });
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(database.databaseURL().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write of its own. A plain BEGIN
    // would take none until the first write, and the store could still get in.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);

    MindMapDocument changed = doc;
    changed.title = QStringLiteral("B");
    EXPECT_FALSE(repository.upsert(changed));
    EXPECT_FALSE(repository.deleteDocument(doc.id));

    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The shared connection outlives this test, so it is handed back to waitForLocks; otherwise
    // later writes would go on with the 100 ms wait.
    database.dbQueue.sync([&] { DatabaseManager::waitForLocks(database.db()); });
    // The old title shows that the refused upsert changed nothing. The same two calls then
    // succeed, so a failed write leaves the store usable.
    EXPECT_EQ(repository.fetch(doc.id)->title, QStringLiteral("A"));
    EXPECT_TRUE(repository.upsert(changed));
    EXPECT_TRUE(repository.deleteDocument(doc.id));
    EXPECT_EQ(rowCount(), 0);
}

// A map a newer version stored, with keys this one does not know on its nodes: edited here and
// saved, it keeps them all; the map's JSON form keeps its own likewise.
TEST_F(MindMapRepositoryTest, KeysOfANewerVersionStayThroughASave)
{
    ASSERT_TRUE(insertRaw(QStringLiteral("future"), QStringLiteral("未来"),
        QStringLiteral(R"({"id":"r","title":"根","isCollapsed":false,"layout":{"kind":"radial"},)"
                       R"("children":[{"id":"c","title":"子","isCollapsed":false,"children":[],)"
                       R"("priority":3,"tags":["甲"]}]})"),
        100));
    std::optional<MindMapDocument> stored = repository.fetch(QStringLiteral("future"));
    ASSERT_TRUE(stored);
    // Unknown keys must not be taken for damage: a map marked read-only here could not be edited
    // or saved.
    ASSERT_FALSE(stored->isReadOnly);
    // The change is made on the child that carries unknown keys, so they have to survive both the
    // edit of their own node and the writing of the whole tree.
    ASSERT_TRUE(stored->rootNode.updateNode(
        QStringLiteral("c"), [](MindMapNode &node) { node.title = QStringLiteral("改"); }));
    ASSERT_TRUE(repository.upsert(*stored));

    // The column is parsed as plain JSON and not through MindMapNode, so the checks see what was
    // written and not what the reader makes of it.
    const auto json = nlohmann::json::parse(rawRow(QStringLiteral("future")).at(2).toStdString());
    EXPECT_EQ(json["layout"], nlohmann::json::parse(R"({"kind":"radial"})"));
    EXPECT_EQ(json["children"][0]["title"], "改");
    EXPECT_EQ(json["children"][0]["priority"], 3);
    EXPECT_EQ(json["children"][0]["tags"], nlohmann::json::parse(R"(["甲"])"));

    // The table has fixed columns with no place for an unknown key of the document itself, so that
    // level is checked through fromJson and toJson.
    const std::optional<MindMapDocument> document = MindMapDocument::fromJson(nlohmann::json::parse(
        R"({"id":"d","title":"图","rootNode":{"id":"r","title":"根","isCollapsed":false,)"
        R"("children":[]},"themeId":"warmOrange","nodeCount":1,"createdAt":0,"updatedAt":0,)"
        R"("sharedWith":["乙"]})"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->toJson()["sharedWith"], nlohmann::ordered_json::parse(R"(["乙"])"));
}

// "root(a(b),c)" for a tree, children in order.
QString treeText(const MindMapNode &node)
{
    // The id is written, not the title as in shape(), because merging matches nodes by id and a
    // renamed node must still be recognised.
    QString text = node.id;
    if (node.children.empty())
        return text;
    QStringList children;
    for (const MindMapNode &child : node.children)
        children << treeText(child);
    return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}

MindMapNode treeNode(const QString &id, std::vector<MindMapNode> children = {})
{
    MindMapNode node;
    node.id = id;
    node.title = id;
    node.children = std::move(children);
    return node;
}

TEST(MindMapMerge, NodesMergeByIdUnderTheirParentsAndOrphansStayUnderTheRoot)
{
    // The shared ancestor is r(a(b),c). In the third case m was added under b, which the other
    // side deleted, so m moves up to the root and the merge counts as conflicted. In the last
    // case, c under b on one side and a under c on the other would form a circle; this side's
    // placement is kept, giving r(a(b(c))).
    const MindMapNode base = treeNode("r", { treeNode("a", { treeNode("b") }), treeNode("c") });
    const struct
    {
        const char *what;
        MindMapNode mine;
        MindMapNode theirs;
        const char *merged;
        bool conflicted;
    } cases[] = {
        { "each side added a child",
            treeNode("r", { treeNode("a", { treeNode("b"), treeNode("m") }), treeNode("c") }),
            treeNode("r", { treeNode("a", { treeNode("b") }), treeNode("c", { treeNode("t") }) }),
            "r(a(b,m),c(t))", false },
        { "they moved a node, this side renamed another",
            treeNode("r",
                { treeNode("a", { treeNode("b") }),
                    [] {
                        // Only the title changes and the id stays c, so the merge sees a rename
                        // and not a removal with an addition. It touches another node than the
                        // move of b, hence no conflict.
                        MindMapNode c = treeNode("c");
                        c.title = "新";
                        return c;
                    }() }),
            treeNode("r", { treeNode("a"), treeNode("c", { treeNode("b") }) }), "r(a,c(b))",
            false },
        { "a child added under a node they deleted",
            treeNode("r", { treeNode("a", { treeNode("b", { treeNode("m") }) }), treeNode("c") }),
            treeNode("r", { treeNode("a"), treeNode("c") }), "r(a,c,m)", true },
        { "moves on both sides that make a loop",
            treeNode("r", { treeNode("a", { treeNode("b", { treeNode("c") }) }) }),
            treeNode("r", { treeNode("c", { treeNode("a", { treeNode("b") }) }) }), "r(a(b(c)))",
            true },
    };
    for (const auto &c : cases) {
        MindMapDocument b;
        b.rootNode = base;
        // Both sides start as copies of the base document and differ from it only in the tree, so
        // a conflict can come from nothing else.
        MindMapDocument mine = b;
        mine.rootNode = c.mine;
        MindMapDocument theirs = b;
        theirs.rootNode = c.theirs;
        // The outcome is created anew for each case, so a conflict reported by one cannot carry
        // over into the next.
        ThreeWayMerge::Outcome outcome;
        const MindMapDocument merged = MindMapRepository::merge(b, mine, theirs, outcome);
        EXPECT_EQ(treeText(merged.rootNode), QString::fromLatin1(c.merged)) << c.what;
        EXPECT_EQ(outcome.conflicted, c.conflicted) << c.what;
        // The inputs' counts were not set to match their trees, so the merge has to count its own
        // result: in the first case r, a, b, m, c and t, which makes 6.
        EXPECT_EQ(merged.nodeCount, merged.rootNode.nodeCount()) << c.what;
    }
}
