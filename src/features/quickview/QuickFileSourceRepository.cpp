/*
 * Stores the pinned quick files in an SQLite table. Reads and writes of rows go through
 * withConnection, which makes the table if that is still due, enters the database queue, opens a
 * connection for that one piece of work and closes it on the way out. kQuickFiles ties the
 * struct's fields to their columns once, and the select, insert and update statements come from
 * it. The shared DatabaseManager has to be usable even for a store on another file, because its
 * connection is what is checked and its queue is what is entered.
 */
#include "features/quickview/QuickFileSourceRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

#include <sqlite3.h>

namespace {

// IF NOT EXISTS lets this run again on a table that is already there, leaving its rows and columns
// as they are.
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

// Runs work(connection) inside the database queue on a connection of its own, once the table is
// made (a failed attempt is made again by the next call, which still runs its work so that it
// reports its own failure); fallback when the database cannot be used or the connection does not
// open.
template<typename Work, typename Result>
Result withConnection(const QuickFileSourceRepository &repository, Result fallback, Work work)
{
    DatabaseManager &database = DatabaseManager::shared();
    if (database.db() == nullptr)
        return fallback;
    // createTable enters the queue itself, so it is called before the sync below and not from
    // inside it.
    if (!repository.isTableMade())
        repository.createTable();
    return database.dbQueue.sync([&]() -> Result {
        // The connection lives until this function returns, so it is closed while still inside the
        // queue. work gets the bare pointer and must not keep it.
        const QuickFileSourceRepository::Connection connection = repository.openConnection();
        if (!connection)
            return fallback;
        return work(connection.get());
    });
}

constexpr SqlSteps kQuickFileSql("QuickView");

const SqlTable<&QuickFileSource::id> kQuickFiles("quick_view_files", nullptr, "id",
    {
        SqlColumns::text<&QuickFileSource::name>("name"),
        SqlColumns::text<&QuickFileSource::filePath>("file_path"),
        SqlColumns::text<&QuickFileSource::category>("category"),
        SqlColumns::text<&QuickFileSource::colorHex>("color_hex"),
        SqlColumns::integer<&QuickFileSource::sortOrder>("sort_order"),
        SqlColumns::real<&QuickFileSource::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&QuickFileSource::updatedAt>("updated_at"),
    });

// Built from kQuickFiles at start-up, so it must stay below it: objects in one file are
// initialised in the order they are defined.
const QByteArray kSelectQuickFiles = kQuickFiles.select("ORDER BY sort_order ASC, created_at ASC");
const char kDeleteQuickFile[] = "DELETE FROM quick_view_files WHERE id = ?;";
const char kDeleteQuickFiles[] = "DELETE FROM quick_view_files;";
const char kReorderQuickFile[] = "UPDATE quick_view_files SET sort_order = ? WHERE id = ?;";

} // namespace

// sqlite3_close_v2 puts the closing off while statements on the connection are still unfinalized,
// where sqlite3_close would refuse.
void QuickFileSourceRepository::ConnectionCloser::operator()(sqlite3 *connection) const
{
    sqlite3_close_v2(connection);
}

QuickFileSourceRepository &QuickFileSourceRepository::shared()
{
    // Made at the first call, which is also when the database path is read; later calls do not
    // look at the path again.
    static QuickFileSourceRepository instance(DatabaseManager::shared().databaseURL());
    return instance;
}

QuickFileSourceRepository::QuickFileSourceRepository(QString databasePath)
    : m_databasePath(std::move(databasePath))
{
    // The answer is dropped on purpose of the design here: a failure leaves m_tableMade false, and
    // withConnection tries again.
    createTable();
}

QuickFileSourceRepository::Connection QuickFileSourceRepository::openConnection() const
{
    sqlite3 *handle = nullptr;
    const int result = sqlite3_open_v2(m_databasePath.toUtf8().constData(), &handle,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually gives a handle even when opening fails. Owning it before the result is
    // checked lets the early return close it.
    Connection connection(handle);
    if (result != SQLITE_OK)
        return nullptr;
    DatabaseManager::waitForLocks(handle);
    return connection;
}

bool QuickFileSourceRepository::createTable() const
{
    DatabaseManager &database = DatabaseManager::shared();
    if (database.db() == nullptr)
        return false;
    const bool made = database.dbQueue.sync([this] {
        const Connection connection = openConnection();
        if (!connection)
            return false;
        // sqlite3_exec allocates this text on an error, and it has to be given back with
        // sqlite3_free, which accepts null after a success.
        char *message = nullptr;
        const bool created
            = sqlite3_exec(connection.get(), kCreateTable, nullptr, nullptr, &message) == SQLITE_OK;
        if (!created) {
            Log::line(QStringLiteral("QuickFileSourceRepo: Failed to create table: ")
                + QString::fromUtf8(message ? message : ""));
        }
        sqlite3_free(message);
        return created;
    });
    // The flag is set on success and not cleared on failure, so one good attempt is enough for the
    // life of the store.
    if (made)
        m_tableMade = true;
    return made;
}

QList<QuickFileSource> QuickFileSourceRepository::defaultFiles(Date now)
{
    // One now serves both times, so a new row has equal created_at and updated_at. Names and
    // categories hold Chinese text and are read as UTF-8.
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

// Each call makes rows with new ids, so seeding twice stores the three files twice instead of
// replacing them.
bool QuickFileSourceRepository::seedDefaultFiles() const
{
    bool allStored = true;
    // insert stands first in the &&, so one failed file does not keep the next from being tried;
    // the answer is true when all were stored.
    for (const QuickFileSource &file : defaultFiles(Date::now()))
        allStored = insert(file) && allStored;
    return allStored;
}

QList<QuickFileSource> QuickFileSourceRepository::fetchAll() const
{
    return withConnection(*this, QList<QuickFileSource>(), [](sqlite3 *connection) {
        return kQuickFileSql.rows(
            connection, kSelectQuickFiles, kQuickFiles, "读取快捷查看文件失败");
    });
}

bool QuickFileSourceRepository::insert(const QuickFileSource &file) const
{
    return withConnection(*this, false, [&](sqlite3 *connection) {
        return kQuickFileSql.save(
            connection, kQuickFiles.insert(), kQuickFiles, file, "添加快捷查看文件失败");
    });
}

bool QuickFileSourceRepository::update(const QuickFileSource &file) const
{
    // The new time goes into a copy, so the caller's file keeps its old updatedAt until it is
    // fetched again.
    QuickFileSource changed = file;
    changed.updatedAt = Date::now();
    return withConnection(*this, false, [&](sqlite3 *connection) {
        return kQuickFileSql.save(
            connection, kQuickFiles.update(), kQuickFiles, changed, "保存快捷查看文件失败");
    });
}

bool QuickFileSourceRepository::remove(const QString &id) const
{
    return withConnection(*this, false, [&](sqlite3 *connection) {
        return kQuickFileSql.run(
            connection, kDeleteQuickFile, SqlSteps::nonNull(id), "删除快捷查看文件失败");
    });
}

bool QuickFileSourceRepository::removeAll() const
{
    return withConnection(*this, false, [](sqlite3 *connection) {
        return kQuickFileSql.run(connection, kDeleteQuickFiles, QString(), "清空快捷查看文件失败");
    });
}

bool QuickFileSourceRepository::updateSortOrders(const QList<QuickFileSource> &files) const
{
    return withConnection(*this, false, [&](sqlite3 *connection) {
        const char what[] = "调整快捷查看文件顺序失败";
        return kQuickFileSql.inTransaction(connection, what, [&] {
            // One statement serves all rows. It is local to this function, so it is gone before
            // inTransaction carries on with the outcome.
            SqlStatement statement(connection, kReorderQuickFile);
            if (!kQuickFileSql.prepared(statement, what))
                return false;
            for (qsizetype i = 0; i < files.size(); ++i) {
                // Parameters count from 1, and so do positions: the file at index 0 gets
                // sort_order 1.
                statement.bind(1, int(i + 1)).bind(2, SqlSteps::nonNull(files[i].id));
                if (!kQuickFileSql.executed(statement, what))
                    return false;
                // A statement that has been run must be reset before it can be bound and run for
                // the next file.
                statement.reset();
            }
            return true;
        });
    });
}
