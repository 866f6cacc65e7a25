#include "features/quickview/QuickFileSourceRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

#include <sqlite3.h>

namespace {

const char kCreateTable[] = "CREATE TABLE IF NOT EXISTS quick_view_files (\n"
                            "id TEXT PRIMARY KEY,\n"
                            "name TEXT NOT NULL,\n"
                            "file_path TEXT NOT NULL,\n"
                            "category TEXT NOT NULL,\n"
                            "color_hex TEXT NOT NULL,\n"
                            "sort_order INTEGER NOT NULL DEFAULT 0,\n"
                            "created_at REAL NOT NULL,\n"
                            "updated_at REAL NOT NULL\n"
                            ");";

// Runs work(connection) inside the database queue on a connection of its own; fallback when the
// database cannot be used or the connection does not open.
template<typename Work, typename Result>
Result withConnection(const QuickFileSourceRepository &repository, Result fallback, Work work)
{
    DatabaseManager &database = DatabaseManager::shared();
    if (database.db() == nullptr)
        return fallback;
    return database.dbQueue.sync([&]() -> Result {
        const QuickFileSourceRepository::Connection connection = repository.openConnection();
        if (!connection)
            return fallback;
        return work(connection.get());
    });
}

bool execute(sqlite3 *connection, const char *sql)
{
    char *message = nullptr;
    const int result = sqlite3_exec(connection, sql, nullptr, nullptr, &message);
    if (result != SQLITE_OK && message != nullptr)
        Log::failure(QStringLiteral("QuickView"), QString::fromUtf8(message));
    sqlite3_free(message);
    return result == SQLITE_OK;
}

} // namespace

void QuickFileSourceRepository::ConnectionCloser::operator()(sqlite3 *connection) const
{
    sqlite3_close_v2(connection);
}

QuickFileSourceRepository &QuickFileSourceRepository::shared()
{
    static QuickFileSourceRepository instance(DatabaseManager::shared().databaseURL());
    return instance;
}

QuickFileSourceRepository::QuickFileSourceRepository(QString databasePath)
    : m_databasePath(std::move(databasePath))
{
    createTable();
}

QuickFileSourceRepository::Connection QuickFileSourceRepository::openConnection() const
{
    sqlite3 *handle = nullptr;
    const int result = sqlite3_open_v2(m_databasePath.toUtf8().constData(), &handle,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection(handle);
    if (result != SQLITE_OK)
        return nullptr;
    DatabaseManager::waitForLocks(handle);
    return connection;
}

void QuickFileSourceRepository::createTable() const
{
    withConnection(*this, false, [](sqlite3 *connection) {
        char *message = nullptr;
        if (sqlite3_exec(connection, kCreateTable, nullptr, nullptr, &message) != SQLITE_OK) {
            Log::line(QStringLiteral("QuickFileSourceRepo: Failed to create table: ")
                + QString::fromUtf8(message ? message : ""));
        }
        sqlite3_free(message);
        return true;
    });
}

QList<QuickFileSource> QuickFileSourceRepository::defaultFiles(Date now)
{
    const auto file = [now](const char *name, const char *path, const char *category,
                          const char *color, qint64 order) {
        return QuickFileSource { Uuid::upperCase(), QString::fromUtf8(name),
            QString::fromUtf8(path), QString::fromUtf8(category), QString::fromLatin1(color), order,
            now, now };
    };
    return {
        file("Kelo 核心数据库", "~/Kelo/kelo.sqlite", "数据库", "1976D2", 1),
        file("Kelo 本地库日志", "~/Kelo/kelo.sqlite-wal", "日志", "ED6C02", 2),
        file("系统 Hosts 映射配置", "/etc/hosts", "配置", "007B8C", 3),
    };
}

bool QuickFileSourceRepository::seedDefaultFiles() const
{
    bool allStored = true;
    for (const QuickFileSource &file : defaultFiles(Date::now()))
        allStored = insert(file) && allStored;
    return allStored;
}

QList<QuickFileSource> QuickFileSourceRepository::fetchAll() const
{
    return withConnection(*this, QList<QuickFileSource>(), [](sqlite3 *connection) {
        QList<QuickFileSource> files;
        SqlStatement statement(connection,
            "SELECT id, name, file_path, category, color_hex, sort_order, created_at, updated_at "
            "FROM quick_view_files ORDER BY sort_order ASC, created_at ASC;");
        while (statement.step()) {
            files.append(QuickFileSource { statement.text(0), statement.text(1),
                statement.text(2), statement.text(3), statement.text(4),
                qint64(qint32(statement.integer(5))), Date { statement.real(6) },
                Date { statement.real(7) } });
        }
        return files;
    });
}

bool QuickFileSourceRepository::insert(const QuickFileSource &file) const
{
    return withConnection(*this, false, [&](sqlite3 *connection) {
        SqlStatement statement(connection,
            "INSERT INTO quick_view_files (id, name, file_path, category, color_hex, sort_order, "
            "created_at, updated_at)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?);");
        statement.bind(1, file.id)
            .bind(2, file.name)
            .bind(3, file.filePath)
            .bind(4, file.category)
            .bind(5, file.colorHex)
            .bind(6, int(qint32(file.sortOrder)))
            .bind(7, file.createdAt.secondsSince1970)
            .bind(8, file.updatedAt.secondsSince1970);
        return statement.isValid() && statement.execute();
    });
}

bool QuickFileSourceRepository::update(const QuickFileSource &file) const
{
    return withConnection(*this, false, [&](sqlite3 *connection) {
        SqlStatement statement(connection,
            "UPDATE quick_view_files\nSET name = ?, file_path = ?, category = ?, color_hex = ?, "
            "sort_order = ?, updated_at = ?\nWHERE id = ?;");
        statement.bind(1, file.name)
            .bind(2, file.filePath)
            .bind(3, file.category)
            .bind(4, file.colorHex)
            .bind(5, int(qint32(file.sortOrder)))
            .bind(6, Date::now().secondsSince1970)
            .bind(7, file.id);
        return statement.isValid() && statement.execute();
    });
}

bool QuickFileSourceRepository::remove(const QString &id) const
{
    return withConnection(*this, false, [&](sqlite3 *connection) {
        SqlStatement statement(connection, "DELETE FROM quick_view_files WHERE id = ?;");
        statement.bind(1, id);
        return statement.isValid() && statement.execute();
    });
}

bool QuickFileSourceRepository::removeAll() const
{
    return withConnection(*this, false, [](sqlite3 *connection) {
        return execute(connection, "DELETE FROM quick_view_files;");
    });
}

bool QuickFileSourceRepository::updateSortOrders(const QList<QuickFileSource> &files) const
{
    return withConnection(*this, false, [&](sqlite3 *connection) {
        if (!execute(connection, "BEGIN IMMEDIATE TRANSACTION;"))
            return false;
        bool written = true;
        {
            SqlStatement statement(
                connection, "UPDATE quick_view_files SET sort_order = ? WHERE id = ?;");
            written = statement.isValid();
            for (qsizetype i = 0; written && i < files.size(); ++i) {
                statement.bind(1, int(i + 1)).bind(2, files[i].id);
                written = statement.execute();
                statement.reset();
            }
        }
        if (written && execute(connection, "COMMIT;"))
            return true;
        execute(connection, "ROLLBACK;");
        return false;
    });
}
