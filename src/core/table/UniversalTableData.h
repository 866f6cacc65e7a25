#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One row of a universal table: column name -> cell text. A missing key is an absent cell
// (shown as NULL), not an empty text; keys that are not columns still take part in searches.
using UniversalTableRow = QHash<QString, QString>;

// A named table of text cells: what the spreadsheet reader and the JSON preview hand to the
// data table view. Identity is the name; equality compares field by field (row maps compare
// regardless of key order).
struct UniversalTableData
{
    QString name;
    QStringList columns;
    QList<UniversalTableRow> rows;

    QString id() const { return name; }
    bool operator==(const UniversalTableData &) const = default;
};

// Rows that their owner keeps in a form of its own (a database page held as one text buffer): the
// model reads their cells by position instead of holding a map per row. Read on the main thread.
class UniversalTableRowSource
{
public:
    virtual ~UniversalTableRowSource() = default;

    virtual qsizetype rowCount() const = 0;
    // What a cell shows: its text, or only the beginning of a long one; nothing for an absent
    // cell. column is the position among the model's columns.
    virtual std::optional<QString> cellText(qsizetype row, qsizetype column) const = 0;
    // Whether a cell shows only the beginning of its value.
    virtual bool isCut(qsizetype, qsizetype) const { return false; }
    // Reads the whole value of a cut cell where it came from, off the main thread, and hands it
    // to done on the main thread (or never, when the owner of the rows is gone).
    virtual void readWholeValue(qsizetype row, qsizetype column,
        std::function<void(const std::optional<QString> &)> done) const
    {
        done(cellText(row, column));
    }
};
