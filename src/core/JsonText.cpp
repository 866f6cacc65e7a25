#include "core/JsonText.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <vector>

namespace JsonText {

namespace {

template<typename Json> class Writer
{
public:
    explicit Writer(bool pretty)
        : m_pretty(pretty)
    {
    }

    bool write(const Json &value, int depth)
    {
        switch (value.type()) {
        case Json::value_t::null:
            m_out += "null";
            return true;
        case Json::value_t::boolean:
            m_out += value.template get<bool>() ? "true" : "false";
            return true;
        case Json::value_t::number_integer:
            appendInteger(value.template get<typename Json::number_integer_t>());
            return true;
        case Json::value_t::number_unsigned:
            appendInteger(value.template get<typename Json::number_unsigned_t>());
            return true;
        case Json::value_t::number_float:
            m_out += value.dump();
            return true;
        case Json::value_t::string:
            appendString(value.template get_ref<const std::string &>());
            return true;
        case Json::value_t::array: {
            if (depth >= maxDepth)
                return false;
            if (value.empty()) {
                m_out += "[]";
                return true;
            }
            m_out += '[';
            bool first = true;
            for (const Json &element : value) {
                if (!first)
                    m_out += ',';
                first = false;
                newline(depth + 1);
                if (!write(element, depth + 1))
                    return false;
            }
            newline(depth);
            m_out += ']';
            return true;
        }
        case Json::value_t::object: {
            if (depth >= maxDepth)
                return false;
            if (value.empty()) {
                m_out += "{}";
                return true;
            }
            // Keys in the order of their UTF-8 bytes: code-point order (an ordered document
            // keeps its own order, which is not written).
            std::vector<typename Json::const_iterator> members;
            members.reserve(value.size());
            for (auto it = value.cbegin(); it != value.cend(); ++it)
                members.push_back(it);
            if constexpr (!std::is_same_v<Json, nlohmann::json>) {
                std::stable_sort(members.begin(), members.end(),
                    [](const auto &a, const auto &b) { return a.key() < b.key(); });
            }
            m_out += '{';
            bool first = true;
            for (const auto &member : members) {
                if (!first)
                    m_out += ',';
                first = false;
                newline(depth + 1);
                appendString(member.key());
                m_out += m_pretty ? " : " : ":";
                if (!write(member.value(), depth + 1))
                    return false;
            }
            newline(depth);
            m_out += '}';
            return true;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded:
            return false;
        }
        return false;
    }

    std::string take() { return std::move(m_out); }

private:
    template<typename T> void appendInteger(T number)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        m_out.append(buffer, result.ptr);
    }

    void newline(int depth)
    {
        if (!m_pretty)
            return;
        m_out += '\n';
        m_out.append(size_t(depth) * 2, ' ');
    }

    void appendString(const std::string &text)
    {
        static const char digits[] = "0123456789abcdef";
        m_out += '"';
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '/': m_out += "\\/"; break;
            case '\b': m_out += "\\b"; break;
            case '\f': m_out += "\\f"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            default:
                if (c < 0x20) {
                    m_out += "\\u00";
                    m_out += digits[c >> 4];
                    m_out += digits[c & 0xF];
                } else {
                    m_out += ch;
                }
            }
        }
        m_out += '"';
    }

    bool m_pretty;
    std::string m_out;
};

template<typename Json> std::optional<std::string> written(const Json &value, bool pretty)
{
    Writer<Json> writer(pretty);
    if (!writer.write(value, 0))
        return std::nullopt;
    return writer.take();
}

Error jsonError(int code, const QString &description)
{
    return { QStringLiteral("JsonError"), code, description };
}

// The common first steps: trimmed, UTF-8, read. Neither value nor error: a blank text.
struct Parsed
{
    std::optional<nlohmann::json> value;
    std::optional<Error> error;
};

Parsed parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    if (hasLoneSurrogate(text))
        return { std::nullopt, jsonError(-1, QStringLiteral("编码为 UTF-8 失败")) };
    const QByteArray bytes = text.toUtf8();
    try {
        return { nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size()),
            std::nullopt };
    } catch (const nlohmann::json::exception &exception) {
        return { std::nullopt,
            Error { QStringLiteral("JsonReaderError"), -exception.id, readerMessage(exception) } };
    }
}

} // namespace

std::optional<std::string> write(const nlohmann::json &value, bool pretty)
{
    return written(value, pretty);
}

std::optional<std::string> write(const nlohmann::ordered_json &value, bool pretty)
{
    return written(value, pretty);
}

Outcome format(const QString &text, int indentation)
{
    const Parsed parsed = parse(text);
    if (parsed.error)
        return { {}, parsed.error };
    if (!parsed.value)
        return {};
    const auto pretty = write(*parsed.value, true);
    if (!pretty)
        return { {}, depthError() };
    const QString result = QString::fromStdString(*pretty);
    if (indentation == 2 || indentation < 1)
        return { result, std::nullopt };
    return { reindented(result, indentation), std::nullopt };
}

Outcome minify(const QString &text)
{
    const Parsed parsed = parse(text);
    if (parsed.error)
        return { {}, parsed.error };
    if (!parsed.value)
        return {};
    const auto line = write(*parsed.value, false);
    if (!line)
        return { {}, depthError() };
    return { QString::fromStdString(*line), std::nullopt };
}

QString reindented(const QString &pretty, int width)
{
    const QString unit(width, QLatin1Char(' '));
    QStringList lines = pretty.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        if (blanks == 0)
            continue;
        line = unit.repeated(blanks / 2) + line.mid(blanks);
    }
    return lines.join(QLatin1Char('\n'));
}

Error depthError()
{
    return jsonError(-3, QStringLiteral("JSON 嵌套层级超过 1000 层"));
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

QString readerMessage(const nlohmann::json::exception &exception)
{
    QString message = QString::fromUtf8(exception.what());
    // "[json.exception.parse_error.101] parse error at ...": the reader's own words.
    if (message.startsWith(QLatin1Char('['))) {
        const qsizetype end = message.indexOf(QStringLiteral("] "));
        if (end >= 0)
            message = message.mid(end + 2);
    }
    return message;
}

} // namespace JsonText
