#pragma once

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class UniversalTableSearchIndex;

// One row of a universal table: its cells by column position. A cell past the end of the row or
// marked absent is an absent cell (shown as NULL), not an empty text. Values under names that
// are not columns (extras) are not shown but still take part in searches.
class UniversalTableRow
{
public:
    UniversalTableRow() = default;
    // Every cell present, in column order.
    UniversalTableRow(QStringList cells)
        : m_cells(std::move(cells))
    { }
    UniversalTableRow(std::initializer_list<QString> cells)
        : m_cells(cells)
    { }
    // The row of values by name: names among columns fill their cells, the others become
    // extras, columns without a value are absent.
    static UniversalTableRow fromValues(
        const QStringList &columns, const QHash<QString, QString> &values);

    // The number of cell positions held (the cells after them are absent).
    qsizetype size() const { return m_cells.size(); }
    bool hasCell(qsizetype column) const
    {
        return column >= 0 && column < m_cells.size()
            && (column >= m_absent.size() || !m_absent.testBit(column));
    }
    std::optional<QString> cell(qsizetype column) const
    {
        if (!hasCell(column))
            return std::nullopt;
        return m_cells.at(column);
    }
    // The cell's text; empty for an absent cell.
    QString text(qsizetype column) const
    {
        return hasCell(column) ? m_cells.at(column) : QString();
    }
    // Sets a cell; positions skipped on the way become absent cells.
    void setCell(qsizetype column, QString text);
    void removeCell(qsizetype column);

    const QHash<QString, QString> &extras() const { return m_extras; }
    void setExtra(const QString &name, QString text) { m_extras.insert(name, std::move(text)); }

    // Calls f with the text of every present cell, then of every extra.
    template<typename F> void forEachValue(F &&f) const
    {
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            if (i >= m_absent.size() || !m_absent.testBit(i))
                f(m_cells.at(i));
        }
        for (auto it = m_extras.cbegin(); it != m_extras.cend(); ++it)
            f(it.value());
    }

    // Cells compare by position and presence, extras regardless of order.
    bool operator==(const UniversalTableRow &other) const;

private:
    QStringList m_cells;
    QBitArray m_absent; // bit set: the cell at that position is absent
    QHash<QString, QString> m_extras;
};

// A named table of text cells: what the spreadsheet reader and the JSON preview hand to the
// data table view. Identity is the name; equality compares field by field. Rows hold their
// cells in the order of columns.
struct UniversalTableData
{
    QString name;
    QStringList columns;
    QList<UniversalTableRow> rows;
    // The rows' search index when whoever made the rows built it too (on its worker); the view
    // then has it at once. Not part of equality.
    std::shared_ptr<const UniversalTableSearchIndex> searchIndex;

    QString id() const { return name; }
    // The cell of a row under a column name; nothing when the column or cell is absent.
    std::optional<QString> cell(qsizetype row, const QString &column) const;
    bool operator==(const UniversalTableData &other) const
    {
        return name == other.name && columns == other.columns && rows == other.rows;
    }
};

// Rows that their owner keeps in a form of its own (a database page held as one text buffer): the
// model reads their cells by position instead of holding a list per row. Read on the main thread.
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
