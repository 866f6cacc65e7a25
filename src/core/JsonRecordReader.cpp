/*
 * Pulls typed Qt values out of a JSON object by key, with m_ok as state shared across calls.
 * Public getters look the key up through required() or optional(), then check the JSON type before
 * converting. Once m_ok is false, both lookups return null without searching, so later reads yield
 * no data from the record.
 */
#include "core/JsonRecordReader.h"

#include <limits>

namespace {

// Callers check is_string() first, because get<std::string>() throws on other types.
QString text(const nlohmann::json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

JsonRecordReader::JsonRecordReader(const nlohmann::json &json)
    : m_json(json)
    , m_ok(json.is_object())
{ }

QString JsonRecordReader::string(const char *key)
{
    const nlohmann::json *value = required(key);
    if (!value || !value->is_string())
        return fail<QString>();
    return text(*value);
}

std::optional<QString> JsonRecordReader::optionalString(const char *key)
{
    // A null pointer also comes back after an earlier failure, so nullopt alone doesn't prove the
    // key was absent.
    const nlohmann::json *value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        return fail<std::optional<QString>>();
    return text(*value);
}

double JsonRecordReader::number(const char *key)
{
    const nlohmann::json *value = required(key);
    if (!value || !value->is_number())
        return fail<double>();
    return value->get<double>();
}

std::optional<double> JsonRecordReader::optionalNumber(const char *key)
{
    const nlohmann::json *value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        return fail<std::optional<double>>();
    return value->get<double>();
}

int JsonRecordReader::integer(const char *key)
{
    const nlohmann::json *value = required(key);
    // A value written as 3.0 is stored as floating point and is rejected here, though number()
    // accepts it.
    if (!value || !value->is_number_integer())
        return fail<int>();
    // Reading 64 bits first lets the range check catch 2147483648, one above the 32-bit maximum,
    // before the narrowing cast.
    const auto number = value->get<qint64>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return fail<int>();
    return int(number);
}

bool JsonRecordReader::boolean(const char *key)
{
    const nlohmann::json *value = required(key);
    if (!value || !value->is_boolean())
        return fail<bool>();
    return value->get<bool>();
}

QStringList JsonRecordReader::strings(const char *key)
{
    const nlohmann::json *value = required(key);
    if (!value || !value->is_array())
        return fail<QStringList>();
    QStringList list;
    for (const auto &element : *value) {
        // One non-string element, as in ["a", 1], discards the strings gathered so far; an empty
        // array gives an empty list.
        if (!element.is_string())
            return fail<QStringList>();
        list.append(text(element));
    }
    return list;
}

const nlohmann::json *JsonRecordReader::required(const char *key)
{
    if (!m_ok)
        return nullptr;
    const auto found = m_json.find(key);
    if (found == m_json.end()) {
        m_ok = false;
        return nullptr;
    }
    // An explicit JSON null counts as found here and is turned down by the caller's type check.
    return &*found;
}

const nlohmann::json *JsonRecordReader::optional(const char *key)
{
    if (!m_ok)
        return nullptr;
    const auto found = m_json.find(key);
    // Absence and explicit null are treated alike and leave m_ok unchanged.
    if (found == m_json.end() || found->is_null())
        return nullptr;
    return &*found;
}
