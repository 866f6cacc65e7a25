#include "features/servicemonitor/ServiceMonitorRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "features/servicemonitor/ServiceDemoFolder.h"
#include "platform/Uuid.h"

#include <algorithm>
#include <iterator>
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

// The columns of monitored_services as kCreateTable makes them.
const char *const kServiceColumns[] = { "id", "name", "description", "working_directory",
    "launch_command", "port", "category", "color_hex", "sort_order", "created_at", "updated_at" };

// The process Kelo launched for a service, one row per service while it runs.
const char kCreateRunsTable[] = "CREATE TABLE IF NOT EXISTS monitored_service_runs (\n"
                                "    service_id TEXT PRIMARY KEY,\n"
                                "    pid INTEGER NOT NULL,\n"
                                "    process_group INTEGER NOT NULL,\n"
                                "    start_ticks INTEGER NOT NULL,\n"
                                "    boot_id TEXT NOT NULL,\n"
                                "    scope_unit TEXT NOT NULL\n"
                                ");";

// A service's launched process as monitored_service_runs keeps it.
struct StoredRun
{
    QString serviceId;
    ServiceRun run;
};

template<auto field, typename Value> SqlColumn<StoredRun> runColumn(const char *name)
{
    return { name,
        [](SqlStatement &statement, int index, const StoredRun &stored) {
            if constexpr (std::is_same_v<Value, QString>)
                statement.bind(index, SqlSteps::nonNull(stored.run.*field));
            else
                statement.bind(index, Value(stored.run.*field));
        },
        [](const SqlStatement &statement, int column, StoredRun &stored, const char *) {
            if constexpr (std::is_same_v<Value, QString>)
                stored.run.*field = SqlSteps::textOrEmpty(statement, column);
            else
                stored.run.*field
                    = std::remove_cvref_t<decltype(stored.run.*field)>(statement.integer(column));
        } };
}

const SqlTable<&StoredRun::serviceId> kRuns("monitored_service_runs", nullptr, "service_id",
    {
        runColumn<&ServiceRun::pid, int>("pid"),
        runColumn<&ServiceRun::processGroup, int>("process_group"),
        runColumn<&ServiceRun::startTicks, qint64>("start_ticks"),
        runColumn<&ServiceRun::bootId, QString>("boot_id"),
        runColumn<&ServiceRun::scopeUnit, QString>("scope_unit"),
    });

// Only the run of a listed service is stored: an unknown id inserts nothing.
const char kSaveRun[]
    = "INSERT INTO monitored_service_runs (service_id, pid, process_group, start_ticks, boot_id, "
      "scope_unit)\n"
      "SELECT ?, ?, ?, ?, ?, ? WHERE EXISTS (SELECT 1 FROM monitored_services WHERE id = ?1)\n"
      "ON CONFLICT(service_id) DO UPDATE SET pid = excluded.pid, process_group = "
      "excluded.process_group, start_ticks = excluded.start_ticks, boot_id = excluded.boot_id, "
      "scope_unit = excluded.scope_unit;";

// The columns in which an earlier Kelo kept a service's run in its row, each with the run's
// column it moves to; a NULL there read as 0 or an empty text.
struct RowRunColumn
{
    const char *rowColumn;
    const char *runColumn;
    const char *whenNull;
};
const RowRunColumn kRowRunColumns[] = {
    { "run_pid", "pid", "0" },
    { "run_group", "process_group", "0" },
    { "run_start_ticks", "start_ticks", "0" },
    { "run_boot_id", "boot_id", "''" },
    { "run_scope", "scope_unit", "''" },
};

// The name monitored_services has while it is rebuilt.
constexpr char kRebuilt[] = "monitored_services_rebuilt";

QStringList serviceTableColumns(sqlite3 *db)
{
    QStringList columns;
    SqlStatement info(db, "PRAGMA table_info(monitored_services);");
    while (info.step())
        columns.append(info.optionalText(1).value_or(QString()));
    return columns;
}

bool hasOnlyItsOwnColumns(const QStringList &columns)
{
    return std::all_of(columns.begin(), columns.end(), [](const QString &column) {
        return std::any_of(std::begin(kServiceColumns), std::end(kServiceColumns),
            [&](const char *own) { return column == QLatin1String(own); });
    });
}

// Moves the runs kept in the rows of monitored_services to monitored_service_runs (for the
// services listed, the rows' runs are the newer word) and rebuilds the table with its own columns
// only: renamed, made again from kCreateTable, its rows copied, the old one dropped. Nothing
// refers to the table, so renaming it changes no other.
QString rebuildScript(const QStringList &columns)
{
    QString script;
    if (columns.contains(QLatin1String(kRowRunColumns[0].rowColumn))) {
        QStringList runColumns { QStringLiteral("service_id") };
        QStringList values { QStringLiteral("id") };
        for (const RowRunColumn &moved : kRowRunColumns) {
            runColumns.append(QLatin1String(moved.runColumn));
            values.append(columns.contains(QLatin1String(moved.rowColumn))
                    ? QStringLiteral("COALESCE(%1, %2)")
                          .arg(QLatin1String(moved.rowColumn), QLatin1String(moved.whenNull))
                    : QLatin1String(moved.whenNull));
        }
        script
            += QStringLiteral("DELETE FROM monitored_service_runs WHERE service_id IN "
                              "(SELECT id FROM monitored_services);\n"
                              "INSERT INTO monitored_service_runs (%1)\n"
                              "SELECT %2 FROM monitored_services WHERE run_pid IS NOT NULL;\n")
                   .arg(runColumns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    }
    QStringList own;
    for (const char *column : kServiceColumns)
        own.append(QLatin1String(column));
    const QString ownColumns = own.join(QStringLiteral(", "));
    const QString rebuilt = QLatin1String(kRebuilt);
    script += QStringLiteral("ALTER TABLE monitored_services RENAME TO %1;\n").arg(rebuilt);
    script += QString::fromUtf8(kCreateTable) + QLatin1Char('\n');
    script += QStringLiteral("INSERT INTO monitored_services (%1)\nSELECT %1 FROM %2;\n")
                  .arg(ownColumns, rebuilt);
    script += QStringLiteral("DROP TABLE %1;").arg(rebuilt);
    return script;
}

const QByteArray kSelect = kServices.select("ORDER BY sort_order ASC, created_at ASC");
const QByteArray kSelectRuns
    = kRuns.select("WHERE service_id IN (SELECT id FROM monitored_services)");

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

bool ServiceMonitorRepository::createTable() const
{
    DatabaseManager &database = DatabaseManager::shared();
    const bool made = database.withDatabase([&](sqlite3 *db) {
        if (!database.execute(QString::fromUtf8(kCreateTable))
            || !database.execute(QString::fromUtf8(kCreateRunsTable)))
            return false;
        if (hasOnlyItsOwnColumns(serviceTableColumns(db)))
            return true;
        // Looked at again inside the transaction: another Kelo may have rebuilt it meanwhile.
        return kSql.inTransaction(db, "整理监控服务表失败", [&] {
            const QStringList columns = serviceTableColumns(db);
            return hasOnlyItsOwnColumns(columns) || database.execute(rebuildScript(columns));
        });
    });
    if (made)
        m_tablesMade = true;
    return made;
}

template<typename Work> auto ServiceMonitorRepository::withTables(Work &&work) const
{
    // A failed attempt is made again by the next operation; this one still runs, so that it
    // reports its own failure.
    if (!m_tablesMade)
        createTable();
    return DatabaseManager::shared().withDatabase(std::forward<Work>(work));
}

QList<MonitoredService> ServiceMonitorRepository::fetchAll() const
{
    return withTables(
        [](sqlite3 *db) { return kSql.rows(db, kSelect, kServices, "读取监控服务失败"); });
}

bool ServiceMonitorRepository::insert(const MonitoredService &service) const
{
    if (!storable(service))
        return false;
    return withTables([&](sqlite3 *db) {
        return kSql.save(db, kServices.insert(), kServices, service, "添加监控服务失败");
    });
}

bool ServiceMonitorRepository::update(const MonitoredService &service) const
{
    if (!storable(service))
        return false;
    MonitoredService changed = service;
    changed.updatedAt = Date::now();
    return withTables([&](sqlite3 *db) {
        return kSql.save(db, kServices.update(), kServices, changed, "保存监控服务失败");
    });
}

bool ServiceMonitorRepository::remove(const QString &id) const
{
    const char what[] = "移除监控服务失败";
    return withTables([&](sqlite3 *db) {
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, "DELETE FROM monitored_services WHERE id = ?;",
                       SqlSteps::nonNull(id), what)
                && kSql.run(db, "DELETE FROM monitored_service_runs WHERE service_id = ?;",
                    SqlSteps::nonNull(id), what);
        });
    });
}

bool ServiceMonitorRepository::removeAll() const
{
    const char what[] = "清空监控服务失败";
    return withTables([&](sqlite3 *db) {
        return kSql.inTransaction(db, what, [&] {
            return kSql.run(db, "DELETE FROM monitored_services;", QString(), what)
                && kSql.run(db, "DELETE FROM monitored_service_runs;", QString(), what);
        });
    });
}

QHash<QString, ServiceRun> ServiceMonitorRepository::fetchRuns() const
{
    const QList<StoredRun> rows = withTables(
        [](sqlite3 *db) { return kSql.rows(db, kSelectRuns, kRuns, "读取服务运行记录失败"); });
    QHash<QString, ServiceRun> runs;
    for (const StoredRun &row : rows)
        runs.insert(row.serviceId, row.run);
    return runs;
}

bool ServiceMonitorRepository::saveRun(
    const QString &id, const std::optional<ServiceRun> &run) const
{
    const char what[] = "保存服务运行记录失败";
    return withTables([&](sqlite3 *db) {
        if (!run)
            return kSql.run(db, "DELETE FROM monitored_service_runs WHERE service_id = ?;",
                SqlSteps::nonNull(id), what);
        return kSql.save(db, QByteArray(kSaveRun), kRuns, StoredRun { id, *run }, what);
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
