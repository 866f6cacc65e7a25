#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Reads the members of a stored record (a JSON object): required members must be present with
// their type, optional ones may be absent or null. Any mismatch marks the record failed, and
// ok() then says to drop it rather than show half of it.
class JsonRecordReader final
{
public:
    explicit JsonRecordReader(const nlohmann::json &json);

    bool ok() const { return m_ok; }

    QString string(const char *key);
    std::optional<QString> optionalString(const char *key);
    double number(const char *key);
    std::optional<double> optionalNumber(const char *key);
    int integer(const char *key); // a whole number within int's range
    bool boolean(const char *key);
    QStringList strings(const char *key); // an array of strings

private:
    template<typename T> T fail()
    {
        m_ok = false;
        return T();
    }
    const nlohmann::json *required(const char *key);
    const nlohmann::json *optional(const char *key);

    const nlohmann::json &m_json;
    bool m_ok;
};

// A QString as the UTF-8 text JSON stores.
inline std::string jsonText(const QString &text)
{
    return text.toStdString();
}
