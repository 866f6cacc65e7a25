/*
 * Runs the count and delete statements behind the header's templates, which pass in just a table
 * name, and also holds the write guard, the log phrases and the cache of decoded lengths. A
 * statement's SQL and log phrase are built first, then used by reference inside the
 * withDatabaseBounded lambda. The guard and the warning touch no database. The cache is shared
 * state that changes, so its mutex is held for each lookup and each insert.
 */
#include "core/DocumentTable.h"

#include "core/SqlStatement.h"
#include "platform/Log.h"

#include <functional>

qsizetype DocumentTable::countRows(DatabaseManager &database, const char *table) const
{
    // A table name cannot be bound as an SQL parameter, so it is joined into the text.
    const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table + ";";
    const QByteArray what = failure("统计", "失败");
    return database.withDatabaseBounded([&](sqlite3 *db) -> qsizetype {
        SqlStatement statement(db, sql.constData());
        if (!m_sql.prepared(statement, what.constData()))
            return 0;
        if (!statement.step()) {
            m_sql.logFailure(statement, what.constData());
            return 0;
        }
        return statement.integer(0);
    });
}

bool DocumentTable::deleteRows(
    DatabaseManager &database, const char *table, const QString &id) const
{
    // Tests for null, not empty: an empty id still gets the WHERE clause, while a null one deletes
    // every row. Hence deleteDocument passes its id through SqlSteps::nonNull first.
    const QByteArray sql
        = QByteArray("DELETE FROM ") + table + (id.isNull() ? ";" : " WHERE id = ?;");
    const QByteArray what = failure("删除", "失败");
    return database.withDatabaseBounded(
        [&](sqlite3 *db) { return m_sql.run(db, sql.constData(), id, what.constData()); });
}

bool DocumentTable::mayWrite(const QString &id, bool isReadOnly, bool hasFiniteNumbers) const
{
    const QString noun = QString::fromUtf8(m_noun);
    // Checked first, so a document failing both tests logs just this reason.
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

QByteArray DocumentTable::failure(const char *verb, const char *rest) const
{
    // With the noun "流程图", the verb "读取" and the rest "列表失败" give "读取流程图列表失败".
    return QByteArray(verb) + m_noun + rest;
}

QString DocumentTable::sharedText(std::string_view stored, const QStringList &known)
{
    // The known texts are ASCII: no other byte of a UTF-8 text reads as one of theirs.
    const QLatin1StringView bytes(stored.data(), qsizetype(stored.size()));
    for (const QString &text : known) {
        if (text == bytes)
            return text;
    }
    return QString::fromUtf8(stored.data(), qsizetype(stored.size()));
}

DocumentTable::DecodedLengths::Key DocumentTable::DecodedLengths::keyOf(std::string_view text)
{
    return { text.size(), std::hash<std::string_view>()(text) };
}

std::optional<qsizetype> DocumentTable::DecodedLengths::find(const Key &key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_lengths.find(key);
    if (found == m_lengths.end())
        return std::nullopt;
    return found->second;
}

void DocumentTable::DecodedLengths::remember(const Key &key, qsizetype length)
{
    const std::lock_guard lock(m_mutex);
    if (m_lengths.size() >= kMaxTexts)
        m_lengths.clear();
    // The lock is released between find and remember, so two threads may decode the same text;
    // emplace then keeps the first entry.
    m_lengths.emplace(key, length);
}
