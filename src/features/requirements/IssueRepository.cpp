#include "features/requirements/IssueRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlLike.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "features/requirements/CategoryRepository.h"
#include "features/requirements/ProjectRepository.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr auto kComponent = "Requirements";
constexpr SqlSteps kIssueSql(kComponent);

// The columns in this order are also what IssueRowCopier copies (by position) for the lists.
const SqlTable<&Issue::id> kIssues = SqlTable<&Issue::id>("issues", nullptr, "id",
    {
        SqlColumns::text<&Issue::projectId>("project_id").required(),
        SqlColumns::reference<&Issue::categoryId>("category_id"),
        SqlColumns::reference<&Issue::subcategoryId>("subcategory_id"),
        SqlColumns::text<&Issue::identifier>("identifier").required().keptOnUpdate(),
        SqlColumns::integer<&Issue::issueNumber>("issue_number").keptOnUpdate(),
        SqlColumns::text<&Issue::title>("title").required(),
        SqlColumns::text<&Issue::descriptionMarkdown>("description_markdown"),
        SqlColumn<Issue> { "status",
            [](SqlStatement &statement, int index, const Issue &issue) {
                statement.bind(index, EnumText::text(issue.status));
            },
            [](const SqlStatement &statement, int column, Issue &issue, const char *) {
                issue.status = EnumText::value<IssueStatus>(statement.text(column))
                                   .value_or(IssueStatus::todo);
            } }
            .required(),
        SqlColumn<Issue> { "priority",
            [](SqlStatement &statement, int index, const Issue &issue) {
                statement.bind(index, EnumText::text(issue.priority));
            },
            [](const SqlStatement &statement, int column, Issue &issue, const char *) {
                issue.priority = EnumText::value<IssuePriority>(statement.text(column))
                                     .value_or(IssuePriority::none);
            } }
            .required(),
        SqlColumns::text<&Issue::assignee>("assignee"),
        SqlColumns::integer<&Issue::estimatePoints>("estimate_points"),
        SqlColumns::real<&Issue::dueDate>("due_date"),
        SqlColumns::integer<&Issue::sortOrder>("sort_order"),
        SqlColumns::real<&Issue::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&Issue::updatedAt>("updated_at"),
    })
                                         .warningOfSkippedRows();

const QByteArray kSelectIssue = kIssues.select("WHERE id = ? LIMIT 1");
// A record read without its description stores none: the stored one stays.
const QByteArray kUpdateIssueKeepingDescription = kIssues.updateKeeping({ "description_markdown" });
const char kMaxIssueNumber[]
    = "SELECT IFNULL(MAX(issue_number), 0) FROM issues WHERE project_id = ?;";
const char kUpdateStatus[] = "UPDATE issues SET status = ?, updated_at = ? WHERE id = ?;";
const char kUpdatePriority[] = "UPDATE issues SET priority = ?, updated_at = ? WHERE id = ?;";
const char kDeleteIssue[] = "DELETE FROM issues WHERE id = ?;";
const char kCountIssues[] = "SELECT COUNT(*) FROM issues;";

// Issue rows are read in two steps, so that on a long list the two run side by side: on the
// database queue's thread the statement is stepped and each row's values are copied as stored
// (the UTF-8 bytes of its texts, its numbers) into chunks of rows; the thread that asked makes
// Issue records of the chunks (IssueMaker) while the queue steps on. The connection is only
// ever used on the queue's thread.

// The texts of an issue row.
enum IssueText : int {
    textId,
    textProjectId,
    textCategoryId,
    textSubcategoryId,
    textIdentifier,
    textTitle,
    textDescription,
    textStatus,
    textPriority,
    textAssignee,
    kIssueTextCount,
};

// Each text and the column of kIssues' select it comes from.
constexpr std::pair<IssueText, int> kIssueTextColumns[] = {
    { textId, 0 },
    { textProjectId, 1 },
    { textCategoryId, 2 },
    { textSubcategoryId, 3 },
    { textIdentifier, 4 },
    { textTitle, 6 },
    { textDescription, 7 },
    { textStatus, 8 },
    { textPriority, 9 },
    { textAssignee, 10 },
};

// One stepped row: its texts as places in the chunk's bytes, its numbers as the record keeps
// them. Kept small: every row is written on one thread and read on another.
struct RawIssueRow
{
    struct Text
    {
        quint32 at = 0;
        qint32 size = -1; // -1: NULL
    };
    Text texts[kIssueTextCount];
    double dueDate = 0;
    double createdAt = 0;
    double updatedAt = 0;
    int issueNumber = 0;
    int estimatePoints = 0;
    int sortOrder = 0;
    bool hasDueDate = false;
};

// Rows in the order stepped and the bytes of their texts.
struct RawIssueChunk
{
    // Rows a chunk takes before it is handed over: a few hundred, so that the thread making
    // records starts early and the last chunk, made after the queue finished, is short.
    static constexpr size_t kRows = 256;

    std::vector<RawIssueRow> rows;
    std::vector<char> bytes; // the first `used` hold the rows' texts
    qsizetype used = 0;

    using Bytes = std::string_view; // a null data(): the value is NULL

    // Appends a text's bytes; returns where they lie.
    RawIssueRow::Text put(const char *data, int size)
    {
        if (size > qsizetype(bytes.size()) - used) [[unlikely]]
            bytes.resize(std::max(2 * bytes.size(), size_t(used + size)));
        std::memcpy(bytes.data() + used, data, size_t(size));
        const RawIssueRow::Text placed { quint32(used), size };
        used += size;
        return placed;
    }

    Bytes text(const RawIssueRow &row, IssueText which) const
    {
        const RawIssueRow::Text &text = row.texts[which];
        if (text.size < 0)
            return {};
        // An empty text still has a data pointer: it is not NULL.
        static constexpr char kEmpty[] = "";
        return text.size == 0 ? Bytes(kEmpty, 0) : Bytes(bytes.data() + text.at, size_t(text.size));
    }

    // Also full once its texts pass 1 GiB: a row's texts together are at most SQLite's longest
    // value (below 2 GiB), so every text's place fits in 32 bits.
    bool isFull() const { return rows.size() >= kRows || used > (qsizetype(1) << 30); }

    // An empty chunk with room for a full one's rows and usual texts.
    static RawIssueChunk made()
    {
        RawIssueChunk chunk;
        chunk.rows.reserve(kRows);
        chunk.bytes.resize(kRows * 96);
        return chunk;
    }

    void clear()
    {
        rows.clear();
        used = 0;
    }
};

// The texts an issue cannot be without; a row missing one is skipped.
constexpr IssueText kRequiredIssueTexts[]
    = { textId, textProjectId, textIdentifier, textTitle, textStatus, textPriority };

bool isComplete(const RawIssueChunk &chunk, const RawIssueRow &row)
{
    return std::all_of(std::begin(kRequiredIssueTexts), std::end(kRequiredIssueTexts),
        [&](IssueText which) { return chunk.text(row, which).data(); });
}

// Copies the rows of a statement of kIssues' columns (or the board's: without the
// description) as they are stepped, one call into SQLite for each value: a text is taken as the
// row's value object once, rather than asked for by text and by length (every sqlite3_column_*
// call does the statement's bookkeeping again).
class IssueRowCopier final
{
public:
    IssueRowCopier(const SqlStatement &statement, bool withDescription)
        : m_row(statement.handle())
        , m_afterTitle(withDescription ? 0 : 1)
    { }

    // Steps the statement to its end (or its first error), copying each row into chunk; a full
    // chunk goes to handOver(chunk), which leaves an empty one in its place. The last chunk,
    // full or not, stays in chunk.
    template<typename HandOver>
    void copyAll(SqlStatement &statement, RawIssueChunk &chunk, HandOver &&handOver)
    {
        while (statement.step()) {
            if (chunk.isFull())
                handOver(chunk);
            copyRow(chunk);
        }
    }

private:
    void copyRow(RawIssueChunk &chunk) const
    {
        RawIssueRow &row = chunk.rows.emplace_back();
        for (const auto &[which, full] : kIssueTextColumns) {
            if (which == textDescription && m_afterTitle != 0)
                continue;
            sqlite3_value *value = sqlite3_column_value(m_row, column(full));
            const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
            if (data)
                row.texts[which] = chunk.put(data, sqlite3_value_bytes(value));
        }
        row.issueNumber = int(sqlite3_column_int64(m_row, 5));
        row.estimatePoints = int(sqlite3_column_int64(m_row, column(11)));
        sqlite3_value *due = sqlite3_column_value(m_row, column(12));
        row.hasDueDate = sqlite3_value_type(due) != SQLITE_NULL;
        if (row.hasDueDate)
            row.dueDate = sqlite3_value_double(due);
        row.sortOrder = int(sqlite3_column_int64(m_row, column(13)));
        row.createdAt = sqlite3_column_double(m_row, column(14));
        row.updatedAt = sqlite3_column_double(m_row, column(15));
    }

    // The column of kIssues' index in the statement read.
    int column(int full) const { return full > 7 ? full - m_afterTitle : full; }

    sqlite3_stmt *const m_row;
    const int m_afterTitle; // 1 when the description is not among the columns
};

// One QString for each distinct text among the ids of a list, found by the text's bytes in an
// open-addressed table. Ids are short, so a simple hash of every byte (FNV-1a) is cheaper than
// the general one, and a few hundred distinct ids stand for the ids of ten thousand issues.
class SharedTexts final
{
public:
    QString text(std::string_view bytes)
    {
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        const quint32 hash = hashOf(bytes);
        const size_t mask = m_slots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (!slot.used) {
                ++m_used;
                slot.used = true;
                slot.hash = hash;
                slot.bytes.assign(bytes);
                slot.text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
                return slot.text;
            }
            if (slot.hash == hash && slot.bytes == bytes)
                return slot.text;
        }
    }

private:
    struct Slot
    {
        std::string bytes;
        QString text;
        quint32 hash = 0;
        bool used = false;
    };

    static quint32 hashOf(std::string_view bytes)
    {
        quint32 hash = 2166136261u;
        for (const char c : bytes)
            hash = (hash ^ quint8(c)) * 16777619u;
        return hash ^ (hash >> 15);
    }

    void grow()
    {
        std::vector<Slot> old
            = std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(64, 2 * m_slots.size())));
        const size_t mask = m_slots.size() - 1;
        for (Slot &kept : old) {
            if (!kept.used)
                continue;
            size_t at = kept.hash & mask;
            while (m_slots[at].used)
                at = (at + 1) & mask;
            m_slots[at] = std::move(kept);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

// Makes Issue records of copied rows, in order. A list is made on every keystroke of the board's
// search, so the ids of projects and categories, which repeat from row to row, become one
// shared QString each, and status and priority are worked out once per distinct stored text.
class IssueMaker final
{
public:
    explicit IssueMaker(bool withDescription)
        : m_withDescription(withDescription)
    { }

    // Appends the chunk's rows to issues; a row with NULL in a NOT NULL text is skipped with a
    // line in the log.
    void append(const RawIssueChunk &chunk, QList<Issue> &issues)
    {
        for (const RawIssueRow &row : chunk.rows)
            append(chunk, row, issues);
    }

private:
    using Bytes = RawIssueChunk::Bytes;

    void append(const RawIssueChunk &chunk, const RawIssueRow &row, QList<Issue> &issues)
    {
        const auto text = [&](IssueText which) { return chunk.text(row, which); };
        if (!isComplete(chunk, row)) {
            Log::warning(kComponent,
                QStringLiteral("跳过 %1 表中的一行：必填列为空 (id: %2)")
                    .arg(QLatin1String("issues"), string(text(textId))));
            return;
        }
        // Filled where it stays: an Issue is large, and moving it costs more than making it.
        Issue &issue = issues.emplace_back();
        issue.id = string(text(textId));
        issue.projectId = shared(text(textProjectId));
        if (const Bytes category = text(textCategoryId); category.data())
            issue.categoryId = shared(category);
        if (const Bytes subcategory = text(textSubcategoryId); subcategory.data())
            issue.subcategoryId = shared(subcategory);
        issue.identifier = string(text(textIdentifier));
        issue.issueNumber = row.issueNumber;
        issue.title = string(text(textTitle));
        if (m_withDescription)
            issue.descriptionMarkdown = string(text(textDescription));
        else
            issue.descriptionRead = false;
        issue.status = known(m_statuses, text(textStatus), [](const QString &raw) {
            return EnumText::value<IssueStatus>(raw).value_or(IssueStatus::todo);
        });
        issue.priority = known(m_priorities, text(textPriority), [](const QString &raw) {
            return EnumText::value<IssuePriority>(raw).value_or(IssuePriority::none);
        });
        issue.assignee = string(text(textAssignee));
        issue.estimatePoints = row.estimatePoints;
        if (row.hasDueDate)
            issue.dueDate = Date { row.dueDate };
        issue.sortOrder = row.sortOrder;
        issue.createdAt = Date { row.createdAt };
        issue.updatedAt = Date { row.updatedAt };
    }

    // NULL reads as empty text.
    static QString string(Bytes value)
    {
        return value.data() ? QString::fromUtf8(value.data(), qsizetype(value.size())) : QString();
    }

    QString shared(Bytes value) { return m_ids.text(value); }

    // A status or priority of the stored text. A handful of texts occur, so they are compared
    // in a short list rather than hashed; texts that no case has beyond that are worked out
    // each time.
    template<typename T, typename Make>
    static T known(std::vector<std::pair<QByteArray, T>> &seen, Bytes value, Make make)
    {
        for (const auto &[bytes, made] : seen) {
            if (size_t(bytes.size()) == value.size()
                && std::memcmp(bytes.constData(), value.data(), value.size()) == 0)
                return made;
        }
        const T made = make(string(value));
        if (seen.size() < 16)
            seen.emplace_back(QByteArray(value.data(), qsizetype(value.size())), made);
        return made;
    }

    const bool m_withDescription;
    SharedTexts m_ids;
    std::vector<std::pair<QByteArray, IssueStatus>> m_statuses;
    std::vector<std::pair<QByteArray, IssuePriority>> m_priorities;
};

// The chunks of one board read, handed from the database queue's thread to the thread that
// asked, in order, then the rest of the board. Chunks that were made into records come back to
// be filled again.
class IssueChunkHandOver final
{
public:
    // Queue side. expect() before the first chunk: how many rows there may be.
    void expect(qsizetype rows)
    {
        std::lock_guard lock(m_mutex);
        m_expected = rows;
    }
    // Hands the chunk over (when it has rows) and leaves an empty one in its place.
    void hand(RawIssueChunk &chunk)
    {
        if (chunk.rows.empty())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_full.push_back(std::move(chunk));
            if (m_empty.empty()) {
                chunk = RawIssueChunk::made();
            } else {
                chunk = std::move(m_empty.back());
                m_empty.pop_back();
            }
        }
        m_changed.notify_one();
    }
    // Every row was handed over.
    void endRows()
    {
        {
            std::lock_guard lock(m_mutex);
            m_rowsEnded = true;
        }
        m_changed.notify_one();
    }
    // The board's other parts: the end.
    void finish(IssueBoard &&rest)
    {
        {
            std::lock_guard lock(m_mutex);
            m_rest = std::move(rest);
            m_finished = true;
        }
        m_changed.notify_one();
    }

    // Asking side: the next chunk into chunk (whose rows were made into records: it goes back
    // to be filled again); false once every row was handed over and taken.
    bool take(RawIssueChunk &chunk)
    {
        std::unique_lock lock(m_mutex);
        if (chunk.rows.capacity() > 0) {
            chunk.clear();
            m_empty.push_back(std::move(chunk));
        }
        m_changed.wait(lock, [&] { return !m_full.empty() || m_rowsEnded; });
        if (m_full.empty())
            return false;
        chunk = std::move(m_full.front());
        m_full.pop_front();
        return true;
    }
    qsizetype expected()
    {
        std::lock_guard lock(m_mutex);
        return m_expected;
    }
    // Waits for the end.
    IssueBoard rest()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_finished; });
        return std::move(m_rest);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<RawIssueChunk> m_full;
    std::vector<RawIssueChunk> m_empty;
    qsizetype m_expected = 0;
    bool m_rowsEnded = false;
    IssueBoard m_rest;
    bool m_finished = false;
};

// Highest issue number first, then the latest change; rows equal in both keep the order read.
// The list is ordered here rather than by the SELECT: SQLite's sorter copies every column of
// every row into it and cost more than the scan itself. The rows are moved within the list:
// rows read in the order they were stored (numbers rising) are only turned round, and no
// second list of every issue is made.
void orderByNumberThenChange(QList<Issue> &issues)
{
    struct Key
    {
        int number;
        double changed;
        qsizetype at;
    };
    const auto before = [](const Key &a, const Key &b) {
        return a.number != b.number ? a.number > b.number : a.changed > b.changed;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(issues.size()));
    for (qsizetype at = 0; at < issues.size(); ++at)
        keys.push_back({ issues[at].issueNumber, issues[at].updatedAt.secondsSince1970, at });
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return;
    // Strictly rising: no two rows are equal, so turning the list round is the order.
    const bool rising = std::adjacent_find(keys.begin(), keys.end(),
                            [&](const Key &a, const Key &b) { return !before(b, a); })
        == keys.end();
    if (rising) {
        std::reverse(issues.begin(), issues.end());
        return;
    }
    std::stable_sort(keys.begin(), keys.end(), before);
    // Position i takes the row read at keys[i].at: each cycle of the permutation is followed
    // once, holding one row aside.
    std::vector<bool> placed(keys.size(), false);
    for (size_t start = 0; start < keys.size(); ++start) {
        if (placed[start] || size_t(keys[start].at) == start) {
            placed[start] = true;
            continue;
        }
        Issue held = std::move(issues[qsizetype(start)]);
        size_t position = start;
        while (true) {
            placed[position] = true;
            const size_t from = size_t(keys[position].at);
            if (from == start) {
                issues[qsizetype(position)] = std::move(held);
                break;
            }
            issues[qsizetype(position)] = std::move(issues[qsizetype(from)]);
            position = from;
        }
    }
}

// The SELECT of the issues matching the filters, every column (or all but the description), in
// kIssues' order: an empty id counts as none, a blank search text as no search.
IssueRepository::Query issueQuery(bool withDescription, const std::optional<QString> &projectId,
    const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId,
    std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
    const QString &searchText)
{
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
        bindings << EnumText::text(*status);
    }
    if (priority) {
        conditions << QStringLiteral("priority = ?");
        bindings << EnumText::text(*priority);
    }
    const QString trimmed = searchText.trimmed();
    if (!trimmed.isEmpty()) {
        conditions << QStringLiteral(
            "(title LIKE ?%1 OR identifier LIKE ?%1 OR description_markdown LIKE ?%1)")
                          .arg(QLatin1String(SqlLike::kEscape));
        const QString pattern = IssueRepository::likePattern(trimmed);
        bindings << pattern << pattern << pattern;
    }
    const QByteArray where = conditions.isEmpty()
        ? QByteArray()
        : (QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "))).toUtf8();
    const QByteArray sql = withDescription
        ? kIssues.select(where.constData())
        : kIssues.selectWithout({ "description_markdown" }, where.constData());
    return { QString::fromUtf8(sql), bindings };
}

// The issues of the query in the order of orderByNumberThenChange, read and made into records on
// the database queue's thread (call inside the queue).
QList<Issue> readIssues(sqlite3 *db, const IssueRepository::Query &query, bool withDescription)
{
    QList<Issue> issues;
    SqlStatement statement(db, query.sql);
    if (!kIssueSql.prepared(statement, "读取需求失败"))
        return issues;
    for (qsizetype i = 0; i < query.values.size(); ++i)
        statement.bind(int(i + 1), query.values[i]);
    RawIssueChunk chunk = RawIssueChunk::made();
    IssueMaker maker(withDescription);
    const auto make = [&](RawIssueChunk &full) {
        maker.append(full, issues);
        full.clear();
    };
    IssueRowCopier(statement, withDescription).copyAll(statement, chunk, make);
    make(chunk);
    orderByNumberThenChange(issues);
    return issues;
}

int countIssueRows(sqlite3 *db)
{
    SqlStatement statement(db, kCountIssues);
    if (!statement.isValid() || !statement.step())
        return 0;
    return int(statement.integer(0));
}

// The stored issue with its description, inside the queue.
std::optional<Issue> readIssue(sqlite3 *db, const QString &id)
{
    const QList<Issue> found
        = kIssueSql.rows(db, kSelectIssue, kIssues, "读取需求失败", { SqlSteps::nonNull(id) });
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

} // namespace

IssueRepository &IssueRepository::shared()
{
    static IssueRepository repository(DatabaseManager::shared(), ProjectRepository::shared());
    return repository;
}

IssueRepository::IssueRepository(DatabaseManager &databaseManager, ProjectRepository &projects)
    : m_db(databaseManager)
    , m_projects(projects)
{ }

std::pair<QString, int> IssueRepository::nextIssueIdentifier(const QString &projectId) const
{
    const std::optional<DevProject> project = m_projects.fetchProject(projectId);
    sqlite3 *db = m_db.db();
    if (!project || !db)
        return { QStringLiteral("DEV-1"), 1 };
    const qint64 maximum = m_db.dbQueue.sync([&]() -> qint64 {
        SqlStatement statement(db, kMaxIssueNumber);
        if (!kIssueSql.prepared(statement, "读取需求编号失败"))
            return 0;
        statement.bind(1, SqlSteps::nonNull(projectId));
        return statement.step() ? statement.integer(0) : 0;
    });
    const int number = int(maximum + 1);
    return { project->key + QLatin1Char('-') + QString::number(number), number };
}

QString IssueRepository::likePattern(const QString &text)
{
    return SqlLike::containing(text);
}

QList<Issue> IssueRepository::searchIssues(const std::optional<QString> &projectId,
    const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId,
    std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
    const QString &searchText) const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return {};
    const Query query
        = issueQuery(true, projectId, categoryId, subcategoryId, status, priority, searchText);
    return m_db.dbQueue.sync([&] { return readIssues(db, query, true); });
}

IssueRepository::Query IssueRepository::boardQuery(const std::optional<QString> &projectId,
    std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
    const QString &searchText)
{
    return issueQuery(false, projectId, std::nullopt, std::nullopt, status, priority, searchText);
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
    const QByteArray fullId = hasId(fullIssueId) ? fullIssueId->toUtf8() : QByteArray();
    const auto handOver = std::make_shared<IssueChunkHandOver>();
    // On the queue: everything in one read transaction, so that the count, the categories, the
    // rows and the issue read in full agree with each other.
    const auto read = [db, query, categoryProjectIds, fullId, handOver] {
        IssueBoard rest;
        SqlStatement begin(db, "BEGIN;");
        const bool snapshot = begin.isValid() && begin.execute();
        rest.totalIssuesCount = countIssueRows(db);
        handOver->expect(rest.totalIssuesCount);
        RawIssueChunk chunk = RawIssueChunk::made();
        bool listed = false; // the issue to read in full is among the rows
        const auto noteListed = [&](const RawIssueChunk &stepped) {
            if (listed || fullId.isEmpty())
                return;
            const std::string_view wanted(fullId.constData(), size_t(fullId.size()));
            listed = std::any_of(
                stepped.rows.cbegin(), stepped.rows.cend(), [&](const RawIssueRow &row) {
                    return stepped.text(row, textId) == wanted && isComplete(stepped, row);
                });
        };
        {
            SqlStatement statement(db, query.sql);
            if (statement.isValid()) {
                for (qsizetype i = 0; i < query.values.size(); ++i)
                    statement.bind(int(i + 1), query.values[i]);
                IssueRowCopier(statement, false)
                    .copyAll(statement, chunk, [&](RawIssueChunk &full) {
                        noteListed(full);
                        handOver->hand(full);
                    });
            }
        }
        noteListed(chunk);
        handOver->hand(chunk);
        handOver->endRows();
        // The rest is read while the last chunks are made into records and put in order.
        for (const QString &id : categoryProjectIds)
            rest.categories.append(CategoryRepository::readCategories(db, id));
        if (listed)
            rest.fullIssue = readIssue(db, QString::fromUtf8(fullId));
        if (snapshot) {
            SqlStatement commit(db, "COMMIT;");
            if (commit.isValid())
                commit.execute();
        }
        handOver->finish(std::move(rest));
    };
    // Here the rows are made into records while the queue steps on: the calling thread would
    // otherwise wait idle for the whole read.
    if (m_db.dbQueue.isCurrent())
        read();
    else
        m_db.dbQueue.async(read);
    QList<Issue> issues;
    IssueMaker maker(false);
    RawIssueChunk chunk;
    for (bool first = true; handOver->take(chunk); first = false) {
        if (first)
            issues.reserve(handOver->expected());
        maker.append(chunk, issues);
    }
    orderByNumberThenChange(issues);
    IssueBoard board = handOver->rest();
    board.issues = std::move(issues);
    return board;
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
    return m_db.withDatabase([&](sqlite3 *db) {
        return kIssueSql.save(db, kIssues.insert(), kIssues, issue, "添加需求失败");
    });
}

bool IssueRepository::updateIssue(const Issue &issue) const
{
    Issue changed = issue;
    changed.updatedAt = Date::now();
    return m_db.withDatabase([&](sqlite3 *db) {
        return kIssueSql.save(db,
            issue.descriptionRead ? kIssues.update() : kUpdateIssueKeepingDescription, kIssues,
            changed, "保存需求失败");
    });
}

namespace {

bool updateOneColumn(
    DatabaseManager &database, const char *sql, const QString &value, const QString &id)
{
    const double now = Date::now().secondsSince1970;
    return database.withDatabase([&](sqlite3 *db) {
        const char what[] = "保存需求失败";
        SqlStatement statement(db, sql);
        if (!kIssueSql.prepared(statement, what))
            return false;
        statement.bind(1, value).bind(2, now).bind(3, SqlSteps::nonNull(id));
        return kIssueSql.executed(statement, what);
    });
}

} // namespace

bool IssueRepository::updateStatus(const QString &id, IssueStatus status) const
{
    return updateOneColumn(m_db, kUpdateStatus, EnumText::text(status), id);
}

bool IssueRepository::updatePriority(const QString &id, IssuePriority priority) const
{
    return updateOneColumn(m_db, kUpdatePriority, EnumText::text(priority), id);
}

bool IssueRepository::deleteIssue(const QString &id) const
{
    return m_db.withDatabase([&](sqlite3 *db) {
        return kIssueSql.run(db, kDeleteIssue, SqlSteps::nonNull(id), "删除需求失败");
    });
}

int IssueRepository::countIssues() const
{
    sqlite3 *db = m_db.db();
    if (!db)
        return 0;
    return m_db.dbQueue.sync([&] { return countIssueRows(db); });
}
