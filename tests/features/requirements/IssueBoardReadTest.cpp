// The board's list is stepped on the database queue and made into records on the calling thread
// in chunks of rows: whatever the number of rows and wherever odd values fall, the records are
// those stored, in the board's order, and a row that cannot be a record is skipped and logged.
#include "features/requirements/CategoryRepository.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/ProjectRepository.h"

#include "features/requirements/RequirementsTestHelpers.h"

#include <gtest/gtest.h>

using namespace RequirementsTest;

namespace {

// Columns as the issues table has them, without its NOT NULL constraints: only such a table
// (changed by another program) can hold NULL where an issue needs a value.
const char kLooseIssues[]
    = "CREATE TABLE issues (id TEXT, project_id TEXT, category_id TEXT, subcategory_id TEXT, "
      "identifier TEXT, issue_number INTEGER, title TEXT, description_markdown TEXT, status TEXT, "
      "priority TEXT, assignee TEXT, estimate_points INTEGER, due_date REAL, sort_order INTEGER, "
      "created_at REAL, updated_at REAL);";

// Row i of the generated rows; the same rule as kGenerate's SELECT.
struct Generated
{
    int i;

    QString number() const { return QString::number(i); }
    bool nullId() const { return i % 113 == 7; }
    bool nullProject() const { return i % 127 == 3; }
    bool nullIdentifier() const { return i % 131 == 5; }
    bool nullTitle() const { return i % 97 == 0; }
    bool nullStatus() const { return i % 101 == 50; }
    bool nullPriority() const { return i % 137 == 9; }
    bool skipped() const
    {
        return nullId() || nullProject() || nullIdentifier() || nullTitle() || nullStatus()
            || nullPriority();
    }

    Issue issue(bool withDescription) const
    {
        Issue issue;
        issue.id = QStringLiteral("i") + number();
        issue.projectId = QStringLiteral("p") + QString::number(i % 2);
        if (i % 3 != 0)
            issue.categoryId = QStringLiteral("c") + QString::number(i % 7);
        if (i % 4 == 0)
            issue.subcategoryId = QStringLiteral("s") + QString::number(i % 5);
        issue.identifier = QStringLiteral("K-") + number();
        issue.issueNumber = i;
        issue.title = QStringLiteral("标题 ") + number() + QStringLiteral(" ✓");
        issue.descriptionRead = withDescription;
        if (withDescription)
            issue.descriptionMarkdown = QStringLiteral("描述 d") + number();
        // "Done", "" and "HIGH" are no raw value: todo and none.
        const int status = i % 8;
        issue.status = status < 6 ? EnumText::values<IssueStatus>()[status] : IssueStatus::todo;
        const int priority = i % 6;
        issue.priority
            = priority < 5 ? EnumText::values<IssuePriority>()[priority] : IssuePriority::none;
        if (i % 5 != 0)
            issue.assignee = QStringLiteral("a") + QString::number(i % 5);
        issue.estimatePoints = i % 9;
        if (i % 2 == 1)
            issue.dueDate = Date { i + 0.5 };
        issue.sortOrder = i % 11;
        issue.createdAt = Date { 1000.0 + i };
        issue.updatedAt = Date { 2000.0 + i * 0.25 };
        return issue;
    }
};

// Rows 1..?1 by Generated's rule, in one statement.
const char kGenerate[]
    = "WITH RECURSIVE n(i) AS (SELECT 1 WHERE ?1 > 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
      "INSERT INTO issues SELECT "
      "CASE WHEN i % 113 = 7 THEN NULL ELSE 'i' || i END, "
      "CASE WHEN i % 127 = 3 THEN NULL ELSE 'p' || (i % 2) END, "
      "CASE WHEN i % 3 = 0 THEN NULL ELSE 'c' || (i % 7) END, "
      "CASE WHEN i % 4 = 0 THEN 's' || (i % 5) ELSE NULL END, "
      "CASE WHEN i % 131 = 5 THEN NULL ELSE 'K-' || i END, "
      "i, "
      "CASE WHEN i % 97 = 0 THEN NULL ELSE '标题 ' || i || ' ✓' END, "
      "'描述 d' || i, "
      "CASE WHEN i % 101 = 50 THEN NULL ELSE "
      "  json_extract('[\"backlog\",\"todo\",\"in_progress\",\"in_review\",\"done\",\"canceled\","
      "\"Done\",\"\"]', '$[' || (i % 8) || ']') END, "
      "CASE WHEN i % 137 = 9 THEN NULL ELSE "
      "  json_extract('[\"urgent\",\"high\",\"medium\",\"low\",\"none\",\"HIGH\"]', "
      "'$[' || (i % 6) || ']') END, "
      "CASE WHEN i % 5 = 0 THEN NULL ELSE 'a' || (i % 5) END, "
      "i % 9, "
      "CASE WHEN i % 2 = 1 THEN i + 0.5 ELSE NULL END, "
      "i % 11, 1000.0 + i, 2000.0 + i * 0.25 FROM n;";

class IssueBoardReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        ASSERT_TRUE(sql(QStringLiteral("ALTER TABLE issues RENAME TO issues_kept;")));
        ASSERT_TRUE(sql(QString::fromLatin1(kLooseIssues)));
    }
    void TearDown() override
    {
        sql(QStringLiteral("DROP TABLE issues;"));
        sql(QStringLiteral("ALTER TABLE issues_kept RENAME TO issues;"));
    }

    IssueBoard board(
        const QString &search = QString(), const std::optional<QString> &fullIssueId = std::nullopt)
    {
        return issues.readBoard({ QStringLiteral("p0") }, std::nullopt, std::nullopt, std::nullopt,
            search, fullIssueId);
    }

    IssueRepository &issues = IssueRepository::shared();
};

} // namespace

TEST_F(IssueBoardReadTest, RecordsAreTheStoredRowsWhateverTheirNumber)
{
    ASSERT_TRUE(ProjectRepository::shared().insertProject(
        project(QStringLiteral("p0"), QStringLiteral("K"))));
    ASSERT_TRUE(CategoryRepository::shared().insertCategory(
        category(QStringLiteral("c1"), QStringLiteral("p0"))));
    // No rows, one, a chunk's worth and one more, several chunks.
    for (const int rows : { 0, 1, 256, 257, 1000 }) {
        SCOPED_TRACE(rows);
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM issues;")));
        ASSERT_TRUE(StoredRows::write(kGenerate, rows));
        QList<Issue> listed;
        QList<Issue> full;
        int skipped = 0;
        for (int i = rows; i >= 1; --i) {
            const Generated row { i };
            if (row.skipped()) {
                ++skipped;
                continue;
            }
            listed << row.issue(false);
            full << row.issue(true);
        }

        testing::internal::CaptureStdout();
        const IssueBoard read = board(QString(), QStringLiteral("i250"));
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(read.issues, listed);
        EXPECT_EQ(read.totalIssuesCount, rows);
        ASSERT_EQ(read.categories.size(), 1);
        EXPECT_EQ(read.categories[0].id, QStringLiteral("c1"));
        EXPECT_EQ(read.fullIssue.has_value(), rows >= 250);
        if (read.fullIssue) {
            EXPECT_EQ(*read.fullIssue, Generated { 250 }.issue(true));
        }
        EXPECT_EQ(log.count(QStringLiteral(
                      "⚠️ [Requirements] 跳过 issues 表中的一行：必填列为空")),
            skipped);
        if (rows >= 97) {
            EXPECT_TRUE(log.contains(QStringLiteral("(id: i97)"))) << log.toStdString();
        }

        // The list with descriptions is read the same way on the queue alone.
        testing::internal::CaptureStdout();
        EXPECT_EQ(issues.searchIssues(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, QString()),
            full);
        testing::internal::GetCapturedStdout();
    }

    // The issue asked for in full is absent when its row is skipped (NULL title).
    testing::internal::CaptureStdout();
    EXPECT_FALSE(board(QString(), QStringLiteral("i97")).fullIssue);
    EXPECT_FALSE(issues.fetchIssue(QStringLiteral("i97")));
    testing::internal::GetCapturedStdout();
}

// A statement that cannot be prepared, or that fails on its first row, gives an empty list; the
// rest of the board is read all the same and the call returns.
TEST_F(IssueBoardReadTest, AFailingStatementGivesAnEmptyList)
{
    ASSERT_TRUE(ProjectRepository::shared().insertProject(
        project(QStringLiteral("p0"), QStringLiteral("K"))));
    ASSERT_TRUE(CategoryRepository::shared().insertCategory(
        category(QStringLiteral("c1"), QStringLiteral("p0"))));
    ASSERT_TRUE(StoredRows::write(kGenerate, 300));

    // Longer than SQLite lets a LIKE pattern be: the comparison fails on the first row, also
    // for a row that holds the text.
    const QString longText(60000, QLatin1Char('x'));
    ASSERT_TRUE(StoredRows::write("INSERT INTO issues (id, project_id, identifier, issue_number, "
                                  "title, status, priority) VALUES ('long', 'p0', 'K-0', 0, ?, "
                                  "'todo', 'none');",
        longText));
    const IssueBoard tooLong = board(longText, QStringLiteral("long"));
    EXPECT_TRUE(tooLong.issues.isEmpty());
    EXPECT_FALSE(tooLong.fullIssue);
    EXPECT_EQ(tooLong.totalIssuesCount, 301);
    EXPECT_EQ(tooLong.categories.size(), 1);

    // A table without one of the columns read: the statement is not prepared.
    ASSERT_TRUE(sql(QStringLiteral("ALTER TABLE issues DROP COLUMN assignee;")));
    const IssueBoard unprepared = board();
    EXPECT_TRUE(unprepared.issues.isEmpty());
    EXPECT_EQ(unprepared.totalIssuesCount, 301);
    EXPECT_EQ(unprepared.categories.size(), 1);

    // The next read, on a sound table, has every row again.
    ASSERT_TRUE(sql(QStringLiteral("ALTER TABLE issues ADD COLUMN assignee TEXT;")));
    testing::internal::CaptureStdout();
    EXPECT_EQ(board(longText.left(100)).issues.size(), 1);
    testing::internal::GetCapturedStdout();
}

// Asked from the database queue's own thread, the board is read all the same (the queue steps
// first, then the records are made) instead of waiting for itself.
TEST_F(IssueBoardReadTest, IsReadAlsoFromTheQueueItself)
{
    ASSERT_TRUE(StoredRows::write(kGenerate, 600));
    testing::internal::CaptureStdout();
    const QList<Issue> fromMain = board().issues;
    const QList<Issue> fromQueue
        = DatabaseManager::shared().dbQueue.sync([&] { return board().issues; });
    testing::internal::GetCapturedStdout();
    qsizetype complete = 0;
    for (int i = 1; i <= 600; ++i)
        complete += Generated { i }.skipped() ? 0 : 1;
    EXPECT_EQ(fromMain.size(), complete);
    EXPECT_EQ(fromQueue, fromMain);
}
