#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// JSON written the one way the program writes it for people to read: keys of every object in
// code-point order (their UTF-8 bytes), "key" : value with two blanks a level when pretty,
// "/" escaped as "\/", numbers as the reader wrote them. Used by the developer tools' format and
// minify and by the JSON preview. Documents nested deeper than maxDepth are refused.
namespace JsonText {

inline constexpr int maxDepth = 1000;

// A number that neither a 64-bit integer nor a double holds exactly (an integer past 64 bits,
// 1e400, more digits than a double keeps) is read as its text: a binary value of this subtype
// holding the number as written, written back the same.
inline constexpr std::uint8_t rawNumberSubtype = 'N';
template<typename Json> bool isRawNumber(const Json &value)
{
    return value.is_binary() && value.get_binary().has_subtype()
        && value.get_binary().subtype() == rawNumberSubtype;
}
template<typename Json> std::string rawNumberText(const Json &value)
{
    const auto &bytes = value.get_binary();
    return std::string(bytes.begin(), bytes.end());
}

// Whether a JSON string written by appendString escapes "/" as "\/" (as this namespace's writer
// does) or keeps it.
enum class Slashes { kept, escaped };

// What a JSON string holds in place of c: the short escape of a quote, backslash or control
// character that has one, else \u00xx for a control character, "\/" for "/" as slashes says; empty
// for a character written as it is. The one table of escapes for every writer of JSON strings.
inline std::string_view escape(char32_t c, Slashes slashes)
{
    static constexpr std::string_view controls[0x20] = { "\\u0000", "\\u0001", "\\u0002", "\\u0003",
        "\\u0004", "\\u0005", "\\u0006", "\\u0007", "\\b", "\\t", "\\n", "\\u000b", "\\f", "\\r",
        "\\u000e", "\\u000f", "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015",
        "\\u0016", "\\u0017", "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d",
        "\\u001e", "\\u001f" };
    if (c < 0x20)
        return controls[c];
    if (c == U'"')
        return "\\\"";
    if (c == U'\\')
        return "\\\\";
    if (c == U'/' && slashes == Slashes::escaped)
        return "\\/";
    return {};
}

// Appends the UTF-8 text to out as a JSON string, each character as escape() gives it.
void appendString(std::string &out, std::string_view utf8, Slashes slashes);

// One JSON value read as nlohmann's parse reads it (throwing its exceptions), numbers that do not
// fit kept as their text.
nlohmann::json read(std::string_view text);
nlohmann::ordered_json readOrdered(std::string_view text);

// What a reading meets, in document order, for a reader that keeps the values its own way instead
// of as a document: the reader's events, with the numbers that do not fit as their text. A
// member's key comes before its value; keys repeated in one object arrive as often as written.
class ValueReceiver
{
public:
    virtual ~ValueReceiver() = default;
    // Everything received so far is to be forgotten: the reading starts again from the top.
    virtual void restart() = 0;
    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void integer(std::int64_t value) = 0;
    virtual void unsignedInteger(std::uint64_t value) = 0;
    virtual void real(double value) = 0;
    virtual void rawNumber(const std::string &text) = 0;
    virtual void string(std::string &value) = 0;
    virtual void startObject() = 0;
    virtual void key(std::string &name) = 0;
    virtual void endObject() = 0;
    virtual void startArray() = 0;
    virtual void endArray() = 0;
};
// Reads one JSON value as read() does (the same exceptions), handing it to receiver.
void readInto(std::string_view text, ValueReceiver &receiver);

struct Error
{
    QString domain;
    int code = 0;
    QString description;
};

struct Outcome
{
    QString text;
    std::optional<Error> error;
};

// Nothing when the value nests deeper than maxDepth.
std::optional<std::string> write(const nlohmann::json &value, bool pretty);
std::optional<std::string> write(const nlohmann::ordered_json &value, bool pretty);

// The text read as one JSON value (any value at the top level, white space around it ignored)
// and written pretty with indentation blanks a level, or on one line. A blank text gives an empty
// text; an invalid one the reader's error ("JsonReaderError", its words without the prefix in
// brackets); one nested too deep depthError().
Outcome format(const QString &text, int indentation);
Outcome minify(const QString &text);

// A pretty text of two blanks a level with width blanks a level.
QString reindented(const QString &pretty, int width);
Error depthError();
// Whether the text holds a surrogate without its pair (it cannot be written as UTF-8).
bool hasLoneSurrogate(const QString &text);
// The reader's description of its error, without the "[json.exception.…] " prefix.
QString readerMessage(const nlohmann::json::exception &exception);

} // namespace JsonText
