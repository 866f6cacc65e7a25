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

QList<QByteArray> SqlSteps::keptListColumns(sqlite3 *db, const char *selectStored,
    const QString &id, const QList<ListColumn> &columns, const char *what) const
{
    QList<QByteArray> texts;
    bool anyEmpty = false;
    for (const ListColumn &column : columns) {
        texts.append(nonNull(column.text).toUtf8());
        anyEmpty = anyEmpty || column.isEmpty;
    }
    if (!anyEmpty)
        return texts;
    SqlStatement stored(db, selectStored);
    if (!prepared(stored, what))
        return texts;
    stored.bind(1, nonNull(id));
    if (!stored.step())
        return texts;
    for (int i = 0; i < int(columns.size()); ++i) {
        if (columns[i].isEmpty && !stored.isNull(i) && !columns[i].readable(stored.utf8(i))) {
            const std::string_view bytes = stored.utf8(i);
            texts[i] = QByteArray(bytes.data(), qsizetype(bytes.size()));
        }
    }
    return texts;
}

void SqlSteps::logFailure(const SqlStatement &statement, const char *what) const
{
    Log::failure(
        m_component, QString::fromUtf8(what) + QStringLiteral(": ") + statement.errorMessage());
}

QString SqlSteps::nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString SqlSteps::textOrEmpty(const SqlStatement &statement, int column)
{
    return statement.isNull(column) ? QStringLiteral("") : statement.text(column);
}
