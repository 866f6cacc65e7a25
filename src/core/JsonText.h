#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// JSON written the one way the program writes it for people to read: keys of every object in
// code-point order (their UTF-8 bytes), "key" : value with two blanks a level when pretty,
// "/" escaped as "\/", numbers as the reader wrote them. Used by the developer tools' format and
// minify and by the JSON preview. Documents nested deeper than maxDepth are refused.
namespace JsonText {

inline constexpr int maxDepth = 1000;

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
