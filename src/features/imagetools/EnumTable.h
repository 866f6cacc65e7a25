/*
 * Gives an enumeration its list of cases, its texts and its parsing from one constant array of
 * rows. The templates search that array from front to back, and the macro wraps them in plainly
 * named functions for one enumeration. Row order matters twice: it is the order of the returned
 * list, and the first row is the fallback for a value without a row.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

// The rows of an enumeration of the image tools: each case with its raw value, label and icon,
// in picker order. One table per enumeration keeps the four lookups in step.
template<typename E> struct EnumRow
{
    E value;
    // Text that the macro's functions read as UTF-8. The row stores bare pointers, so the strings
    // must live as long as the table, as literals do.
    const char *raw;
    const char *label;
    // Defaults to an empty string, so a table without icons can leave the column out.
    const char *icon = "";
};

namespace EnumTable {

// Returns a reference into the table, so the table must outlive its use. N is deduced from the
// array, which has at least one element, so the fallback to the first row is always there.
template<typename E, std::size_t N> const EnumRow<E> &row(const EnumRow<E> (&rows)[N], E value)
{
    for (const EnumRow<E> &entry : rows) {
        if (entry.value == value)
            return entry;
    }
    // A value missing from the table takes the first row's texts instead of failing, so a
    // forgotten row shows up as a wrong label.
    return rows[0];
}

template<typename E, std::size_t N> QList<E> values(const EnumRow<E> (&rows)[N])
{
    QList<E> all;
    for (const EnumRow<E> &entry : rows)
        all.append(entry.value);
    return all;
}

// The comparison is exact, including case and blanks. An unknown text gives nullopt rather than
// the first row, so callers can tell it from a real value; with duplicate raw texts the earlier
// row wins.
template<typename E, std::size_t N>
std::optional<E> fromRaw(const EnumRow<E> (&rows)[N], const QString &raw)
{
    for (const EnumRow<E> &entry : rows) {
        if (raw == QString::fromUtf8(entry.raw))
            return entry.value;
    }
    return std::nullopt;
}

} // namespace EnumTable

// Defines allX(), rawValue, displayName and xFromRaw of an enumeration from its table kRows.
#define KELO_ENUM_TABLE_FUNCTIONS(E, allName, fromRawName, rows)                                   \
    QList<E> allName()                                                                             \
    {                                                                                              \
        return EnumTable::values(rows);                                                            \
    }                                                                                              \
    QString rawValue(E value)                                                                      \
    {                                                                                              \
        return QString::fromUtf8(EnumTable::row(rows, value).raw);                                 \
    }                                                                                              \
    QString displayName(E value)                                                                   \
    {                                                                                              \
        return QString::fromUtf8(EnumTable::row(rows, value).label);                               \
    }                                                                                              \
    std::optional<E> fromRawName(const QString &raw)                                               \
    {                                                                                              \
        return EnumTable::fromRaw(rows, raw);                                                      \
    }
