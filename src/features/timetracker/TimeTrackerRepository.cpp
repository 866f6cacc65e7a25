#include "features/timetracker/TimeTrackerRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"

#include <sqlite3.h>

namespace {

constexpr auto kComponent = "TimeTrackerRepository";
constexpr SqlSteps kSql(kComponent);

const char kSelectProjects[] = "SELECT id, name, client, color_hex, sort_order, created_at, "
                               "updated_at FROM time_projects ORDER BY sort_order ASC, created_at "
                               "ASC;";

const char kSelectEntries[]
    = "SELECT e.id, e.project_id, e.description, e.tags_json, e.is_billable,\n"
      "       e.start_time, e.end_time, e.duration, e.created_at, e.updated_at,\n"
      "       p.name, p.color_hex, p.client, e.notes\n"
      "FROM time_entries e\n"
      "LEFT JOIN time_projects p ON e.project_id = p.id\n"
      "ORDER BY e.start_time DESC;";

const char kUpsertProject[]
    = "INSERT INTO time_projects (id, name, client, color_hex, sort_order, created_at, "
      "updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET\n"
      "    name = excluded.name,\n"
      "    client = excluded.client,\n"
      "    color_hex = excluded.color_hex,\n"
      "    sort_order = excluded.sort_order,\n"
      "    updated_at = excluded.updated_at;";

// project_id names a stored project or is NULL: an id of a deleted project would make the foreign
// key refuse the whole row.
const char kUpsertEntry[]
    = "INSERT INTO time_entries (id, project_id, description, notes, tags_json, is_billable, "
      "start_time, end_time, duration, created_at, updated_at)\n"
      "VALUES (?, (SELECT id FROM time_projects WHERE id = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET\n"
      "    project_id = excluded.project_id,\n"
      "    description = excluded.description,\n"
      "    notes = excluded.notes,\n"
      "    tags_json = excluded.tags_json,\n"
      "    is_billable = excluded.is_billable,\n"
      "    start_time = excluded.start_time,\n"
      "    end_time = excluded.end_time,\n"
      "    duration = excluded.duration,\n"
      "    updated_at = excluded.updated_at;";

const char kSelectStoredTags[] = "SELECT tags_json FROM time_entries WHERE id = ?;";

const char kDeleteProject[] = "DELETE FROM time_projects WHERE id = ?;";
const char kDeleteEntry[] = "DELETE FROM time_entries WHERE id = ?;";
const char kDeleteAllEntries[] = "DELETE FROM time_entries;";
const char kDeleteAllProjects[] = "DELETE FROM time_projects;";

TimeProject projectFromRow(const SqlStatement &statement)
{
    TimeProject project;
    project.id = statement.text(0);
    project.name = statement.text(1);
    project.client = SqlSteps::textOrEmpty(statement, 2);
    project.colorHex = statement.isNull(3) ? QStringLiteral("D97B29") : statement.text(3);
    project.sortOrder = int(statement.integer(4));
    project.createdAt = statement.real(5);
    project.updatedAt = statement.real(6);
    return project;
}

TimeEntry entryFromRow(const SqlStatement &statement)
{
    TimeEntry entry;
    entry.id = statement.text(0);
    entry.projectId = statement.optionalText(1);
    entry.description = SqlSteps::textOrEmpty(statement, 2);
    entry.tags = kSql.storedStringList(statement, 3, QStringLiteral("工时条目 ") + entry.id, "tags_json");
    entry.isBillable = statement.integer(4) == 1;
    entry.startTime = statement.real(5);
    if (!statement.isNull(6))
        entry.endTime = statement.real(6);
    entry.duration = statement.real(7);
    entry.createdAt = statement.real(8);
    entry.updatedAt = statement.real(9);
    entry.projectName = statement.optionalText(10);
    entry.projectColorHex = statement.optionalText(11);
    entry.clientName = statement.optionalText(12);
    entry.notes = SqlSteps::textOrEmpty(statement, 13);
    return entry;
}

bool upsertProject(sqlite3 *db, const TimeProject &project)
{
    SqlStatement statement(db, kUpsertProject);
    if (!kSql.prepared(statement, "保存项目失败"))
        return false;
    statement.bind(1, SqlSteps::nonNull(project.id))
        .bind(2, SqlSteps::nonNull(project.name))
        .bind(3, SqlSteps::nonNull(project.client))
        .bind(4, SqlSteps::nonNull(project.colorHex))
        .bind(5, project.sortOrder)
        .bind(6, project.createdAt)
        .bind(7, project.updatedAt);
    return kSql.executed(statement, "保存项目失败");
}

// The tags column to save, keeping a stored text that could not be read.
QByteArray tagsColumn(sqlite3 *db, const TimeEntry &entry)
{
    return kSql
        .keptListColumns(db, kSelectStoredTags, entry.id, { SqlSteps::stringListColumn(entry.tags) },
            "读取工时条目失败")
        .constFirst();
}

bool upsertEntry(sqlite3 *db, SqlStatement &statement, const TimeEntry &entry)
{
    const QByteArray tags = tagsColumn(db, entry);
    statement.bind(1, SqlSteps::nonNull(entry.id));
    if (entry.projectId)
        statement.bind(2, *entry.projectId);
    else
        statement.bindNull(2);
    statement.bind(3, SqlSteps::nonNull(entry.description))
        .bind(4, SqlSteps::nonNull(entry.notes))
        .bindUtf8(5, tags)
        .bind(6, entry.isBillable)
        .bind(7, entry.startTime)
        .bind(8, entry.endTime)
        .bind(9, entry.duration)
        .bind(10, entry.createdAt)
        .bind(11, entry.updatedAt);
    const bool ok = kSql.executed(statement, "保存工时条目失败");
    statement.reset();
    return ok;
}

} // namespace

TimeTrackerRepository &TimeTrackerRepository::shared()
{
    static TimeTrackerRepository repository(DatabaseManager::shared());
    return repository;
}

TimeTrackerRepository::TimeTrackerRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<TimeProject> TimeTrackerRepository::fetchProjects() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.rows(db, kSelectProjects, { 0, 1 }, projectFromRow, "读取项目失败");
    });
}

QList<TimeEntry> TimeTrackerRepository::fetchEntries() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.rows(db, kSelectEntries, { 0 }, entryFromRow, "读取工时条目失败");
    });
}

bool TimeTrackerRepository::saveProject(const TimeProject &project) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) { return upsertProject(db, project); });
}

bool TimeTrackerRepository::saveEntry(const TimeEntry &entry) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, kUpsertEntry);
        return kSql.prepared(statement, "保存工时条目失败") && upsertEntry(db, statement, entry);
    });
}

bool TimeTrackerRepository::saveEntries(const QList<TimeEntry> &entries) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.inTransaction(db, "保存工时条目失败", [&] {
            SqlStatement statement(db, kUpsertEntry);
            if (!kSql.prepared(statement, "保存工时条目失败"))
                return false;
            for (const TimeEntry &entry : entries) {
                if (!upsertEntry(db, statement, entry))
                    return false;
            }
            return true;
        });
    });
}

bool TimeTrackerRepository::deleteProject(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.run(db, kDeleteProject, SqlSteps::nonNull(id), "删除项目失败");
    });
}

bool TimeTrackerRepository::deleteEntry(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.run(db, kDeleteEntry, SqlSteps::nonNull(id), "删除工时条目失败");
    });
}

bool TimeTrackerRepository::deleteEntries(const QStringList &ids) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.inTransaction(db, "删除工时条目失败", [&] {
            for (const QString &id : ids) {
                if (!kSql.run(db, kDeleteEntry, SqlSteps::nonNull(id), "删除工时条目失败"))
                    return false;
            }
            return true;
        });
    });
}

bool TimeTrackerRepository::deleteAll() const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        const char what[] = "清空工时数据失败";
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, kDeleteAllEntries, QString(), what)
                && kSql.run(db, kDeleteAllProjects, QString(), what);
        });
    });
}

bool TimeTrackerRepository::seedDemoData(double now) const
{
    const double created = now - 604800;
    const struct
    {
        const char *name;
        const char *client;
        const char *color;
        int order;
    } projectRows[] = {
        { "Kelo 效率工具研发", "工作管理", "D97B29", 0 },
        { "个人技能进阶与阅读", "自我成长", "1976D2", 1 },
        { "系统架构与性能优化", "技术沉淀", "9C27B0", 2 },
        { "团队协同与阶段复盘", "日常对齐", "2E7D32", 3 },
    };
    bool ok = true;
    QList<TimeProject> projects;
    for (const auto &row : projectRows) {
        TimeProject project
            = TimeProject::make(QString::fromUtf8(row.name), QString::fromUtf8(row.color), created);
        project.client = QString::fromUtf8(row.client);
        project.sortOrder = row.order;
        ok = saveProject(project) && ok;
        projects.append(project);
    }

    const struct
    {
        int project;
        const char *description;
        const char *tags[2];
        bool billable;
        double start; // seconds before now
        double end;
    } entryRows[] = {
        { 0, "完成本地多维数据持久化与极速查询优化", { "工作", "技术" }, true, 12600, 5400 },
        { 3, "团队周度敏捷目标对齐与进度站会", { "工作", "协同" }, false, 4320, 1800 },
        { 1, "精读《现代系统架构设计》与输出学习笔记", { "成长", "阅读" }, true, 86400 + 14400,
            86400 + 5400 },
        { 2, "SQLite 覆盖索引与本地异步写入性能评测", { "技术", "调优" }, true, 86400 + 25200,
            86400 + 19800 },
    };
    for (const auto &row : entryRows) {
        const TimeProject &project = projects[row.project];
        TimeEntry entry;
        entry.id = TimeEntry::newId();
        entry.projectId = project.id;
        entry.projectName = project.name;
        entry.projectColorHex = project.colorHex;
        entry.clientName = project.client;
        entry.description = QString::fromUtf8(row.description);
        entry.tags = { QString::fromUtf8(row.tags[0]), QString::fromUtf8(row.tags[1]) };
        entry.isBillable = row.billable;
        entry.startTime = now - row.start;
        entry.endTime = now - row.end;
        entry.duration = *entry.endTime - entry.startTime;
        entry.createdAt = *entry.endTime;
        entry.updatedAt = *entry.endTime;
        ok = saveEntry(entry) && ok;
    }
    return ok;
}
