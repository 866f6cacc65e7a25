#pragma once

#include "core/DatabaseManager.h"
#include "core/SqlLike.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

// The statements of a table that holds one titled document a row, keyed by its id and stamped
// with updated_at (flowcharts, mind maps, UI designs). Every statement runs through
// DatabaseManager::withDatabase, so without a database reads are empty and writes false; a
// failure is logged through SqlSteps as "<verb><noun>失败" ("保存流程图失败"). The store keeps its
// own columns: it names them, turns each row into its record (a reader giving
// std::optional<Record>, nothing for a row it cannot use) and binds their values when it saves.
class DocumentTable final
{
public:
    // noun: the document as log lines name it ("流程图"); columns: the SELECT list, read by the
    // store's reader in that order. The table and columns are the store's constants, never input.
    constexpr DocumentTable(
        const char *component, const char *noun, const char *table, const char *columns)
        : m_sql(component)
        , m_component(component)
        , m_noun(noun)
        , m_table(table)
        , m_columns(columns)
    { }

    // Newest updated_at first. A search text that is not blank keeps the titles that contain it
    // as typed, taken literally ("%" and "_" are no wildcards; ASCII letters ignore case).
    template<typename Read>
    auto fetchAll(
        DatabaseManager &database, const std::optional<QString> &searchText, Read &&read) const
    {
        using Record = typename std::invoke_result_t<Read &, const SqlStatement &>::value_type;
        const bool filtered = searchText && !searchText->trimmed().isEmpty();
        QByteArray sql = select();
        if (filtered)
            sql += QByteArray(" WHERE title LIKE ?") + SqlLike::kEscape;
        sql += " ORDER BY updated_at DESC;";
        const QByteArray what = failure("读取", "列表失败");
        return database.withDatabase([&](sqlite3 *db) {
            QList<Record> records;
            SqlStatement statement(db, sql.constData());
            if (!m_sql.prepared(statement, what.constData()))
                return records;
            if (filtered)
                statement.bind(1, SqlLike::containing(*searchText));
            while (statement.step()) {
                if (auto record = read(statement))
                    records.append(std::move(*record));
            }
            return records;
        });
    }

    // The row with the id, as the reader takes it; nothing when there is none.
    template<typename Read>
    auto fetch(DatabaseManager &database, const QString &id, Read &&read) const
        -> std::invoke_result_t<Read &, const SqlStatement &>
    {
        using Result = std::invoke_result_t<Read &, const SqlStatement &>;
        const QByteArray sql = select() + " WHERE id = ? LIMIT 1;";
        const QByteArray what = failure("读取", "失败");
        return database.withDatabase([&](sqlite3 *db) -> Result {
            SqlStatement statement(db, sql.constData());
            if (!m_sql.prepared(statement, what.constData()))
                return std::nullopt;
            statement.bind(1, SqlSteps::nonNull(id));
            if (!statement.step())
                return std::nullopt;
            return read(statement);
        });
    }

    // Inserts the row, or updates every column but id and created_at; bind(statement) gives the
    // values of the columns in their order (1 for the first).
    template<typename Bind> bool save(DatabaseManager &database, Bind &&bind) const
    {
        const QByteArray sql = upsert();
        const QByteArray what = failure("保存", "失败");
        return database.withDatabase([&](sqlite3 *db) {
            SqlStatement statement(db, sql.constData());
            if (!m_sql.prepared(statement, what.constData()))
                return false;
            bind(statement);
            return m_sql.executed(statement, what.constData());
        });
    }

    // True when the statement completed (also when no row had the id).
    bool deleteDocument(DatabaseManager &database, const QString &id) const;
    bool deleteAll(DatabaseManager &database) const;

    // Whether a document may be written over its row; logs why not. A document whose stored
    // text could not be read is never written back, nor one holding a number JSON has no form
    // for (infinities, NaN).
    bool mayWrite(const QString &id, bool isReadOnly, bool hasFiniteNumbers = true) const;
    // The warning for a stored column that did not decode, the document being read read-only.
    void noteUnreadable(const QString &id, const char *column) const;

    // Saves copy as a copy of original: under newId, its title followed by " (副本)" and both
    // dates now. The stored copy; nothing when save refused it.
    template<typename Document, typename Save>
    static std::optional<Document> saveCopy(
        Document copy, const Document &original, QString newId, Save &&save)
    {
        copy.id = std::move(newId);
        copy.title = original.title + QStringLiteral(" (副本)");
        copy.createdAt = Date::now();
        copy.updatedAt = copy.createdAt;
        if (!save(copy))
            return std::nullopt;
        return copy;
    }

    // Whether any of the first count columns of the row is NULL (a row the store leaves out).
    static bool hasNull(const SqlStatement &statement, int count);

private:
    QByteArray select() const;
    QByteArray upsert() const;
    QByteArray failure(const char *verb, const char *rest) const;

    SqlSteps m_sql;
    const char *m_component;
    const char *m_noun;
    const char *m_table;
    const char *m_columns;
};
