/*
 * Holds the SQL that creates the application's tables and indexes and hands it out as one ordered
 * list through texts(). Each constant is a complete script of one or more statements, and the
 * memos script is put together from two shared constants. Because every statement here says IF NOT
 * EXISTS, a table that is already stored keeps its old shape: a column added to a text reaches new
 * databases only, and existing ones need a migration as well. A new constant has no effect until
 * it is also listed in texts().
 */
#include "core/DatabaseSchema.h"

namespace DatabaseSchema {
namespace {

// Requirement projects; `key` is the prefix of the project's issue identifiers.
constexpr char kProjects[] = "CREATE TABLE IF NOT EXISTS projects (\n"
                             "    id TEXT PRIMARY KEY,\n"
                             "    key TEXT NOT NULL UNIQUE,\n"
                             "    name TEXT NOT NULL,\n"
                             "    description TEXT,\n"
                             "    color_hex TEXT DEFAULT 'D97B29',\n"
                             "    sort_order INTEGER DEFAULT 0,\n"
                             "    created_at REAL NOT NULL,\n"
                             "    updated_at REAL NOT NULL\n"
                             ");";

// Two-level issue categories; parent_id is null for a top-level category.
constexpr char kCategories[]
    = "CREATE TABLE IF NOT EXISTS categories (\n"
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
      ");";

// Deleting a project deletes its issues, while deleting a category keeps them and only clears the
// reference. With an issue in category A and its subcategory B, deleting A also deletes B through
// the cascade on parent_id, and both columns of the issue become null. These actions run only on
// connections that have foreign keys switched on. The table does not check that the subcategory
// belongs to the category. identifier is unique across all projects, whereas issue_number may
// repeat.
constexpr char kIssues[]
    = "CREATE TABLE IF NOT EXISTS issues (\n"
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
      ");";

// Runs after the texts of both tables, since CREATE INDEX fails when its table does not exist. The
// indexes on project and category columns also serve the foreign keys: when a parent row is
// deleted, SQLite looks up the rows that refer to it, and would otherwise scan the whole table
// each time.
constexpr char kRequirementIndexes[]
    = "CREATE INDEX IF NOT EXISTS idx_categories_project ON categories(project_id);\n"
      "CREATE INDEX IF NOT EXISTS idx_issues_project ON issues(project_id);\n"
      "CREATE INDEX IF NOT EXISTS idx_issues_category ON issues(category_id);\n"
      "CREATE INDEX IF NOT EXISTS idx_issues_subcategory ON issues(subcategory_id);\n"
      "CREATE INDEX IF NOT EXISTS idx_issues_identifier ON issues(identifier);";

// The index matches a list sorted by sort_order and then created_at, so SQLite can read it in
// order without a separate sort. Rows inserted without a sort_order all get 0 and fall back on
// their creation time: of two such rows created at 100 and 200, the one at 100 comes first.
constexpr char kQuickShortcuts[] = "CREATE TABLE IF NOT EXISTS quick_shortcuts (\n"
                                   "    id TEXT PRIMARY KEY,\n"
                                   "    name TEXT NOT NULL,\n"
                                   "    type TEXT NOT NULL,\n"
                                   "    target_path TEXT NOT NULL,\n"
                                   "    sort_order INTEGER DEFAULT 0,\n"
                                   "    custom_icon TEXT,\n"
                                   "    created_at REAL NOT NULL\n"
                                   ");\n"
                                   "CREATE INDEX IF NOT EXISTS idx_quick_shortcuts_order ON "
                                   "quick_shortcuts(sort_order ASC, created_at ASC);";

constexpr char kCalendarCategories[] = "CREATE TABLE IF NOT EXISTS calendar_categories (\n"
                                       "    id TEXT PRIMARY KEY,\n"
                                       "    name TEXT NOT NULL,\n"
                                       "    color_hex TEXT NOT NULL,\n"
                                       "    icon_name TEXT NOT NULL,\n"
                                       "    sort_order INTEGER DEFAULT 0,\n"
                                       "    created_at REAL NOT NULL,\n"
                                       "    updated_at REAL NOT NULL\n"
                                       ");";

// The event date and its two times are texts.
constexpr char kCalendarEvents[]
    = "CREATE TABLE IF NOT EXISTS calendar_events (\n"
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
      ");\n"
      "CREATE INDEX IF NOT EXISTS idx_calendar_events_date ON calendar_events(event_date);\n"
      "CREATE INDEX IF NOT EXISTS idx_calendar_events_category ON calendar_events(category_id);";

// is_system_inbox is an ordinary flag without a constraint: the table itself would accept several
// rows set to 1. The defaults for color and icon apply only when an insert leaves the column out;
// an explicit NULL is stored as NULL, so a reader has to expect it.
constexpr char kTodoLists[] = "CREATE TABLE IF NOT EXISTS todo_lists (\n"
                              "    id TEXT PRIMARY KEY,\n"
                              "    name TEXT NOT NULL,\n"
                              "    color_hex TEXT DEFAULT 'D97B29',\n"
                              "    icon_name TEXT DEFAULT 'folder.fill',\n"
                              "    sort_order INTEGER DEFAULT 0,\n"
                              "    is_system_inbox INTEGER DEFAULT 0,\n"
                              "    created_at REAL NOT NULL,\n"
                              "    updated_at REAL NOT NULL\n"
                              ");\n"
                              "CREATE INDEX IF NOT EXISTS idx_todo_lists_order ON "
                              "todo_lists(sort_order ASC, created_at ASC);";

// list_id is a plain reference that the todos feature maintains itself (no foreign key).
constexpr char kTodoItems[]
    = "CREATE TABLE IF NOT EXISTS todo_items (\n"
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
      ");\n"
      "CREATE INDEX IF NOT EXISTS idx_todo_items_list ON todo_items(list_id);\n"
      "CREATE INDEX IF NOT EXISTS idx_todo_items_completed ON todo_items(is_completed, due_date);";

// Time entries refer to this table with ON DELETE SET NULL, so deleting a project leaves its
// entries in place without a project.
constexpr char kTimeProjects[] = "CREATE TABLE IF NOT EXISTS time_projects (\n"
                                 "    id TEXT PRIMARY KEY,\n"
                                 "    name TEXT NOT NULL,\n"
                                 "    client TEXT DEFAULT '',\n"
                                 "    color_hex TEXT DEFAULT 'D97B29',\n"
                                 "    sort_order INTEGER DEFAULT 0,\n"
                                 "    created_at REAL NOT NULL,\n"
                                 "    updated_at REAL NOT NULL\n"
                                 ");\n"
                                 "CREATE INDEX IF NOT EXISTS idx_time_projects_order ON "
                                 "time_projects(sort_order ASC, created_at ASC);";

// project_id and end_time may both be null, so queries that join projects or compute with the end
// have to allow for that. Databases whose table lacks notes get it from kTimeEntriesNotes, and
// ALTER TABLE appends the column at the end instead of after description. The column order
// therefore differs between databases: name the columns in statements instead of relying on their
// position.
constexpr char kTimeEntries[]
    = "CREATE TABLE IF NOT EXISTS time_entries (\n"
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
      ");\n"
      "CREATE INDEX IF NOT EXISTS idx_time_entries_start ON time_entries(start_time DESC);\n"
      "CREATE INDEX IF NOT EXISTS idx_time_entries_project ON time_entries(project_id);";

// The whole tree is one JSON text, and node_count is a separate column that SQLite does not derive
// from it: whoever writes root_node_json has to write the count too, or it keeps its former value
// (1 for a row inserted without it).
constexpr char kMindmapDocuments[]
    = "CREATE TABLE IF NOT EXISTS mindmap_documents (\n"
      "    id TEXT PRIMARY KEY,\n"
      "    title TEXT NOT NULL,\n"
      "    root_node_json TEXT NOT NULL,\n"
      "    theme_id TEXT NOT NULL DEFAULT 'warmOrange',\n"
      "    node_count INTEGER DEFAULT 1,\n"
      "    created_at REAL NOT NULL,\n"
      "    updated_at REAL NOT NULL\n"
      ");\n"
      "CREATE INDEX IF NOT EXISTS idx_mindmaps_updated ON mindmap_documents(updated_at DESC);";

// Do not add columns called node_count or edge_count here: kRetiredListCounts finds them by name
// and would drop them again at start, with their contents. The same goes for an index named
// idx_flowcharts_list, which is among the retired ones.
constexpr char kFlowchartDocuments[]
    = "CREATE TABLE IF NOT EXISTS flowchart_documents (\n"
      "    id TEXT PRIMARY KEY,\n"
      "    title TEXT NOT NULL,\n"
      "    nodes_json TEXT NOT NULL DEFAULT '[]',\n"
      "    edges_json TEXT NOT NULL DEFAULT '[]',\n"
      "    theme_id TEXT NOT NULL DEFAULT 'classicLight',\n"
      "    created_at REAL NOT NULL,\n"
      "    updated_at REAL NOT NULL\n"
      ");\n"
      "CREATE INDEX IF NOT EXISTS idx_flowcharts_updated ON flowchart_documents(updated_at DESC);";

// element_count is likewise a retired name for this table, and idx_uidesign_list for its index.
// Both JSON columns have defaults that parse, an empty array and an empty object, so a row
// inserted with only its id, title and dates still holds readable JSON.
constexpr char kUiDesignDocuments[]
    = "CREATE TABLE IF NOT EXISTS ui_design_documents (\n"
      "    id TEXT PRIMARY KEY,\n"
      "    title TEXT NOT NULL,\n"
      "    elements_json TEXT NOT NULL DEFAULT '[]',\n"
      "    canvas_config_json TEXT NOT NULL DEFAULT '{}',\n"
      "    created_at REAL NOT NULL,\n"
      "    updated_at REAL NOT NULL\n"
      ");\n"
      "CREATE INDEX IF NOT EXISTS idx_uidesign_updated ON ui_design_documents(updated_at DESC);";

} // namespace

// The list is built on the first call and shared by all later ones. C++ makes that first
// initialization safe when several threads arrive at once, and the returned reference stays valid
// until static objects are destroyed at exit.
const QStringList &texts()
{
    // An index has to come after its table, either later in the same text or in a later entry, as
    // kRequirementIndexes does. The memos table and index are separate constants, so they are
    // joined here with the line feed that the other texts already contain between their
    // statements.
    static const QStringList all {
        QString::fromUtf8(kProjects),
        QString::fromUtf8(kCategories),
        QString::fromUtf8(kIssues),
        QString::fromUtf8(kRequirementIndexes),
        QString::fromUtf8(kMemosTable) + QLatin1Char('\n') + QString::fromUtf8(kMemosIndex),
        QString::fromUtf8(kQuickShortcuts),
        QString::fromUtf8(kCalendarCategories),
        QString::fromUtf8(kCalendarEvents),
        QString::fromUtf8(kTodoLists),
        QString::fromUtf8(kTodoItems),
        QString::fromUtf8(kTimeProjects),
        QString::fromUtf8(kTimeEntries),
        QString::fromUtf8(kMindmapDocuments),
        QString::fromUtf8(kFlowchartDocuments),
        QString::fromUtf8(kUiDesignDocuments),
    };
    return all;
}

} // namespace DatabaseSchema
