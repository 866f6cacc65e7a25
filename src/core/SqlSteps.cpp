/*
 * Runs statements so that a failure becomes one log entry and a false result, and protects list
 * columns that cannot be parsed. storedStringList() reads such a column as an empty list;
 * keptListColumns() makes up for that on saving by handing back the stored bytes in place of the
 * empty list.
 */
#include "core/SqlSteps.h"

#include "core/JsonStringList.h"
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
    // Null means that the SQL takes no parameter; an empty but non-null text is still bound.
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
    // Only a list about to be saved empty can erase unreadable text, so saving filled lists costs
    // no query.
    if (!anyEmpty)
        return texts;
    SqlStatement stored(db, selectStored);
    if (!prepared(stored, what))
        return texts;
    stored.bind(1, nonNull(id));
    // Without a stored row there is nothing to keep, and the new texts stand.
    if (!stored.step())
        return texts;
    for (int i = 0; i < int(columns.size()); ++i) {
        // An empty list over a stored "[oops" keeps "[oops"; over a stored ["a"], which can be
        // read, it is written as empty, since the list was really cleared.
        if (columns[i].isEmpty && !stored.isNull(i) && !columns[i].readable(stored.utf8(i))) {
            const std::string_view bytes = stored.utf8(i);
            // Copies the bytes, because the view ends with the statement when this method returns.
            texts[i] = QByteArray(bytes.data(), qsizetype(bytes.size()));
        }
    }
    return texts;
}

SqlSteps::ListColumn SqlSteps::stringListColumn(const QStringList &list)
{
    return { JsonStringList::encode(list), list.isEmpty(),
        [](std::string_view text) { return JsonStringList::decode(text).has_value(); } };
}

QStringList SqlSteps::storedStringList(
    const SqlStatement &statement, int column, const QString &owner, const char *columnName) const
{
    // Tested first so that NULL, an ordinary empty list, causes no warning.
    if (statement.isNull(column))
        return {};
    if (std::optional<QStringList> list = JsonStringList::decode(statement.utf8(column)))
        return *list;
    unreadableList(owner, columnName);
    return {};
}

void SqlSteps::unreadableList(const QString &owner, const char *columnName) const
{
    Log::warning(m_component,
        QStringLiteral("%1 的 %2 无法解析，按空列表读取").arg(owner, QLatin1String(columnName)));
}

void SqlSteps::logFailure(const SqlStatement &statement, const char *what) const
{
    // The text is the connection's latest error, so no other statement may run on it between the
    // failure and this call.
    Log::failure(
        m_component, QString::fromUtf8(what) + QStringLiteral(": ") + statement.errorMessage());
}

void SqlSteps::skippedRow(const char *table, const QString &key) const
{
    Log::warning(m_component,
        QStringLiteral("跳过 %1 表中的一行：必填列为空 (id: %2)").arg(QLatin1String(table), key));
}

QString SqlSteps::nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString SqlSteps::textOrEmpty(const SqlStatement &statement, int column)
{
    return statement.isNull(column) ? QStringLiteral("") : statement.text(column);
}
