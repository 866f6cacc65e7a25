#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the reader of a user's SQLite file delivers: its tables, a table's columns, a row as
// text, and why a read failed (a page of rows is a DatabaseRowPage).

// One table of a browsed file.
struct DatabaseTable
{
    QString name;
    qint64 rowCount = 0; // COUNT(*) when the list was read; 0 when counting failed
    QString ddlSQL; // the creation statement as the catalogue stores it; empty when none

    bool operator==(const DatabaseTable &) const = default;
};

// One column of a table, one row of PRAGMA table_xinfo: every column SELECT * reads, generated
// ones included; the hidden columns of virtual tables are left out.
struct TableColumn
{
    int cid = 0;
    QString name;
    QString type; // declared type upper-cased; "TEXT" when the pragma reports NULL
    bool notNull = false;
    std::optional<QString> defaultValue;
    bool isPrimaryKey = false;

    bool operator==(const TableColumn &) const = default;
};

// Why a read failed: the file, a table or its rows.
struct DatabaseReadError
{
    enum class Kind {
        fileNotFound,
        notRegularFile,
        notADatabase,
        cannotOpen,
        busy,
        needsRecovery,
        corrupt,
        interrupted,
        readFailed
    };

    Kind kind = Kind::cannotOpen;
    QString message; // the text the browser shows

    bool operator==(const DatabaseReadError &) const = default;

    // A kind's case name ("fileNotFound", "notADatabase", …).
    friend EnumTextTable<Kind> enumTextTable(Kind);
};

// One row of a page: the value text of each result column in query order, nothing for NULL.
using DatabaseRow = QList<std::optional<QString>>;

// A read's value, or why it failed (the value then empty, 0 or nothing).
template<typename T> struct DatabaseRead
{
    T value {};
    std::optional<DatabaseReadError> error;
};

// The table list of a file, or why there is none.
struct DatabaseTableList
{
    QList<DatabaseTable> tables; // by name
    std::optional<DatabaseReadError> error;
};
