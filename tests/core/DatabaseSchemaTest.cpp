// The stored schema of a fresh kelo.sqlite, compared byte for byte with the texts the database
// browser shows, and the behaviour its keys and constraints promise.
#include "core/DatabaseSchema.h"
#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "support/FileEnvironment.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// What SQLite stores in sqlite_master.sql for each object: the CREATE text without
// "IF NOT EXISTS" and without the closing semicolon.
const std::map<std::string, std::string> kStoredSchema = {
    { "projects",
        "CREATE TABLE projects (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    key TEXT NOT NULL UNIQUE,\n"
        "    name TEXT NOT NULL,\n"
        "    description TEXT,\n"
        "    color_hex TEXT DEFAULT 'D97B29',\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "categories",
        "CREATE TABLE categories (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    project_id TEXT NOT NULL,\n"
        "    parent_id TEXT,\n"
        "    name TEXT NOT NULL,\n"
        "    description TEXT,\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL,\n"
        "    FOREIGN KEY (project_id) REFERENCES projects(id) ON DELETE CASCADE,\n"
        "    FOREIGN KEY (parent_id) REFERENCES categories(id) ON DELETE CASCADE\n"
        ")" },
    { "issues",
        "CREATE TABLE issues (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    project_id TEXT NOT NULL,\n"
        "    category_id TEXT,\n"
        "    subcategory_id TEXT,\n"
        "    identifier TEXT NOT NULL UNIQUE,\n"
        "    issue_number INTEGER NOT NULL,\n"
        "    title TEXT NOT NULL,\n"
        "    description_markdown TEXT DEFAULT '',\n"
        "    status TEXT NOT NULL DEFAULT 'todo',\n"
        "    priority TEXT NOT NULL DEFAULT 'none',\n"
        "    assignee TEXT DEFAULT '',\n"
        "    estimate_points INTEGER DEFAULT 0,\n"
        "    due_date REAL,\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL,\n"
        "    FOREIGN KEY (project_id) REFERENCES projects(id) ON DELETE CASCADE,\n"
        "    FOREIGN KEY (category_id) REFERENCES categories(id) ON DELETE SET NULL,\n"
        "    FOREIGN KEY (subcategory_id) REFERENCES categories(id) ON DELETE SET NULL\n"
        ")" },
    { "idx_categories_project", "CREATE INDEX idx_categories_project ON categories(project_id)" },
    { "idx_issues_project", "CREATE INDEX idx_issues_project ON issues(project_id)" },
    { "idx_issues_category", "CREATE INDEX idx_issues_category ON issues(category_id)" },
    { "idx_issues_subcategory", "CREATE INDEX idx_issues_subcategory ON issues(subcategory_id)" },
    { "idx_issues_identifier", "CREATE INDEX idx_issues_identifier ON issues(identifier)" },
    { "memos",
        "CREATE TABLE memos (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    content TEXT NOT NULL,\n"
        "    images_json TEXT DEFAULT '[]',\n"
        "    tags_json TEXT DEFAULT '[]',\n"
        "    is_pinned INTEGER DEFAULT 0,\n"
        "    source_url TEXT,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "idx_memos_pinned_created",
        "CREATE INDEX idx_memos_pinned_created ON memos(is_pinned DESC, created_at DESC)" },
    { "quick_shortcuts",
        "CREATE TABLE quick_shortcuts (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    name TEXT NOT NULL,\n"
        "    type TEXT NOT NULL,\n"
        "    target_path TEXT NOT NULL,\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    custom_icon TEXT,\n"
        "    created_at REAL NOT NULL\n"
        ")" },
    { "idx_quick_shortcuts_order",
        "CREATE INDEX idx_quick_shortcuts_order ON quick_shortcuts(sort_order ASC, created_at "
        "ASC)" },
    { "calendar_categories",
        "CREATE TABLE calendar_categories (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    name TEXT NOT NULL,\n"
        "    color_hex TEXT NOT NULL,\n"
        "    icon_name TEXT NOT NULL,\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "calendar_events",
        "CREATE TABLE calendar_events (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    category_id TEXT NOT NULL,\n"
        "    title TEXT NOT NULL,\n"
        "    detail TEXT DEFAULT '',\n"
        "    event_date TEXT NOT NULL,\n"
        "    start_time TEXT,\n"
        "    end_time TEXT,\n"
        "    is_all_day INTEGER DEFAULT 1,\n"
        "    url TEXT,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL,\n"
        "    FOREIGN KEY (category_id) REFERENCES calendar_categories(id) ON DELETE CASCADE\n"
        ")" },
    { "idx_calendar_events_date",
        "CREATE INDEX idx_calendar_events_date ON calendar_events(event_date)" },
    { "idx_calendar_events_category",
        "CREATE INDEX idx_calendar_events_category ON calendar_events(category_id)" },
    { "todo_lists",
        "CREATE TABLE todo_lists (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    name TEXT NOT NULL,\n"
        "    color_hex TEXT DEFAULT 'D97B29',\n"
        "    icon_name TEXT DEFAULT 'folder.fill',\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    is_system_inbox INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "idx_todo_lists_order",
        "CREATE INDEX idx_todo_lists_order ON todo_lists(sort_order ASC, created_at ASC)" },
    { "todo_items",
        "CREATE TABLE todo_items (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    list_id TEXT,\n"
        "    title TEXT NOT NULL,\n"
        "    notes TEXT DEFAULT '',\n"
        "    is_completed INTEGER DEFAULT 0,\n"
        "    completed_at REAL,\n"
        "    due_date REAL,\n"
        "    is_all_day INTEGER DEFAULT 1,\n"
        "    priority TEXT NOT NULL DEFAULT 'none',\n"
        "    tags_json TEXT DEFAULT '[]',\n"
        "    subtasks_json TEXT DEFAULT '[]',\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "idx_todo_items_list", "CREATE INDEX idx_todo_items_list ON todo_items(list_id)" },
    { "idx_todo_items_completed",
        "CREATE INDEX idx_todo_items_completed ON todo_items(is_completed, due_date)" },
    { "time_projects",
        "CREATE TABLE time_projects (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    name TEXT NOT NULL,\n"
        "    client TEXT DEFAULT '',\n"
        "    color_hex TEXT DEFAULT 'D97B29',\n"
        "    sort_order INTEGER DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "idx_time_projects_order",
        "CREATE INDEX idx_time_projects_order ON time_projects(sort_order ASC, created_at ASC)" },
    { "time_entries",
        "CREATE TABLE time_entries (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    project_id TEXT,\n"
        "    description TEXT NOT NULL DEFAULT '',\n"
        "    notes TEXT DEFAULT '',\n"
        "    tags_json TEXT DEFAULT '[]',\n"
        "    is_billable INTEGER DEFAULT 0,\n"
        "    start_time REAL NOT NULL,\n"
        "    end_time REAL,\n"
        "    duration REAL DEFAULT 0,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL,\n"
        "    FOREIGN KEY (project_id) REFERENCES time_projects(id) ON DELETE SET NULL\n"
        ")" },
    { "idx_time_entries_start",
        "CREATE INDEX idx_time_entries_start ON time_entries(start_time DESC)" },
    { "idx_time_entries_project",
        "CREATE INDEX idx_time_entries_project ON time_entries(project_id)" },
    { "mindmap_documents",
        "CREATE TABLE mindmap_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    root_node_json TEXT NOT NULL,\n"
        "    theme_id TEXT NOT NULL DEFAULT 'warmOrange',\n"
        "    node_count INTEGER DEFAULT 1,\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "idx_mindmaps_updated",
        "CREATE INDEX idx_mindmaps_updated ON mindmap_documents(updated_at DESC)" },
    { "flowchart_documents",
        "CREATE TABLE flowchart_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    nodes_json TEXT NOT NULL DEFAULT '[]',\n"
        "    edges_json TEXT NOT NULL DEFAULT '[]',\n"
        "    theme_id TEXT NOT NULL DEFAULT 'classicLight',\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "idx_flowcharts_updated",
        "CREATE INDEX idx_flowcharts_updated ON flowchart_documents(updated_at DESC)" },
    { "ui_design_documents",
        "CREATE TABLE ui_design_documents (\n"
        "    id TEXT PRIMARY KEY,\n"
        "    title TEXT NOT NULL,\n"
        "    elements_json TEXT NOT NULL DEFAULT '[]',\n"
        "    canvas_config_json TEXT NOT NULL DEFAULT '{}',\n"
        "    created_at REAL NOT NULL,\n"
        "    updated_at REAL NOT NULL\n"
        ")" },
    { "idx_uidesign_updated",
        "CREATE INDEX idx_uidesign_updated ON ui_design_documents(updated_at DESC)" },
};

// Everything the first construction of the manager wrote to standard output, kept for
// FirstStartLogsNothing.
std::string g_databaseSchemaStartupLog;

// Captures what the first construction of the shared manager writes, before any test runs.
class DatabaseSchemaStartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::testing::internal::CaptureStdout();
        // Only the first call constructs the manager and creates the schema. A capture begun in a
        // test would come too late, as the manager would already exist.
        DatabaseManager::shared();
        g_databaseSchemaStartupLog = ::testing::internal::GetCapturedStdout();
    }
};

// Initializing this constant registers the environment before main starts the tests; the value
// itself is not needed.
[[maybe_unused]] const bool g_databaseSchemaEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new DatabaseSchemaStartupEnvironment);

// Reads the stored schema as a map from object name to CREATE text. Tables and indexes share one
// namespace in SQLite, so no entry overwrites another. Automatic indexes for PRIMARY KEY and
// UNIQUE have no text and are left out, which is why kStoredSchema does not list them.
std::map<std::string, std::string> storedSchema()
{
    DatabaseManager &manager = DatabaseManager::shared();
    std::map<std::string, std::string> objects;
    // The texts are copied into the map within the queue's turn, so nothing depends on the
    // statement once the turn ends.
    manager.dbQueue.sync([&] {
        SqlStatement query(
            manager.db(), "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL;");
        while (query.step())
            objects[query.text(0).toStdString()] = query.text(1).toStdString();
    });
    return objects;
}

// Runs one statement on the shared connection; true when it completed.
bool run(const char *sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] { return SqlStatement(manager.db(), sql).execute(); });
}

// Returns the first column of the first row, or -1 if the query gives no row. No test expects -1,
// so a query that fails cannot pass for an expected count of 0.
qint64 count(const char *sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] {
        SqlStatement query(manager.db(), sql);
        return query.step() ? query.integer(0) : qint64(-1);
    });
}

} // namespace

TEST(DatabaseSchema, FreshDatabaseHoldsExactlyTheApplicationSchema)
{
    ASSERT_NE(DatabaseManager::shared().db(), nullptr);
    const auto stored = storedSchema();
    // Looks up each expected object and compares its text exactly, so even a changed indent or
    // line break in a CREATE text fails. A deliberate change to the schema's texts needs the same
    // change in kStoredSchema.
    for (const auto &[name, sql] : kStoredSchema) {
        const auto found = stored.find(name);
        // Stops the test on a missing object, because the next line would otherwise read through
        // the end iterator.
        ASSERT_NE(found, stored.end()) << name;
        EXPECT_EQ(found->second, sql) << name;
    }
    // The loop proves that nothing expected is missing; the equal size proves that nothing extra
    // is stored.
    EXPECT_EQ(stored.size(), kStoredSchema.size());
    // 14 tables and 18 indexes make up the 32 entries of kStoredSchema. This query has no filter
    // on sql, so it would also count a table SQLite adds for itself, such as sqlite_sequence for
    // AUTOINCREMENT.
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type = 'table';"), 14);
    EXPECT_EQ(
        count("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL;"), 18);
}

TEST(DatabaseSchema, FirstStartLogsNothing)
{
    EXPECT_EQ(g_databaseSchemaStartupLog, "");
}

TEST(DatabaseSchema, TextsAreIdempotentStatementsJoinedBySingleLineFeeds)
{
    // Fifteen texts create 32 objects, so a text may hold several statements, for example a table
    // followed by its indexes.
    ASSERT_EQ(DatabaseSchema::texts().size(), 15);
    const QStringList &texts = DatabaseSchema::texts();
    for (const QString &text : texts) {
        // A line feed at the end would become a blank line as soon as texts are joined.
        EXPECT_FALSE(text.endsWith(QLatin1Char('\n'))) << text.toStdString();
        // No blank lines, and every statement is a CREATE ... IF NOT EXISTS.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // split keeps empty parts, so two line feeds in a row show up here as an empty line.
            EXPECT_FALSE(line.isEmpty()) << text.toStdString();
            // Column lines are indented and a closing line starts with a bracket, so only the
            // first line of each statement goes on to the check below.
            if (!line.startsWith(QLatin1String("CREATE ")))
                continue;
            // The prefix is strict: a statement starting with CREATE UNIQUE INDEX or CREATE
            // TRIGGER would fail here, as would one without IF NOT EXISTS, which would raise an
            // error on the second start.
            EXPECT_TRUE(line.startsWith(QLatin1String("CREATE TABLE IF NOT EXISTS "))
                || line.startsWith(QLatin1String("CREATE INDEX IF NOT EXISTS ")))
                << line.toStdString();
        }
        // The last statement of each text is closed, so another text can follow it directly.
        EXPECT_TRUE(text.endsWith(QLatin1Char(';')));
    }
    // Pins the fifth text as the memos table and its index with exactly one line feed between
    // them. The table comes first because the index refers to it.
    EXPECT_EQ(texts.at(4),
        QString::fromUtf8(DatabaseSchema::kMemosTable) + QLatin1Char('\n')
            + QString::fromUtf8(DatabaseSchema::kMemosIndex));

    // A second start runs every text again: nothing changes and nothing is logged.
    DatabaseManager &manager = DatabaseManager::shared();
    // Taken from the live database, so the comparison at the end shows that running the texts
    // again altered nothing.
    const auto before = storedSchema();
    ::testing::internal::CaptureStdout();
    // IF NOT EXISTS turns each statement into a successful no-op when the object exists. It also
    // means that an edited CREATE text does not alter a table already present in a user's file.
    for (const QString &text : texts)
        EXPECT_TRUE(manager.dbQueue.sync([&] { return manager.execute(text); }));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(storedSchema(), before);
}

TEST(DatabaseSchema, RequirementForeignKeysCascadeOrClearReferences)
{
    // Parents are inserted before their children, since SQLite checks these foreign keys at the
    // end of each statement. The rows form a chain: project 'p', category 'c' in it, subcategory
    // 's' below 'c', and issue 'i' that refers to all three.
    ASSERT_TRUE(run("INSERT INTO projects (id, key, name, created_at, updated_at) VALUES ('p', "
                    "'P', 'P', 0, 0);"));
    ASSERT_TRUE(run("INSERT INTO categories (id, project_id, name, created_at, updated_at) VALUES "
                    "('c', 'p', 'C', 0, 0);"));
    ASSERT_TRUE(run("INSERT INTO categories (id, project_id, parent_id, name, created_at, "
                    "updated_at) VALUES ('s', 'p', 'c', 'S', 0, 0);"));
    // Status and priority are left out on purpose, so that the column defaults fill them in.
    ASSERT_TRUE(run("INSERT INTO issues (id, project_id, category_id, subcategory_id, identifier, "
                    "issue_number, title, created_at, updated_at) "
                    "VALUES ('i', 'p', 'c', 's', 'P-1', 1, 'T', 0, 0);"));
    EXPECT_EQ(count("SELECT count(*) FROM issues WHERE status = 'todo' AND priority = 'none';"), 1);

    // Deleting a category takes its subcategories; the issue stays with both references cleared.
    ASSERT_TRUE(run("DELETE FROM categories WHERE id = 'c';"));
    // Only 'c' is named in the DELETE. Its subcategory 's' goes through the cascade on parent_id,
    // which leaves no category at all.
    EXPECT_EQ(count("SELECT count(*) FROM categories;"), 0);
    // The issue loses category_id because 'c' was deleted and subcategory_id because the cascade
    // deleted 's'. The second shows that SET NULL also fires for rows removed by another key's
    // action.
    EXPECT_EQ(
        count("SELECT count(*) FROM issues WHERE category_id IS NULL AND subcategory_id IS NULL;"),
        1);

    // Deleting the project takes its issues.
    ASSERT_TRUE(run("DELETE FROM projects WHERE id = 'p';"));
    // The project key of an issue cascades, unlike its category keys. This also empties the
    // requirement tables again for the tests that share the database.
    EXPECT_EQ(count("SELECT count(*) FROM issues;"), 0);
}

TEST(DatabaseSchema, OtherForeignKeysAndUniqueKeysHold)
{
    ASSERT_TRUE(run("INSERT INTO calendar_categories (id, name, color_hex, icon_name, created_at, "
                    "updated_at) VALUES ('cc', 'n', 'D97B29', 'star', 0, 0);"));
    ASSERT_TRUE(run("INSERT INTO calendar_events (id, category_id, title, event_date, created_at, "
                    "updated_at) VALUES ('e', 'cc', 't', '2024-01-01', 0, 0);"));
    ASSERT_TRUE(run(
        "INSERT INTO time_projects (id, name, created_at, updated_at) VALUES ('tp', 'n', 0, 0);"));
    // This entry belongs to project 'tp' and should lose the reference when the project goes.
    ASSERT_TRUE(run("INSERT INTO time_entries (id, project_id, start_time, created_at, updated_at) "
                    "VALUES ('te', 'tp', 0, 0, 0);"));
    // A NULL reference is allowed and is not checked against time_projects, so an entry can exist
    // without a project.
    ASSERT_TRUE(run("INSERT INTO time_entries (id, project_id, start_time, created_at, updated_at) "
                    "VALUES ('te2', NULL, 0, 0, 0);"));
    ASSERT_TRUE(
        run("INSERT INTO todo_lists (id, name, created_at, updated_at) VALUES ('l', 'n', 0, 0);"));
    // list_id is a plain column with no foreign key, so the database does not tie this item to
    // list 'l'.
    ASSERT_TRUE(run("INSERT INTO todo_items (id, list_id, title, created_at, updated_at) VALUES "
                    "('ti', 'l', 't', 0, 0);"));

    ASSERT_TRUE(run("DELETE FROM calendar_categories;"));
    // The event's key is ON DELETE CASCADE, so the event disappears with its category.
    EXPECT_EQ(count("SELECT count(*) FROM calendar_events;"), 0);
    ASSERT_TRUE(run("DELETE FROM time_projects;"));
    // Both entries survive: 'te' had its project cleared by SET NULL, and 'te2' never had one.
    // Recorded time is therefore kept when a project is deleted.
    EXPECT_EQ(count("SELECT count(*) FROM time_entries WHERE project_id IS NULL;"), 2);
    ASSERT_TRUE(run("DELETE FROM todo_lists;"));
    EXPECT_EQ(count("SELECT count(*) FROM todo_items WHERE list_id = 'l';"), 1);

    // References to rows that do not exist and duplicate keys are refused.
    const char *refused[] = {
        "INSERT INTO categories (id, project_id, name, created_at, updated_at) VALUES ('x', "
        "'none', 'n', 0, 0);",
        "INSERT INTO issues (id, project_id, identifier, issue_number, title, created_at, "
        "updated_at) VALUES ('x', 'none', 'X-1', 1, 't', 0, 0);",
        "INSERT INTO calendar_events (id, category_id, title, event_date, created_at, updated_at) "
        "VALUES ('x', 'none', 't', 'd', 0, 0);",
        "INSERT INTO time_entries (id, project_id, start_time, created_at, updated_at) VALUES "
        "('x', 'none', 0, 0, 0);",
    };
    // Each statement fills every NOT NULL column that has no default, so the unknown parent 'none'
    // is the only reason left for a refusal. The refusals depend on foreign keys being switched on
    // for the shared connection.
    for (const char *sql : refused)
        EXPECT_FALSE(run(sql)) << sql;

    // The accepted row that the next insert collides with. It also serves as the parent of the two
    // issues further down.
    ASSERT_TRUE(run("INSERT INTO projects (id, key, name, created_at, updated_at) VALUES ('a', "
                    "'K', 'A', 0, 0);"));
    // The ids differ, so it is the repeated key 'K' that is refused, not the primary key.
    EXPECT_FALSE(run("INSERT INTO projects (id, key, name, created_at, updated_at) VALUES ('b', "
                     "'K', 'B', 0, 0);"));
    // The first use of identifier 'K-1' is accepted.
    ASSERT_TRUE(run("INSERT INTO issues (id, project_id, identifier, issue_number, title, "
                    "created_at, updated_at) VALUES ('i1', 'a', 'K-1', 1, 't', 0, 0);"));
    // Again only the id differs from the accepted row. The repeated identifier is what fails:
    // issue_number has no UNIQUE constraint, so the same number alone would be accepted.
    EXPECT_FALSE(run("INSERT INTO issues (id, project_id, identifier, issue_number, title, "
                     "created_at, updated_at) VALUES ('i2', 'a', 'K-1', 1, 't', 0, 0);"));
    // Removes project 'a', and issue 'i1' with it through the cascade, so both tables are left
    // empty.
    ASSERT_TRUE(run("DELETE FROM projects;"));
}
