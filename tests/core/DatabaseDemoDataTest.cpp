// The requirements demonstration rows: seeded into empty tables, never duplicated, blocked row by
// row by the user's own data, and cleared together with it.
#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QStringList>;

// Reads through the manager's queue and returns each value as text. SQL NULL becomes the word
// NULL, so that a category without a parent differs from one whose description is empty text.
Rows rows(const char *sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] {
        Rows result;
        SqlStatement query(manager.db(), sql);
        while (query.step()) {
            QStringList row;
            for (int c = 0; c < query.columnCount(); ++c)
                row.append(query.isNull(c) ? QStringLiteral("NULL") : query.text(c));
            result.push_back(row);
        }
        return result;
    });
}

// A failed ASSERT leaves only this function, not the test that called it; the test is marked as
// failed but goes on.
void run(const char *sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    ASSERT_TRUE(manager.dbQueue.sync([&] { return SqlStatement(manager.db(), sql).execute(); }))
        << sql;
}

// A snapshot of the three tables with all their columns, times included. Sorting each table by id
// makes two snapshots comparable with ==, whatever order the rows were written in.
Rows everything()
{
    Rows all = rows("SELECT * FROM projects ORDER BY id;");
    for (const Rows &more : { rows("SELECT * FROM categories ORDER BY id;"),
             rows("SELECT * FROM issues ORDER BY id;") })
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

// The tests share the process's one DatabaseManager, so each starts by clearing what the one
// before it left.
class DatabaseDemoData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp() before the clearing and keeps the test body from
        // running without a database.
        ASSERT_NE(DatabaseManager::shared().db(), nullptr);
        DatabaseManager::shared().clearRequirementsData();
    }
};

} // namespace

TEST_F(DatabaseDemoData, SeedingEmptyTablesGivesTheDemonstrationSet)
{
    DatabaseManager::shared().seedRequirementsDemoData();

    EXPECT_EQ(
        rows("SELECT id, key, name, color_hex, sort_order FROM projects ORDER BY sort_order;"),
        (Rows { { "proj-dev-001", "DEV", "个人效率工作台", "D97B29", "1" },
            { "proj-goal-002", "GOAL", "个人目标与成长计划", "1976D2", "2" } }));
    // Ordering by rowid shows the order of insertion, so this also checks that each parent
    // category is written before its subcategories.
    EXPECT_EQ(rows("SELECT id, parent_id, name, description FROM categories ORDER BY rowid;"),
        (Rows { { "cat-dev-ui", "NULL", "界面与交互体验", "" },
            { "subcat-dev-theme", "cat-dev-ui", "主题与视觉系统", "" },
            { "subcat-dev-key", "cat-dev-ui", "快捷键与操作流", "" },
            { "cat-dev-arch", "NULL", "核心架构与存储", "" },
            { "subcat-dev-perf", "cat-dev-arch", "本地缓存与检索优化", "" },
            { "cat-goal-output", "NULL", "知识沉淀与输出", "" },
            { "subcat-goal-article", "cat-goal-output", "工作流实战复盘", "" } }));
    EXPECT_EQ(
        rows("SELECT identifier, category_id, subcategory_id, status, priority, estimate_points, "
             "assignee, due_date, sort_order FROM issues ORDER BY rowid;"),
        (Rows { { "DEV-1", "cat-dev-ui", "subcat-dev-theme", "in_progress", "urgent", "5", "开发者",
                    "NULL", "0" },
            { "DEV-2", "cat-dev-ui", "subcat-dev-key", "todo", "high", "3", "开发者", "NULL", "0" },
            { "DEV-3", "cat-dev-arch", "subcat-dev-perf", "done", "medium", "2", "开发者", "NULL",
                "0" },
            { "GOAL-1", "cat-goal-output", "subcat-goal-article", "in_progress", "high", "5",
                "开发者", "NULL", "0" } }));
    EXPECT_EQ(rows("SELECT description_markdown FROM issues WHERE id = 'issue-dev-1';"),
        (Rows { { "### 任务目标\n优化多维度标签检索能力，支持通过拖拽调整优先级与看板联动。\n\n### "
                  "验收标准\n"
                  "1. 支持在详情面板中自由添加与删除标签\n2. 优先级变更时看板卡片即时响应重排\n"
                  "3. 本地数据库自动维护更新时间戳" } }));

    // One moment for every row, creation and update alike.
    const Rows times = rows("SELECT created_at, updated_at FROM projects UNION ALL "
                            "SELECT created_at, updated_at FROM categories UNION ALL "
                            "SELECT created_at, updated_at FROM issues;");
    // 2 projects, 7 categories and 4 issues. UNION ALL is needed for this count: a plain UNION
    // would merge the equal rows into one.
    ASSERT_EQ(times.size(), 13u);
    for (const QStringList &row : times)
        EXPECT_EQ(row, times.front());
    // The loop shows that all rows are alike; this adds that creation and update time are equal
    // within a row.
    EXPECT_EQ(times.front().at(0), times.front().at(1));
}

TEST_F(DatabaseDemoData, SeedingTwiceChangesNothing)
{
    DatabaseManager::shared().seedRequirementsDemoData();
    const Rows first = everything();
    DatabaseManager::shared().seedRequirementsDemoData();
    EXPECT_EQ(everything(), first);
}

// The user's project holds the key DEV, so proj-dev-001 is not inserted, and its five categories
// and three issues stay out with it. The GOAL project still arrives with its two categories and
// one issue.
TEST_F(DatabaseDemoData, UserProjectWithTheSameKeyBlocksOnlyItsOwnRows)
{
    run("INSERT INTO projects (id, key, name, created_at, updated_at) VALUES ('mine', 'DEV', "
        "'我的', 0, 0);");
    DatabaseManager::shared().seedRequirementsDemoData();
    EXPECT_EQ(
        rows("SELECT id FROM projects ORDER BY id;"), (Rows { { "mine" }, { "proj-goal-002" } }));
    EXPECT_EQ(rows("SELECT id FROM categories ORDER BY id;"),
        (Rows { { "cat-goal-output" }, { "subcat-goal-article" } }));
    EXPECT_EQ(rows("SELECT id FROM issues;"), (Rows { { "issue-goal-1" } }));
}

TEST_F(DatabaseDemoData, ClearingRemovesUserRowsTooAndReseedingRestoresTheSet)
{
    DatabaseManager::shared().seedRequirementsDemoData();
    run("INSERT INTO projects (id, key, name, created_at, updated_at) VALUES ('mine', 'MINE', "
        "'我的', 0, 0);");
    // The issue names the project 'mine', so that project has to be inserted first.
    run("INSERT INTO issues (id, project_id, identifier, issue_number, title, created_at, "
        "updated_at) "
        "VALUES ('own', 'mine', 'MINE-1', 1, 't', 0, 0);");

    // Demonstration rows and the user's own go together; nothing tells them apart here.
    DatabaseManager::shared().clearRequirementsData();
    EXPECT_TRUE(everything().empty());

    DatabaseManager::shared().seedRequirementsDemoData();
    // Three subqueries without a FROM give a single row, so one comparison covers all the counts.
    EXPECT_EQ(rows("SELECT (SELECT count(*) FROM projects), (SELECT count(*) FROM categories), "
                   "(SELECT count(*) FROM issues);"),
        (Rows { { "2", "7", "4" } }));
}
