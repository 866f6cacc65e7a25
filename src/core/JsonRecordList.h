#pragma once

#include "core/EnumText.h"
#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Flat records stored as JSON objects whose keys are their field names, read under strict rules
// from one table of fields per record type: a required key must be there with its JSON type
// (texts are strings, numbers any JSON number, booleans JSON booleans, integers JSON integers
// within the member's range, lists of texts arrays of strings), an optional text or number may
// be missing or null (absent), a text setter may refuse the text (a raw value that names no case
// of its enumeration), keys of no field are skipped with whatever they hold. A record the rules
// refuse fails its whole list. A parsed object may also hold lists of records or one record of
// another table (read from the parsed value only), and a table's others field keeps the keys of
// no field. Another program's output is read leniently (readJsonRecordLeniently). The same table
// writes a record's keyed form (writeJsonRecord, or into a JsonSink with emitJsonRecord): the
// fields in table order, absent optionals left out.

enum class JsonFieldKind {
    text,
    optionalText,
    number,
    optionalNumber,
    boolean,
    integer,
    strings,
    records, // a list of records of another table; only read from a parsed object
    record, // one record of another table; only read from a parsed object
    others, // the keys of no field of the table (no key of its own); only read
};

// Why a parsed object was refused: the path of the value from the object read ("cards[2].x";
// empty for the object itself) and what is wrong with it.
struct JsonReadProblem
{
    std::string path;
    std::string reason;

    // The problem as seen from the object that holds this one under step ("cards", "[2]").
    void under(std::string_view step)
    {
        if (path.empty())
            path = step;
        else
            path = std::string(step) + (path.front() == '[' ? "" : ".") + path;
    }
    std::string text() const { return path.empty() ? reason : path + ": " + reason; }
};

// Where a record's keyed form is written as it is walked (emitJsonRecord), for a writer of JSON
// text that builds no document first. An object's members come as key() and one value, an
// array's elements each after element().
class JsonSink
{
public:
    virtual ~JsonSink() = default;

    virtual void beginObject() = 0;
    // Members of the open object kept as JSON text by key, in key order (a newer version's), to
    // be written among its own.
    virtual void keptMembers(const QList<std::pair<QByteArray, QByteArray>> &members) = 0;
    virtual void endObject() = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    virtual void key(const char *name) = 0;
    virtual void element() = 0;
    virtual void text(const QString &value) = 0;
    virtual void text(std::string_view utf8) = 0;
    virtual void number(double value) = 0;
    virtual void integer(std::int64_t value) = 0;
    virtual void boolean(bool value) = 0;
};

template<typename Record> struct JsonField
{
    const char *key;
    JsonFieldKind kind;
    bool (*setText)(Record &, std::string &&) = nullptr; // false: the text is refused
    void (*setNumber)(Record &, double) = nullptr;
    void (*setBoolean)(Record &, bool) = nullptr;
    bool (*setInteger)(Record &, std::int64_t) = nullptr; // false: out of the member's range
    void (*setStrings)(Record &, QStringList &&) = nullptr;
    void (*clear)(Record &) = nullptr; // optional fields: absent
    // A list of records or one record: false, the member as it was, when the rules refuse the
    // value (problem, when given, says why); read leniently, elements that are no objects are
    // skipped and each record is read leniently.
    bool (*setParsed)(Record &, const nlohmann::json &, bool leniently, JsonReadProblem *problem)
        = nullptr;
    // The others field: an object of the keys of no field with their values.
    void (*setOthers)(Record &, nlohmann::json &&others) = nullptr;
    // Puts the member under key; leaves an absent optional out. Null: the field is only read.
    void (*write)(const Record &, const char *key, nlohmann::ordered_json &) = nullptr;
    // Puts the same as key and value (or nothing) into a sink; null: the field is only read.
    void (*put)(const Record &, const char *key, JsonSink &) = nullptr;
    bool finiteOnly = false; // a number: infinities are refused
    bool wholeFloats = false; // an integer: also a number with a zero fraction (2.0)
    bool writesNull = false; // an optional: writeJsonRecord writes an absent one as null

    bool isOptional() const
    {
        return kind == JsonFieldKind::optionalText || kind == JsonFieldKind::optionalNumber;
    }
    constexpr JsonField finite() const
    {
        JsonField field = *this;
        field.finiteOnly = true;
        return field;
    }
    constexpr JsonField takingWholeFloats() const
    {
        JsonField field = *this;
        field.wholeFloats = true;
        return field;
    }
    constexpr JsonField nullWhenAbsent() const
    {
        JsonField field = *this;
        field.writesNull = true;
        return field;
    }
};

template<typename Record>
bool readJsonRecordsInto(QList<Record> &list, const nlohmann::json &value,
    std::span<const JsonField<Record>> fields, bool leniently, JsonReadProblem *problem = nullptr);
template<typename Record>
std::optional<Record> readJsonRecord(const nlohmann::json &json,
    std::span<const JsonField<Record>> fields, JsonReadProblem *problem = nullptr);
template<typename Record>
Record readJsonRecordLeniently(
    const nlohmann::json &json, std::span<const JsonField<Record>> fields);
template<typename Record>
nlohmann::ordered_json writeJsonRecord(
    const Record &record, std::span<const JsonField<Record>> fields);
template<typename Record>
void emitJsonRecord(
    const Record &record, std::span<const JsonField<Record>> fields, JsonSink &sink);
inline void writeOtherJsonFields(nlohmann::ordered_json &json, const std::string &others);

// A QString as the UTF-8 text JSON stores.
inline std::string jsonText(const QString &text)
{
    return text.toStdString();
}

// A QString from the UTF-8 text of a JSON string.
inline QString jsonQString(std::string &&text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Fields made from a record's members, for the tables: JsonFields::number<&Node::x>("x"). A
// number member is a double or a Date (its seconds since 1970), or an optional of either.
namespace JsonFields {

// Whether a number is written without a fraction (260, not 260.0), as the stored forms of boards
// and charts have it: a whole number below 2^53, where a double holds every whole number exactly.
inline bool writtenWhole(double value)
{
    constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53
    return std::isfinite(value) && value == std::trunc(value)
        && std::fabs(value) < kLargestExactInteger;
}

template<typename> struct MemberOf;
template<typename Record, typename Type> struct MemberOf<Type Record::*>
{
    using Owner = Record;
};
template<auto member> using Owner = typename MemberOf<decltype(member)>::Owner;
// A number member as JSON holds it: a double, or a Date as its seconds since 1970.
inline double seconds(double value)
{
    return value;
}
inline double seconds(Date value)
{
    return value.secondsSince1970;
}
template<typename Value> Value fromSeconds(double value)
{
    if constexpr (std::is_same_v<Value, Date>)
        return Date { value };
    else
        return value;
}
template<typename Value> struct OptionalOf
{
    using Type = Value;
};
template<typename Value> struct OptionalOf<std::optional<Value>>
{
    using Type = Value;
};
template<auto member>
using NumberOf =
    typename OptionalOf<std::remove_cvref_t<decltype(std::declval<Owner<member>>().*member)>>::Type;

template<auto member>
using Element =
    typename std::remove_cvref_t<decltype(std::declval<Owner<member>>().*member)>::value_type;

template<auto member> constexpr JsonField<Owner<member>> text(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::text,
        .setText =
            [](Record &record, std::string &&value) {
                record.*member = jsonQString(std::move(value));
                return true;
            },
        .write = [](const Record &record, const char *name,
                     nlohmann::ordered_json &json) { json[name] = jsonText(record.*member); },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.text(record.*member);
            } };
}

template<auto member> constexpr JsonField<Owner<member>> optionalText(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::optionalText,
        .setText =
            [](Record &record, std::string &&value) {
                record.*member = jsonQString(std::move(value));
                return true;
            },
        .clear = [](Record &record) { (record.*member).reset(); },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                if (record.*member)
                    json[name] = jsonText(*(record.*member));
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                if (!(record.*member))
                    return;
                sink.key(name);
                sink.text(*(record.*member));
            } };
}

// A text that must be a stored text of the member's enumeration, read exactly through its table
// (EnumText::value): any other text refuses the record. A field whose reader differs names it as
// fromRaw, which gives the case or nothing. Written as the case's stored text.
template<auto member, auto fromRaw = nullptr>
constexpr JsonField<Owner<member>> enumeration(const char *key)
{
    using Record = Owner<member>;
    using Enumeration = NumberOf<member>;
    static_assert(EnumText::Described<Enumeration>, "the enumeration needs its enumTextTable");
    return { .key = key,
        .kind = JsonFieldKind::text,
        .setText =
            [](Record &record, std::string &&value) {
                const QString text = jsonQString(std::move(value));
                std::optional<Enumeration> parsed;
                if constexpr (std::is_null_pointer_v<decltype(fromRaw)>)
                    parsed = EnumText::value<Enumeration>(text);
                else
                    parsed = fromRaw(text);
                if (!parsed)
                    return false;
                record.*member = *parsed;
                return true;
            },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                json[name] = jsonText(EnumText::text(record.*member));
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.text(EnumText::text(record.*member));
            } };
}

template<auto member> constexpr JsonField<Owner<member>> number(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::number,
        .setNumber = [](Record &record,
                         double value) { record.*member = fromSeconds<NumberOf<member>>(value); },
        .write = [](const Record &record, const char *name,
                     nlohmann::ordered_json &json) { json[name] = seconds(record.*member); },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.number(seconds(record.*member));
            } };
}

template<auto member> constexpr JsonField<Owner<member>> optionalNumber(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::optionalNumber,
        .setNumber = [](Record &record,
                         double value) { record.*member = fromSeconds<NumberOf<member>>(value); },
        .clear = [](Record &record) { (record.*member).reset(); },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                if (record.*member)
                    json[name] = seconds(*(record.*member));
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                if (!(record.*member))
                    return;
                sink.key(name);
                sink.number(seconds(*(record.*member)));
            } };
}

template<auto member> constexpr JsonField<Owner<member>> boolean(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::boolean,
        .setBoolean = [](Record &record, bool value) { record.*member = value; },
        .write = [](const Record &record, const char *name,
                     nlohmann::ordered_json &json) { json[name] = record.*member; },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.boolean(record.*member);
            } };
}

// A whole number that fits the member's type (int, std::int64_t or std::uint64_t; a JSON number
// above the largest std::int64_t is refused).
template<auto member> constexpr JsonField<Owner<member>> integer(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::integer,
        .setInteger =
            [](Record &record, std::int64_t value) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                if (!std::in_range<Value>(value))
                    return false;
                record.*member = Value(value);
                return true;
            },
        .write = [](const Record &record, const char *name,
                     nlohmann::ordered_json &json) { json[name] = record.*member; },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.integer(std::int64_t(record.*member));
            } };
}

template<auto member> constexpr JsonField<Owner<member>> strings(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::strings,
        .setStrings
        = [](Record &record, QStringList &&value) { record.*member = std::move(value); },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                auto list = nlohmann::ordered_json::array();
                for (const QString &text : record.*member)
                    list.push_back(jsonText(text));
                json[name] = std::move(list);
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.beginArray();
                for (const QString &text : record.*member) {
                    sink.element();
                    sink.text(text);
                }
                sink.endArray();
            } };
}

// A list of records of another table (fields: a constant array of that table), each element
// an object read under the same rules; written as an array of their keyed forms.
template<auto member, const auto &fields>
constexpr JsonField<Owner<member>> records(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::records,
        .setParsed =
            [](Record &record, const nlohmann::json &value, bool leniently,
                JsonReadProblem *problem) {
                return readJsonRecordsInto<Element<member>>(
                    record.*member, value, fields, leniently, problem);
            },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                auto list = nlohmann::ordered_json::array();
                for (const auto &element : record.*member)
                    list.push_back(writeJsonRecord<Element<member>>(element, fields));
                json[name] = std::move(list);
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.beginArray();
                for (const auto &element : record.*member) {
                    sink.element();
                    emitJsonRecord<Element<member>>(element, fields, sink);
                }
                sink.endArray();
            } };
}

// One record of another table (fields: a constant array of that table) as an object under the
// key; written as its keyed form.
template<auto member, const auto &fields> constexpr JsonField<Owner<member>> record(const char *key)
{
    using Record = Owner<member>;
    using Nested = std::remove_cvref_t<decltype(std::declval<Record>().*member)>;
    return { .key = key,
        .kind = JsonFieldKind::record,
        .setParsed =
            [](Record &record, const nlohmann::json &value, bool leniently,
                JsonReadProblem *problem) {
                if (leniently) {
                    if (value.is_object())
                        record.*member = readJsonRecordLeniently<Nested>(value, fields);
                    return value.is_object();
                }
                std::optional<Nested> nested = readJsonRecord<Nested>(value, fields, problem);
                if (nested)
                    record.*member = std::move(*nested);
                return nested.has_value();
            },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                json[name] = writeJsonRecord<Nested>(record.*member, fields);
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                emitJsonRecord<Nested>(record.*member, fields, sink);
            } };
}

// The keys of the object read that no field of the table names, handed to set as one object
// (sorted by key) after the fields were read: a newer version's, kept to be written back.
// put, when given, hands them to the sink as kept members before the record's own.
template<typename Record>
constexpr JsonField<Record> others(void (*set)(Record &, nlohmann::json &&others),
    void (*put)(const Record &, const char *key, JsonSink &) = nullptr)
{
    return { .key = "", .kind = JsonFieldKind::others, .setOthers = set, .put = put };
}

// The keys of no field kept in a std::string member as otherJsonFields gives them (a compact JSON
// object, empty for none) and written back by writeJsonRecord as writeOtherJsonFields writes them:
// the table's last field, so that they follow the record's own keys.
template<auto member> constexpr JsonField<Owner<member>> otherKeys()
{
    using Record = Owner<member>;
    return { .key = "",
        .kind = JsonFieldKind::others,
        .setOthers =
            [](Record &record, nlohmann::json &&others) {
                record.*member = others.empty()
                    ? std::string()
                    : others.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            },
        .write
        = [](const Record &record, const char *,
              nlohmann::ordered_json &json) { writeOtherJsonFields(json, record.*member); } };
}

// A Date member as seconds since 2001-01-01 00:00:00 UTC, as the documents' JSON export counts
// them: any JSON number, written as a double.
template<auto member> constexpr JsonField<Owner<member>> secondsSince2001(const char *key)
{
    using Record = Owner<member>;
    constexpr double kFrom1970To2001 = 978307200;
    return { .key = key,
        .kind = JsonFieldKind::number,
        .setNumber
        = [](Record &record, double value) { record.*member = Date { value + kFrom1970To2001 }; },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                json[name] = (record.*member).secondsSince1970 - kFrom1970To2001;
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.number((record.*member).secondsSince1970 - kFrom1970To2001);
            } };
}

} // namespace JsonFields

namespace JsonRecordListDetail {

// A number without a fraction within the range of std::int64_t.
inline bool wholeNumber(double number)
{
    return std::isfinite(number) && number == std::trunc(number) && number >= -9223372036854775808.0
        && number < 9223372036854775808.0;
}

// The list read straight from the text, without building the parsed document first (stored
// lists are read for every listed document and may hold thousands of records).
template<typename Record> class Reader final
{
public:
    using Json = nlohmann::json;

    explicit Reader(std::span<const JsonField<Record>> fields)
        : m_fields(fields)
    { }

    QList<Record> records;
    bool sawOtherKeys = false; // a record had a key of no field

    bool finished() const { return m_sawList && m_depth == 0; }

    bool null() { return scalar(Null, nullptr, 0, 0, false); }
    bool boolean(bool value) { return scalar(Bool, nullptr, 0, 0, value); }
    bool number_integer(Json::number_integer_t value)
    {
        return scalar(Integer, nullptr, double(value), value, false);
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        const bool fits = value <= Json::number_unsigned_t(INT64_MAX);
        return scalar(
            fits ? Integer : Float, nullptr, double(value), fits ? std::int64_t(value) : 0, false);
    }
    bool number_float(Json::number_float_t value, const std::string &)
    {
        return scalar(Float, nullptr, value, 0, false);
    }
    bool string(std::string &value) { return scalar(Text, &value, 0, 0, false); }
    bool binary(Json::binary_t &) { return false; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        return false;
    }

    bool start_array(std::size_t)
    {
        if (m_depth == 0) {
            if (m_sawList)
                return false;
            m_sawList = true;
        } else if (m_depth == 2 && m_field && m_field->kind == JsonFieldKind::strings) {
            m_collecting = true;
            m_strings.clear();
        } else if (!startNested()) {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool end_array()
    {
        --m_depth;
        if (m_collecting) {
            m_collecting = false;
            m_field->setStrings(m_record, std::move(m_strings));
            m_strings = QStringList();
            seen();
        }
        return true;
    }
    bool start_object(std::size_t)
    {
        if (m_depth == 1) {
            m_record = Record();
            m_seen = 0;
            m_next = 0;
        } else if (!startNested()) {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool end_object()
    {
        --m_depth;
        if (m_depth != 1)
            return true;
        // Every field but the optional ones must have been given; a missing optional is absent.
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if ((m_seen & (std::uint64_t(1) << i)) || m_fields[i].kind == JsonFieldKind::others)
                continue;
            if (!m_fields[i].isOptional())
                return false;
            m_fields[i].clear(m_record);
        }
        records.append(std::move(m_record));
        return true;
    }
    bool key(std::string &name)
    {
        if (m_depth != 2)
            return true;
        m_field = fieldNamed(name);
        if (!m_field)
            sawOtherKeys = true;
        return true;
    }

private:
    enum ValueType { Null, Bool, Integer, Float, Text };

    const JsonField<Record> *fieldNamed(std::string_view name)
    {
        // Keys mostly come in field order: try the one after the last first.
        if (m_next < m_fields.size() && name == m_fields[m_next].key
            && m_fields[m_next].kind != JsonFieldKind::others) {
            m_index = m_next++;
            return &m_fields[m_index];
        }
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (name == m_fields[i].key && m_fields[i].kind != JsonFieldKind::others) {
                m_index = i;
                m_next = i + 1;
                return &m_fields[i];
            }
        }
        return nullptr;
    }

    // An array or object opening below the list: only as the value of a key of no field (the
    // whole text must be the list, its elements objects, and a list of texts holds texts only).
    bool startNested() const
    {
        return !m_collecting && (m_depth >= 3 || (m_depth == 2 && !m_field));
    }

    void seen()
    {
        m_seen |= std::uint64_t(1) << m_index;
        m_field = nullptr;
    }

    bool scalar(ValueType type, std::string *text, double number, std::int64_t integer, bool flag)
    {
        if (m_depth <= 1)
            return false; // a list element, or the whole text, that is not an object
        if (m_collecting) {
            if (type != Text)
                return false;
            m_strings.append(jsonQString(std::move(*text)));
            return true;
        }
        if (m_depth > 2 || !m_field)
            return true;
        switch (m_field->kind) {
        case JsonFieldKind::text:
            if (type != Text || !m_field->setText(m_record, std::move(*text)))
                return false;
            break;
        case JsonFieldKind::optionalText:
            if (type == Null)
                m_field->clear(m_record);
            else if (type != Text || !m_field->setText(m_record, std::move(*text)))
                return false;
            break;
        case JsonFieldKind::number:
            if ((type != Integer && type != Float)
                || (m_field->finiteOnly && !std::isfinite(number)))
                return false;
            m_field->setNumber(m_record, number);
            break;
        case JsonFieldKind::optionalNumber:
            if (type == Null)
                m_field->clear(m_record);
            else if ((type != Integer && type != Float)
                || (m_field->finiteOnly && !std::isfinite(number)))
                return false;
            else
                m_field->setNumber(m_record, number);
            break;
        case JsonFieldKind::boolean:
            if (type != Bool)
                return false;
            m_field->setBoolean(m_record, flag);
            break;
        case JsonFieldKind::integer:
            if (type == Float && m_field->wholeFloats) {
                if (!JsonRecordListDetail::wholeNumber(number)
                    || !m_field->setInteger(m_record, std::int64_t(number)))
                    return false;
            } else if (type != Integer || !m_field->setInteger(m_record, integer)) {
                return false;
            }
            break;
        case JsonFieldKind::strings:
        case JsonFieldKind::records:
        case JsonFieldKind::record:
        case JsonFieldKind::others:
            return false; // not an array (and nested records are not streamed)
        }
        seen();
        return true;
    }

    std::span<const JsonField<Record>> m_fields;
    Record m_record;
    const JsonField<Record> *m_field = nullptr;
    size_t m_index = 0;
    size_t m_next = 0;
    std::uint64_t m_seen = 0;
    int m_depth = 0; // 1 inside the list, 2 inside an element, more inside a skipped value
    bool m_sawList = false;
    bool m_collecting = false; // inside the array of a list of texts
    QStringList m_strings;
};

} // namespace JsonRecordListDetail

// The records of a JSON array of objects, in order; nothing unless the text is such an array
// whose every element the rules accept. At most 64 fields. sawOtherKeys, when given, tells
// whether some record had keys of no field (a newer writer's, for a reader that keeps them).
template<typename Record>
std::optional<QList<Record>> readJsonRecordList(const char *utf8, size_t size,
    std::span<const JsonField<Record>> fields, bool *sawOtherKeys = nullptr)
{
    if (!utf8 || fields.size() > 64)
        return std::nullopt;
    JsonRecordListDetail::Reader<Record> reader(fields);
    if (!nlohmann::json::sax_parse(utf8, utf8 + size, &reader) || !reader.finished())
        return std::nullopt;
    if (sawOtherKeys)
        *sawOtherKeys = reader.sawOtherKeys;
    return std::move(reader.records);
}

// One field of record from its value in a parsed object (not null), under the same rules; false,
// the field as it was, when the rules refuse the value (problem, when given, says why). Read
// leniently, an integer field also takes a number with a fraction (cut towards zero) and a list
// skips elements of another type.
template<typename Record>
bool readJsonField(Record &record, const JsonField<Record> &field, const nlohmann::json &value,
    bool leniently = false, JsonReadProblem *problem = nullptr)
{
    const auto refused = [problem](const char *reason) {
        if (problem)
            *problem = { {}, reason };
        return false;
    };
    switch (field.kind) {
    case JsonFieldKind::text:
    case JsonFieldKind::optionalText:
        if (!value.is_string())
            return refused("不是字符串");
        return field.setText(record, std::string(value.template get_ref<const std::string &>()))
            || refused("取值不符");
    case JsonFieldKind::number:
    case JsonFieldKind::optionalNumber: {
        if (!value.is_number())
            return refused("不是数字");
        const double number = value.template get<double>();
        if (field.finiteOnly && !std::isfinite(number))
            return refused("数字超出范围");
        field.setNumber(record, number);
        return true;
    }
    case JsonFieldKind::boolean:
        if (!value.is_boolean())
            return refused("不是布尔值");
        field.setBoolean(record, value.template get<bool>());
        return true;
    case JsonFieldKind::integer:
        if (value.is_number_float() && (leniently || field.wholeFloats)) {
            const double number = value.template get<double>();
            const double whole = leniently ? std::trunc(number) : number;
            if (!JsonRecordListDetail::wholeNumber(whole))
                return refused(std::isfinite(number) && number == std::trunc(number)
                        ? "整数超出范围"
                        : "不是整数");
            return field.setInteger(record, std::int64_t(whole)) || refused("整数超出范围");
        }
        if (!value.is_number_integer())
            return refused("不是整数");
        if (value.is_number_unsigned()
            && value.template get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return refused("整数超出范围");
        return field.setInteger(record, value.template get<std::int64_t>())
            || refused("整数超出范围");
    case JsonFieldKind::strings: {
        if (!value.is_array())
            return refused("不是数组");
        QStringList list;
        for (const auto &element : value) {
            if (!element.is_string()) {
                if (leniently)
                    continue;
                return refused("含有不是字符串的元素");
            }
            list.append(jsonQString(std::string(element.template get_ref<const std::string &>())));
        }
        field.setStrings(record, std::move(list));
        return true;
    }
    case JsonFieldKind::records:
    case JsonFieldKind::record:
        return field.setParsed(record, value, leniently, problem);
    case JsonFieldKind::others:
        return true;
    }
    return false;
}

// One record from a parsed JSON object, under the same rules (problem, when given, says why it
// was refused). The others field, if the table has one, gets the keys of no field.
template<typename Record>
std::optional<Record> readJsonRecord(
    const nlohmann::json &json, std::span<const JsonField<Record>> fields, JsonReadProblem *problem)
{
    if (!json.is_object()) {
        if (problem)
            *problem = { {}, "不是对象" };
        return std::nullopt;
    }
    Record record;
    const JsonField<Record> *others = nullptr;
    size_t present = 0; // keys of a field, null or not
    for (const JsonField<Record> &field : fields) {
        if (field.kind == JsonFieldKind::others) {
            others = &field;
            continue;
        }
        const auto found = json.find(field.key);
        present += found != json.end();
        if (found == json.end() || found->is_null()) {
            if (!field.isOptional()) {
                if (problem)
                    *problem = { field.key, found == json.end() ? "缺少该字段" : "为 null" };
                return std::nullopt;
            }
            field.clear(record);
            continue;
        }
        if (!readJsonField(record, field, *found, false, problem)) {
            if (problem)
                problem->under(field.key);
            return std::nullopt;
        }
    }
    if (others) {
        auto unknown = nlohmann::json::object();
        // Keys of no field are rare (a newer version's): looked for only when there are more keys.
        for (auto it = json.begin(); json.size() > present && it != json.end(); ++it) {
            const bool known = std::any_of(fields.begin(), fields.end(), [&](const auto &field) {
                return field.kind != JsonFieldKind::others && it.key() == field.key;
            });
            if (!known)
                unknown[it.key()] = it.value();
        }
        others->setOthers(record, std::move(unknown));
    }
    return record;
}

// A record read leniently from a parsed JSON value, as from another program's output: a field
// missing, null or of another type keeps the record's initial value; not an object, the
// initial record.
template<typename Record>
Record readJsonRecordLeniently(
    const nlohmann::json &json, std::span<const JsonField<Record>> fields)
{
    Record record;
    if (!json.is_object())
        return record;
    for (const JsonField<Record> &field : fields) {
        if (field.kind == JsonFieldKind::others)
            continue;
        const auto found = json.find(field.key);
        if (found != json.end() && !found->is_null())
            readJsonField(record, field, *found, true);
    }
    return record;
}

// The records of a parsed JSON array into list; false, the list as it was, when it is no array or
// (read strictly) an element the rules refuse. Read leniently, elements that are no objects are
// skipped and the others read as readJsonRecordLeniently reads them.
template<typename Record>
bool readJsonRecordsInto(QList<Record> &list, const nlohmann::json &value,
    std::span<const JsonField<Record>> fields, bool leniently, JsonReadProblem *problem)
{
    if (!value.is_array()) {
        if (problem)
            *problem = { {}, "不是数组" };
        return false;
    }
    QList<Record> records;
    records.reserve(qsizetype(value.size()));
    for (const auto &element : value) {
        if (leniently) {
            if (element.is_object())
                records.append(readJsonRecordLeniently(element, fields));
            continue;
        }
        std::optional<Record> record = readJsonRecord(element, fields, problem);
        if (!record) {
            if (problem)
                problem->under("[" + std::to_string(records.size()) + "]");
            return false;
        }
        records.append(std::move(*record));
    }
    list = std::move(records);
    return true;
}

// A record's keyed form: each field the table writes, in table order; absent optionals left out.
template<typename Record>
nlohmann::ordered_json writeJsonRecord(
    const Record &record, std::span<const JsonField<Record>> fields)
{
    auto json = nlohmann::ordered_json::object();
    for (const JsonField<Record> &field : fields) {
        if (field.write)
            field.write(record, field.key, json);
        if (field.writesNull && !json.contains(field.key))
            json[field.key] = nullptr;
    }
    return json;
}

// A record's keyed form into a sink: the others field's kept members first, then each field the
// table emits, in table order (a sink that writes keys sorted takes a table in key order).
template<typename Record>
void emitJsonRecord(const Record &record, std::span<const JsonField<Record>> fields, JsonSink &sink)
{
    sink.beginObject();
    for (const JsonField<Record> &field : fields) {
        if (field.kind == JsonFieldKind::others && field.put)
            field.put(record, field.key, sink);
    }
    for (const JsonField<Record> &field : fields) {
        if (field.kind != JsonFieldKind::others && field.put)
            field.put(record, field.key, sink);
    }
    sink.endObject();
}

// Keys a newer version wrote that this one does not read are kept with their record and written
// back when it is saved: otherJsonFields takes them from a stored object as a compact JSON object
// (empty for none) into a std::string member, writeOtherJsonFields puts them back after the
// record's own keys (never over one of them).
template<typename Json, typename IsKnown>
std::string otherJsonFields(const Json &object, IsKnown &&isKnown)
{
    if (!object.is_object())
        return {};
    auto others = nlohmann::ordered_json::object();
    for (const auto &[key, value] : object.items()) {
        if (!isKnown(std::string_view(key)))
            others[key] = value;
    }
    if (others.empty())
        return {};
    return others.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The keys of no field of the table, as otherJsonFields gives them.
template<typename Json, typename Record>
std::string otherJsonFields(const Json &object, std::span<const JsonField<Record>> fields)
{
    return otherJsonFields(object, [fields](std::string_view key) {
        for (const JsonField<Record> &field : fields) {
            if (field.kind != JsonFieldKind::others && key == field.key)
                return true;
        }
        return false;
    });
}

inline void writeOtherJsonFields(nlohmann::ordered_json &json, const std::string &others)
{
    if (others.empty())
        return;
    const auto kept = nlohmann::ordered_json::parse(others, nullptr, false);
    if (!kept.is_object())
        return;
    for (const auto &[key, value] : kept.items()) {
        if (!json.contains(key))
            json[key] = value;
    }
}

// readJsonRecordList that keeps each record's keys of no field in its member others: the text is
// read a second time, whole, only when some record has such keys (rare: a newer version's).
template<typename Record>
std::optional<QList<Record>> readJsonRecordListKeepingOthers(const char *utf8, size_t size,
    std::span<const JsonField<Record>> fields, std::string Record::*others)
{
    bool sawOtherKeys = false;
    std::optional<QList<Record>> records
        = readJsonRecordList<Record>(utf8, size, fields, &sawOtherKeys);
    if (!records || !sawOtherKeys)
        return records;
    const auto list = nlohmann::ordered_json::parse(utf8, utf8 + size, nullptr, false);
    if (!list.is_array() || list.size() != size_t(records->size()))
        return records;
    for (qsizetype i = 0; i < records->size(); ++i)
        (*records)[i].*others = otherJsonFields(list[size_t(i)], fields);
    return records;
}
