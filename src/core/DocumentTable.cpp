#include "core/DocumentTable.h"

#include "platform/Log.h"

bool DocumentTable::deleteDocument(DatabaseManager &database, const QString &id) const
{
    const QByteArray sql = QByteArray("DELETE FROM ") + m_table + " WHERE id = ?;";
    const QByteArray what = failure("删除", "失败");
    return database.withDatabase([&](sqlite3 *db) {
        return m_sql.run(db, sql.constData(), SqlSteps::nonNull(id), what.constData());
    });
}

bool DocumentTable::deleteAll(DatabaseManager &database) const
{
    const QString sql = QStringLiteral("DELETE FROM %1;").arg(QLatin1StringView(m_table));
    return database.withDatabase([&](sqlite3 *) { return database.execute(sql); });
}

bool DocumentTable::mayWrite(const QString &id, bool isReadOnly, bool hasFiniteNumbers) const
{
    const QString noun = QString::fromUtf8(m_noun);
    if (isReadOnly) {
        Log::failure(QString::fromUtf8(m_component),
            QStringLiteral("%1 %2 的存储数据无法读取，拒绝覆盖").arg(noun, id));
        return false;
    }
    if (!hasFiniteNumbers) {
        Log::failure(QString::fromUtf8(m_component),
            QStringLiteral("%1 %2 含有非有限数值，拒绝保存").arg(noun, id));
        return false;
    }
    return true;
}

void DocumentTable::noteUnreadable(const QString &id, const char *column) const
{
    Log::warning(QString::fromUtf8(m_component),
        QStringLiteral("%1 %2 的 %3 无法解析，以只读方式读取")
            .arg(QString::fromUtf8(m_noun), id, QString::fromLatin1(column)));
}

bool DocumentTable::hasNull(const SqlStatement &statement, int count)
{
    for (int column = 0; column < count; ++column) {
        if (statement.isNull(column))
            return true;
    }
    return false;
}

QByteArray DocumentTable::select() const
{
    return QByteArray("SELECT ") + m_columns + " FROM " + m_table;
}

QByteArray DocumentTable::upsert() const
{
    QByteArray names;
    QByteArray values;
    QByteArray updates;
    for (const QByteArray &entry : QByteArray(m_columns).split(',')) {
        const QByteArray column = entry.trimmed();
        const bool first = names.isEmpty();
        names += (first ? "" : ", ") + column;
        values += first ? "?" : ", ?";
        if (column == "id" || column == "created_at")
            continue;
        updates += (updates.isEmpty() ? "" : ", ") + column + " = excluded." + column;
    }
    return QByteArray("INSERT INTO ") + m_table + " (" + names + ") VALUES (" + values
        + ") ON CONFLICT(id) DO UPDATE SET " + updates + ";";
}

QByteArray DocumentTable::failure(const char *verb, const char *rest) const
{
    return QByteArray(verb) + m_noun + rest;
}
