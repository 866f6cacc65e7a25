#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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
