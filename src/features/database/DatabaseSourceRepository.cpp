#include "features/database/DatabaseSourceRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "platform/Date.h"
#include "platform/Log.h"

#include <sqlite3.h>

namespace {

constexpr auto kComponent = "DatabaseSourceRepository";
constexpr SqlSteps kSql(kComponent);

const char kCreateTable[] = "CREATE TABLE IF NOT EXISTS database_sources (\n"
                            "    id TEXT PRIMARY KEY,\n"
                            "    name TEXT NOT NULL,\n"
                            "    file_path TEXT NOT NULL,\n"
                            "    color_hex TEXT DEFAULT '1976D2',\n"
                            "    sort_order INTEGER DEFAULT 0,\n"
                            "    created_at REAL NOT NULL,\n"
                            "    updated_at REAL NOT NULL\n"
                            ");";

const char kSelectAll[] = "SELECT id, name, file_path, color_hex, sort_order, created_at, "
                          "updated_at FROM database_sources ORDER BY sort_order ASC, created_at "
                          "ASC;";

const char kInsert[] = "INSERT INTO database_sources (id, name, file_path, color_hex, sort_order, "
                       "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?);";

const char kUpdate[] = "UPDATE database_sources SET name = ?, file_path = ?, color_hex = ?, "
                       "sort_order = ?, updated_at = ? WHERE id = ?;";

const char kDelete[] = "DELETE FROM database_sources WHERE id = ?;";

const char kUpdateSortOrder[]
    = "UPDATE database_sources SET sort_order = ?, updated_at = ? WHERE id = ?;";

const char kDeleteAll[] = "DELETE FROM database_sources;";

bool run(SqlStatement &statement, const char *what)
{
    if (statement.isValid() && statement.execute())
        return true;
    Log::failure(
        kComponent, QString::fromUtf8(what) + QStringLiteral(": ") + statement.errorMessage());
    return false;
}

bool runPlain(sqlite3 *db, const char *sql, const char *what)
{
    SqlStatement statement(db, sql);
    return run(statement, what);
}

bool insertRow(sqlite3 *db, const DatabaseSource &source)
{
    SqlStatement statement(db, kInsert);
    statement.bind(1, SqlSteps::nonNull(source.id))
        .bind(2, SqlSteps::nonNull(source.name))
        .bind(3, SqlSteps::nonNull(source.filePath))
        .bind(4, SqlSteps::nonNull(source.colorHex))
        .bind(5, source.sortOrder)
        .bind(6, source.createdAt)
        .bind(7, source.updatedAt);
    return run(statement, "添加数据库来源失败");
}

} // namespace

DatabaseSourceRepository &DatabaseSourceRepository::shared()
{
    static DatabaseSourceRepository repository(DatabaseManager::shared());
    return repository;
}

DatabaseSourceRepository::DatabaseSourceRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{
    if (!m_databaseManager.db())
        return;
    m_databaseManager.dbQueue.sync([&] { m_databaseManager.execute(QString::fromUtf8(kCreateTable)); });
}

void DatabaseSourceRepository::setClock(std::function<double()> clock)
{
    m_clock = std::move(clock);
}

double DatabaseSourceRepository::now() const
{
    return m_clock ? m_clock() : Date::now().secondsSince1970;
}

QList<DatabaseSource> DatabaseSourceRepository::fetchAll() const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return {};
    return m_databaseManager.dbQueue.sync([&] {
        QList<DatabaseSource> sources;
        SqlStatement statement(db, kSelectAll);
        if (!statement.isValid())
            return sources;
        while (statement.step()) {
            // The application never writes a row without id, name or path; such a row is
            // skipped rather than shown as a source that cannot be edited.
            if (statement.isNull(0) || statement.isNull(1) || statement.isNull(2))
                continue;
            DatabaseSource source;
            source.id = statement.text(0);
            source.name = statement.text(1);
            source.filePath = statement.text(2);
            source.colorHex = statement.isNull(3) ? DatabaseSource::defaultColorHex
                                                  : statement.text(3);
            source.sortOrder = int(statement.integer(4));
            source.createdAt = statement.real(5);
            source.updatedAt = statement.real(6);
            sources.append(source);
        }
        return sources;
    });
}

bool DatabaseSourceRepository::insert(const DatabaseSource &source) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    return m_databaseManager.dbQueue.sync([&] { return insertRow(db, source); });
}

bool DatabaseSourceRepository::update(const DatabaseSource &source) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const double time = now();
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, kUpdate);
        statement.bind(1, SqlSteps::nonNull(source.name))
            .bind(2, SqlSteps::nonNull(source.filePath))
            .bind(3, SqlSteps::nonNull(source.colorHex))
            .bind(4, source.sortOrder)
            .bind(5, time)
            .bind(6, SqlSteps::nonNull(source.id));
        return run(statement, "更新数据库来源失败");
    });
}

bool DatabaseSourceRepository::remove(const QString &id) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, kDelete);
        statement.bind(1, SqlSteps::nonNull(id));
        return run(statement, "删除数据库来源失败");
    });
}

bool DatabaseSourceRepository::updateSortOrders(const QList<DatabaseSource> &sources) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const double time = now();
    return m_databaseManager.dbQueue.sync([&] {
        if (!runPlain(db, "BEGIN IMMEDIATE;", "调整数据库排序失败"))
            return false;
        bool ok = true;
        {
            SqlStatement statement(db, kUpdateSortOrder);
            for (qsizetype i = 0; ok && i < sources.size(); ++i) {
                statement.bind(1, int(i + 1)).bind(2, time).bind(3, SqlSteps::nonNull(sources[i].id));
                ok = run(statement, "调整数据库排序失败");
                statement.reset();
            }
        }
        if (ok && runPlain(db, "COMMIT;", "调整数据库排序失败"))
            return true;
        runPlain(db, "ROLLBACK;", "调整数据库排序失败");
        return false;
    });
}

bool DatabaseSourceRepository::deleteAll() const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    return m_databaseManager.dbQueue.sync(
        [&] { return m_databaseManager.execute(QString::fromUtf8(kDeleteAll)); });
}

bool DatabaseSourceRepository::seedDefaultSource() const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    const DatabaseSource source = DatabaseSource::makeDefault(now());
    return m_databaseManager.dbQueue.sync([&] {
        // A second seed is refused by the primary key: that is not a failure to report.
        SqlStatement exists(db, "SELECT 1 FROM database_sources WHERE id = ?;");
        exists.bind(1, source.id);
        if (exists.isValid() && exists.step())
            return true;
        return insertRow(db, source);
    });
}
