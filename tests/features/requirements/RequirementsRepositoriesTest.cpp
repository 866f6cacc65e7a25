/*
 * Runs the project, category and issue repositories against the real database and reads back what
 * they stored. Tests seed rows through the repositories, and use raw SQL for rows or schema
 * settings that the repositories do not offer. Projects are stored first, then categories, then
 * issues, because foreign keys refuse a row whose project or parent does not exist. Issue lists
 * are mostly read through the fixture's search(), and the last two tests hold the board read to
 * the same results as the search.
 */
#include "features/requirements/CategoryRepository.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/ProjectRepository.h"

#include "core/SqlStatement.h"
#include "features/requirements/RequirementsTestHelpers.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RequirementsTest;

namespace {

class RequirementsRepositoriesTest : public ::testing::Test
{
protected:
    // The repositories are shared by the whole process, so each test has to begin by clearing what
    // an earlier one left.
    void SetUp() override { reset(); }

    ProjectRepository &projects = ProjectRepository::shared();
    CategoryRepository &categories = CategoryRepository::shared();
    IssueRepository &issues = IssueRepository::shared();

    // Leaves the second, third and fifth filters of searchIssues unset. With the defaults it lists
    // the issues of every project, and an empty text adds no condition.
    QList<Issue> search(const QString &text, std::optional<IssueStatus> status = std::nullopt,
        const std::optional<QString> &projectId = std::nullopt)
    {
        return issues.searchIssues(
            projectId, std::nullopt, std::nullopt, status, std::nullopt, text);
    }
};

} // namespace

TEST_F(RequirementsRepositoriesTest, RoundTripsEveryFieldAndReadsNullsAsDefaults)
{
    DevProject web = project(QStringLiteral("p1"), QStringLiteral("web"), 3, 10.25);
    web.description = QStringLiteral("描述");
    web.colorHex = QStringLiteral("1976D2");
    ASSERT_TRUE(projects.insertProject(web));
    web.key = QStringLiteral("WEB"); // keys are stored upper-cased
    EXPECT_EQ(projects.fetchProject(web.id), web);
    EXPECT_EQ(projects.fetchProjects(), QList<DevProject> { web });

    Issue full = issue(QStringLiteral("i1"), web.id, QStringLiteral("WEB-1"), 1);
    full.descriptionMarkdown = QStringLiteral("# 标题\n正文");
    full.status = IssueStatus::inReview;
    full.priority = IssuePriority::urgent;
    full.assignee = QStringLiteral("开发者");
    full.estimatePoints = 8;
    // The fraction .125 is exact in binary, so the date can be compared for equality after its
    // trip through a REAL column.
    full.dueDate = Date { 1710000000.125 };
    full.sortOrder = 4;
    full.categoryId = QString(); // empty: stored as NULL, read as absent
    ASSERT_TRUE(issues.insertIssue(full));
    // Changed only after the insert, so the comparison shows that the empty id came back as no id
    // at all.
    full.categoryId.reset();
    EXPECT_EQ(search(QString()), QList<Issue> { full });

    // Rows another program wrote: NULL defaults, unknown raw values, lower-case keys, and a row
    // with NULL in a NOT NULL column (possible only with a changed schema) that is skipped.
    ASSERT_TRUE(sql(QStringLiteral(
        "INSERT INTO projects (id, key, name, description, color_hex, created_at, updated_at) "
        "VALUES ('p2', 'app', 'App', NULL, NULL, 1, 1);")));
    const auto app = projects.fetchProject(QStringLiteral("p2"));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->key, QStringLiteral("APP"));
    EXPECT_EQ(app->description, QString());
    // A NULL colour is replaced by this default on reading, whereas a NULL description simply
    // becomes empty.
    EXPECT_EQ(app->colorHex, QStringLiteral("D97B29"));

    // 'In_Progress' and 'HIGH' differ from the known raw values only in case, which is enough to
    // make them unknown.
    ASSERT_TRUE(sql(QStringLiteral(
        "INSERT INTO issues (id, project_id, identifier, issue_number, title, "
        "description_markdown, "
        "status, priority, assignee, created_at, updated_at) VALUES ('odd', 'p2', 'APP-1', 1, "
        "'odd', NULL, 'In_Progress', 'HIGH', NULL, 1, 1);")));
    const QList<Issue> odd = search(QString(), std::nullopt, QStringLiteral("p2"));
    ASSERT_EQ(odd.size(), 1);
    EXPECT_EQ(odd[0].status, IssueStatus::todo);
    EXPECT_EQ(odd[0].priority, IssuePriority::none);
    EXPECT_EQ(odd[0].descriptionMarkdown, QString());
    EXPECT_FALSE(odd[0].dueDate);
    // An unknown stored status reads as todo but the todo filter compares the stored text.
    EXPECT_TRUE(search(QString(), IssueStatus::todo, QStringLiteral("p2")).isEmpty());
}

TEST_F(RequirementsRepositoriesTest, NextIdentifierFollowsTheHighestNumber)
{
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("web"), QStringLiteral("WEB"))));
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("new"), QStringLiteral("NEW"))));
    // Written with SQL to get a project whose key is empty, which is a different case from a
    // project that does not exist.
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO projects (id, key, name, created_at, updated_at) "
                                   "VALUES ('blank', '', 'Blank', 1, 1);")));
    // Numbers 3 and 4 are left out so that the highest number and the count of issues give
    // different answers.
    for (int number : { 1, 2, 5 }) {
        ASSERT_TRUE(issues.insertIssue(issue(QStringLiteral("w%1").arg(number),
            QStringLiteral("web"), QStringLiteral("WEB-%1").arg(number), number)));
    }
    struct Case
    {
        const char *projectId;
        const char *identifier;
        int number;
    };
    // For "web" the highest number is 5, so the next is 6, although only three issues exist. "new"
    // has no issues and starts at 1. An unknown project falls back to the key DEV, but a project
    // found with an empty key keeps it, which gives "-1".
    for (const Case &c : { Case { "web", "WEB-6", 6 }, Case { "new", "NEW-1", 1 },
             Case { "missing", "DEV-1", 1 }, Case { "blank", "-1", 1 } }) {
        const auto [identifier, number]
            = issues.nextIssueIdentifier(QString::fromLatin1(c.projectId));
        EXPECT_EQ(identifier, QString::fromLatin1(c.identifier)) << c.projectId;
        EXPECT_EQ(number, c.number) << c.projectId;
    }
    // Deleting the highest number gives it again.
    ASSERT_TRUE(issues.deleteIssue(QStringLiteral("w5")));
    // With 5 gone the highest is 2, so the next is 3. Numbers are not reserved once their issue is
    // deleted.
    EXPECT_EQ(issues.nextIssueIdentifier(QStringLiteral("web")).first, QStringLiteral("WEB-3"));
}

TEST_F(RequirementsRepositoriesTest, SearchMatchesTextLiterallyInTitleIdentifierAndDescription)
{
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("dev"), QStringLiteral("DEV"))));
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("web"), QStringLiteral("WEB"))));
    // Each special character of a LIKE pattern occurs in just one row: % in the title of DEV-10, _
    // in that of DEV-100, and the backslash in the description of DEV-2.
    const struct
    {
        int number;
        const char *title;
        const char *description;
    } rows[] = {
        { 1, "Login page", "" },
        { 10, "完成率 100% 的图表", "" },
        { 100, "snake_case names", "" },
        { 2, "Plain", "see C:\\path" },
    };
    for (const auto &row : rows) {
        Issue item = issue(QStringLiteral("d%1").arg(row.number), QStringLiteral("dev"),
            QStringLiteral("DEV-%1").arg(row.number), row.number, QString::fromUtf8(row.title));
        item.descriptionMarkdown = QString::fromUtf8(row.description);
        ASSERT_TRUE(issues.insertIssue(item));
    }
    ASSERT_TRUE(issues.insertIssue(issue(QStringLiteral("w1"), QStringLiteral("web"),
        QStringLiteral("WEB-1"), 1, QStringLiteral("Web login"))));

    struct Case
    {
        const char *text;
        QStringList expected;
    };
    // Text of nothing but white space counts as no text. "DEV-1" is found anywhere in the
    // identifier, so DEV-10 and DEV-100 match too, and "LOGIN" shows that case is ignored. If % or
    // _ acted as a wildcard, all five issues would be found instead of one.
    const Case cases[] = {
        { "", { "DEV-100", "DEV-10", "DEV-2", "DEV-1", "WEB-1" } },
        { "  \n ", { "DEV-100", "DEV-10", "DEV-2", "DEV-1", "WEB-1" } },
        { "DEV-1", { "DEV-100", "DEV-10", "DEV-1" } },
        { "LOGIN", { "DEV-1", "WEB-1" } },
        { "%", { "DEV-10" } },
        { "_", { "DEV-100" } },
        { "\\", { "DEV-2" } },
        { "no such thing", {} },
    };
    for (const Case &c : cases) {
        QStringList found = identifiers(search(QString::fromUtf8(c.text)));
        // Issues of different projects with the same number follow each other in either order.
        found.sort();
        // The expected list is sorted the same way, as plain text, so only membership is checked
        // here; the order has tests of its own.
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(found, expected) << c.text;
    }
    EXPECT_EQ(identifiers(search(QString(), std::nullopt, QStringLiteral("web"))),
        QStringList { QStringLiteral("WEB-1") });
    EXPECT_EQ(search(QString(), std::nullopt, QString()).size(), 5); // empty id: no condition
}

// Highest number first; the same number (issues of different projects) by the latest change,
// whatever order the rows were stored in; a filter keeps that order.
TEST_F(RequirementsRepositoriesTest, SearchOrdersByNumberThenLatestChange)
{
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("dev"), QStringLiteral("DEV"))));
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("web"), QStringLiteral("WEB"))));
    // Stored in mixed order, with each of the numbers 2, 3 and 12 used in both projects. Number 12
    // also tells numeric order from text order, where "12" would come before "2".
    const struct
    {
        const char *project;
        const char *identifier;
        int number;
        double changed;
    } rows[] = {
        { "dev", "DEV-2", 2, 500 },
        { "web", "WEB-3", 3, 100 },
        { "dev", "DEV-12", 12, 100 },
        { "web", "WEB-2", 2, 900 },
        { "dev", "DEV-3", 3, 300 },
        { "web", "WEB-12", 12, 50 },
        { "dev", "DEV-1", 1, 999 },
    };
    for (const auto &row : rows) {
        const QString identifier = QString::fromLatin1(row.identifier);
        Issue item = issue(identifier.toLower(), QString::fromLatin1(row.project), identifier,
            row.number, QStringLiteral("需求 ") + identifier);
        // The change time is stored as given here, not replaced by the time of the insert, so the
        // ties below have a known result.
        item.updatedAt = Date { row.changed };
        ASSERT_TRUE(issues.insertIssue(item));
    }
    // Among the 12s DEV changed at 100 and WEB at 50, so DEV-12 leads. Among the 2s WEB changed at
    // 900 and DEV at 500, so WEB-2 leads. DEV-1 has the latest change of all (999) and still comes
    // last, because the number decides first.
    EXPECT_EQ(identifiers(search(QString())),
        QStringList({ "DEV-12", "WEB-12", "DEV-3", "WEB-3", "WEB-2", "DEV-2", "DEV-1" }));
    // Every title contains this character, so the text condition is applied without removing a
    // row, and the order must be the same as without it.
    EXPECT_EQ(identifiers(search(QStringLiteral("需"))),
        QStringList({ "DEV-12", "WEB-12", "DEV-3", "WEB-3", "WEB-2", "DEV-2", "DEV-1" }));
    EXPECT_EQ(identifiers(search(QStringLiteral("需"), std::nullopt, QStringLiteral("web"))),
        QStringList({ "WEB-12", "WEB-3", "WEB-2" }));
}

TEST_F(RequirementsRepositoriesTest, CategoryTreeIsStableAndDropsOrphans)
{
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("p"), QStringLiteral("P"))));
    // The last two arguments are position and creation time. "late-first" leads by its position 0
    // despite its later time, while "early-second" and "tie-a" share position 1 and are told apart
    // by 100 and 200. An empty parent id counts as no parent, so "empty-parent" is a top-level
    // category.
    const IssueCategory rows[] = {
        category(QStringLiteral("late-first"), QStringLiteral("p"), std::nullopt, 0, 300),
        category(QStringLiteral("early-second"), QStringLiteral("p"), std::nullopt, 1, 100),
        category(QStringLiteral("tie-a"), QStringLiteral("p"), std::nullopt, 1, 200),
        category(QStringLiteral("sub-2"), QStringLiteral("p"), QStringLiteral("late-first"), 2, 50),
        category(QStringLiteral("sub-1"), QStringLiteral("p"), QStringLiteral("late-first"), 1, 60),
        category(QStringLiteral("grandchild"), QStringLiteral("p"), QStringLiteral("sub-1"), 0, 70),
        category(QStringLiteral("empty-parent"), QStringLiteral("p"), QString(), 5, 400),
    };
    for (const IssueCategory &row : rows)
        ASSERT_TRUE(categories.insertCategory(row));
    // With the check on, SQLite would refuse a parent that does not exist. The setting stays with
    // the connection until changed, so it is switched back on straight after the insert; refusals
    // and cascades depend on it.
    ASSERT_TRUE(sql(QStringLiteral("PRAGMA foreign_keys = OFF;")));
    ASSERT_TRUE(
        sql(QStringLiteral("INSERT INTO categories (id, project_id, parent_id, name, "
                           "created_at, updated_at) VALUES ('orphan', 'p', 'gone', 'x', 1, 1);")));
    ASSERT_TRUE(sql(QStringLiteral("PRAGMA foreign_keys = ON;")));

    QStringList order;
    // Writes the tree as a flat list with subcategories indented, so that one comparison covers
    // both order and nesting.
    for (const IssueCategory &top : categories.fetchCategories(QStringLiteral("p"))) {
        order << top.id;
        for (const IssueCategory &sub : top.subcategories)
            order << QStringLiteral("  ") + sub.id;
    }
    // "orphan" and "grandchild" appear at neither level: the first has no parent row, and the
    // parent of the second is itself a subcategory.
    EXPECT_EQ(order,
        QStringList({ QStringLiteral("late-first"), QStringLiteral("  sub-1"),
            QStringLiteral("  sub-2"), QStringLiteral("early-second"), QStringLiteral("tie-a"),
            QStringLiteral("empty-parent") }));
}

TEST_F(RequirementsRepositoriesTest, ReorderWritesAllPositionsInOneTransaction)
{
    // The stored positions 9, 8 and 7 run against the order of the list, so the result below can
    // only come from the reorder.
    const QList<DevProject> list { project(QStringLiteral("a"), QStringLiteral("A"), 9),
        project(QStringLiteral("b"), QStringLiteral("B"), 8),
        project(QStringLiteral("c"), QStringLiteral("C"), 7) };
    for (const DevProject &p : list)
        ASSERT_TRUE(projects.insertProject(p));
    // Nothing to reorder counts as success.
    EXPECT_TRUE(projects.reorderProjects({}));
    ASSERT_TRUE(projects.reorderProjects(list));
    QList<int> orders;
    QStringList ids;
    for (const DevProject &p : projects.fetchProjects()) {
        orders << p.sortOrder;
        ids << p.id;
    }
    // Positions are numbered from 1 in the order of the list passed in.
    EXPECT_EQ(orders, (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(ids, (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));

    // The last update fails: nothing of the new order is kept.
    TestSupport::failWrites("projects", "update", QStringLiteral("old.id = 'c'"));
    EXPECT_FALSE(projects.reorderProjects({ list[2], list[1], list[0] }));
    TestSupport::allowWrites("projects");
    // Still holds the order read earlier, so it is emptied before reading again.
    ids.clear();
    for (const DevProject &p : projects.fetchProjects())
        ids << p.id;
    // Had the refused order been kept, the projects would now read c, b, a.
    EXPECT_EQ(ids, (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
}

TEST_F(RequirementsRepositoriesTest, DeletesCascadeAsTheSchemaSays)
{
    seedDemo();
    // A subcategory goes: its issue stays under the parent category.
    ASSERT_TRUE(categories.deleteCategory(QStringLiteral("subcat-dev-perf")));
    // Exactly one match is required before its element is read.
    auto dev3 = search(QStringLiteral("DEV-3"));
    ASSERT_EQ(dev3.size(), 1);
    EXPECT_EQ(dev3[0].categoryId, QStringLiteral("cat-dev-arch"));
    EXPECT_FALSE(dev3[0].subcategoryId);
    // A top-level category goes with its subcategories; its issues become uncategorised.
    ASSERT_TRUE(categories.deleteCategory(QStringLiteral("cat-dev-ui")));
    for (const Issue &item : search(QString(), std::nullopt, QStringLiteral("proj-dev-001"))) {
        // DEV-3 is left out because it belongs to "cat-dev-arch", which has not been deleted.
        if (item.identifier != QLatin1String("DEV-3")) {
            EXPECT_FALSE(item.categoryId) << item.identifier.toStdString();
            EXPECT_FALSE(item.subcategoryId) << item.identifier.toStdString();
        }
    }
    // The one left is "cat-dev-arch", the category that still holds DEV-3.
    EXPECT_EQ(categories.fetchCategories(QStringLiteral("proj-dev-001")).size(), 1);
    // A project goes with its categories and issues.
    ASSERT_TRUE(projects.deleteProject(QStringLiteral("proj-dev-001")));
    EXPECT_TRUE(categories.fetchCategories(QStringLiteral("proj-dev-001")).isEmpty());
    // GOAL-1 belongs to another project, which shows that the cascade stops at the deleted one.
    EXPECT_EQ(identifiers(search(QString())), QStringList { QStringLiteral("GOAL-1") });
    // Counts without any filter, so it would also notice issues left behind by the deleted
    // project.
    EXPECT_EQ(issues.countIssues(), 1);
    // A delete that matches nothing still completes.
    EXPECT_TRUE(issues.deleteIssue(QStringLiteral("nothing")));
}

TEST_F(RequirementsRepositoriesTest, WritesReportRefusals)
{
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("a"), QStringLiteral("DUP"))));
    // Keys are upper-cased when stored, so "dup" collides with the existing "DUP" although the id
    // is new.
    EXPECT_FALSE(projects.insertProject(project(QStringLiteral("b"), QStringLiteral("dup"))));
    EXPECT_FALSE(issues.insertIssue(issue(QStringLiteral("x"), QStringLiteral("missing"),
        QStringLiteral("X-1"), 1))); // no such project
    ASSERT_TRUE(issues.insertIssue(
        issue(QStringLiteral("i"), QStringLiteral("a"), QStringLiteral("DUP-1"), 1)));
    // The id "j" is new; the insert is refused for repeating the identifier and number of an issue
    // in the same project.
    EXPECT_FALSE(issues.insertIssue(
        issue(QStringLiteral("j"), QStringLiteral("a"), QStringLiteral("DUP-1"), 1)));
    ASSERT_TRUE(categories.insertCategory(category(QStringLiteral("c"), QStringLiteral("a"))));
    // Only updates are refused, and issue "i" does exist. The false results therefore come from
    // the failing statement and not from an id that matches no row.
    TestSupport::failWrites("issues", "update");
    EXPECT_FALSE(issues.updateStatus(QStringLiteral("i"), IssueStatus::done));
    EXPECT_FALSE(issues.updatePriority(QStringLiteral("i"), IssuePriority::high));
    TestSupport::failWrites("categories", "update");
    EXPECT_FALSE(categories.renameCategory(QStringLiteral("c"), QStringLiteral("n")));
}

// The list is ordered the same way whatever order the rows come in: already in order, stored
// with rising numbers (the usual order: turned round), with rows equal in both keys (kept in
// the order read, so turning round would be wrong), or mixed.
TEST_F(RequirementsRepositoriesTest, OrderHoldsForEveryStoredOrder)
{
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("dev"), QStringLiteral("DEV"))));
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("web"), QStringLiteral("WEB"))));
    struct Row
    {
        const char *identifier;
        int number;
        double changed;
    };
    struct Case
    {
        const char *name;
        std::vector<Row> stored;
        QStringList expected;
    };
    // In "rising" the rows arrive exactly backwards, so reversing them gives the answer. In
    // "rising with equal rows" DEV-1 and WEB-1 are equal in number and time, and plain reversal
    // would give DEV-2, WEB-1, DEV-1 instead of keeping DEV-1 ahead. "mixed" needs a real sort
    // that also keeps DEV-3 before WEB-3, which tie at number 3 and time 1.
    const Case cases[] = {
        { "in order", { { "DEV-2", 2, 5 }, { "WEB-1", 1, 20 }, { "DEV-1", 1, 10 } },
            { "DEV-2", "WEB-1", "DEV-1" } },
        { "rising", { { "DEV-1", 1, 10 }, { "WEB-1", 1, 20 }, { "DEV-2", 2, 5 } },
            { "DEV-2", "WEB-1", "DEV-1" } },
        { "rising with equal rows", { { "DEV-1", 1, 10 }, { "WEB-1", 1, 10 }, { "DEV-2", 2, 5 } },
            { "DEV-2", "DEV-1", "WEB-1" } },
        { "mixed",
            { { "DEV-1", 1, 10 }, { "DEV-3", 3, 1 }, { "WEB-1", 1, 30 }, { "DEV-2", 2, 2 },
                { "WEB-3", 3, 1 } },
            { "DEV-3", "WEB-3", "DEV-2", "WEB-1", "DEV-1" } },
    };
    for (const Case &c : cases) {
        // Only the issues are removed between cases; the two projects stay because the next rows
        // refer to them.
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM issues;")));
        for (const Row &row : c.stored) {
            const QString identifier = QString::fromLatin1(row.identifier);
            // The ids of the projects are the lower-cased prefixes, so "WEB-3" is stored under
            // "web".
            const QString projectId = identifier.section(QLatin1Char('-'), 0, 0).toLower();
            Issue item = issue(identifier.toLower(), projectId, identifier, row.number);
            item.updatedAt = Date { row.changed };
            ASSERT_TRUE(issues.insertIssue(item));
        }
        EXPECT_EQ(identifiers(search(QString())), c.expected) << c.name;
        // The board's list must come out in the same order as the search. The empty list of
        // projects affects the categories only and does not narrow the issues.
        const IssueBoard board
            = issues.readBoard({}, std::nullopt, std::nullopt, std::nullopt, QString());
        EXPECT_EQ(identifiers(board.issues), c.expected) << c.name;
    }
}

// The board reads its list without descriptions in one go; the search still looks into them,
// and a record read that way never overwrites the stored description.
TEST_F(RequirementsRepositoriesTest, BoardReadLeavesDescriptionsOutAndNeverWritesThem)
{
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("dev"), QStringLiteral("DEV"), 1)));
    ASSERT_TRUE(projects.insertProject(project(QStringLiteral("web"), QStringLiteral("WEB"), 2)));
    ASSERT_TRUE(
        categories.insertCategory(category(QStringLiteral("c-dev"), QStringLiteral("dev"))));
    ASSERT_TRUE(categories.insertCategory(
        category(QStringLiteral("s-dev"), QStringLiteral("dev"), QStringLiteral("c-dev"))));
    ASSERT_TRUE(
        categories.insertCategory(category(QStringLiteral("c-web"), QStringLiteral("web"))));
    Issue first = issue(QStringLiteral("i1"), QStringLiteral("dev"), QStringLiteral("DEV-1"), 1);
    first.descriptionMarkdown = QStringLiteral("### 验收\n只在描述里的词：琥珀");
    first.categoryId = QStringLiteral("c-dev");
    first.subcategoryId = QStringLiteral("s-dev");
    first.status = IssueStatus::inReview;
    first.priority = IssuePriority::high;
    first.assignee = QStringLiteral("开发者");
    first.estimatePoints = 5;
    first.dueDate = Date { 1710000000.5 };
    first.sortOrder = 7;
    Issue second = issue(QStringLiteral("i2"), QStringLiteral("web"), QStringLiteral("WEB-1"), 1);
    second.descriptionMarkdown = QStringLiteral("另一段");
    second.status = IssueStatus::done;
    ASSERT_TRUE(issues.insertIssue(first));
    ASSERT_TRUE(issues.insertIssue(second));

    // Every filter: the same issues as searchIssues, field for field, but the description.
    const auto withoutDescription = [](QList<Issue> list) {
        // The list was taken by value, so the caller's records keep their descriptions.
        for (Issue &item : list) {
            item.descriptionMarkdown.clear();
            item.descriptionRead = false;
        }
        return list;
    };
    struct Case
    {
        std::optional<QString> project;
        std::optional<IssueStatus> status;
        std::optional<IssuePriority> priority;
        QString text;
    };
    // One filter at a time. The first text occurs only in the description of DEV-1, so finding it
    // proves that the search looks into a column the board does not return. "web-1" matches the
    // identifier regardless of case.
    const Case cases[] = {
        { std::nullopt, std::nullopt, std::nullopt, QString() },
        { QStringLiteral("dev"), std::nullopt, std::nullopt, QString() },
        { std::nullopt, IssueStatus::done, std::nullopt, QString() },
        { std::nullopt, std::nullopt, IssuePriority::high, QString() },
        { std::nullopt, std::nullopt, std::nullopt, QStringLiteral("琥珀") },
        { std::nullopt, std::nullopt, std::nullopt, QStringLiteral("web-1") },
    };
    for (const Case &c : cases) {
        const QList<Issue> full = issues.searchIssues(
            c.project, std::nullopt, std::nullopt, c.status, c.priority, c.text);
        // Without this, two empty lists would compare equal and the case would pass without
        // checking anything.
        EXPECT_FALSE(full.isEmpty()) << c.text.toStdString();
        EXPECT_EQ(issues.readBoard({}, c.project, c.status, c.priority, c.text).issues,
            withoutDescription(full))
            << c.text.toStdString();
    }

    // Categories of the asked projects in the asked order, the count of every issue, and the
    // asked issue in full only while it is listed.
    IssueBoard board = issues.readBoard({ QStringLiteral("web"), QStringLiteral("dev") },
        QStringLiteral("dev"), std::nullopt, std::nullopt, QStringLiteral("琥珀"), first.id);
    QStringList categoryIds;
    for (const IssueCategory &top : board.categories)
        categoryIds << top.id;
    // The projects have positions dev 1 and web 2, so c-web coming first shows that the order
    // asked for is used and not the stored one.
    EXPECT_EQ(categoryIds, QStringList({ QStringLiteral("c-web"), QStringLiteral("c-dev") }));
    ASSERT_EQ(board.categories[1].subcategories.size(), 1);
    // The filters leave one issue listed, but the count takes in both.
    EXPECT_EQ(board.totalIssuesCount, 2);
    ASSERT_EQ(board.issues.size(), 1);
    // This flag tells a description that was not read from one that is really empty; the update
    // further down depends on the difference.
    EXPECT_FALSE(board.issues[0].descriptionRead);
    EXPECT_EQ(board.issues[0].descriptionMarkdown, QString());
    EXPECT_EQ(board.fullIssue, first);
    EXPECT_EQ(issues.fetchIssue(first.id), first);
    EXPECT_FALSE(issues.fetchIssue(QStringLiteral("gone")));
    // The issue exists but belongs to "dev", so under the "web" filter it is not listed and is not
    // returned in full either.
    EXPECT_FALSE(
        issues.readBoard({}, QStringLiteral("web"), std::nullopt, std::nullopt, QString(), first.id)
            .fullIssue);

    // Stored from the list: every other field changes, the description stays.
    Issue listed = board.issues[0];
    listed.title = QStringLiteral("新标题");
    listed.priority = IssuePriority::low;
    listed.dueDate.reset();
    // The record's own description is empty because it was not read. Writing it as it stands would
    // erase the stored text, so the update has to leave that column alone.
    ASSERT_TRUE(issues.updateIssue(listed));
    // Read again from the database, so the checks see what was stored and not the record in
    // memory.
    std::optional<Issue> stored = issues.fetchIssue(first.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->descriptionMarkdown, first.descriptionMarkdown);
    EXPECT_EQ(stored->title, QStringLiteral("新标题"));
    EXPECT_EQ(stored->priority, IssuePriority::low);
    // An absent date has to be written as NULL; leaving the column alone would keep the old date.
    EXPECT_FALSE(stored->dueDate);
    EXPECT_EQ(stored->assignee, first.assignee);
    EXPECT_EQ(stored->sortOrder, first.sortOrder);

    // A record read in full stores its description, an empty one too.
    stored->descriptionMarkdown.clear();
    // This record came from fetchIssue, which does read the description, so here the empty text is
    // a deliberate change and must replace the stored one.
    ASSERT_TRUE(issues.updateIssue(*stored));
    EXPECT_EQ(issues.fetchIssue(first.id)->descriptionMarkdown, QString());
}
