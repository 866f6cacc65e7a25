#include "features/servicemonitor/ServiceMonitorRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "features/servicemonitor/ServiceDemoFolder.h"
#include "platform/Uuid.h"

#include <limits>
#include <type_traits>
#include <utility>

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

const SqlTable<&MonitoredService::id> kServices("monitored_services", nullptr, "id",
    {
        SqlColumns::text<&MonitoredService::name>("name"),
        SqlColumns::text<&MonitoredService::description>("description"),
        SqlColumns::text<&MonitoredService::workingDirectory>("working_directory"),
        SqlColumns::text<&MonitoredService::launchCommand>("launch_command"),
        SqlColumns::integer<&MonitoredService::port>("port"),
        SqlColumns::text<&MonitoredService::category>("category"),
        SqlColumns::text<&MonitoredService::colorHex>("color_hex"),
        SqlColumns::integer<&MonitoredService::sortOrder>("sort_order").keptOnUpdate(),
        SqlColumns::real<&MonitoredService::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&MonitoredService::updatedAt>("updated_at"),
    });

// A service's launched process as its row keeps it: no run is NULL in every run column.
struct StoredRun
{
    QString serviceId;
    std::optional<ServiceRun> run;
};

template<auto field, typename Value> SqlColumn<StoredRun> runColumn(const char *name)
{
    return { name,
        [](SqlStatement &statement, int index, const StoredRun &stored) {
            if (!stored.run)
                statement.bindNull(index);
            else if constexpr (std::is_same_v<Value, QString>)
                statement.bind(index, SqlSteps::nonNull((*stored.run).*field));
            else
                statement.bind(index, Value((*stored.run).*field));
        },
        [](const SqlStatement &statement, int column, StoredRun &stored, const char *) {
            if (!stored.run)
                stored.run.emplace();
            if constexpr (std::is_same_v<Value, QString>)
                (*stored.run).*field = SqlSteps::textOrEmpty(statement, column);
            else
                (*stored.run).*field = std::remove_cvref_t<decltype((*stored.run).*field)>(
                    statement.integer(column));
        } };
}

const SqlTable<&StoredRun::serviceId> kRuns("monitored_services", nullptr, "id",
    {
        runColumn<&ServiceRun::pid, int>("run_pid"),
        runColumn<&ServiceRun::processGroup, int>("run_group"),
        runColumn<&ServiceRun::startTicks, qint64>("run_start_ticks"),
        runColumn<&ServiceRun::bootId, QString>("run_boot_id"),
        runColumn<&ServiceRun::scopeUnit, QString>("run_scope"),
    });

const QByteArray kSelect = kServices.select("ORDER BY sort_order ASC, created_at ASC");
const QByteArray kSelectRuns = kRuns.select("WHERE run_pid IS NOT NULL");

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
    return DatabaseManager::shared().withDatabase(
        [](sqlite3 *db) { return kSql.rows(db, kSelect, kServices, "读取监控服务失败"); });
}

bool ServiceMonitorRepository::insert(const MonitoredService &service) const
{
    if (!storable(service))
        return false;
    return DatabaseManager::shared().withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kServices.insert(), kServices, service, "添加监控服务失败");
    });
}

bool ServiceMonitorRepository::update(const MonitoredService &service) const
{
    if (!storable(service))
        return false;
    MonitoredService changed = service;
    changed.updatedAt = Date::now();
    return DatabaseManager::shared().withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kServices.update(), kServices, changed, "保存监控服务失败");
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
    return DatabaseManager::shared().withDatabase([](sqlite3 *db) {
        return kSql.run(db, "DELETE FROM monitored_services;", QString(), "清空监控服务失败");
    });
}

QHash<QString, ServiceRun> ServiceMonitorRepository::fetchRuns() const
{
    const QList<StoredRun> rows = DatabaseManager::shared().withDatabase(
        [](sqlite3 *db) { return kSql.rows(db, kSelectRuns, kRuns, "读取服务运行记录失败"); });
    QHash<QString, ServiceRun> runs;
    for (const StoredRun &row : rows)
        runs.insert(row.serviceId, *row.run);
    return runs;
}

bool ServiceMonitorRepository::saveRun(
    const QString &id, const std::optional<ServiceRun> &run) const
{
    return DatabaseManager::shared().withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kRuns.update(), kRuns, StoredRun { id, run }, "保存服务运行记录失败");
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
