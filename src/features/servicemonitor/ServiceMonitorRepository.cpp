#include "features/servicemonitor/ServiceMonitorRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "features/servicemonitor/ServiceDemoFolder.h"
#include "platform/Uuid.h"


#include <limits>

namespace {

constexpr SqlSteps kSql("ServiceMonitorRepository");

const char kCreateTable[] = "CREATE TABLE IF NOT EXISTS monitored_services (\n"
                            "    id TEXT PRIMARY KEY,\n"
                            "    name TEXT NOT NULL,\n"
                            "    description TEXT,\n"
                            "    working_directory TEXT NOT NULL,\n"
                            "    launch_command TEXT NOT NULL,\n"
                            "    port INTEGER,\n"
                            "    category TEXT NOT NULL,\n"
                            "    color_hex TEXT NOT NULL,\n"
                            "    sort_order INTEGER NOT NULL DEFAULT 0,\n"
                            "    created_at REAL NOT NULL,\n"
                            "    updated_at REAL NOT NULL\n"
                            ");";

// What identifies a service's running process (ServiceRun), added to tables made before it was
// kept; only the run statements read and write it.
constexpr std::pair<const char *, const char *> kRunColumns[] = {
    { "run_pid", "ALTER TABLE monitored_services ADD COLUMN run_pid INTEGER;" },
    { "run_group", "ALTER TABLE monitored_services ADD COLUMN run_group INTEGER;" },
    { "run_start_ticks", "ALTER TABLE monitored_services ADD COLUMN run_start_ticks INTEGER;" },
    { "run_boot_id", "ALTER TABLE monitored_services ADD COLUMN run_boot_id TEXT;" },
    { "run_scope", "ALTER TABLE monitored_services ADD COLUMN run_scope TEXT;" },
};

const char kSelectRuns[] = "SELECT id, run_pid, run_group, run_start_ticks, run_boot_id, run_scope "
                           "FROM monitored_services WHERE run_pid IS NOT NULL;";

const char kUpdateRun[] = "UPDATE monitored_services SET run_pid = ?, run_group = ?, "
                          "run_start_ticks = ?, run_boot_id = ?, run_scope = ? WHERE id = ?;";

const char kSelect[] = "SELECT id, name, description, working_directory, launch_command, port, "
                       "category, color_hex, sort_order, created_at, updated_at FROM "
                       "monitored_services ORDER BY sort_order ASC, created_at ASC;";

const char kInsert[] = "INSERT INTO monitored_services (id, name, description, "
                       "working_directory, launch_command, port, category, color_hex, sort_order, "
                       "created_at, updated_at)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

const char kUpdate[] = "UPDATE monitored_services\n"
                       "SET name = ?, description = ?, working_directory = ?, launch_command = ?, "
                       "port = ?, category = ?, color_hex = ?, updated_at = ?\n"
                       "WHERE id = ?;";

bool fits32Bits(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min()
        && value <= std::numeric_limits<qint32>::max();
}

// Ports and sort orders are stored 32 bits wide: a wider value is refused.
bool storable(const MonitoredService &service)
{
    return fits32Bits(service.sortOrder) && (!service.port || fits32Bits(*service.port));
}

void bindPort(SqlStatement &statement, int index, const std::optional<qint64> &port)
{
    if (port)
        statement.bind(index, int(*port));
    else
        statement.bindNull(index);
}

MonitoredService fromRow(const SqlStatement &row)
{
    MonitoredService service;
    service.id = row.text(0);
    service.name = SqlSteps::textOrEmpty(row, 1);
    service.description = SqlSteps::textOrEmpty(row, 2);
    service.workingDirectory = SqlSteps::textOrEmpty(row, 3);
    service.launchCommand = SqlSteps::textOrEmpty(row, 4);
    if (!row.isNull(5))
        service.port = qint32(row.integer(5));
    service.category = SqlSteps::textOrEmpty(row, 6);
    service.colorHex = SqlSteps::textOrEmpty(row, 7);
    service.sortOrder = qint32(row.integer(8));
    service.createdAt = Date { row.real(9) };
    service.updatedAt = Date { row.real(10) };
    return service;
}

} // namespace

ServiceMonitorRepository &ServiceMonitorRepository::shared()
{
    static ServiceMonitorRepository instance;
    return instance;
}

ServiceMonitorRepository::ServiceMonitorRepository()
{
    createTable();
}

void ServiceMonitorRepository::createTable() const
{
    DatabaseManager &database = DatabaseManager::shared();
    database.withDatabase([&](sqlite3 *db) {
        if (!database.execute(QString::fromUtf8(kCreateTable)))
            return false;
        QStringList columns;
        SqlStatement info(db, "PRAGMA table_info(monitored_services);");
        while (info.step())
            columns.append(info.optionalText(1).value_or(QString()));
        bool added = true;
        for (const auto &[column, addColumn] : kRunColumns) {
            if (!columns.contains(QLatin1String(column)))
                added = database.execute(QString::fromUtf8(addColumn)) && added;
        }
        return added;
    });
}

QList<MonitoredService> ServiceMonitorRepository::fetchAll() const
{
    return DatabaseManager::shared().withDatabase([](sqlite3 *db) {
        return kSql.rows(db, kSelect, { 0 }, fromRow, "读取监控服务失败");
    });
}

bool ServiceMonitorRepository::insert(const MonitoredService &service) const
{
    if (!storable(service))
        return false;
    return DatabaseManager::shared().withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, kInsert);
        if (!kSql.prepared(statement, "添加监控服务失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(service.id))
            .bind(2, SqlSteps::nonNull(service.name))
            .bind(3, SqlSteps::nonNull(service.description))
            .bind(4, SqlSteps::nonNull(service.workingDirectory))
            .bind(5, SqlSteps::nonNull(service.launchCommand));
        bindPort(statement, 6, service.port);
        statement.bind(7, SqlSteps::nonNull(service.category))
            .bind(8, SqlSteps::nonNull(service.colorHex))
            .bind(9, int(service.sortOrder))
            .bind(10, service.createdAt.secondsSince1970)
            .bind(11, service.updatedAt.secondsSince1970);
        return kSql.executed(statement, "添加监控服务失败");
    });
}

bool ServiceMonitorRepository::update(const MonitoredService &service) const
{
    if (!storable(service))
        return false;
    return DatabaseManager::shared().withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, kUpdate);
        if (!kSql.prepared(statement, "保存监控服务失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(service.name))
            .bind(2, SqlSteps::nonNull(service.description))
            .bind(3, SqlSteps::nonNull(service.workingDirectory))
            .bind(4, SqlSteps::nonNull(service.launchCommand));
        bindPort(statement, 5, service.port);
        statement.bind(6, SqlSteps::nonNull(service.category))
            .bind(7, SqlSteps::nonNull(service.colorHex))
            .bind(8, Date::now().secondsSince1970)
            .bind(9, SqlSteps::nonNull(service.id));
        return kSql.executed(statement, "保存监控服务失败");
    });
}

bool ServiceMonitorRepository::remove(const QString &id) const
{
    return DatabaseManager::shared().withDatabase([&](sqlite3 *db) {
        return kSql.run(db, "DELETE FROM monitored_services WHERE id = ?;", SqlSteps::nonNull(id),
            "移除监控服务失败");
    });
}

bool ServiceMonitorRepository::removeAll() const
{
    DatabaseManager &database = DatabaseManager::shared();
    return database.withDatabase([&](sqlite3 *) {
        return database.execute(QStringLiteral("DELETE FROM monitored_services;"));
    });
}

QHash<QString, ServiceRun> ServiceMonitorRepository::fetchRuns() const
{
    const QList<std::pair<QString, ServiceRun>> rows
        = DatabaseManager::shared().withDatabase([](sqlite3 *db) {
              return kSql.rows(
                  db, kSelectRuns, { 0 },
                  [](const SqlStatement &row) {
                      ServiceRun run;
                      run.pid = int(row.integer(1));
                      run.processGroup = int(row.integer(2));
                      run.startTicks = quint64(row.integer(3));
                      run.bootId = SqlSteps::textOrEmpty(row, 4);
                      run.scopeUnit = SqlSteps::textOrEmpty(row, 5);
                      return std::make_pair(row.text(0), run);
                  },
                  "读取服务运行记录失败");
          });
    QHash<QString, ServiceRun> runs;
    for (const auto &[id, run] : rows)
        runs.insert(id, run);
    return runs;
}

bool ServiceMonitorRepository::saveRun(const QString &id, const std::optional<ServiceRun> &run) const
{
    return DatabaseManager::shared().withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, kUpdateRun);
        if (!kSql.prepared(statement, "保存服务运行记录失败"))
            return false;
        if (run) {
            statement.bind(1, run->pid)
                .bind(2, run->processGroup)
                .bind(3, qint64(run->startTicks))
                .bind(4, SqlSteps::nonNull(run->bootId))
                .bind(5, SqlSteps::nonNull(run->scopeUnit));
        } else {
            for (int index = 1; index <= 5; ++index)
                statement.bindNull(index);
        }
        statement.bind(6, SqlSteps::nonNull(id));
        return kSql.executed(statement, "保存服务运行记录失败");
    });
}

QList<MonitoredService> ServiceMonitorRepository::sampleServices(Date now)
{
    const auto sample = [now](const char *name, const char *description, const char *command,
                            qint64 port, const char *category, const char *color, qint64 order) {
        MonitoredService service;
        service.id = Uuid::upperCase();
        service.name = QString::fromUtf8(name);
        service.description = QString::fromUtf8(description);
        service.workingDirectory = ServiceDemoFolder::path();
        service.launchCommand = QString::fromUtf8(command);
        service.port = port;
        service.category = QString::fromUtf8(category);
        service.colorHex = QString::fromLatin1(color);
        service.sortOrder = order;
        service.createdAt = now;
        service.updatedAt = now;
        return service;
    };
    return {
        // Both listen on the loopback address only and serve the demonstration folder.
        sample("本地 HTTP 调试服务", "Python 内置简易 Web 文件与调试静态服务 (端口 8080)",
            "python3 -m http.server 8080 --bind 127.0.0.1", 8080, "开发环境", "D97B29", 1),
        sample("本地 WebDAV 同步服务", "基于 rclone 启动的本地 WebDAV 文件同步服务 (端口 6065)",
            "rclone serve webdav --addr 127.0.0.1:6065 .", 6065, "基础设施", "007B8C", 2),
    };
}

bool ServiceMonitorRepository::seedSampleServices() const
{
    bool allStored = ServiceDemoFolder::ensure();
    for (const MonitoredService &service : sampleServices(Date::now()))
        allStored = insert(service) && allStored;
    return allStored;
}
