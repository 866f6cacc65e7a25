/*
 * Stores projects and entries in SQLite through two column tables that generate the select and
 * upsert statements and also map rows to records. Each fetch, save or delete runs as a callback of
 * DatabaseManager::withDatabase, which supplies the connection, and kSql executes the statement
 * with the message to use on failure. Batch writes add a transaction inside that callback and
 * report a failure by returning false from it. The order of the file-level constants matters,
 * because the select texts are built from the tables above them.
 */
#include "features/timetracker/TimeTrackerRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"

#include <sqlite3.h>

namespace {

constexpr auto kComponent = "TimeTrackerRepository";
constexpr SqlSteps kSql(kComponent);

// A row whose color_hex is NULL is read with the default colour, so callers get a usable colorHex.
// created_at is written on insert and left alone when the upsert meets an existing id.
const SqlTable<&TimeProject::id> kProjects("time_projects", nullptr, "id",
    {
        SqlColumns::text<&TimeProject::name>("name").required(),
        SqlColumns::text<&TimeProject::client>("client"),
        SqlColumns::text<&TimeProject::colorHex>("color_hex").readingNullAs("D97B29"),
        SqlColumns::integer<&TimeProject::sortOrder>("sort_order"),
        SqlColumns::real<&TimeProject::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&TimeProject::updatedAt>("updated_at"),
    });

// Entries are listed with their project's name, colour and client joined in. project_id names a
// stored project or is NULL: an id of a deleted project would make the foreign key refuse the
// whole row.
const SqlTable<&TimeEntry::id> kEntries("time_entries", "e", "id",
    {
        SqlColumns::text<&TimeEntry::projectId>("project_id")
            .insertedAs("(SELECT id FROM time_projects WHERE id = ?)"),
        SqlColumns::text<&TimeEntry::description>("description"),
        SqlColumns::text<&TimeEntry::notes>("notes"),
        SqlColumns::list<TimeEntry>(
            "tags_json",
            [](const SqlStatement &statement, int column, TimeEntry &entry, const char *) {
                // The label names the entry by its id, so id has to be filled in before this
                // column is read.
                entry.tags = kSql.storedStringList(
                    statement, column, QStringLiteral("工时条目 ") + entry.id, "tags_json");
            },
            [](const TimeEntry &entry) { return SqlSteps::stringListColumn(entry.tags); }),
        SqlColumns::flag<&TimeEntry::isBillable>("is_billable"),
        SqlColumns::real<&TimeEntry::startTime>("start_time"),
        SqlColumns::real<&TimeEntry::endTime>("end_time"),
        SqlColumns::real<&TimeEntry::duration>("duration"),
        SqlColumns::real<&TimeEntry::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&TimeEntry::updatedAt>("updated_at"),
        SqlColumns::joined<&TimeEntry::projectName>("p.name"),
        SqlColumns::joined<&TimeEntry::projectColorHex>("p.color_hex"),
        SqlColumns::joined<&TimeEntry::clientName>("p.client"),
    });

// Built once during static initialization. Objects in one source file are initialized in the order
// they are defined, so these two must stay below kProjects and kEntries.
const QByteArray kSelectProjects = kProjects.select("ORDER BY sort_order ASC, created_at ASC");
// The left join keeps entries without a project, whose joined columns are then NULL; an inner join
// would drop them from the log. The view model relies on the descending start: it takes the first
// match in the list as the latest one.
const QByteArray kSelectEntries = kEntries.select(
    "LEFT JOIN time_projects p ON e.project_id = p.id\nORDER BY e.start_time DESC");

const char kDeleteProject[] = "DELETE FROM time_projects WHERE id = ?;";
const char kDeleteEntry[] = "DELETE FROM time_entries WHERE id = ?;";
const char kDeleteAllEntries[] = "DELETE FROM time_entries;";
const char kDeleteAllProjects[] = "DELETE FROM time_projects;";

} // namespace

TimeTrackerRepository &TimeTrackerRepository::shared()
{
    // Created on the first call; C++ makes that initialization happen once even when several
    // threads arrive together.
    static TimeTrackerRepository repository(DatabaseManager::shared());
    return repository;
}

// Only a reference is kept, so the manager has to outlive the repository.
TimeTrackerRepository::TimeTrackerRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<TimeProject> TimeTrackerRepository::fetchProjects() const
{
    // The statement and the table belong together: the select list comes from kProjects, which
    // also reads the rows back.
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return kSql.rows(db, kSelectProjects, kProjects, "读取项目失败"); });
}

QList<TimeEntry> TimeTrackerRepository::fetchEntries() const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *db) { return kSql.rows(db, kSelectEntries, kEntries, "读取工时条目失败"); });
}

bool TimeTrackerRepository::saveProject(const TimeProject &project) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kProjects.upsert(), kProjects, project, "保存项目失败");
    });
}

bool TimeTrackerRepository::saveEntry(const TimeEntry &entry) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.save(
            db, kEntries.upsert(), kEntries, entry, "保存工时条目失败", "读取工时条目失败");
    });
}

bool TimeTrackerRepository::saveEntries(const QList<TimeEntry> &entries) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.inTransaction(db, "保存工时条目失败", [&] {
            // Prepared once and used for the whole list. Preparation is checked before the loop,
            // so an empty list still returns false if the statement cannot be prepared, and
            // otherwise true.
            SqlStatement statement(db, kEntries.upsert().constData());
            if (!kSql.prepared(statement, "保存工时条目失败"))
                return false;
            for (const TimeEntry &entry : entries) {
                if (!kSql.save(
                        db, statement, kEntries, entry, "保存工时条目失败", "读取工时条目失败"))
                    return false;
            }
            return true;
        });
    });
}

bool TimeTrackerRepository::deleteProject(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        // SQLite does not treat a DELETE that matches no row as an error, so an unknown id is no
        // failure there.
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
            // The single-row delete is repeated per id inside the transaction; an empty list runs
            // no delete and returns true from the callback.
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
            // Entries go first, and && skips the projects when that delete fails. Neither
            // statement has a placeholder, hence the null QString in the place of an id.
            return kSql.run(db, kDeleteAllEntries, QString(), what)
                && kSql.run(db, kDeleteAllProjects, QString(), what);
        });
    });
}

// Rows are saved one by one without a surrounding transaction, so after a false result some of
// them may be stored. New ids are made on every call, so calling it twice adds a second set
// instead of replacing the first.
bool TimeTrackerRepository::seedDemoData(double now) const
{
    // 604800 is 7 × 86400 seconds: the projects appear to have been created a week before now.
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
        // The save stands before && ok so that it runs even after an earlier row failed; the other
        // way round, one failure would skip the remaining rows.
        ok = saveProject(project) && ok;
        // Appended even when the save failed, because the entry rows below refer to projects by
        // their position in this list.
        projects.append(project);
    }

    const struct
    {
        int project;
        const char *description;
        const char *tags[2];
        bool billable;
        // Both offsets count back from now, so start must be the larger. The first row starts
        // 12600 s (3.5 h) ago and ends 5400 s (1.5 h) ago, which gives a duration of 7200 s.
        // Shortly after midnight even the rows without 86400 fall on the previous day.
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
        // The projects have to be saved before this point: an id that is not yet stored would be
        // written as NULL.
        entry.projectId = project.id;
        entry.projectName = project.name;
        entry.projectColorHex = project.colorHex;
        entry.clientName = project.client;
        entry.description = QString::fromUtf8(row.description);
        // Both tag slots are read, so a new row needs two tags.
        entry.tags = { QString::fromUtf8(row.tags[0]), QString::fromUtf8(row.tags[1]) };
        entry.isBillable = row.billable;
        entry.startTime = now - row.start;
        entry.endTime = now - row.end;
        entry.duration = *entry.endTime - entry.startTime;
        // The record times are set to the entry's end, unlike TimeEntry::make, which sets them to
        // its start.
        entry.createdAt = *entry.endTime;
        entry.updatedAt = *entry.endTime;
        ok = saveEntry(entry) && ok;
    }
    return ok;
}
