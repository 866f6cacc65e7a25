#pragma once

#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <type_traits>

// One column of a repository's table: how a record's member is bound into an INSERT and read
// back from a SELECT. Made with the SqlColumns functions; a repository writes its own bind and
// read for a column no function fits.
template<typename Record> struct SqlColumn
{
    using Bind = void (*)(SqlStatement &, int index, const Record &);
    // whenNull: the text a NULL text column reads as (null: empty).
    using Read = void (*)(const SqlStatement &, int column, Record &, const char *whenNull);
    using List = SqlSteps::ListColumn (*)(const Record &);

    const char *name; // the column; for a joined one, the expression the SELECT names
    Bind bind = nullptr; // null: joined from another table, read only
    Read read = nullptr;
    List list = nullptr; // a JSON list column, saved as SqlSteps::keptListColumns keeps it
    bool isRequired = false; // a listed row without a value here is skipped
    bool isKept = false; // an upsert over a stored row keeps the stored value
    const char *value = "?"; // what the INSERT's VALUES gives for the bound parameter
    const char *whenNull = nullptr;

    // A listed row without a value in this column is skipped.
    constexpr SqlColumn required() const
    {
        SqlColumn column = *this;
        column.isRequired = true;
        return column;
    }
    // Written by the first save only (created_at).
    constexpr SqlColumn keptOnUpdate() const
    {
        SqlColumn column = *this;
        column.isKept = true;
        return column;
    }
    // The INSERT gives this expression of the bound parameter in place of the parameter.
    constexpr SqlColumn insertedAs(const char *expression) const
    {
        SqlColumn column = *this;
        column.value = expression;
        return column;
    }
    // A text column whose NULL reads as text.
    constexpr SqlColumn readingNullAs(const char *text) const
    {
        SqlColumn column = *this;
        column.whenNull = text;
        return column;
    }
};

// Columns made from a record's members, by the member's type:
//   text: QString (bound as is, a null QString as an empty text; NULL reads as empty) or
//     std::optional<QString> (absent is NULL);
//   real: double or Date, or an optional of either (absent is NULL);
//   integer: an integer bound and read 32 bits wide, or an optional of one (absent is NULL);
//     boolean: 1 or 0, and any other value than 0 reads as true; flag: the same,
//     but only 1 reads as true;
//   reference: an optional text naming another row, absent or empty stored as NULL;
//   joined: an optional text read from another table's column, never written;
//   list: a JSON list of the record, kept as stored when another writer left it unreadable.
namespace SqlColumns {

namespace Detail {

template<typename> struct MemberOf;
template<typename Record, typename Type> struct MemberOf<Type Record::*>
{
    using Owner = Record;
    using Value = Type;
};
template<auto member> using Owner = typename MemberOf<decltype(member)>::Owner;
template<auto member> using Value = typename MemberOf<decltype(member)>::Value;

inline double seconds(double value)
{
    return value;
}
inline double seconds(Date value)
{
    return value.secondsSince1970;
}
template<typename T> T fromSeconds(double seconds)
{
    if constexpr (std::is_same_v<T, Date>)
        return Date { seconds };
    else
        return seconds;
}

} // namespace Detail

template<auto member> constexpr SqlColumn<Detail::Owner<member>> text(const char *name)
{
    using Record = Detail::Owner<member>;
    using Value = Detail::Value<member>;
    if constexpr (std::is_same_v<Value, QString>) {
        return { name,
            [](SqlStatement &statement, int index, const Record &record) {
                statement.bind(index, SqlSteps::nonNull(record.*member));
            },
            [](const SqlStatement &statement, int column, Record &record, const char *whenNull) {
                record.*member = !statement.isNull(column) ? statement.text(column)
                    : whenNull                             ? QString::fromUtf8(whenNull)
                                                           : QStringLiteral("");
            } };
    } else {
        static_assert(std::is_same_v<Value, std::optional<QString>>);
        return { name,
            [](SqlStatement &statement, int index, const Record &record) {
                statement.bind(index, record.*member);
            },
            [](const SqlStatement &statement, int column, Record &record, const char *) {
                record.*member = statement.optionalText(column);
            } };
    }
}

template<auto member> constexpr SqlColumn<Detail::Owner<member>> real(const char *name)
{
    using Record = Detail::Owner<member>;
    using Value = Detail::Value<member>;
    if constexpr (std::is_same_v<Value, double> || std::is_same_v<Value, Date>) {
        return { name,
            [](SqlStatement &statement, int index, const Record &record) {
                statement.bind(index, Detail::seconds(record.*member));
            },
            [](const SqlStatement &statement, int column, Record &record, const char *) {
                record.*member = Detail::fromSeconds<Value>(statement.real(column));
            } };
    } else {
        using Inner = typename Value::value_type;
        return { name,
            [](SqlStatement &statement, int index, const Record &record) {
                if (record.*member)
                    statement.bind(index, Detail::seconds(*(record.*member)));
                else
                    statement.bindNull(index);
            },
            [](const SqlStatement &statement, int column, Record &record, const char *) {
                if (statement.isNull(column))
                    record.*member = std::nullopt;
                else
                    record.*member = Detail::fromSeconds<Inner>(statement.real(column));
            } };
    }
}

template<auto member> constexpr SqlColumn<Detail::Owner<member>> integer(const char *name)
{
    using Record = Detail::Owner<member>;
    using Value = Detail::Value<member>;
    if constexpr (std::is_integral_v<Value>) {
        return { name,
            [](SqlStatement &statement, int index, const Record &record) {
                statement.bind(index, int(record.*member));
            },
            [](const SqlStatement &statement, int column, Record &record, const char *) {
                record.*member = int(statement.integer(column));
            } };
    } else {
        return { name,
            [](SqlStatement &statement, int index, const Record &record) {
                if (record.*member)
                    statement.bind(index, int(*(record.*member)));
                else
                    statement.bindNull(index);
            },
            [](const SqlStatement &statement, int column, Record &record, const char *) {
                if (statement.isNull(column))
                    record.*member = std::nullopt;
                else
                    record.*member = int(statement.integer(column));
            } };
    }
}

template<auto member> constexpr SqlColumn<Detail::Owner<member>> boolean(const char *name)
{
    using Record = Detail::Owner<member>;
    return { name,
        [](SqlStatement &statement, int index, const Record &record) {
            statement.bind(index, bool(record.*member));
        },
        [](const SqlStatement &statement, int column, Record &record, const char *) {
            record.*member = statement.integer(column) != 0;
        } };
}

template<auto member> constexpr SqlColumn<Detail::Owner<member>> flag(const char *name)
{
    using Record = Detail::Owner<member>;
    return { name,
        [](SqlStatement &statement, int index, const Record &record) {
            statement.bind(index, bool(record.*member));
        },
        [](const SqlStatement &statement, int column, Record &record, const char *) {
            record.*member = statement.integer(column) == 1;
        } };
}

// The key of another row, or none: absent or empty is stored as NULL, NULL reads as absent.
template<auto member> constexpr SqlColumn<Detail::Owner<member>> reference(const char *name)
{
    using Record = Detail::Owner<member>;
    return { name,
        [](SqlStatement &statement, int index, const Record &record) {
            if (record.*member && !(record.*member)->isEmpty())
                statement.bind(index, *(record.*member));
            else
                statement.bindNull(index);
        },
        [](const SqlStatement &statement, int column, Record &record, const char *) {
            record.*member = statement.optionalText(column);
        } };
}

template<auto member> constexpr SqlColumn<Detail::Owner<member>> joined(const char *expression)
{
    using Record = Detail::Owner<member>;
    return { expression, nullptr,
        [](const SqlStatement &statement, int column, Record &record, const char *) {
            record.*member = statement.optionalText(column);
        } };
}

// A JSON list column: list gives the record's list to save (saved as keptListColumns keeps it),
// read reads the stored text back.
template<typename Record>
constexpr SqlColumn<Record> list(
    const char *name, typename SqlColumn<Record>::Read read, typename SqlColumn<Record>::List list)
{
    SqlColumn<Record> column { name, [](SqlStatement &, int, const Record &) {}, read };
    column.list = list;
    return column;
}

} // namespace SqlColumns

// A table as a repository stores its records: the key column (a text, the conflict target of
// upserts) and the other columns in order. It states the columns once and writes the SQL that
// lists them: the SELECT of a listing, the upsert, the insert that leaves a stored row alone, the
// insert that a stored row refuses and the update of a stored row. Read a listing with
// SqlSteps::rows, save with SqlSteps::save.
template<auto key> class SqlTable final
{
public:
    using Record = SqlColumns::Detail::Owner<key>;
    using Column = SqlColumn<Record>;

    // alias: the name the SELECT gives the table, for joins ("e"); null for none.
    SqlTable(const char *table, const char *alias, const char *keyName,
        std::initializer_list<Column> columns)
        : m_table(table)
        , m_alias(alias)
    {
        m_columns.append(SqlColumns::text<key>(keyName).required().keptOnUpdate());
        m_columns.append(columns);
        QByteArray names;
        QByteArray values;
        QByteArray updates;
        QByteArray lists;
        for (int i = 0; i < int(m_columns.size()); ++i) {
            const Column &column = m_columns[i];
            if (column.isRequired)
                m_required.append(i);
            if (!column.bind)
                continue;
            const QByteArray separator = names.isEmpty() ? QByteArray() : QByteArray(", ");
            names += separator + column.name;
            values += separator + column.value;
            if (!column.isKept)
                updates += QByteArray(updates.isEmpty() ? "\n    " : ",\n    ") + column.name
                    + " = excluded." + column.name;
            if (column.list) {
                lists += QByteArray(lists.isEmpty() ? "" : ", ") + column.name;
                m_listColumns.append(i);
            }
        }
        const QByteArray insert
            = "INSERT INTO " + m_table + " (" + names + ")\nVALUES (" + values + ")";
        m_insert = insert + ";";
        m_upsert = insert + "\nON CONFLICT(" + keyName + ") DO UPDATE SET" + updates + ";";
        m_insertIfAbsent = insert + "\nON CONFLICT(" + keyName + ") DO NOTHING;";
        if (!lists.isEmpty())
            m_selectLists = "SELECT " + lists + " FROM " + m_table + " WHERE " + keyName + " = ?;";
        m_update = updateKeeping({});
    }

    // Skipped rows (a required column without a value) are logged as a warning naming the
    // table and the row's key, where another program may have written such rows.
    SqlTable warningOfSkippedRows() const
    {
        SqlTable table = *this;
        table.m_warnsOfSkippedRows = true;
        return table;
    }

    // SELECT of every column, in order, FROM the table, then rest (joins, WHERE, ORDER BY).
    QByteArray select(const char *rest) const { return selectWithout({}, rest); }
    // select() without the named columns, for a reader of its own that needs fewer (fromRow
    // reads only a select of every column).
    QByteArray selectWithout(std::initializer_list<const char *> leftOut, const char *rest) const
    {
        QByteArray names;
        for (const Column &column : m_columns) {
            if (std::any_of(leftOut.begin(), leftOut.end(),
                    [&](const char *name) { return qstrcmp(name, column.name) == 0; }))
                continue;
            if (!names.isEmpty())
                names += ", ";
            if (m_alias && column.bind)
                names += QByteArray(m_alias) + '.';
            names += column.name;
        }
        return "SELECT " + names + "\nFROM " + m_table + (m_alias ? " " + QByteArray(m_alias) : "")
            + "\n" + rest + ";";
    }
    // Inserts a record; over a stored row with its key, takes every column but the kept ones.
    const QByteArray &upsert() const { return m_upsert; }
    // Inserts a record unless a row with its key is stored.
    const QByteArray &insertIfAbsent() const { return m_insertIfAbsent; }
    // Inserts a record; a stored row with its key makes it fail.
    const QByteArray &insert() const { return m_insert; }
    // Writes every column but the kept ones over the stored row with the record's key (none: no
    // change, and no failure). Binds as the inserts do.
    const QByteArray &update() const { return m_update; }
    // update() that also keeps the named columns (a value the record was read without).
    QByteArray updateKeeping(std::initializer_list<const char *> alsoKept) const
    {
        QByteArray sets;
        int parameter = 0;
        for (const Column &column : m_columns) {
            if (!column.bind)
                continue;
            ++parameter;
            if (parameter == 1 || column.isKept
                || std::any_of(alsoKept.begin(), alsoKept.end(),
                    [&](const char *name) { return qstrcmp(name, column.name) == 0; }))
                continue;
            // Numbered parameters: the record binds in column order, as for an insert.
            QByteArray value = column.value;
            value.replace("?", "?" + QByteArray::number(parameter));
            sets += QByteArray(sets.isEmpty() ? "\n    " : ",\n    ") + column.name + " = " + value;
        }
        return "UPDATE " + m_table + " SET" + sets + "\nWHERE " + m_columns.first().name + " = ?1;";
    }

    const char *name() const { return m_table.constData(); }
    const char *keyName() const { return m_columns.first().name; }
    const QList<int> &requiredColumns() const { return m_required; }

    // Whether the row has a value in every required column; logs a skipped row when the table
    // warns of them.
    bool isComplete(const SqlSteps &steps, const SqlStatement &statement) const
    {
        for (int column : m_required) {
            if (statement.isNull(column)) {
                if (m_warnsOfSkippedRows)
                    steps.skippedRow(m_table.constData(), SqlSteps::textOrEmpty(statement, 0));
                return false;
            }
        }
        return true;
    }

    Record fromRow(const SqlStatement &statement) const
    {
        Record record;
        for (int i = 0; i < int(m_columns.size()); ++i)
            m_columns[i].read(statement, i, record, m_columns[i].whenNull);
        return record;
    }

    // Binds the record to an INSERT of this table; the list columns take the texts steps keep
    // (see SqlSteps::keptListColumns), read on db.
    void bind(const SqlSteps &steps, sqlite3 *db, SqlStatement &statement, const Record &record,
        const char *listsWhat) const
    {
        int index = 0;
        for (const Column &column : m_columns) {
            if (column.bind && !column.list)
                column.bind(statement, index + 1, record);
            index += column.bind ? 1 : 0;
        }
        if (m_listColumns.isEmpty())
            return;
        QList<SqlSteps::ListColumn> lists;
        for (int column : m_listColumns)
            lists.append(m_columns[column].list(record));
        const QList<QByteArray> texts
            = steps.keptListColumns(db, m_selectLists.constData(), record.*key, lists, listsWhat);
        for (int i = 0; i < int(m_listColumns.size()); ++i)
            statement.bindUtf8(parameterOf(m_listColumns[i]), texts[i]);
    }

private:
    int parameterOf(int column) const
    {
        int index = 0;
        for (int i = 0; i <= column; ++i)
            index += m_columns[i].bind ? 1 : 0;
        return index;
    }

    QByteArray m_table;
    const char *m_alias;
    QList<Column> m_columns;
    QList<int> m_required;
    QList<int> m_listColumns;
    QByteArray m_upsert;
    QByteArray m_insertIfAbsent;
    QByteArray m_insert;
    QByteArray m_update;
    QByteArray m_selectLists;
    bool m_warnsOfSkippedRows = false;
};

// Lists and saves of a table's records, each failure logged as SqlSteps logs it.
template<typename Table>
auto SqlSteps::rows(sqlite3 *db, const QByteArray &sql, const Table &table, const char *what,
    const QStringList &values) const
{
    QList<typename Table::Record> records;
    SqlStatement statement(db, sql.constData());
    if (!prepared(statement, what))
        return records;
    for (int i = 0; i < int(values.size()); ++i)
        statement.bind(i + 1, values[i]);
    while (statement.step()) {
        if (table.isComplete(*this, statement))
            records.append(table.fromRow(statement));
    }
    return records;
}

template<typename Table>
bool SqlSteps::save(sqlite3 *db, SqlStatement &statement, const Table &table,
    const typename Table::Record &record, const char *what, const char *listsWhat) const
{
    table.bind(*this, db, statement, record, listsWhat ? listsWhat : what);
    const bool ok = executed(statement, what);
    statement.reset();
    return ok;
}

template<typename Table>
bool SqlSteps::save(sqlite3 *db, const QByteArray &sql, const Table &table,
    const typename Table::Record &record, const char *what, const char *listsWhat) const
{
    SqlStatement statement(db, sql.constData());
    return prepared(statement, what) && save(db, statement, table, record, what, listsWhat);
}
