/*
 * Keeps projects, categories and issues in SQLite and reads them back as plain records. Methods
 * that reach the database give a fallback result when there is no connection and run their
 * statements inside dbQueue.sync. Issue lists share one path: issueQuery builds the SQL with its
 * values, readIssues binds and steps it, IssueRowReader turns rows into records, and
 * orderByNumberThenChange sorts them. readBoard runs that path together with the count and the
 * category trees in one transaction. Columns and parameters are addressed by number, so an SQL
 * text and the code that reads or binds it must change together.
 */
#include "features/requirements/RequirementsRepositories.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr auto kComponent = "Requirements";

// projectFromRow reads these columns by position, 0 for id to 7 for updated_at. kSelectProject
// lists the same eight in the same order because it shares that function.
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

// categoryFromRow reads these by position. created_at settles equal sort_order values, and the
// stable sorts in CategoryRepository::tree keep that order.
const char kSelectCategories[]
    = "SELECT id, project_id, parent_id, name, description, sort_order, created_at, updated_at "
      "FROM categories WHERE project_id = ? ORDER BY sort_order ASC, created_at ASC;";
const char kInsertCategory[] = "INSERT INTO categories (id, project_id, parent_id, name, "
                               "description, sort_order, created_at, updated_at) VALUES (?, ?, "
                               "?, ?, ?, ?, ?, ?);";
const char kRenameCategory[] = "UPDATE categories SET name = ?, updated_at = ? WHERE id = ?;";
const char kDeleteCategory[] = "DELETE FROM categories WHERE id = ?;";

// MAX over no rows is NULL; IFNULL makes it 0, so the first issue of a project gets number 1.
const char kMaxIssueNumber[]
    = "SELECT IFNULL(MAX(issue_number), 0) FROM issues WHERE project_id = ?;";
// The column numbers in IssueRowReader::appendTo count along this list: 7 is description_markdown
// and 15 is updated_at. There is no closing semicolon because issueQuery and readIssue append
// their own WHERE clause.
const char kSelectIssues[]
    = "SELECT id, project_id, category_id, subcategory_id, identifier, issue_number, title,\n"
      "       description_markdown, status, priority, assignee, estimate_points, due_date,\n"
      "       sort_order, created_at, updated_at\n"
      "FROM issues";
// The board's list: kSelectIssues without the description.
const char kSelectBoardIssues[]
    = "SELECT id, project_id, category_id, subcategory_id, identifier, issue_number, title,\n"
      "       status, priority, assignee, estimate_points, due_date,\n"
      "       sort_order, created_at, updated_at\n"
      "FROM issues";
// insertIssue binds these sixteen placeholders by number, in the order of the column list.
const char kInsertIssue[]
    = "INSERT INTO issues (\n"
      "    id, project_id, category_id, subcategory_id, identifier, issue_number, title,\n"
      "    description_markdown, status, priority, assignee, estimate_points, due_date,\n"
      "    sort_order, created_at, updated_at\n"
      ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
// Twelve values and then the id as parameter 13. The variant below lacks the description, so its
// id is parameter 12; updateIssue bridges the difference with an offset.
const char kUpdateIssue[]
    = "UPDATE issues SET\n"
      "    project_id = ?, category_id = ?, subcategory_id = ?, title = ?,\n"
      "    description_markdown = ?, status = ?, priority = ?, assignee = ?,\n"
      "    estimate_points = ?, due_date = ?, sort_order = ?, updated_at = ?\n"
      "WHERE id = ?;";
// kUpdateIssue for a record read without its description: the stored one stays.
const char kUpdateIssueKeepingDescription[]
    = "UPDATE issues SET\n"
      "    project_id = ?, category_id = ?, subcategory_id = ?, title = ?,\n"
      "    status = ?, priority = ?, assignee = ?,\n"
      "    estimate_points = ?, due_date = ?, sort_order = ?, updated_at = ?\n"
      "WHERE id = ?;";
const char kUpdateStatus[] = "UPDATE issues SET status = ?, updated_at = ? WHERE id = ?;";
const char kUpdatePriority[] = "UPDATE issues SET priority = ?, updated_at = ? WHERE id = ?;";
const char kDeleteIssue[] = "DELETE FROM issues WHERE id = ?;";
const char kCountIssues[] = "SELECT COUNT(*) FROM issues;";

// A null QString binds NULL, which the NOT NULL columns refuse: texts bind as given, empty too.
QString text(const QString &value)
{
    // A field never assigned in a record is a null QString, although it compares equal to an empty
    // one. isNull tells them apart where isEmpty would not.
    return value.isNull() ? QStringLiteral("") : value;
}

// NULL for an absent or empty id.
QString optionalId(const std::optional<QString> &id)
{
    // An empty id must not reach the table as text: '' would be a value in the column, not the
    // absence of one, and readOptionalId would give it back as a present id.
    return hasId(id) ? *id : QString();
}

// Only NULL becomes an absent id. A stored empty text comes back as a present but empty one, which
// hasId counts as none.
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
            // The log names the row by column 0, so a SELECT checked with this function has to
            // list id first.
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
    // sql must have exactly one placeholder, the id. A delete that matches no row still runs to
    // completion and so gives true.
    SqlStatement statement(db, sql);
    if (!statement.isValid())
        return false;
    statement.bind(1, text(id));
    return statement.execute();
}

// Column numbers follow kSelectProjects. A NULL id, key or name drops the row, while a NULL
// description or colour is replaced by an empty text or by the same default colour that DevProject
// starts with.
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

// Column numbers follow kSelectCategories. Column 2, parent_id, is left out of the required ones
// because NULL there is how a top-level category is stored.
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

// Reads the rows of kSelectIssues (or of the board's columns, without the description) as they
// are stepped. The board's list is read on every keystroke of its search, so each value costs
// one call into SQLite (a text's NULL is its null pointer), the ids of projects and categories,
// which repeat from row to row, become one shared QString each, and status and priority are
// worked out once per distinct stored text.
class IssueRowReader final
{
public:
    // Only the statement's handle is kept, so the SqlStatement must outlive the reader. appendTo
    // reads whichever row the last step() made current, and the caches below carry over from row
    // to row, which is why one reader serves a whole result.
    IssueRowReader(const SqlStatement &row, bool withDescription)
        : m_row(row.handle())
        , m_afterTitle(withDescription ? 0 : 1)
    {
    }

    // Appends the row to issues; false (and a line in the log) when a NOT NULL text is NULL.
    bool appendTo(QList<Issue> &issues)
    {
        // These views point into memory owned by SQLite and end with the next step(), so whatever
        // is kept has to be copied into the record before this method returns.
        const Bytes id = utf8(0);
        const Bytes projectId = utf8(1);
        const Bytes identifier = utf8(4);
        const Bytes title = utf8(6);
        // column() shifts what follows the title: with the description among the columns status is
        // 8, without it 7.
        const Bytes status = utf8(column(8));
        const Bytes priority = utf8(column(9));
        // The test is on data(), not on size(): an empty title has length 0 but a non-null pointer
        // and is accepted. It comes before emplace_back, so a skipped row leaves no half-filled
        // Issue in the list.
        if (!id.data() || !projectId.data() || !identifier.data() || !title.data()
            || !status.data() || !priority.data()) {
            Log::warning(kComponent,
                QStringLiteral("跳过 %1 表中的一行：必填列为空 (id: %2)")
                    .arg(QLatin1String("issues"), string(id)));
            return false;
        }
        // Filled where it stays: an Issue is large, and moving it costs more than reading it.
        Issue &issue = issues.emplace_back();
        issue.id = string(id);
        issue.projectId = shared(projectId);
        // A NULL leaves the optional absent. The check is also needed because shared() expects a
        // value that is not NULL.
        if (const Bytes category = utf8(2); category.data())
            issue.categoryId = shared(category);
        if (const Bytes subcategory = utf8(3); subcategory.data())
            issue.subcategoryId = shared(subcategory);
        issue.identifier = string(identifier);
        issue.issueNumber = int(integer(5));
        issue.title = string(title);
        // descriptionRead starts out true, so only the list without descriptions has to clear it.
        // updateIssue looks at this flag to decide whether the description is written.
        if (m_afterTitle == 0)
            issue.descriptionMarkdown = string(utf8(7));
        else
            issue.descriptionRead = false;
        issue.status = known(m_statuses, status, [](const QString &raw) {
            return issueStatusFromRaw(raw).value_or(IssueStatus::todo);
        });
        issue.priority = known(m_priorities, priority, [](const QString &raw) {
            return issuePriorityFromRaw(raw).value_or(IssuePriority::none);
        });
        issue.assignee = string(utf8(column(10)));
        issue.estimatePoints = int(integer(column(11)));
        // SQLite reads NULL as 0.0, which would turn an issue without a due date into one due at
        // the start of 1970. Hence the separate test.
        if (!isNull(column(12)))
            issue.dueDate = Date { real(column(12)) };
        issue.sortOrder = int(integer(column(13)));
        issue.createdAt = Date { real(column(14)) };
        issue.updatedAt = Date { real(column(15)) };
        return true;
    }

private:
    using Bytes = std::string_view; // a null data(): the value is NULL

    // The column of kSelectIssues' index in the statement read.
    int column(int full) const { return full > 7 ? full - m_afterTitle : full; }

    // The values of the current row. Each is taken as the row's value object once, rather
    // than asked for by text and by length (every sqlite3_column_* call does the statement's
    // bookkeeping again). The object is used at once on the database queue's thread, the one
    // that steps the statement.
    Bytes utf8(int column) const
    {
        // The text is asked for before the length. sqlite3_value_text may first convert the value,
        // for instance a number, to UTF-8, and sqlite3_value_bytes then gives the length of that
        // converted text.
        sqlite3_value *value = sqlite3_column_value(m_row, column);
        const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
        if (!data)
            return {};
        return Bytes(data, size_t(sqlite3_value_bytes(value)));
    }
    // SQLite gives 0 for NULL here and 0.0 in real(), so numeric columns need no test unless NULL
    // has a meaning of its own.
    qint64 integer(int column) const { return sqlite3_column_int64(m_row, column); }
    double real(int column) const { return sqlite3_column_double(m_row, column); }
    // To be asked before the column is read as something else: after a conversion SQLite leaves
    // the reported type undefined.
    bool isNull(int column) const { return sqlite3_column_type(m_row, column) == SQLITE_NULL; }

    // NULL reads as empty text.
    static QString string(Bytes value)
    {
        return value.data() ? QString::fromUtf8(value.data(), qsizetype(value.size())) : QString();
    }

    QString shared(Bytes value)
    {
        // fromRawData wraps SQLite's bytes without copying them, so finding an id seen before
        // allocates nothing. Such a key serves for the lookup only, since its bytes do not survive
        // the next step().
        const auto found
            = m_ids.constFind(QByteArray::fromRawData(value.data(), qsizetype(value.size())));
        if (found != m_ids.cend())
            return *found;
        // QString shares its data implicitly: a thousand issues of one project refer to a single
        // copy of the project's id.
        const QString made = string(value);
        // This QByteArray constructor copies the bytes, so the stored key does not depend on the
        // current row.
        m_ids.insert(QByteArray(value.data(), qsizetype(value.size())), made);
        return made;
    }

    // A status or priority of the stored text. A handful of texts occur, so they are compared
    // in a short list rather than hashed; texts that no case has beyond that are worked out
    // each time.
    template<typename T, typename Make>
    static T known(std::vector<std::pair<QByteArray, T>> &seen, Bytes value, Make make)
    {
        // Sizes are compared first, so memcmp stays within both texts and a text that is merely
        // the beginning of another does not match.
        for (const auto &[bytes, made] : seen) {
            if (size_t(bytes.size()) == value.size()
                && std::memcmp(bytes.constData(), value.data(), value.size()) == 0)
                return made;
        }
        const T made = make(string(value));
        // The limit keeps the scan short when a table holds many odd texts. The seventeenth
        // distinct text is still converted correctly, only anew for each row that has it.
        if (seen.size() < 16)
            seen.emplace_back(QByteArray(value.data(), qsizetype(value.size())), made);
        return made;
    }

    sqlite3_stmt *const m_row;
    const int m_afterTitle; // 1 when the description is not among the columns
    // Keyed by the UTF-8 bytes. Ids of projects, categories and subcategories share this one map,
    // since the cached QString depends on the text alone.
    QHash<QByteArray, QString> m_ids;
    std::vector<std::pair<QByteArray, IssueStatus>> m_statuses;
    std::vector<std::pair<QByteArray, IssuePriority>> m_priorities;
};

// Highest issue number first, then the latest change; rows equal in both keep the order read.
// The list is ordered here rather than by the SELECT: SQLite's sorter copies every column of
// every row into it and cost more than the scan itself. The rows are moved within the list:
// rows read in the order they were stored (numbers rising) are only turned round, and no
// second list of every issue is made.
void orderByNumberThenChange(QList<Issue> &issues)
{
    // What the order depends on, with the row's index in the list as read. Sorting moves these
    // small keys instead of whole issues.
    struct Key
    {
        int number;
        double changed;
        qsizetype at;
    };
    const auto before = [](const Key &a, const Key &b) {
        // Number 12 changed at 100 comes before number 12 changed at 90, and both come before
        // number 11 whenever that was changed. Equal keys give false both ways, as the standard
        // sorting algorithms require.
        return a.number != b.number ? a.number > b.number : a.changed > b.changed;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(issues.size()));
    for (qsizetype at = 0; at < issues.size(); ++at)
        keys.push_back({ issues[at].issueNumber, issues[at].updatedAt.secondsSince1970, at });
    // Lists of no row or one row end here too.
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return;
    // Strictly rising: no two rows are equal, so turning the list round is the order.
    const bool rising = std::adjacent_find(keys.begin(), keys.end(),
                            [&](const Key &a, const Key &b) { return !before(b, a); })
        == keys.end();
    // The search above looks for neighbours where the second does not belong strictly before the
    // first. Numbers 1, 2, 3 have no such pair and become 3, 2, 1. Two fully equal neighbours do
    // form one and go on to the stable sort, because turning the list round would swap them.
    if (rising) {
        std::reverse(issues.begin(), issues.end());
        return;
    }
    // From here on the at values are a permutation of the list's positions, which the loop below
    // relies on to end each cycle.
    std::stable_sort(keys.begin(), keys.end(), before);
    // Position i takes the row read at keys[i].at: each cycle of the permutation is followed
    // once, holding one row aside.
    std::vector<bool> placed(keys.size(), false);
    // Take rows A, B, C and sorted keys whose at values are 2, 0, 1. A is held aside, position 0
    // takes C, position 2 takes B, and position 1 takes the held A, giving C, A, B. Position 1 and
    // position 2 are then marked and passed over.
    for (size_t start = 0; start < keys.size(); ++start) {
        // Either an earlier cycle has filled this position or the row already stands where it
        // belongs.
        if (placed[start] || size_t(keys[start].at) == start) {
            placed[start] = true;
            continue;
        }
        Issue held = std::move(issues[qsizetype(start)]);
        size_t position = start;
        while (true) {
            placed[position] = true;
            const size_t from = size_t(keys[position].at);
            // The cycle is back at its start, whose row was moved out into held before the loop,
            // so the last gap is filled from there and not from the list.
            if (from == start) {
                issues[qsizetype(position)] = std::move(held);
                break;
            }
            issues[qsizetype(position)] = std::move(issues[qsizetype(from)]);
            position = from;
        }
    }
}

// The categories of one project as kSelectCategories reads them; the statement may have run.
QList<IssueCategory> readCategoryRows(SqlStatement &statement, const QString &projectId)
{
    QList<IssueCategory> read;
    if (!statement.isValid())
        return read;
    // readBoard passes the same prepared statement once per project, and SQLite takes a new
    // binding only after the previous run is reset.
    statement.reset();
    statement.bind(1, text(projectId));
    while (statement.step()) {
        // A row that categoryFromRow rejects is left out and the reading goes on with the next
        // one.
        if (auto category = categoryFromRow(statement))
            read.append(std::move(*category));
    }
    return read;
}

// The SELECT of the issues matching the filters: an empty id counts as none, a blank search
// text as no search.
IssueRepository::Query issueQuery(const char *select, const std::optional<QString> &projectId,
    const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId,
    std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
    const QString &searchText)
{
    // The two lists grow side by side, so the nth placeholder in the SQL takes the nth value. A
    // new filter has to append to both at the same point.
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
    // The trimmed text is also the one searched for: login with blanks around it gives the pattern
    // %login%.
    const QString trimmed = searchText.trimmed();
    if (!trimmed.isEmpty()) {
        // The condition may name description_markdown even when the SELECT does not return it, so
        // the board's list searches descriptions it never reads. In the SQL each escape is a
        // single backslash.
        conditions << QStringLiteral("(title LIKE ? ESCAPE '\\' OR identifier LIKE ? ESCAPE '\\' "
                                     "OR description_markdown LIKE ? ESCAPE '\\')");
        const QString pattern = IssueRepository::likePattern(trimmed);
        // One condition but three placeholders, so the pattern is added three times.
        bindings << pattern << pattern << pattern;
    }
    // With a project and a status given, the text ends in WHERE project_id = ? AND status = ?; and
    // the values are the project's id and the raw status. Without filters only the semicolon is
    // added.
    QString sql = QString::fromLatin1(select);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QLatin1Char(';');
    return { sql, bindings };
}

// The issues of the query in the order of orderByNumberThenChange; call inside the queue.
// expected: how many rows there may be (room is made for them at once).
QList<Issue> readIssues(
    sqlite3 *db, const IssueRepository::Query &query, bool withDescription, qsizetype expected)
{
    QList<Issue> issues;
    SqlStatement statement(db, query.sql);
    if (!statement.isValid())
        return issues;
    // SQLite numbers parameters from 1, the list from 0.
    for (qsizetype i = 0; i < query.values.size(); ++i)
        statement.bind(int(i + 1), query.values[i]);
    // This only makes room. readBoard passes the count of all issues, which no filter can exceed;
    // searchIssues passes 0 and lets the list grow.
    issues.reserve(expected);
    IssueRowReader reader(statement, withDescription);
    while (statement.step())
        reader.appendTo(issues);
    orderByNumberThenChange(issues);
    return issues;
}

int countIssueRows(sqlite3 *db)
{
    SqlStatement statement(db, kCountIssues);
    // A count that cannot be read gives 0, the same as an empty table.
    if (!statement.isValid() || !statement.step())
        return 0;
    return int(statement.integer(0));
}

// The stored issue with its description, inside the queue.
std::optional<Issue> readIssue(sqlite3 *db, const QString &id)
{
    // The joined text is a temporary that exists only until this statement's construction is
    // finished.
    SqlStatement statement(db, (QByteArray(kSelectIssues) + " WHERE id = ? LIMIT 1;").constData());
    if (!statement.isValid())
        return std::nullopt;
    statement.bind(1, text(id));
    QList<Issue> found;
    IssueRowReader reader(statement, true);
    // found stays empty when no row has the id and also when the row lacks a required text; both
    // give nullopt.
    if (statement.step())
        reader.appendTo(found);
    if (found.isEmpty())
        return std::nullopt;
    return found.takeFirst();
}

// An absent date is stored as NULL, the value that IssueRowReader turns back into an absent one.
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
    // The return type is written out because the lambda returns both nullopt and an optional, from
    // which no common type can be deduced.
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
        // The numbers follow the column list of kInsertProject. Texts pass through text(), so a
        // field never set is stored as '' and not as NULL.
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
        // IMMEDIATE asks for the write lock at once, so a lock held by another connection shows
        // here, before any position is changed. A failure returns directly, as there is no
        // transaction to roll back.
        SqlStatement begin(db, "BEGIN IMMEDIATE;");
        if (!begin.isValid() || !begin.execute())
            return false;
        bool ok = true;
        SqlStatement update(db, kReorderProject);
        ok = update.isValid();
        // The first failed update ends the loop. Positions start at 1, so three projects get 1, 2
        // and 3.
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
        // Reached after a failed update or a failed COMMIT. Without it the connection could stay
        // inside the transaction, and SQLite would refuse the next BEGIN.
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
    // Only the reading needs the queue; the tree is built from the rows afterwards, on the calling
    // thread.
    const QList<IssueCategory> rows = m_db.dbQueue.sync([&] {
        SqlStatement statement(db, kSelectCategories);
        return readCategoryRows(statement, projectId);
    });
    return tree(rows);
}

// Rows A, B with parent A, and C become A holding B, followed by C. The tree has two levels: a
// child is attached only to a top-level row of the same list, so a row whose parent is not one of
// those does not appear in the result.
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
        // Rows of equal sortOrder keep the order in which they were passed, here and for the top
        // level below.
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
        // parentId goes through optionalId because tree() takes a row for top level only when its
        // parent is absent. An empty text in the column would make the category a child without a
        // parent.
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
    // A rename also moves updated_at; the other columns stay as stored.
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
    // True also when no category has the id.
    return m_db.dbQueue.sync([&] { return runSingleIdStatement(db, kDeleteCategory, id); });
}

// ---------------------------------------------------------------------------------------------
// Issues

IssueRepository &IssueRepository::shared()
{
    // ProjectRepository::shared() is completed before this object is constructed, and C++ destroys
    // statics in reverse order, so m_projects stays valid for this repository's whole life.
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
    // fetchProject enters the queue by itself, so it is called before this method's own sync and
    // not inside it.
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
    // With 1, 2 and 5 stored under the key DEV the result is DEV-6 and 6: gaps are not filled.
    // Nothing is reserved, so a second call before the issue is inserted gives the same number.
    const int number = int(maximum + 1);
    return { project->key + QLatin1Char('-') + QString::number(number), number };
}

QString IssueRepository::likePattern(const QString &text)
{
    QString pattern;
    // Room for the two outer signs and six escapes; a text with more of them just makes the string
    // grow.
    pattern.reserve(text.size() + 8);
    pattern.append(QLatin1Char('%'));
    for (QChar c : text) {
        // The text 50%_a becomes %50\%\_a%. The backslash has to be escaped as well, or one at the
        // end of the text would turn the closing % into an ordinary character.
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
    // Building the query needs no database, so it is done before entering the queue.
    const Query query = issueQuery(
        kSelectIssues, projectId, categoryId, subcategoryId, status, priority, searchText);
    // Reads the descriptions too, and reserves no room because the number of matches is not known.
    return m_db.dbQueue.sync([&] { return readIssues(db, query, true, 0); });
}

IssueRepository::Query IssueRepository::boardQuery(const std::optional<QString> &projectId,
    std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
    const QString &searchText)
{
    // The board's list is not narrowed by category, so both category filters are passed as absent.
    return issueQuery(
        kSelectBoardIssues, projectId, std::nullopt, std::nullopt, status, priority, searchText);
}

IssueBoard IssueRepository::readBoard(const QStringList &categoryProjectIds,
    const std::optional<QString> &projectId, std::optional<IssueStatus> status,
    std::optional<IssuePriority> priority, const QString &searchText,
    const std::optional<QString> &fullIssueId) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return {};
    const Query query = boardQuery(projectId, status, priority, searchText);
    return m_db.dbQueue.sync([&] {
        IssueBoard board;
        // One read transaction: the count, the categories and the rows agree with each other.
        SqlStatement begin(db, "BEGIN;");
        // If BEGIN fails, the reads below still run, each on its own. The flag remembers whether
        // there is a transaction to end. A plain BEGIN takes no lock yet; the first SELECT fixes
        // the state that the others see.
        const bool snapshot = begin.isValid() && begin.execute();
        // Prepared once for all the projects; readCategoryRows resets it before each use.
        SqlStatement categories(db, kSelectCategories);
        for (const QString &id : categoryProjectIds)
            board.categories.append(CategoryRepository::tree(readCategoryRows(categories, id)));
        // Counted before the list is read, because the count is also the room reserved for it.
        board.totalIssuesCount = countIssueRows(db);
        board.issues = readIssues(db, query, false, board.totalIssuesCount);
        if (hasId(fullIssueId)) {
            // An issue that the filters leave out is not read in full, even when it exists, so
            // fullIssue cannot show something missing from the list.
            const bool listed = std::any_of(board.issues.cbegin(), board.issues.cend(),
                [&](const Issue &issue) { return issue.id == *fullIssueId; });
            if (listed)
                board.fullIssue = readIssue(db, *fullIssueId);
        }
        if (snapshot) {
            // Nothing was written, so this only ends the transaction. The connection must not stay
            // in it, since SQLite does not nest BEGIN.
            SqlStatement commit(db, "COMMIT;");
            if (commit.isValid())
                commit.execute();
        }
        return board;
    });
}

std::optional<Issue> IssueRepository::fetchIssue(const QString &id) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return std::nullopt;
    return m_db.dbQueue.sync([&] { return readIssue(db, id); });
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
        // The numbers follow the column list of kInsertIssue. Identifier and number are stored as
        // the record has them; nextIssueIdentifier is where a caller gets a fresh pair.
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
        // Bound outside the chain because parameter 13 is either a number or NULL.
        bindDueDate(statement, 13, issue.dueDate);
        // Both times come from the record here, whereas updateIssue puts in the current time
        // itself.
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
        // A record read without its description has none to store: the stored one stays.
        const bool withDescription = issue.descriptionRead;
        SqlStatement statement(db, withDescription ? kUpdateIssue : kUpdateIssueKeepingDescription);
        if (!statement.isValid())
            return false;
        // Status is parameter 6 with the description and 5 without it; the id is 13 or 12.
        const int d = withDescription ? 1 : 0; // the columns after the title move by one
        statement.bind(1, text(issue.projectId))
            .bind(2, optionalId(issue.categoryId))
            .bind(3, optionalId(issue.subcategoryId))
            .bind(4, text(issue.title));
        // Parameter 5 is the description only in kUpdateIssue; in the other statement the same
        // number is the status.
        if (withDescription)
            statement.bind(5, text(issue.descriptionMarkdown));
        statement.bind(5 + d, rawValue(issue.status))
            .bind(6 + d, rawValue(issue.priority))
            .bind(7 + d, text(issue.assignee))
            .bind(8 + d, issue.estimatePoints);
        bindDueDate(statement, 9 + d, issue.dueDate);
        // The record's own updatedAt is not used. The caller's copy is const and keeps its old
        // time, so it has to be read again to show the stored one.
        statement.bind(10 + d, issue.sortOrder).bind(11 + d, now).bind(12 + d, text(issue.id));
        return statement.execute();
    });
}

namespace {

// sql must take the new value, the time and the id, in this order. The value is bound without
// text() because the two callers pass the raw value of an enum case.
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
    // Counts the issues of all projects, whatever filters the board has set.
    return m_db.dbQueue.sync([&] { return countIssueRows(db); });
}
