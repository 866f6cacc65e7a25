/*
 * Reads and writes the projects table through one column mapping, kProjects, from which the SELECT
 * and INSERT statements are built; the DELETE and the reordering UPDATE are written out by hand.
 * Each database method passes a lambda to DatabaseManager::withDatabase, and kProjectSql runs the
 * statement there with a message for the failure case. The repository holds only a reference to
 * the database manager, which must outlive it.
 */
#include "features/requirements/ProjectRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"

namespace {

constexpr SqlSteps kProjectSql("Requirements");

// The key is upper-cased on write and read.
const SqlTable<&DevProject::id> kProjects = SqlTable<&DevProject::id>("projects", nullptr, "id",
    {
        SqlColumn<DevProject> { "key",
            [](SqlStatement &statement, int index, const DevProject &project) {
                statement.bind(index, SqlSteps::nonNull(project.key).toUpper());
            },
            [](const SqlStatement &statement, int column, DevProject &project, const char *) {
                // Upper-casing here as well covers rows stored by another program: a key kept as
                // dev is read as DEV.
                project.key = statement.text(column).toUpper();
            } }
            .required(),
        SqlColumns::text<&DevProject::name>("name").required(),
        SqlColumns::text<&DevProject::description>("description"),
        SqlColumns::text<&DevProject::colorHex>("color_hex").readingNullAs("D97B29"),
        SqlColumns::integer<&DevProject::sortOrder>("sort_order"),
        SqlColumns::real<&DevProject::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&DevProject::updatedAt>("updated_at"),
    })
                                                .warningOfSkippedRows();

// created_at breaks the tie between projects that share a sort_order.
const QByteArray kSelectProjects = kProjects.select("ORDER BY sort_order ASC, created_at ASC");
const QByteArray kSelectProject = kProjects.select("WHERE id = ? LIMIT 1");
const char kDeleteProject[] = "DELETE FROM projects WHERE id = ?;";
const char kReorderProject[] = "UPDATE projects SET sort_order = ?, updated_at = ? WHERE id = ?;";

} // namespace

ProjectRepository &ProjectRepository::shared()
{
    static ProjectRepository repository(DatabaseManager::shared());
    return repository;
}

ProjectRepository::ProjectRepository(DatabaseManager &databaseManager)
    : m_db(databaseManager)
{ }

QList<DevProject> ProjectRepository::fetchProjects() const
{
    return m_db.withDatabase([&](sqlite3 *db) {
        return kProjectSql.rows(db, kSelectProjects, kProjects, "读取项目失败");
    });
}

std::optional<DevProject> ProjectRepository::fetchProject(const QString &id) const
{
    // An unknown id and a row skipped for a missing text both leave the list empty, so the caller
    // gets nullopt for either.
    const QList<DevProject> found = m_db.withDatabase([&](sqlite3 *db) {
        return kProjectSql.rows(
            db, kSelectProject, kProjects, "读取项目失败", { SqlSteps::nonNull(id) });
    });
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool ProjectRepository::insertProject(const DevProject &project) const
{
    return m_db.withDatabase([&](sqlite3 *db) {
        return kProjectSql.save(db, kProjects.insert(), kProjects, project, "添加项目失败");
    });
}

bool ProjectRepository::deleteProject(const QString &id) const
{
    return m_db.withDatabase([&](sqlite3 *db) {
        return kProjectSql.run(db, kDeleteProject, SqlSteps::nonNull(id), "删除项目失败");
    });
}

bool ProjectRepository::reorderProjects(const QList<DevProject> &projects) const
{
    if (projects.isEmpty())
        return true;
    // Taken once, so all the projects moved together carry the same updated_at.
    const double now = Date::now().secondsSince1970;
    return m_db.withDatabase([&](sqlite3 *db) {
        const char what[] = "调整项目顺序失败";
        return kProjectSql.inTransaction(db, what, [&] {
            // Prepared once and run again for each project.
            SqlStatement update(db, kReorderProject);
            if (!kProjectSql.prepared(update, what))
                return false;
            for (qsizetype i = 0; i < projects.size(); ++i) {
                update.bind(1, int(i + 1)).bind(2, now).bind(3, SqlSteps::nonNull(projects[i].id));
                // Returning false gives up the whole transaction, so no half-numbered list is
                // stored.
                if (!kProjectSql.executed(update, what))
                    return false;
                // SQLite refuses new bindings on a statement that has been stepped until it is
                // reset.
                update.reset();
            }
            return true;
        });
    });
}
