#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>

// The texts of an enumeration, stated once as a table of rows: each case with the text it is
// stored as (the first column, which reading matches) and, where it has them, further columns
// such as its label and its icon name. The first row of a case gives its texts; a later row of
// the same case is an alias that reading accepts too.
//
//     constexpr EnumTextRow<Side, 2> kSides[] = {
//         { Side::left, u"left", u"左" },
//         { Side::right, u"right", u"右" },
//     };
//     EnumText::text(kSides, Side::left)                   "left"
//     EnumText::text(kSides, Side::left, EnumText::label)  "左"
//     EnumText::value(kSides, u"right")                    Side::right
//     EnumText::valueOr(kSides, u"up", Side::left)         Side::left
template<typename E, std::size_t Columns = 1> struct EnumTextRow
{
    E value;
    QStringView texts[Columns];
};

namespace EnumText {

// The columns most tables have: the stored text, the label shown to the user, an icon name.
enum Column : std::size_t { stored, label, icon };

// The texts of the case's first row; an empty view for a case the table lacks or a column the
// row leaves out.
template<typename E, std::size_t C, std::size_t N>
constexpr QStringView view(const EnumTextRow<E, C> (&rows)[N], E value, std::size_t column = 0)
{
    for (const EnumTextRow<E, C> &row : rows) {
        if (row.value == value)
            return column < C ? row.texts[column] : QStringView();
    }
    return {};
}

// The same as a QString that shares the table's static text.
template<typename E, std::size_t C, std::size_t N>
QString text(const EnumTextRow<E, C> (&rows)[N], E value, std::size_t column = 0)
{
    const QStringView found = view(rows, value, column);
    return found.isEmpty() ? QString() : QString::fromRawData(found.data(), found.size());
}

// The case whose first column (or an alias row's) is exactly the text, letter case and white space
// included; nothing for any other text. Another column is read the same way; a row that leaves it
// out matches no text.
template<typename E, std::size_t C, std::size_t N>
std::optional<E> value(const EnumTextRow<E, C> (&rows)[N], QStringView text, std::size_t column = 0)
{
    if (column >= C)
        return std::nullopt;
    for (const EnumTextRow<E, C> &row : rows) {
        if (!row.texts[column].isEmpty() && row.texts[column] == text)
            return row.value;
    }
    return std::nullopt;
}

template<typename E, std::size_t C, std::size_t N>
E valueOr(const EnumTextRow<E, C> (&rows)[N], QStringView text, E fallback)
{
    return value(rows, text).value_or(fallback);
}

// Every case once, in the table's order (alias rows add none): the order of a picker or menu.
template<typename E, std::size_t C, std::size_t N>
QList<E> values(const EnumTextRow<E, C> (&rows)[N])
{
    QList<E> all;
    all.reserve(qsizetype(N));
    for (const EnumTextRow<E, C> &row : rows) {
        if (!all.contains(row.value))
            all.append(row.value);
    }
    return all;
}

} // namespace EnumText
