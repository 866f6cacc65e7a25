#pragma once

#include "core/DatabaseManager.h"
#include "core/SqlLike.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "core/ThreeWayMerge.h"
#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

// The statements of a table that holds one titled document a row, keyed by its id and stamped
// with updated_at (flowcharts, mind maps, UI designs), over the store's SqlTable of the columns
// (core/SqlTable.h: a row without a value in a required column is left out). A listing reads
// the same columns as the store's own listing, through an SqlTable of its own that keeps of each
// row only what the list shows (decodedLength: a stored JSON list as the number of entries the
// document's reader takes from it, unread: a column read and not kept). Every statement
// runs through DatabaseManager::withDatabaseBounded, so without a database reads are empty and
// writes false, and on the window's thread no statement waits long for another program's lock
// (a save that fails so is tried again on a worker); a failure is logged through SqlSteps as
// "<verb><noun>失败" ("保存流程图失败").
class DocumentTable final
{
public:
    // noun: the document as log lines name it ("流程图").
    constexpr DocumentTable(const char *component, const char *noun)
        : m_sql(component)
        , m_component(component)
        , m_noun(noun)
    { }

    // Newest updated_at first, equal dates by id. A search text that is not blank keeps the titles
    // that contain it as typed, taken literally ("%" and "_" are no wildcards; ASCII letters ignore
    // case).
    template<typename Table>
    auto fetchAll(DatabaseManager &database, const Table &table,
        const std::optional<QString> &searchText) const
    {
        return listed(database, table, searchText, "");
    }

    // The row that fetchAll lists first for the search text; nothing when it lists none.
    template<typename Table>
    auto fetchNewest(DatabaseManager &database, const Table &table,
        const std::optional<QString> &searchText) const -> std::optional<typename Table::Record>
    {
        QList<typename Table::Record> rows = listed(database, table, searchText, " LIMIT 1");
        if (rows.isEmpty())
            return std::nullopt;
        return std::move(rows.first());
    }

    // The number of rows of the table; 0 when they cannot be counted.
    template<typename Table> qsizetype count(DatabaseManager &database, const Table &table) const
    {
        return countRows(database, table.name());
    }

    // The row with the id; nothing when there is none.
    template<typename Table>
    auto fetch(DatabaseManager &database, const Table &table, const QString &id) const
        -> std::optional<typename Table::Record>
    {
        const QByteArray sql = table.select("WHERE id = ? LIMIT 1");
        const QByteArray what = failure("读取", "失败");
        QList<typename Table::Record> rows = database.withDatabaseBounded([&](sqlite3 *db) {
            return m_sql.rows(db, sql, table, what.constData(), { SqlSteps::nonNull(id) });
        });
        if (rows.isEmpty())
            return std::nullopt;
        return std::move(rows.first());
    }

    // Inserts the row, or updates every column but id and the kept ones (created_at).
    template<typename Table>
    bool save(
        DatabaseManager &database, const Table &table, const typename Table::Record &document) const
    {
        const QByteArray what = failure("保存", "失败");
        return database.withDatabaseBounded([&](sqlite3 *db) {
            return m_sql.save(db, table.upsert(), table, document, what.constData());
        });
    }

    // "title（冲突副本）".
    static QString conflictCopyTitle(const QString &title)
    {
        return title + QStringLiteral("（冲突副本）");
    }

    // Saves document, edited since its row read as loaded, in one transaction (BEGIN IMMEDIATE:
    // no other connection writes between the read and the write). When the row's updated_at
    // changed since, another writer stored it meanwhile: merge(loaded, document, stored, outcome)
    // is written instead, and where both changed the same thing (outcome.conflicted) the stored
    // row is first kept as a new row under copyId, titled conflictCopyTitle, dated now. A stored
    // row that did not read (isReadOnly) is never written over. Nothing when it was not saved.
    template<typename Table, typename Merge>
    auto saveMerging(DatabaseManager &database, const Table &table,
        const typename Table::Record &document, const typename Table::Record &loaded,
        const QString &copyId, Merge &&merge) const
        -> std::optional<ThreeWayMerge::Saved<typename Table::Record>>
    {
        using Record = typename Table::Record;
        const QByteArray what = failure("保存", "失败");
        const QByteArray select = table.select("WHERE id = ? LIMIT 1");
        std::optional<ThreeWayMerge::Saved<Record>> result;
        const bool saved = database.withDatabaseBounded([&](sqlite3 *db) {
            const auto storedRow = [&] {
                return m_sql.rows(
                    db, select, table, what.constData(), { SqlSteps::nonNull(document.id) });
            };
            return m_sql.inTransaction(db, what.constData(), [&] {
                ThreeWayMerge::Saved<Record> written { document };
                const QList<Record> rows = storedRow();
                if (!rows.isEmpty() && rows.constFirst().updatedAt != loaded.updatedAt) {
                    const Record &stored = rows.constFirst();
                    if (!mayWrite(document.id, stored.isReadOnly))
                        return false;
                    ThreeWayMerge::Outcome outcome;
                    written.stored = merge(loaded, document, stored, outcome);
                    written.tookOthers = outcome.tookTheirs;
                    if (outcome.conflicted) {
                        Record copy = stored;
                        copy.id = copyId;
                        copy.title = conflictCopyTitle(stored.title);
                        copy.createdAt = Date::now();
                        copy.updatedAt = copy.createdAt;
                        if (!m_sql.save(db, table.upsert(), table, copy, what.constData()))
                            return false;
                        written.conflictCopy = std::move(copy);
                    }
                }
                if (!m_sql.save(db, table.upsert(), table, written.stored, what.constData()))
                    return false;
                const QList<Record> after = storedRow();
                if (!after.isEmpty())
                    written.stored = after.constFirst();
                result = std::move(written);
                return true;
            });
        });
        return saved ? result : std::nullopt;
    }

    // True when the statement completed (also when no row had the id).
    template<typename Table>
    bool deleteDocument(DatabaseManager &database, const Table &table, const QString &id) const
    {
        return deleteRows(database, table.name(), SqlSteps::nonNull(id));
    }
    template<typename Table> bool deleteAll(DatabaseManager &database, const Table &table) const
    {
        return deleteRows(database, table.name(), QString());
    }

    // Whether a document may be written over its row; logs why not. A document whose stored
    // text could not be read is never written back, nor one holding a number JSON has no form
    // for (infinities, NaN).
    bool mayWrite(const QString &id, bool isReadOnly, bool hasFiniteNumbers = true) const;
    // The warning for a stored column that did not decode, the document being read read-only.
    void noteUnreadable(const QString &id, const char *column) const;

    // A listing's column of a stored JSON list, kept as the number of entries decode reads from
    // it, 0 when it does not decode: what the document opened from the row holds. decode is the
    // document's own reader of the column (the text's UTF-8 bytes and their length), so the list
    // counts exactly what opening shows. A text the process has counted before is not decoded
    // again (DecodedLengths).
    template<auto member, auto decode>
    static constexpr SqlColumn<SqlColumns::Detail::Owner<member>> decodedLength(const char *name)
    {
        using Record = SqlColumns::Detail::Owner<member>;
        return { name, nullptr,
            [](const SqlStatement &statement, int column, Record &record, const char *) {
                static DecodedLengths lengths;
                record.*member = lengths.of(statement.utf8(column), [](std::string_view text) {
                    const auto decoded = decode(text.data(), text.size());
                    return decoded ? qsizetype(decoded->size()) : qsizetype(0);
                });
            } };
    }
    // A listing's column that is read and not kept.
    template<typename Record> static constexpr SqlColumn<Record> unread(const char *name)
    {
        return { name, nullptr, [](const SqlStatement &, int, Record &, const char *) {} };
    }

    // A stored text that is one of known (a theme id) as that QString, which the thousands of
    // listed rows holding it then share instead of a copy each; any other text as read.
    static QString sharedText(std::string_view stored, const QStringList &known);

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

private:
    // How many entries stored JSON texts decode to, remembered by the text (its length and a
    // hash of its bytes): the thousands of rows a listing reads again at each search or reload
    // are decoded once a process, the same bytes decoding to the same every time. Bounded: past
    // kMaxTexts texts it starts again.
    class DecodedLengths final
    {
    public:
        template<typename Decode> qsizetype of(std::string_view text, Decode &&decode)
        {
            const Key key = keyOf(text);
            if (const std::optional<qsizetype> known = find(key))
                return *known;
            const qsizetype length = decode(text);
            remember(key, length);
            return length;
        }

    private:
        using Key = std::pair<std::size_t, std::size_t>; // the length and the hash
        static constexpr std::size_t kMaxTexts = 200000;
        static Key keyOf(std::string_view text);
        std::optional<qsizetype> find(const Key &key) const;
        void remember(const Key &key, qsizetype length);

        mutable std::mutex m_mutex;
        std::map<Key, qsizetype> m_lengths;
    };

    // The rows for the search text in fetchAll's order, the statement ending in limit.
    template<typename Table>
    auto listed(DatabaseManager &database, const Table &table,
        const std::optional<QString> &searchText, const char *limit) const
    {
        const bool filtered = searchText && !searchText->trimmed().isEmpty();
        // Equal dates by id: the row fetchNewest reads is the one the list shows first.
        const QByteArray order = QByteArray("ORDER BY updated_at DESC, id") + limit;
        const QByteArray sql = table.select(
            (filtered ? QByteArray("WHERE title LIKE ?") + SqlLike::kEscape + " " + order : order)
                .constData());
        const QStringList values
            = filtered ? QStringList { SqlLike::containing(*searchText) } : QStringList();
        const QByteArray what = failure("读取", "列表失败");
        return database.withDatabaseBounded(
            [&](sqlite3 *db) { return m_sql.rows(db, sql, table, what.constData(), values); });
    }

    qsizetype countRows(DatabaseManager &database, const char *table) const;
    // The row with the id, or every row when id is null.
    bool deleteRows(DatabaseManager &database, const char *table, const QString &id) const;
    QByteArray failure(const char *verb, const char *rest) const;

    SqlSteps m_sql;
    const char *m_component;
    const char *m_noun;
};
