#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

// The texts of an enumeration, stated once as a table of rows: each case with the text it is
// stored as (the first column, which reading matches) and, where it has them, further columns
// such as its label and its icon name. The first row of a case gives its texts; a later row of
// the same case is an alias that reading accepts too.
//
// An enumeration's table is found from the enumeration itself: beside the enumeration (in its
// namespace, or as a friend of its class) one function `enumTextTable(E)` gives the rows, either
// the array itself where the table lives in the header or an EnumTextTable declared in the header
// and defined beside the table in the .cpp. Everything else reads a case through EnumText:
//
//     enum class Side { left, right };
//     EnumTextTable<Side, 2> enumTextTable(Side);     // the header
//
//     constexpr EnumTextRow<Side, 2> kSides[] = {     // the .cpp
//         { Side::left, u"left", u"左" },
//         { Side::right, u"right", u"右" },
//     };
//     EnumTextTable<Side, 2> enumTextTable(Side) { return kSides; }
//
//     EnumText::text(Side::left)                       "left"
//     EnumText::label(Side::left)                      "左"
//     EnumText::value<Side>(u"right")                  Side::right
//     EnumText::value<Side>(u"右", EnumText::label)    Side::right
//     EnumText::valueOr(u"up", Side::left)             Side::left
//     EnumText::values<Side>()                         { Side::left, Side::right }
//
// A table that only its own .cpp reads may go without enumTextTable; it is read by naming the
// rows first: EnumText::text(kSides, Side::left).
template<typename E, std::size_t Columns = 1> struct EnumTextRow
{
    // A row states its case and then its texts, as many as the table has columns or fewer.
    template<typename... Texts>
    requires(sizeof...(Texts) <= Columns) constexpr EnumTextRow(
        E rowValue, const Texts &...rowTexts)
        : value(rowValue)
        , texts { QStringView(rowTexts)... }
    { }

    E value;
    QStringView texts[Columns];
};

// The rows of a table as its enumTextTable gives them when the table lives in a .cpp.
template<typename E, std::size_t Columns = 1>
using EnumTextTable = std::span<const EnumTextRow<E, Columns>>;

namespace EnumText {

// A table's rows: an array of EnumTextRow or an EnumTextTable.
template<typename R>
concept Rows = requires(const R &rows)
{
    std::begin(rows)->value;
    std::begin(rows)->texts;
};

template<Rows R>
using CaseOf = std::remove_cvref_t<decltype(std::begin(std::declval<const R &>())->value)>;

// An enumeration whose table its enumTextTable gives.
template<typename E>
concept Described = std::is_enum_v<E> && requires(E value)
{
    {
        enumTextTable(value)
        } -> Rows;
};

// The texts of the case's first row; an empty view for a case the table lacks or a column the
// row leaves out.
template<Rows R> constexpr QStringView view(const R &rows, CaseOf<R> value, std::size_t column = 0)
{
    for (const auto &row : rows) {
        if (row.value == value)
            return column < std::size(row.texts) ? row.texts[column] : QStringView();
    }
    return {};
}

// The same as a QString that shares the table's static text.
template<Rows R> QString text(const R &rows, CaseOf<R> value, std::size_t column = 0)
{
    const QStringView found = view(rows, value, column);
    return found.isEmpty() ? QString() : QString::fromRawData(found.data(), found.size());
}

// The case whose first column (or an alias row's) is exactly the text, letter case and white space
// included; nothing for any other text. Another column is read the same way; a row that leaves it
// out matches no text.
template<Rows R>
std::optional<CaseOf<R>> value(const R &rows, QStringView text, std::size_t column = 0)
{
    for (const auto &row : rows) {
        if (column >= std::size(row.texts))
            return std::nullopt;
        if (!row.texts[column].isEmpty() && row.texts[column] == text)
            return row.value;
    }
    return std::nullopt;
}

template<Rows R> CaseOf<R> valueOr(const R &rows, QStringView text, CaseOf<R> fallback)
{
    return value(rows, text).value_or(fallback);
}

// Every case once, in the table's order (alias rows add none): the order of a picker or menu.
template<Rows R> QList<CaseOf<R>> values(const R &rows)
{
    QList<CaseOf<R>> all;
    all.reserve(qsizetype(std::size(rows)));
    for (const auto &row : rows) {
        if (!all.contains(row.value))
            all.append(row.value);
    }
    return all;
}

// The same, each reading the enumeration's own table.
template<Described E> constexpr QStringView view(E value, std::size_t column = 0)
{
    return view(enumTextTable(value), value, column);
}

template<Described E> QString text(E value, std::size_t column = 0)
{
    return text(enumTextTable(value), value, column);
}

template<Described E> std::optional<E> value(QStringView text, std::size_t column = 0)
{
    return value(enumTextTable(E {}), text, column);
}

template<Described E> E valueOr(QStringView text, E fallback)
{
    return value<E>(text).value_or(fallback);
}

template<Described E> QList<E> values()
{
    return values(enumTextTable(E {}));
}

// The columns most tables have: the stored text, the label shown to the user, an icon name. Each
// names its column where a reader takes one (EnumText::text(kRows, value, EnumText::label)) and
// reads it from the enumeration's own table (EnumText::label(value)).
struct Column
{
    std::size_t index;

    constexpr operator std::size_t() const { return index; }

    template<Described E> QString operator()(E value) const { return text(value, index); }
};

inline constexpr Column stored { 0 };
inline constexpr Column label { 1 };
inline constexpr Column icon { 2 };

} // namespace EnumText
