#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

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
// refuse fails its whole list. The same table writes a record's keyed form
// (writeJsonRecord): the fields in table order, absent optionals left out.

enum class JsonFieldKind { text, optionalText, number, optionalNumber, boolean, integer, strings };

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
    // Puts the member under key; leaves an absent optional out. Null: the field is only read.
    void (*write)(const Record &, const char *key, nlohmann::ordered_json &) = nullptr;

    bool isOptional() const
    {
        return kind == JsonFieldKind::optionalText || kind == JsonFieldKind::optionalNumber;
    }
};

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

// Fields made from a record's members, for the tables: JsonFields::number<&Node::x>("x").
namespace JsonFields {

template<typename> struct MemberOf;
template<typename Record, typename Type> struct MemberOf<Type Record::*>
{
    using Owner = Record;
};
template<auto member> using Owner = typename MemberOf<decltype(member)>::Owner;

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
                     nlohmann::ordered_json &json) { json[name] = jsonText(record.*member); } };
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
            } };
}

// A text that must be a raw value of the member's enumeration: fromRaw gives the case or nothing.
// Written as rawValue of the case where the enumeration has one.
template<auto member, auto fromRaw> constexpr JsonField<Owner<member>> enumeration(const char *key)
{
    using Record = Owner<member>;
    JsonField<Record> field { .key = key,
        .kind = JsonFieldKind::text,
        .setText = [](Record &record, std::string &&value) {
            const auto parsed = fromRaw(jsonQString(std::move(value)));
            if (!parsed)
                return false;
            record.*member = *parsed;
            return true;
        } };
    if constexpr (requires(const Record &record) { rawValue(record.*member); }) {
        field.write = [](const Record &record, const char *name, nlohmann::ordered_json &json) {
            json[name] = jsonText(rawValue(record.*member));
        };
    }
    return field;
}

template<auto member> constexpr JsonField<Owner<member>> number(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::number,
        .setNumber = [](Record &record, double value) { record.*member = value; },
        .write = [](const Record &record, const char *name,
                     nlohmann::ordered_json &json) { json[name] = record.*member; } };
}

template<auto member> constexpr JsonField<Owner<member>> optionalNumber(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::optionalNumber,
        .setNumber = [](Record &record, double value) { record.*member = value; },
        .clear = [](Record &record) { (record.*member).reset(); },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                if (record.*member)
                    json[name] = *(record.*member);
            } };
}

template<auto member> constexpr JsonField<Owner<member>> boolean(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::boolean,
        .setBoolean = [](Record &record, bool value) { record.*member = value; },
        .write = [](const Record &record, const char *name,
                     nlohmann::ordered_json &json) { json[name] = record.*member; } };
}

// A whole number that fits the member's type (int or std::int64_t).
template<auto member> constexpr JsonField<Owner<member>> integer(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::integer,
        .setInteger =
            [](Record &record, std::int64_t value) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                if (value < std::int64_t(std::numeric_limits<Value>::min())
                    || value > std::int64_t(std::numeric_limits<Value>::max()))
                    return false;
                record.*member = Value(value);
                return true;
            },
        .write = [](const Record &record, const char *name,
                     nlohmann::ordered_json &json) { json[name] = record.*member; } };
}

template<auto member> constexpr JsonField<Owner<member>> strings(const char *key)
{
    using Record = Owner<member>;
    return { .key = key,
        .kind = JsonFieldKind::strings,
        .setStrings = [](Record &record, QStringList &&value) { record.*member = std::move(value); },
        .write =
            [](const Record &record, const char *name, nlohmann::ordered_json &json) {
                auto list = nlohmann::ordered_json::array();
                for (const QString &text : record.*member)
                    list.push_back(jsonText(text));
                json[name] = std::move(list);
            } };
}

} // namespace JsonFields

namespace JsonRecordListDetail {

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
            if (m_seen & (std::uint64_t(1) << i))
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
        if (m_next < m_fields.size() && name == m_fields[m_next].key) {
            m_index = m_next++;
            return &m_fields[m_index];
        }
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (name == m_fields[i].key) {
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
            if (type != Integer && type != Float)
                return false;
            m_field->setNumber(m_record, number);
            break;
        case JsonFieldKind::optionalNumber:
            if (type == Null)
                m_field->clear(m_record);
            else if (type != Integer && type != Float)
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
            if (type != Integer || !m_field->setInteger(m_record, integer))
                return false;
            break;
        case JsonFieldKind::strings:
            return false; // not an array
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
// the field as it was, when the rules refuse the value.
template<typename Record>
bool readJsonField(Record &record, const JsonField<Record> &field, const nlohmann::json &value)
{
    switch (field.kind) {
    case JsonFieldKind::text:
    case JsonFieldKind::optionalText:
        return value.is_string()
            && field.setText(record, std::string(value.template get_ref<const std::string &>()));
    case JsonFieldKind::number:
    case JsonFieldKind::optionalNumber:
        if (!value.is_number())
            return false;
        field.setNumber(record, value.template get<double>());
        return true;
    case JsonFieldKind::boolean:
        if (!value.is_boolean())
            return false;
        field.setBoolean(record, value.template get<bool>());
        return true;
    case JsonFieldKind::integer:
        if (!value.is_number_integer())
            return false;
        if (value.is_number_unsigned()
            && value.template get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return false;
        return field.setInteger(record, value.template get<std::int64_t>());
    case JsonFieldKind::strings: {
        if (!value.is_array())
            return false;
        QStringList list;
        for (const auto &element : value) {
            if (!element.is_string())
                return false;
            list.append(jsonQString(std::string(element.template get_ref<const std::string &>())));
        }
        field.setStrings(record, std::move(list));
        return true;
    }
    }
    return false;
}

// One record from a parsed JSON object, under the same rules.
template<typename Record>
std::optional<Record> readJsonRecord(
    const nlohmann::json &json, std::span<const JsonField<Record>> fields)
{
    if (!json.is_object())
        return std::nullopt;
    Record record;
    for (const JsonField<Record> &field : fields) {
        const auto found = json.find(field.key);
        if (found == json.end() || found->is_null()) {
            if (!field.isOptional())
                return std::nullopt;
            field.clear(record);
            continue;
        }
        if (!readJsonField(record, field, *found))
            return std::nullopt;
    }
    return record;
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
    }
    return json;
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
            if (key == field.key)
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
    std::optional<QList<Record>> records = readJsonRecordList<Record>(utf8, size, fields, &sawOtherKeys);
    if (!records || !sawOtherKeys)
        return records;
    const auto list = nlohmann::ordered_json::parse(utf8, utf8 + size, nullptr, false);
    if (!list.is_array() || list.size() != size_t(records->size()))
        return records;
    for (qsizetype i = 0; i < records->size(); ++i)
        (*records)[i].*others = otherJsonFields(list[size_t(i)], fields);
    return records;
}
