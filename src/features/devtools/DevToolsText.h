#pragma once

#include "features/devtools/DevToolsService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The small conversions the developer tools do themselves, beside the service: Base64 text
// encoding, the date card's numbers, character counts, the hash compare key, JSON string
// escapes, the query as JSON, UUID lists and random passwords. Pure functions, any thread.
namespace DevToolsText {

// Standard Base64 of the UTF-8 bytes; URL-safe: "-" for "+", "_" for "/", no padding.
QString encodeBase64Text(const QString &text, bool urlSafe);

struct TimestampNumbers
{
    qint64 seconds = 0;
    qint64 milliseconds = 0;
    qint64 microseconds = 0;
};
// Seconds and milliseconds of one moment truncated toward zero, microseconds = milliseconds x
// 1000; nothing when one of them does not fit in 64 bits.
std::optional<TimestampNumbers> timestampNumbers(double seconds);

// The compare field's key: trimmed and lower-cased. A row matches when the key is not empty
// and equals the row's value lower-cased.
QString hashCompareKey(const QString &text);
bool hashMatches(const QString &hashValue, const QString &compareText);

// JSON string escapes as plain replacements (five passes each), unescape also dropping one
// pair of surrounding quotation marks.
QString escapeJson(const QString &text);
QString unescapeJson(const QString &text);

// The query parameters as one pretty JSON object of strings, a later duplicate key winning.
std::optional<QString> queryJson(const QList<DevToolsService::QueryParamItem> &params);

// `count` (clamped 1-100) random version-4 UUIDs.
QStringList uuids(int count, bool uppercase, bool hyphens);

struct PasswordOptions
{
    int length = 16;
    bool upper = true;
    bool lower = true;
    bool digits = true;
    bool symbols = true;
};
enum class StrengthLevel { weak, medium, strong, veryStrong };
struct PasswordStrength
{
    StrengthLevel level = StrengthLevel::weak;
    QString label;
};
// The characters the options allow, in class order (88 with every class).
QString passwordPool(const PasswordOptions &options);
// A password of `length` (clamped 1-256) characters drawn uniformly from the pool with the
// system's secure random source; empty when the pool is.
QString password(const PasswordOptions &options);
// A uniform index below `bound` (> 0) from the secure source, by rejection: no modulo bias.
quint32 uniformIndex(quint32 bound);
PasswordStrength passwordStrength(const PasswordOptions &options);

} // namespace DevToolsText
