#include "support/WriteFailures.h"

#include "core/DatabaseManager.h"

#include <QString>

namespace TestSupport {

namespace {

bool execute(const QString &statement)
{
    DatabaseManager &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] { return database.execute(statement); });
}

QString triggerName(const char *table, const char *operation)
{
    return QStringLiteral("%1_fail_%2")
        .arg(QLatin1String(table), QString::fromLatin1(operation).toLower());
}

} // namespace

void failWrites(const char *table, const char *operation)
{
    failWrites(table, operation, QStringLiteral("1"));
}

void failWrites(const char *table, const char *operation, const QString &condition)
{
    execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE %2 ON %3 WHEN %4 BEGIN "
                           "SELECT RAISE(ABORT, 'write refused'); END;")
                .arg(triggerName(table, operation), QString::fromLatin1(operation).toUpper(),
                    QLatin1String(table), condition));
}

void allowWrites(const char *table)
{
    for (const char *operation : { "insert", "update", "delete" })
        execute(QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(triggerName(table, operation)));
}

} // namespace TestSupport
