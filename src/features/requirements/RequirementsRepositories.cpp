#include "features/requirements/RequirementsRepositories.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "platform/Log.h"

#include <QHash>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr auto kComponent = "Requirements";

const char kSelectProjects[] = "SELECT id, key, name, description, color_hex, sort_order, "
                               "created_at, updated_at FROM projects ORDER BY sort_order ASC, "
                               "created_at ASC;";
const char kSelectProject[] = "SELECT id, key, name, description, color_hex, sort_order, "
                              "created_at, updated_at FROM projects WHERE id = ? LIMIT 1;";
const char kInsertProject[] = "INSERT INTO projects (id, key, name, description, color_hex, "
                              "sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?);";
const char kDeleteProject[] = "DELETE FROM projects WHERE id = ?;";
const char kReorderProject[]
    = "UPDATE projects SET sort_order = ?, updated_at = ? WHERE id = ?;";

const char kSelectCategories[]
    = "SELECT id, project_id, parent_id, name, description, sort_order, created_at, updated_at "
      "FROM categories WHERE project_id = ? ORDER BY sort_order ASC, created_at ASC;";
const char kInsertCategory[] = "INSERT INTO categories (id, project_id, parent_id, name, "
                               "description, sort_order, created_at, updated_at) VALUES (?, ?, "
                               "?, ?, ?, ?, ?, ?);";
const char kRenameCategory[] = "UPDATE categories SET name = ?, updated_at = ? WHERE id = ?;";
const char kDeleteCategory[] = "DELETE FROM categories WHERE id = ?;";

const char kMaxIssueNumber[]
    = "SELECT IFNULL(MAX(issue_number), 0) FROM issues WHERE project_id = ?;";
const char kSelectIssues[]
    = "SELECT id, project_id, category_id, subcategory_id, identifier, issue_number, title,\n"
      "       description_markdown, status, priority, assignee, estimate_points, due_date,\n"
      "       sort_order, created_at, updated_at\n"
      "FROM issues";
const char kInsertIssue[]
    = "INSERT INTO issues (\n"
      "    id, project_id, category_id, subcategory_id, identifier, issue_number, title,\n"
      "    description_markdown, status, priority, assignee, estimate_points, due_date,\n"
      "    sort_order, created_at, updated_at\n"
      ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
const char kUpdateIssue[]
    = "UPDATE issues SET\n"
      "    project_id = ?, category_id = ?, subcategory_id = ?, title = ?,\n"
      "    description_markdown = ?, status = ?, priority = ?, assignee = ?,\n"
      "    estimate_points = ?, due_date = ?, sort_order = ?, updated_at = ?\n"
      "WHERE id = ?;";
const char kUpdateStatus[] = "UPDATE issues SET status = ?, updated_at = ? WHERE id = ?;";
const char kUpdatePriority[] = "UPDATE issues SET priority = ?, updated_at = ? WHERE id = ?;";
const char kDeleteIssue[] = "DELETE FROM issues WHERE id = ?;";
const char kCountIssues[] = "SELECT COUNT(*) FROM issues;";

// A null QString binds NULL, which the NOT NULL columns refuse: texts bind as given, empty too.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// NULL for an absent or empty id.
QString optionalId(const std::optional<QString> &id)
{
    return hasId(id) ? *id : QString();
}

std::optional<QString> readOptionalId(const SqlStatement &statement, int column)
{
    if (statement.isNull(column))
        return std::nullopt;
    return statement.text(column);
}

// True when every listed column holds a value; else logs the skipped row.
bool hasRequiredTexts(const SqlStatement &statement, std::initializer_list<int> columns,
    const char *table)
{
    for (int column : columns) {
        if (statement.isNull(column)) {
            Log::warning(kComponent,
                QStringLiteral("跳过 %1 表中的一行：必填列为空 (id: %2)")
                    .arg(QLatin1String(table), statement.text(0)));
            return false;
        }
    }
    return true;
}

// The single-id statements of every store (deletes): true when the step ran to completion.
bool runSingleIdStatement(sqlite3 *db, const char *sql, const QString &id)
{
    SqlStatement statement(db, sql);
    if (!statement.isValid())
        return false;
    statement.bind(1, text(id));
    return statement.execute();
}

std::optional<DevProject> projectFromRow(const SqlStatement &row)
{
    if (!hasRequiredTexts(row, { 0, 1, 2 }, "projects"))
        return std::nullopt;
    DevProject project;
    project.id = row.text(0);
    project.key = row.text(1).toUpper();
    project.name = row.text(2);
    project.description = row.isNull(3) ? QString() : row.text(3);
    project.colorHex = row.isNull(4) ? QStringLiteral("D97B29") : row.text(4);
    project.sortOrder = int(row.integer(5));
    project.createdAt = Date { row.real(6) };
    project.updatedAt = Date { row.real(7) };
    return project;
}

std::optional<IssueCategory> categoryFromRow(const SqlStatement &row)
{
    if (!hasRequiredTexts(row, { 0, 1, 3 }, "categories"))
        return std::nullopt;
    IssueCategory category;
    category.id = row.text(0);
    category.projectId = row.text(1);
    category.parentId = readOptionalId(row, 2);
    category.name = row.text(3);
    category.description = row.isNull(4) ? QString() : row.text(4);
    category.sortOrder = int(row.integer(5));
    category.createdAt = Date { row.real(6) };
    category.updatedAt = Date { row.real(7) };
    return category;
}

// Reads the rows of kSelectIssues as they are stepped. The list is read on every keystroke of the
// board's search, so each value costs one call into SQLite (a text's NULL is its null pointer),
// the ids of projects and categories, which repeat from row to row, become one shared QString
// each, and status and priority are read once per distinct stored text.
class IssueRowReader final
{
public:
    explicit IssueRowReader(const SqlStatement &row)
        : m_row(row)
    {
    }

    std::optional<Issue> read()
    {
        const Bytes id = m_row.utf8(0);
        const Bytes projectId = m_row.utf8(1);
        const Bytes identifier = m_row.utf8(4);
        const Bytes title = m_row.utf8(6);
        const Bytes status = m_row.utf8(8);
        const Bytes priority = m_row.utf8(9);
        if (!id.data() || !projectId.data() || !identifier.data() || !title.data()
            || !status.data() || !priority.data()) {
            Log::warning(kComponent,
                QStringLiteral("跳过 %1 表中的一行：必填列为空 (id: %2)")
                    .arg(QLatin1String("issues"), string(id)));
            return std::nullopt;
        }
        Issue issue;
        issue.id = string(id);
        issue.projectId = shared(projectId);
        if (const Bytes category = m_row.utf8(2); category.data())
            issue.categoryId = shared(category);
        if (const Bytes subcategory = m_row.utf8(3); subcategory.data())
            issue.subcategoryId = shared(subcategory);
        issue.identifier = string(identifier);
        issue.issueNumber = int(m_row.integer(5));
        issue.title = string(title);
        issue.descriptionMarkdown = string(m_row.utf8(7));
        issue.status = cached(m_statuses, status, [](const QString &raw) {
            return issueStatusFromRaw(raw).value_or(IssueStatus::todo);
        });
        issue.priority = cached(m_priorities, priority, [](const QString &raw) {
            return issuePriorityFromRaw(raw).value_or(IssuePriority::none);
        });
        issue.assignee = string(m_row.utf8(10));
        issue.estimatePoints = int(m_row.integer(11));
        if (!m_row.isNull(12))
            issue.dueDate = Date { m_row.real(12) };
        issue.sortOrder = int(m_row.integer(13));
        issue.createdAt = Date { m_row.real(14) };
        issue.updatedAt = Date { m_row.real(15) };
        return issue;
    }

private:
    using Bytes = std::string_view; // a null data(): the value is NULL

    // NULL reads as empty text.
    static QString string(Bytes value)
    {
        return value.data() ? QString::fromUtf8(value.data(), qsizetype(value.size())) : QString();
    }

    QString shared(Bytes value) { return cached(m_ids, value, [](const QString &text) { return text; }); }

    template<typename T, typename Make>
    static T cached(QHash<QByteArray, T> &seen, Bytes value, Make make)
    {
        const auto found
            = seen.constFind(QByteArray::fromRawData(value.data(), qsizetype(value.size())));
        if (found != seen.cend())
            return *found;
        const T made = make(string(value));
        seen.insert(QByteArray(value.data(), qsizetype(value.size())), made);
        return made;
    }

    const SqlStatement &m_row;
    QHash<QByteArray, QString> m_ids;
    QHash<QByteArray, IssueStatus> m_statuses;
    QHash<QByteArray, IssuePriority> m_priorities;
};

// Highest issue number first, then the latest change; rows equal in both keep the order read.
// The list is ordered here rather than by the SELECT: SQLite's sorter copies every column of
// every row into it and cost more than the scan itself.
QList<Issue> byNumberThenChange(QList<Issue> issues)
{
    struct Key
    {
        int number;
        double changed;
        qsizetype at;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(issues.size()));
    for (qsizetype at = 0; at < issues.size(); ++at)
        keys.push_back({ issues[at].issueNumber, issues[at].updatedAt.secondsSince1970, at });
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return a.number != b.number ? a.number > b.number : a.changed > b.changed;
    });
    QList<Issue> ordered;
    ordered.reserve(issues.size());
    for (const Key &key : keys)
        ordered.append(std::move(issues[key.at]));
    return ordered;
}

void bindDueDate(SqlStatement &statement, int index, const std::optional<Date> &dueDate)
{
    if (dueDate)
        statement.bind(index, dueDate->secondsSince1970);
    else
        statement.bindNull(index);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Projects

ProjectRepository &ProjectRepository::shared()
{
    static ProjectRepository repository(DatabaseManager::shared());
    return repository;
}

ProjectRepository::ProjectRepository(DatabaseManager &databaseManager)
    : m_db(databaseManager)
{
}

QList<DevProject> ProjectRepository::fetchProjects() const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return {};
    return m_db.dbQueue.sync([&] {
        QList<DevProject> projects;
        SqlStatement statement(db, kSelectProjects);
        if (!statement.isValid())
            return projects;
        while (statement.step()) {
            if (auto project = projectFromRow(statement))
                projects.append(std::move(*project));
        }
        return projects;
    });
}

std::optional<DevProject> ProjectRepository::fetchProject(const QString &id) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return std::nullopt;
    return m_db.dbQueue.sync([&]() -> std::optional<DevProject> {
        SqlStatement statement(db, kSelectProject);
        if (!statement.isValid())
            return std::nullopt;
        statement.bind(1, text(id));
        if (!statement.step())
            return std::nullopt;
        return projectFromRow(statement);
    });
}

bool ProjectRepository::insertProject(const DevProject &project) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    return m_db.dbQueue.sync([&] {
        SqlStatement statement(db, kInsertProject);
        if (!statement.isValid())
            return false;
        statement.bind(1, text(project.id))
            .bind(2, text(project.key).toUpper())
            .bind(3, text(project.name))
            .bind(4, text(project.description))
            .bind(5, text(project.colorHex))
            .bind(6, project.sortOrder)
            .bind(7, project.createdAt.secondsSince1970)
            .bind(8, project.updatedAt.secondsSince1970);
        return statement.execute();
    });
}

bool ProjectRepository::deleteProject(const QString &id) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    return m_db.dbQueue.sync([&] { return runSingleIdStatement(db, kDeleteProject, id); });
}

bool ProjectRepository::reorderProjects(const QList<DevProject> &projects) const
{
    if (projects.isEmpty())
        return true;
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    const double now = Date::now().secondsSince1970;
    return m_db.dbQueue.sync([&] {
        SqlStatement begin(db, "BEGIN IMMEDIATE;");
        if (!begin.isValid() || !begin.execute())
            return false;
        bool ok = true;
        SqlStatement update(db, kReorderProject);
        ok = update.isValid();
        for (qsizetype i = 0; ok && i < projects.size(); ++i) {
            update.reset();
            update.bind(1, int(i + 1)).bind(2, now).bind(3, text(projects[i].id));
            ok = update.execute();
        }
        if (ok) {
            SqlStatement commit(db, "COMMIT;");
            if (commit.isValid() && commit.execute())
                return true;
        }
        SqlStatement rollback(db, "ROLLBACK;");
        if (rollback.isValid())
            rollback.execute();
        return false;
    });
}

// ---------------------------------------------------------------------------------------------
// Categories

CategoryRepository &CategoryRepository::shared()
{
    static CategoryRepository repository(DatabaseManager::shared());
    return repository;
}

CategoryRepository::CategoryRepository(DatabaseManager &databaseManager)
    : m_db(databaseManager)
{
}

QList<IssueCategory> CategoryRepository::fetchCategories(const QString &projectId) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return {};
    const QList<IssueCategory> rows = m_db.dbQueue.sync([&] {
        QList<IssueCategory> read;
        SqlStatement statement(db, kSelectCategories);
        if (!statement.isValid())
            return read;
        statement.bind(1, text(projectId));
        while (statement.step()) {
            if (auto category = categoryFromRow(statement))
                read.append(std::move(*category));
        }
        return read;
    });
    return tree(rows);
}

QList<IssueCategory> CategoryRepository::tree(const QList<IssueCategory> &rows)
{
    QList<IssueCategory> topLevel;
    QList<IssueCategory> children;
    for (const IssueCategory &row : rows) {
        if (row.parentId)
            children.append(row);
        else
            topLevel.append(row);
    }
    const auto bySortOrder
        = [](const IssueCategory &a, const IssueCategory &b) { return a.sortOrder < b.sortOrder; };
    for (IssueCategory &category : topLevel) {
        for (const IssueCategory &child : children) {
            if (*child.parentId == category.id)
                category.subcategories.append(child);
        }
        std::stable_sort(category.subcategories.begin(), category.subcategories.end(), bySortOrder);
    }
    std::stable_sort(topLevel.begin(), topLevel.end(), bySortOrder);
    return topLevel;
}

bool CategoryRepository::insertCategory(const IssueCategory &category) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    return m_db.dbQueue.sync([&] {
        SqlStatement statement(db, kInsertCategory);
        if (!statement.isValid())
            return false;
        statement.bind(1, text(category.id))
            .bind(2, text(category.projectId))
            .bind(3, optionalId(category.parentId))
            .bind(4, text(category.name))
            .bind(5, text(category.description))
            .bind(6, category.sortOrder)
            .bind(7, category.createdAt.secondsSince1970)
            .bind(8, category.updatedAt.secondsSince1970);
        return statement.execute();
    });
}

bool CategoryRepository::renameCategory(const QString &id, const QString &name) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    const double now = Date::now().secondsSince1970;
    return m_db.dbQueue.sync([&] {
        SqlStatement statement(db, kRenameCategory);
        if (!statement.isValid())
            return false;
        statement.bind(1, text(name)).bind(2, now).bind(3, text(id));
        return statement.execute();
    });
}

bool CategoryRepository::deleteCategory(const QString &id) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    return m_db.dbQueue.sync([&] { return runSingleIdStatement(db, kDeleteCategory, id); });
}

// ---------------------------------------------------------------------------------------------
// Issues

IssueRepository &IssueRepository::shared()
{
    static IssueRepository repository(DatabaseManager::shared(), ProjectRepository::shared());
    return repository;
}

IssueRepository::IssueRepository(DatabaseManager &databaseManager, ProjectRepository &projects)
    : m_db(databaseManager)
    , m_projects(projects)
{
}

std::pair<QString, int> IssueRepository::nextIssueIdentifier(const QString &projectId) const
{
    const std::optional<DevProject> project = m_projects.fetchProject(projectId);
    sqlite3 *db = m_db.db();
    if (!project || !db)
        return { QStringLiteral("DEV-1"), 1 };
    const qint64 maximum = m_db.dbQueue.sync([&]() -> qint64 {
        SqlStatement statement(db, kMaxIssueNumber);
        if (!statement.isValid())
            return 0;
        statement.bind(1, text(projectId));
        return statement.step() ? statement.integer(0) : 0;
    });
    const int number = int(maximum + 1);
    return { project->key + QLatin1Char('-') + QString::number(number), number };
}

QString IssueRepository::likePattern(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 8);
    pattern.append(QLatin1Char('%'));
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern.append(QLatin1Char('\\'));
        pattern.append(c);
    }
    pattern.append(QLatin1Char('%'));
    return pattern;
}

QList<Issue> IssueRepository::searchIssues(const std::optional<QString> &projectId,
    const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId,
    std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
    const QString &searchText) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return {};
    QStringList conditions;
    QStringList bindings;
    if (hasId(projectId)) {
        conditions << QStringLiteral("project_id = ?");
        bindings << *projectId;
    }
    if (hasId(categoryId)) {
        conditions << QStringLiteral("category_id = ?");
        bindings << *categoryId;
    }
    if (hasId(subcategoryId)) {
        conditions << QStringLiteral("subcategory_id = ?");
        bindings << *subcategoryId;
    }
    if (status) {
        conditions << QStringLiteral("status = ?");
        bindings << rawValue(*status);
    }
    if (priority) {
        conditions << QStringLiteral("priority = ?");
        bindings << rawValue(*priority);
    }
    const QString trimmed = searchText.trimmed();
    if (!trimmed.isEmpty()) {
        conditions << QStringLiteral("(title LIKE ? ESCAPE '\\' OR identifier LIKE ? ESCAPE '\\' "
                                     "OR description_markdown LIKE ? ESCAPE '\\')");
        const QString pattern = likePattern(trimmed);
        bindings << pattern << pattern << pattern;
    }
    QString sql = QString::fromLatin1(kSelectIssues);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QLatin1Char(';');

    return byNumberThenChange(m_db.dbQueue.sync([&] {
        QList<Issue> issues;
        SqlStatement statement(db, sql);
        if (!statement.isValid())
            return issues;
        for (qsizetype i = 0; i < bindings.size(); ++i)
            statement.bind(int(i + 1), bindings[i]);
        IssueRowReader reader(statement);
        while (statement.step()) {
            if (auto issue = reader.read())
                issues.append(std::move(*issue));
        }
        return issues;
    }));
}

bool IssueRepository::insertIssue(const Issue &issue) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    return m_db.dbQueue.sync([&] {
        SqlStatement statement(db, kInsertIssue);
        if (!statement.isValid())
            return false;
        statement.bind(1, text(issue.id))
            .bind(2, text(issue.projectId))
            .bind(3, optionalId(issue.categoryId))
            .bind(4, optionalId(issue.subcategoryId))
            .bind(5, text(issue.identifier))
            .bind(6, issue.issueNumber)
            .bind(7, text(issue.title))
            .bind(8, text(issue.descriptionMarkdown))
            .bind(9, rawValue(issue.status))
            .bind(10, rawValue(issue.priority))
            .bind(11, text(issue.assignee))
            .bind(12, issue.estimatePoints);
        bindDueDate(statement, 13, issue.dueDate);
        statement.bind(14, issue.sortOrder)
            .bind(15, issue.createdAt.secondsSince1970)
            .bind(16, issue.updatedAt.secondsSince1970);
        return statement.execute();
    });
}

bool IssueRepository::updateIssue(const Issue &issue) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    const double now = Date::now().secondsSince1970;
    return m_db.dbQueue.sync([&] {
        SqlStatement statement(db, kUpdateIssue);
        if (!statement.isValid())
            return false;
        statement.bind(1, text(issue.projectId))
            .bind(2, optionalId(issue.categoryId))
            .bind(3, optionalId(issue.subcategoryId))
            .bind(4, text(issue.title))
            .bind(5, text(issue.descriptionMarkdown))
            .bind(6, rawValue(issue.status))
            .bind(7, rawValue(issue.priority))
            .bind(8, text(issue.assignee))
            .bind(9, issue.estimatePoints);
        bindDueDate(statement, 10, issue.dueDate);
        statement.bind(11, issue.sortOrder).bind(12, now).bind(13, text(issue.id));
        return statement.execute();
    });
}

namespace {

bool updateOneColumn(DatabaseManager &database, const char *sql, const QString &value,
    const QString &id)
{
    sqlite3 *db = database.db();
    if (!db)
        return false;
    const double now = Date::now().secondsSince1970;
    return database.dbQueue.sync([&] {
        SqlStatement statement(db, sql);
        if (!statement.isValid())
            return false;
        statement.bind(1, value).bind(2, now).bind(3, text(id));
        return statement.execute();
    });
}

} // namespace

bool IssueRepository::updateStatus(const QString &id, IssueStatus status) const
{
    return updateOneColumn(m_db, kUpdateStatus, rawValue(status), id);
}

bool IssueRepository::updatePriority(const QString &id, IssuePriority priority) const
{
    return updateOneColumn(m_db, kUpdatePriority, rawValue(priority), id);
}

bool IssueRepository::deleteIssue(const QString &id) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return false;
    return m_db.dbQueue.sync([&] { return runSingleIdStatement(db, kDeleteIssue, id); });
}

int IssueRepository::countIssues() const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return 0;
    return m_db.dbQueue.sync([&] {
        SqlStatement statement(db, kCountIssues);
        if (!statement.isValid() || !statement.step())
            return 0;
        return int(statement.integer(0));
    });
}
