/*
 * Stores the registered sources in one SQLite table. A typed column description yields the select,
 * insert and update statements, while deleting and reordering use hand-written SQL. Operations go
 * through withTable, which first sees to the table and then hands the work to the DatabaseManager.
 * They share the m_tableMade flag, which remembers a successful creation; until it is set, the
 * next operation tries again. The times written by a change, a reorder or the seed come from
 * now(), so one replaceable clock covers them.
 */
#include "features/database/DatabaseSourceRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "platform/Date.h"

#include <sqlite3.h>

#include <utility>

namespace {

constexpr auto kComponent = "DatabaseSourceRepository";
constexpr SqlSteps kSql(kComponent);

// IF NOT EXISTS leaves a table that is already there as it is, so a column added here does not
// reach existing databases. SQLite also accepts NULL in a TEXT primary key, so the schema alone
// does not rule out a row without an id.
const char kCreateTable[] = "CREATE TABLE IF NOT EXISTS database_sources (\n"
                            "    id TEXT PRIMARY KEY,\n"
                            "    name TEXT NOT NULL,\n"
                            "    file_path TEXT NOT NULL,\n"
                            "    color_hex TEXT DEFAULT '1976D2',\n"
                            "    sort_order INTEGER DEFAULT 0,\n"
                            "    created_at REAL NOT NULL,\n"
                            "    updated_at REAL NOT NULL\n"
                            ");";

// Must agree with the columns of kCreateTable. color_hex may be NULL in the file, because its
// DEFAULT applies just when an INSERT leaves the column out; the fallback for reading repeats the
// same colour.
const SqlTable<&DatabaseSource::id> kSources("database_sources", nullptr, "id",
    {
        SqlColumns::text<&DatabaseSource::name>("name").required(),
        SqlColumns::text<&DatabaseSource::filePath>("file_path").required(),
        SqlColumns::text<&DatabaseSource::colorHex>("color_hex").readingNullAs("1976D2"),
        SqlColumns::integer<&DatabaseSource::sortOrder>("sort_order"),
        SqlColumns::real<&DatabaseSource::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&DatabaseSource::updatedAt>("updated_at"),
    });

// The application never writes a row without id, name or path; such a row is skipped rather
// than shown as a source that cannot be edited.
const QByteArray kSelectAll = kSources.select("ORDER BY sort_order ASC, created_at ASC");

const char kDelete[] = "DELETE FROM database_sources WHERE id = ?;";
// Parameters are numbered from 1 in the order sort_order, updated_at, id; updateSortOrders binds
// by these positions.
const char kUpdateSortOrder[]
    = "UPDATE database_sources SET sort_order = ?, updated_at = ? WHERE id = ?;";
const char kDeleteAll[] = "DELETE FROM database_sources;";

} // namespace

DatabaseSourceRepository &DatabaseSourceRepository::shared()
{
    static DatabaseSourceRepository repository(DatabaseManager::shared());
    return repository;
}

DatabaseSourceRepository::DatabaseSourceRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{
    createTable();
}

bool DatabaseSourceRepository::createTable() const
{
    // Goes to the manager directly: through withTable it would call itself for as long as the flag
    // is unset. Two threads that both find the flag unset may both run the statement, which IF NOT
    // EXISTS permits.
    const bool made = m_databaseManager.withDatabase(
        [&](sqlite3 *) { return m_databaseManager.execute(QString::fromUtf8(kCreateTable)); });
    if (made)
        m_tableMade = true;
    return made;
}

template<typename Work> auto DatabaseSourceRepository::withTable(Work &&work) const
{
    // A failed attempt is made again by the next operation; this one still runs, so that it
    // reports its own failure.
    if (!m_tableMade)
        createTable();
    return m_databaseManager.withDatabase(std::forward<Work>(work));
}

void DatabaseSourceRepository::setClock(std::function<double()> clock)
{
    m_clock = std::move(clock);
}

double DatabaseSourceRepository::now() const
{
    // Setting an empty function brings the system time back.
    return m_clock ? m_clock() : Date::now().secondsSince1970;
}

QList<DatabaseSource> DatabaseSourceRepository::fetchAll() const
{
    return withTable(
        [&](sqlite3 *db) { return kSql.rows(db, kSelectAll, kSources, "读取数据库来源失败"); });
}

bool DatabaseSourceRepository::insert(const DatabaseSource &source) const
{
    return withTable([&](sqlite3 *db) {
        return kSql.save(db, kSources.insert(), kSources, source, "添加数据库来源失败");
    });
}

bool DatabaseSourceRepository::update(const DatabaseSource &source) const
{
    // The caller's record is const and its updatedAt is ignored: the copy carries the time of the
    // clock instead.
    DatabaseSource changed = source;
    changed.updatedAt = now();
    return withTable([&](sqlite3 *db) {
        return kSql.save(db, kSources.update(), kSources, changed, "更新数据库来源失败");
    });
}

bool DatabaseSourceRepository::remove(const QString &id) const
{
    return withTable([&](sqlite3 *db) {
        return kSql.run(db, kDelete, SqlSteps::nonNull(id), "删除数据库来源失败");
    });
}

bool DatabaseSourceRepository::updateSortOrders(const QList<DatabaseSource> &sources) const
{
    // Read once before the loop, so the rows of one reorder share the same updated_at.
    const double time = now();
    return withTable([&](sqlite3 *db) {
        const char what[] = "调整数据库排序失败";
        return kSql.inTransaction(db, what, [&] {
            SqlStatement statement(db, kUpdateSortOrder);
            if (!kSql.prepared(statement, what))
                return false;
            for (qsizetype i = 0; i < sources.size(); ++i) {
                // The position in the list decides, not the sortOrder held in the records: the
                // list C, A, B is written as C = 1, A = 2, B = 3.
                statement.bind(1, int(i + 1))
                    .bind(2, time)
                    .bind(3, SqlSteps::nonNull(sources[i].id));
                if (!kSql.executed(statement, what))
                    return false;
                // SQLite refuses to bind to a statement that has been stepped and not reset, so
                // the second row would fail without this.
                statement.reset();
            }
            return true;
        });
    });
}

bool DatabaseSourceRepository::deleteAll() const
{
    // Empties the table without dropping it, so m_tableMade stays true.
    return withTable(
        [&](sqlite3 *db) { return kSql.run(db, kDeleteAll, QString(), "清空数据库来源失败"); });
}

bool DatabaseSourceRepository::seedDefaultSource() const
{
    const DatabaseSource source = DatabaseSource::makeDefault(now());
    // A second seed leaves the stored row alone: that is not a failure to report.
    return withTable([&](sqlite3 *db) {
        return kSql.save(db, kSources.insertIfAbsent(), kSources, source, "添加数据库来源失败");
    });
}
