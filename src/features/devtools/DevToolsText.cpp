/*
 * Turns what the user typed or chose into the text a tool shows, with no state kept between calls.
 * Base64, the whole seconds and milliseconds and the JSON writing are handed to DevToolsService,
 * while the escapes, hash comparison and random values are worked out here. A password takes its
 * characters from passwordPool and its positions from uniformIndex, which needs a pool that is not
 * empty. Strength is judged from the options alone, not from a generated password.
 */
#include "features/devtools/DevToolsText.h"

#include <QMap>
#include <QRandomGenerator>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <memory>

namespace DevToolsText {

QString encodeBase64Text(const QString &text, bool urlSafe)
{
    return QString::fromLatin1(DevToolsService::base64EncodeBytes(text.toUtf8(), urlSafe));
}

std::optional<TimestampNumbers> timestampNumbers(double seconds)
{
    const auto whole = DevToolsService::wholeSeconds(seconds);
    const auto millis = DevToolsService::wholeMilliseconds(seconds);
    if (!whole || !millis)
        return std::nullopt;
    // Milliseconds may fit in 64 bits while microseconds do not, from about 9.22e12 seconds on, so
    // the product is checked. For example, 1.5 gives 1, 1500 and 1500000.
    qint64 micros = 0;
    if (__builtin_mul_overflow(*millis, qint64(1000), &micros))
        return std::nullopt;
    return TimestampNumbers { *whole, *millis, micros };
}

QString hashCompareKey(const QString &text)
{
    return text.trimmed().toLower();
}

bool hashMatches(const QString &hashValue, const QString &compareText)
{
    const QString key = hashCompareKey(compareText);
    return !key.isEmpty() && hashValue.toLower() == key;
}

QString escapeJson(const QString &text)
{
    QString result = text;
    // Backslashes must be doubled first: the later passes add backslashes of their own, which
    // would otherwise be doubled too.
    result.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    result.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    result.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    result.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    result.replace(QStringLiteral("\t"), QStringLiteral("\\t"));
    return result;
}

QString unescapeJson(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    result.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    result.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    result.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    // The size check keeps a lone quotation mark, which both starts and ends the text.
    if (result.size() >= 2 && result.startsWith(QLatin1Char('"'))
        && result.endsWith(QLatin1Char('"')))
        result = result.mid(1, result.size() - 2);
    return result;
}

std::optional<QString> queryJson(const QList<DevToolsService::QueryParamItem> &params)
{
    // Starting from an object rather than a null value makes an empty list come out as an empty
    // object.
    nlohmann::json object = nlohmann::json::object();
    for (const auto &item : params)
        object[item.key.toStdString()] = item.value.toStdString();
    const auto written = DevToolsService::writeJson(object, true);
    if (!written)
        return std::nullopt;
    return QString::fromStdString(*written);
}

QStringList uuids(int count, bool uppercase, bool hyphens)
{
    const int n = std::clamp(count, 1, 100);
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString text = QUuid::createUuid().toString(hyphens ? QUuid::WithoutBraces : QUuid::Id128);
        list.append(uppercase ? text.toUpper() : text.toLower());
    }
    return list;
}

QString passwordPool(const PasswordOptions &options)
{
    QString pool;
    if (options.upper)
        pool += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (options.lower)
        pool += QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    if (options.digits)
        pool += QStringLiteral("0123456789");
    if (options.symbols)
        pool += QStringLiteral("!@#$%^&*()_+-=[]{}|;:,.<>?");
    return pool;
}

quint32 uniformIndex(quint32 bound)
{
    // The largest multiple of `bound` that 32 bits hold: draws at or above it are thrown back.
    const quint64 range = quint64(1) << 32;
    // With a bound of 88 the limit is 4294967248, so the top 48 draws are rejected and each index
    // has equally many draws. The limit needs 64 bits: for a power of two it is 2^32 itself.
    const quint64 limit = range - range % bound;
    for (;;) {
        const quint32 draw = QRandomGenerator::system()->generate();
        if (draw < limit)
            return draw % bound;
    }
}

QString password(const PasswordOptions &options)
{
    const QString pool = passwordPool(options);
    // This also keeps uniformIndex from getting a bound of zero, which would divide by zero.
    if (pool.isEmpty())
        return {};
    const int n = std::clamp(options.length, 1, 256);
    QString result;
    result.reserve(n);
    for (int i = 0; i < n; ++i)
        result.append(pool.at(qsizetype(uniformIndex(quint32(pool.size())))));
    return result;
}

PasswordStrength passwordStrength(const PasswordOptions &options)
{
    const int classes
        = int(options.upper) + int(options.lower) + int(options.digits) + int(options.symbols);
    const int length = options.length;
    // The strongest level is tested first and a failed test falls through: 20 characters of a
    // single class miss both class conditions and end as medium.
    if (length >= 16 && classes >= 3)
        return { StrengthLevel::veryStrong, QStringLiteral("极高强度 (Very Strong)") };
    if (length >= 12 && classes >= 2)
        return { StrengthLevel::strong, QStringLiteral("高强度 (Strong)") };
    if (length >= 8)
        return { StrengthLevel::medium, QStringLiteral("中等 (Medium)") };
    return { StrengthLevel::weak, QStringLiteral("较弱 (Weak)") };
}

} // namespace DevToolsText
