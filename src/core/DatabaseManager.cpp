#include "core/DatabaseManager.h"

#include "core/DatabaseSchema.h"
#include "core/SqlStatement.h"
#include "platform/Date.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

// The busy handler of the set-up: every statement waits for another program's lock only as long
// as is left of one deadline, so the whole set-up waits one busy timeout at most.
int waitForSetUp(void *deadline, int)
{
    const qint64 left = static_cast<const QDeadlineTimer *>(deadline)->remainingTime();
    if (left == 0)
        return 0;
    sqlite3_sleep(int(std::clamp<qint64>(left, 1, 10)));
    return 1;
}

// The application's own connection (the one DatabaseManager publishes), and the calls of the
// window's thread waiting for its queue.
std::atomic<sqlite3 *> g_ownConnection = nullptr;
std::atomic<int> g_windowCallsWaiting = 0;
// On the queue's thread, while it runs a call of the window's thread: when its waits for locks
// end.
thread_local std::optional<QDeadlineTimer> t_windowCallDeadline;

// The busy handler of every connection once it is set up: another try each millisecond until
// the connection has waited busyTimeoutMs for this lock. A thread waits for one lock at a time.
// On the application's own connection a statement stops waiting as soon as a call of the
// window's thread waits for the queue, so that the window is not held behind it.
int waitForLock(void *connection, int tries)
{
    thread_local QDeadlineTimer deadline;
    if (tries == 0)
        deadline.setRemainingTime(DatabaseManager::busyTimeoutMs);
    if (deadline.hasExpired())
        return 0;
    if (t_windowCallDeadline) {
        if (t_windowCallDeadline->hasExpired())
            return 0;
    } else if (connection == g_ownConnection.load() && g_windowCallsWaiting.load() > 0) {
        return 0;
    }
    sqlite3_sleep(1);
    return 1;
}

// Runs work inside the queue: at once when already there (the set-up runs there as one piece),
// else by waiting for it.
void onQueue(SerialQueue &queue, const std::function<void()> &work)
{
    if (queue.isCurrent())
        work();
    else
        queue.sync(work);
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// A database left by a crash keeps committed transactions in its write-ahead log (or a hot
// rollback journal); they belong to the file and must travel with it.
const char *const kDatabaseCompanions[] = { "-wal", "-journal" };

} // namespace

DatabaseManager &DatabaseManager::shared()
{
    static DatabaseManager instance;
    return instance;
}

DatabaseManager::DatabaseManager()
{
    open(busyTimeoutMs);
}

DatabaseManager::~DatabaseManager()
{
    if (m_db) {
        g_ownConnection = nullptr;
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

// Paths

QString DatabaseManager::baseDirectoryIn(const QString &homeDirectory)
{
    const QDir home(homeDirectory);
    const QString base = home.filePath(QStringLiteral("Kelo"));
    if (!exists(base)) {
        const QString lumtra = home.filePath(QStringLiteral("Lumtra"));
        const QString dorvane = home.filePath(QStringLiteral("DorvaneLumtra"));
        // At most one earlier folder is taken over; nothing is merged.
        if (exists(lumtra))
            QDir().rename(lumtra, base);
        else if (exists(dorvane))
            QDir().rename(dorvane, base);
    }
    if (!exists(base))
        QDir().mkpath(base);
    return base;
}

QString DatabaseManager::databaseURLIn(const QString &baseDirectory)
{
    const QDir base(baseDirectory);
    const QString current = base.filePath(QStringLiteral("kelo.sqlite"));
    const QString earlier = base.filePath(QStringLiteral("lumtra.sqlite"));
    if (!exists(current) && exists(earlier) && QDir().rename(earlier, current)) {
        for (const char *suffix : kDatabaseCompanions) {
            const QString from = earlier + QLatin1String(suffix);
            const QString to = current + QLatin1String(suffix);
            if (exists(from) && !exists(to))
                QDir().rename(from, to);
        }
    }
    return current;
}

QString DatabaseManager::attachmentsDirectoryIn(const QString &baseDirectory)
{
    const QString attachments = QDir(baseDirectory).filePath(QStringLiteral("attachments"));
    if (!exists(attachments))
        QDir().mkpath(attachments);
    return attachments;
}

qint64 DatabaseManager::storageSizeOf(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link's target lies elsewhere (or is counted where it lies); folders have no size.
        if (info.isFile() && !info.isSymLink())
            total += info.size();
    }
    return total;
}

QString DatabaseManager::baseDirectory() const
{
    return baseDirectoryIn(QDir::homePath());
}

QString DatabaseManager::databaseURL() const
{
    return databaseURLIn(baseDirectory());
}

QString DatabaseManager::attachmentsDirectory() const
{
    return attachmentsDirectoryIn(baseDirectory());
}

qint64 DatabaseManager::storageSize() const
{
    return storageSizeOf(baseDirectory());
}

// Connection

void DatabaseManager::open(int waitMs)
{
    {
        std::lock_guard lock(m_problemMutex);
        m_problem.reset();
    }
    m_setUpDeadline = QDeadlineTimer(waitMs);
    // The whole set-up goes to the queue at once rather than statement by statement: one wait
    // for its thread instead of one for each of some thirty statements.
    onQueue(dbQueue, [this] {
        openDatabase();
        createTables();
    });
    const std::optional<DatabaseProblem> found = problem();
    if (m_opening) {
        if (found) {
            // A retry that meets the same problem again says nothing new.
            if (found != m_reported)
                Log::failure(found->summary());
            // Nothing is written to a file that failed: the connection goes, db() stays null.
            sqlite3_close(m_opening);
        } else {
            onQueue(dbQueue, [this] { waitForLocks(m_opening); });
            g_ownConnection = m_opening.load();
            m_db = m_opening.load();
        }
        m_opening = nullptr;
    }
    m_reported = found;
}

void DatabaseManager::waitForLocks(sqlite3 *db)
{
    sqlite3_busy_handler(db, waitForLock, db);
}

bool DatabaseManager::isWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

DatabaseManager::WindowCall::WindowCall()
    : m_deadline(windowWaitMs)
{
    ++g_windowCallsWaiting;
}

DatabaseManager::WindowCall::~WindowCall()
{
    if (!m_started)
        --g_windowCallsWaiting;
}

DatabaseManager::WindowCall::Running::Running(const WindowCall &call)
{
    call.m_started = true;
    --g_windowCallsWaiting;
    t_windowCallDeadline = call.m_deadline;
}

DatabaseManager::WindowCall::Running::~Running()
{
    t_windowCallDeadline.reset();
}

std::optional<DatabaseProblem> DatabaseManager::problem() const
{
    std::lock_guard lock(m_problemMutex);
    return m_problem;
}

bool DatabaseManager::hasProblem() const
{
    std::lock_guard lock(m_problemMutex);
    return m_problem.has_value();
}

bool DatabaseManager::reopen(int waitMs)
{
    if (!m_db)
        open(waitMs);
    return m_db != nullptr;
}

void DatabaseManager::noteProblem(DatabaseProblem::Kind kind, const QString &detail)
{
    const QString path = databaseURL();
    std::lock_guard lock(m_problemMutex);
    if (!m_problem)
        m_problem = DatabaseProblem { kind, path, detail };
}

void DatabaseManager::openDatabase()
{
    const QString path = databaseURL();
    sqlite3 *handle = nullptr;
    // No connection mutex: every statement on this connection runs inside dbQueue, one at a
    // time on the queue's thread (repositories, kelo-probe and the tests reach the handle only
    // inside dbQueue.sync or withDatabase; the set-up below does too, and the handle is
    // published in db() only after it), so SQLite's own locking of each call would only cost
    // time. Other connections (kelo_host, the quick view, the database reader) are separate
    // handles with their own settings.
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &handle,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const QString detail
            = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened));
        // A failed open still allocates a handle; leave none behind, so repositories see null.
        sqlite3_close(handle);
        noteProblem(
            DatabaseProblem::kindOf(opened).value_or(DatabaseProblem::Kind::unreadable), detail);
        if (problem() != m_reported)
            Log::failure(QStringLiteral("无法打开 SQLite 数据库: ") + path);
        return;
    }
    m_opening = handle;
    onQueue(dbQueue, [this] { sqlite3_busy_handler(m_opening, waitForSetUp, &m_setUpDeadline); });
    // The file is read before anything is written to it: a damaged, unreadable or locked file
    // ends the set-up here.
    if (!setUp("SELECT count(*) FROM sqlite_master;"))
        return;
    setUp("PRAGMA foreign_keys = ON;");
    setUp("PRAGMA journal_mode = WAL;");
}

bool DatabaseManager::setUp(const char *sql)
{
    if (!m_opening || hasProblem())
        return false;
    onQueue(dbQueue, [&] {
        char *error = nullptr;
        const int result = sqlite3_exec(m_opening, sql, nullptr, nullptr, &error);
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        if (result == SQLITE_OK)
            return;
        if (const auto kind = DatabaseProblem::kindOf(result)) {
            noteProblem(
                *kind, message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(result)) : message);
        } else if (!message.isEmpty()) {
            Log::warning(QStringLiteral("SQL 执行错误: ") + message + QStringLiteral("\nSQL: ")
                + QString::fromUtf8(sql));
        }
    });
    return !hasProblem();
}

bool DatabaseManager::execute(const QString &sql)
{
    if (!m_db)
        return false;
    char *error = nullptr;
    const int result = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (result == SQLITE_OK)
        return true;
    if (error) {
        Log::warning(QStringLiteral("SQL 执行错误: ") + QString::fromUtf8(error)
            + QStringLiteral("\nSQL: ") + sql);
        sqlite3_free(error);
    }
    return false;
}

// Schema

void DatabaseManager::createTables()
{
    // One block per text: a failing text is logged and the next one still runs, unless the
    // file itself failed.
    for (const QString &text : DatabaseSchema::texts()) {
        if (!setUp(text.toUtf8().constData()))
            return;
    }
    migrateMemosSourceUrl();
    migrateTimeEntriesNotes();
    // The indexes first: those of the versions that kept counts in columns name them.
    removeRetiredListIndexes();
    removeRetiredListCounts();
}

void DatabaseManager::removeRetiredListIndexes()
{
    QByteArray removal;
    for (const char *index : DatabaseSchema::kRetiredListIndexes) {
        if (hasIndex(index))
            removal += QByteArray("DROP INDEX IF EXISTS ") + index + ";\n";
    }
    removeInOneTransaction(removal);
}

void DatabaseManager::removeRetiredListCounts()
{
    QByteArray removal;
    for (const auto &retired : DatabaseSchema::kRetiredListCounts) {
        if (hasColumn(retired.tableInfo, retired.column))
            removal += QByteArray(retired.removal) + '\n';
    }
    removeInOneTransaction(removal);
}

void DatabaseManager::removeInOneTransaction(const QByteArray &statements)
{
    if (statements.isEmpty())
        return;
    const QByteArray inOneTransaction = "BEGIN IMMEDIATE;\n" + statements + "COMMIT;";
    setUp(inOneTransaction.constData());
    rollBackUnfinished();
}

void DatabaseManager::migrateTimeEntriesNotes()
{
    const auto &m = DatabaseSchema::kTimeEntriesNotes;
    addColumnIfMissing(m.tableInfo, m.column, m.addColumn);
}

void DatabaseManager::migrateMemosSourceUrl()
{
    const auto &m = DatabaseSchema::kMemosSourceUrl;
    addColumnIfMissing(m.tableInfo, m.column, m.addColumn);
}

void DatabaseManager::addColumnIfMissing(
    const char *tableInfo, const char *column, const char *addColumn)
{
    if (!m_opening || hasProblem())
        return;
    if (hasColumn(tableInfo, column) || !setUp(addColumn))
        return;
    rollBackUnfinished();
}

bool DatabaseManager::hasColumn(const char *tableInfo, const char *column)
{
    if (!m_opening || hasProblem())
        return false;
    bool found = false;
    onQueue(dbQueue, [&] {
        SqlStatement info(m_opening, tableInfo);
        const QString wanted = QString::fromUtf8(column);
        while (!found && info.step()) {
            // Column 1 of PRAGMA table_info is the column name.
            const std::optional<QString> name = info.optionalText(1);
            found = name && *name == wanted;
        }
    });
    return found;
}

bool DatabaseManager::hasIndex(const char *name)
{
    if (!m_opening || hasProblem())
        return false;
    bool found = false;
    onQueue(dbQueue, [&] {
        SqlStatement index(
            m_opening, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?;");
        index.bind(1, name);
        found = index.step();
    });
    return found;
}

void DatabaseManager::rollBackUnfinished()
{
    // A migration of several statements is one transaction: one stopped part-way by a failing
    // statement leaves nothing behind.
    onQueue(dbQueue, [&] {
        if (m_opening && !sqlite3_get_autocommit(m_opening))
            sqlite3_exec(m_opening, "ROLLBACK;", nullptr, nullptr, nullptr);
    });
}

// Requirements demonstration data

namespace {

struct DemoProject
{
    const char *id;
    const char *key;
    const char *name;
    const char *description;
    const char *colorHex;
    int sortOrder;
};

struct DemoCategory
{
    const char *id;
    const char *projectId;
    const char *parentId; // null for a top-level category
    const char *name;
    int sortOrder;
};

struct DemoIssue
{
    const char *id;
    const char *projectId;
    const char *categoryId;
    const char *subcategoryId;
    const char *identifier;
    int issueNumber;
    const char *title;
    const char *descriptionMarkdown;
    const char *status;
    const char *priority;
    int estimatePoints;
};

// Parents come before their children, so every row finds its foreign keys.
const DemoProject kDemoProjects[] = {
    { "proj-dev-001", "DEV", "个人效率工作台", "一站式本地桌面工作管理、知识沉淀与效率工具箱",
        "D97B29", 1 },
    { "proj-goal-002", "GOAL", "个人目标与成长计划", "技能沉淀、阅读复盘与健康习惯跟踪管理",
        "1976D2", 2 },
};

const DemoCategory kDemoCategories[] = {
    { "cat-dev-ui", "proj-dev-001", nullptr, "界面与交互体验", 1 },
    { "subcat-dev-theme", "proj-dev-001", "cat-dev-ui", "主题与视觉系统", 1 },
    { "subcat-dev-key", "proj-dev-001", "cat-dev-ui", "快捷键与操作流", 2 },
    { "cat-dev-arch", "proj-dev-001", nullptr, "核心架构与存储", 2 },
    { "subcat-dev-perf", "proj-dev-001", "cat-dev-arch", "本地缓存与检索优化", 1 },
    { "cat-goal-output", "proj-goal-002", nullptr, "知识沉淀与输出", 1 },
    { "subcat-goal-article", "proj-goal-002", "cat-goal-output", "工作流实战复盘", 1 },
};

const DemoIssue kDemoIssues[] = {
    { "issue-dev-1", "proj-dev-001", "cat-dev-ui", "subcat-dev-theme", "DEV-1", 1,
        "支持多级任务标签与自定义优先级排序",
        "### 任务目标\n"
        "优化多维度标签检索能力，支持通过拖拽调整优先级与看板联动。\n"
        "\n"
        "### 验收标准\n"
        "1. 支持在详情面板中自由添加与删除标签\n"
        "2. 优先级变更时看板卡片即时响应重排\n"
        "3. 本地数据库自动维护更新时间戳",
        "in_progress", "urgent", 5 },
    { "issue-dev-2", "proj-dev-001", "cat-dev-ui", "subcat-dev-key", "DEV-2", 2,
        "深浅色主题平滑切换与对比度适配",
        "### 视觉规范\n"
        "适配系统深浅色外观联动，保证整体色彩对比度符合无障碍规范，切换丝滑无闪烁。",
        "todo", "high", 3 },
    { "issue-dev-3", "proj-dev-001", "cat-dev-arch", "subcat-dev-perf", "DEV-3", 3,
        "本地 SQLite 零延迟全文检索调优",
        "针对全文模糊搜索增加覆盖索引，毫秒级响应海量卡片查询与复杂筛选。", "done", "medium", 2 },
    { "issue-goal-1", "proj-goal-002", "cat-goal-output", "subcat-goal-article", "GOAL-1", 1,
        "撰写现代化个人工作流与桌面应用架构设计复盘",
        "### 核心大纲\n"
        "1. 状态驱动 UI 与单向数据流实践\n"
        "2. 本地优先 (Local-First) 架构与离线持久化\n"
        "3. 模块解耦与按需数据加载",
        "in_progress", "high", 5 },
};

constexpr char kDemoAssignee[] = "开发者";

constexpr char kInsertProject[]
    = "INSERT INTO projects (id, key, name, description, color_hex, sort_order, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?);";
constexpr char kInsertCategory[]
    = "INSERT INTO categories (id, project_id, parent_id, name, description, sort_order, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?);";
constexpr char kInsertIssue[]
    = "INSERT INTO issues (id, project_id, category_id, subcategory_id, identifier, issue_number, "
      "title, description_markdown, status, priority, assignee, estimate_points, due_date, "
      "sort_order, created_at, updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

} // namespace

bool DatabaseManager::seedRequirementsDemoData()
{
    if (!m_db)
        return false;
    const double now = Date::now().secondsSince1970;
    // Each row on its own, without a transaction: a row that fails (existing key, missing
    // parent) leaves the others standing.
    bool ok = true;
    const auto inserted = [&](SqlStatement &insert) {
        if (!insert.isValid())
            ok = false;
        else if (!insert.execute() && (sqlite3_errcode(m_db) & 0xff) != SQLITE_CONSTRAINT)
            ok = false;
    };
    dbQueue.sync([&] {
        for (const DemoProject &p : kDemoProjects) {
            SqlStatement insert(m_db, kInsertProject);
            insert.bind(1, p.id).bind(2, p.key).bind(3, p.name).bind(4, p.description);
            insert.bind(5, p.colorHex).bind(6, p.sortOrder).bind(7, now).bind(8, now);
            inserted(insert);
        }
        for (const DemoCategory &c : kDemoCategories) {
            SqlStatement insert(m_db, kInsertCategory);
            insert.bind(1, c.id).bind(2, c.projectId).bind(3, c.parentId).bind(4, c.name);
            insert.bind(5, "").bind(6, c.sortOrder).bind(7, now).bind(8, now);
            inserted(insert);
        }
        for (const DemoIssue &i : kDemoIssues) {
            SqlStatement insert(m_db, kInsertIssue);
            insert.bind(1, i.id).bind(2, i.projectId).bind(3, i.categoryId);
            insert.bind(4, i.subcategoryId).bind(5, i.identifier).bind(6, i.issueNumber);
            insert.bind(7, i.title).bind(8, i.descriptionMarkdown).bind(9, i.status);
            insert.bind(10, i.priority).bind(11, kDemoAssignee).bind(12, i.estimatePoints);
            insert.bindNull(13).bind(14, 0).bind(15, now).bind(16, now);
            inserted(insert);
        }
    });
    return ok;
}

bool DatabaseManager::clearRequirementsData()
{
    if (!m_db)
        return false;
    // Children first, so the deletes never lean on the cascades.
    bool cleared = true;
    for (const char *sql :
        { "DELETE FROM issues;", "DELETE FROM categories;", "DELETE FROM projects;" })
        cleared
            = dbQueue.sync([this, sql] { return execute(QString::fromLatin1(sql)); }) && cleared;
    return cleared;
}
