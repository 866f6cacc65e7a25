#include "core/SqlSteps.h"

#include "core/SqlStatement.h"
#include "platform/Log.h"

bool SqlSteps::prepared(const SqlStatement &statement, const char *what) const
{
    if (statement.isValid())
        return true;
    logFailure(statement, what);
    return false;
}

bool SqlSteps::executed(SqlStatement &statement, const char *what) const
{
    if (statement.execute())
        return true;
    logFailure(statement, what);
    return false;
}

bool SqlSteps::run(sqlite3 *db, const char *sql, const QString &parameter, const char *what) const
{
    SqlStatement statement(db, sql);
    if (!prepared(statement, what))
        return false;
    if (!parameter.isNull())
        statement.bind(1, parameter);
    return executed(statement, what);
}

void SqlSteps::logFailure(const SqlStatement &statement, const char *what) const
{
    Log::failure(m_component, QString::fromUtf8(what) + QStringLiteral(": ") + statement.errorMessage());
}

QString SqlSteps::nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString SqlSteps::textOrEmpty(const SqlStatement &statement, int column)
{
    return statement.isNull(column) ? QStringLiteral("") : statement.text(column);
}
