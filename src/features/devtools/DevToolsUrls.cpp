// DevToolsService's URLs: percent-encoding both ways and reading a URL into its parts.
#include "features/devtools/DevToolsService.h"

#include "features/devtools/DevToolsUtf8.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c)
{
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c)
{
    // strchr also finds the terminating NUL of its list, so NUL has to be excluded by hand.
    return std::strchr("!$&'()*+,;=", c) != nullptr && c != '\0';
}

// Every character unreserved, a sub-delimiter, one of `extra`, or a whole percent-escape.
bool isValidComponent(std::string_view text, const char *extra)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%4" at the end is refused, "%41" passes and
            // is skipped as a whole.
            if (i + 2 >= text.size())
                return false;
            if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
                return false;
            i += 2;
            continue;
        }
        if (isUnreserved(c) || isSubDelimiter(c) || (c != '\0' && std::strchr(extra, c)))
            continue;
        return false;
    }
    return true;
}

bool isValidHost(std::string_view host)
{
    if (!host.empty() && host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        const std::string_view inner = host.substr(1, host.size() - 2);
        for (const char c : inner) {
            if (!(isHexDigit(c) || c == ':' || c == '.' || isUnreserved(c) || isSubDelimiter(c)))
                return false;
        }
        return true;
    }
    return isValidComponent(host, "");
}

// Shows a component decoded where possible and otherwise as written. parseUrl has already checked
// the escapes, so there the fallback serves bytes that are not UTF-8, such as "%FF".
QString decodedOrWritten(const QString &component)
{
    if (auto decoded = DevToolsService::percentDecode(component))
        return *decoded;
    return component;
}

} // namespace

QString DevToolsService::urlEncode(const QString &text, bool strict)
{
    const QByteArray bytes = text.toUtf8();
    // Strict leaves only letters, digits and "-._~" as they are; the other form also keeps the
    // characters that separate URL parts. "a b/c" becomes "a%20b%2Fc" or "a%20b/c". Both encode
    // "%" itself, so text that is already encoded gets encoded again.
    if (strict)
        return QString::fromLatin1(bytes.toPercentEncoding());
    return QString::fromLatin1(bytes.toPercentEncoding(QByteArrayLiteral("!$&'()*+,;=:@/?")));
}

std::optional<QString> DevToolsService::percentDecode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '%') {
            decoded.append(c);
            continue;
        }
        if (i + 2 >= bytes.size() || !isHexDigit(bytes.at(i + 1)) || !isHexDigit(bytes.at(i + 2)))
            return std::nullopt;
        // Bytes are collected first and judged as UTF-8 only at the end, because one character may
        // span several escapes: "%C3%A9" is two bytes but one letter.
        decoded.append(char(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0)));
        i += 2;
    }
    return DevToolsUtf8::strict(decoded);
}

std::optional<DevToolsService::UrlParseResult> DevToolsService::parseUrl(const QString &input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    // An RFC 3986 URI reference is ASCII without blanks or control characters.
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return std::nullopt;
    }
    // The views below all point into this string, so it must stay alive and unchanged until the
    // function ends.
    const std::string whole = text.toStdString();
    std::string_view rest(whole);

    UrlParseResult result;
    std::string_view fragment, query, scheme;
    bool hasFragment = false, hasQuery = false;
    // The fragment goes first because it may itself contain "?" and "/". A second "#" stays inside
    // it and fails the check.
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
        hasFragment = true;
        if (!isValidComponent(fragment, ":@/?"))
            return std::nullopt;
    }
    // Removing the query before looking for the scheme keeps its colons and slashes out of that
    // search.
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
        hasQuery = true;
        if (!isValidComponent(query, ":@/?"))
            return std::nullopt;
    }
    const size_t colon = rest.find(':');
    const size_t slash = rest.find('/');
    // A colon ends a scheme only when it comes before the first slash.
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
        scheme = rest.substr(0, colon);
        if (scheme.empty() || !isAlpha(scheme.front()))
            return std::nullopt;
        for (const char c : scheme) {
            if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'))
                return std::nullopt;
        }
        rest = rest.substr(colon + 1);
    }
    std::string_view path = rest;
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        const size_t end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        path = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // User name and password are checked but left out of the result. A second "@" remains in
        // the host and is refused there.
        if (const size_t at = authority.find('@'); at != std::string_view::npos) {
            if (!isValidComponent(authority.substr(0, at), ":"))
                return std::nullopt;
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        const size_t portColon = authority.rfind(':');
        const size_t bracket = authority.rfind(']');
        // Colons inside brackets belong to the address: "[::1]:8080" splits at the last colon,
        // whereas "[::1]" has no port. The host keeps its brackets.
        if (portColon != std::string_view::npos
            && (bracket == std::string_view::npos || portColon > bracket)) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        if (!isValidHost(host))
            return std::nullopt;
        for (const char c : port) {
            if (!isDigit(c))
                return std::nullopt;
        }
        // An empty port, as in "host:", is accepted and stays empty. Digits too large for 64 bits
        // clear `ok`, and writing the number back drops leading zeros, so "080" gives "80".
        if (!port.empty()) {
            bool ok = false;
            const qint64 number = QByteArray(port.data(), qsizetype(port.size())).toLongLong(&ok);
            if (!ok || number > 65535)
                return std::nullopt;
            result.port = QString::number(number);
        }
        result.host = QString::fromLatin1(host.data(), qsizetype(host.size()));
    } else if (scheme.empty()) {
        // A relative reference: no colon in its first segment.
        const size_t firstColon = path.find(':');
        const size_t firstSlash = path.find('/');
        if (firstColon != std::string_view::npos
            && (firstSlash == std::string_view::npos || firstColon < firstSlash))
            return std::nullopt;
    }
    if (!isValidComponent(path, ":@/"))
        return std::nullopt;
    const auto latin = [](std::string_view part) {
        return QString::fromLatin1(part.data(), qsizetype(part.size()));
    };
    result.scheme = latin(scheme);
    result.path = decodedOrWritten(latin(path));
    if (hasFragment)
        result.fragment = decodedOrWritten(latin(fragment));
    if (hasQuery && !query.empty()) {
        // Splitting comes before decoding so that an escaped separator stays data: "a%26b=1" is
        // one parameter with the key "a&b". Empty pieces are kept, so "a=1&&b=2" gives three rows.
        const QStringList items = latin(query).split(QLatin1Char('&'));
        for (const QString &item : items) {
            // Only the first "=" separates, so "a=b=c" has the value "b=c". An item without one
            // becomes a key with an empty value.
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            const QString key = equals < 0 ? item : item.left(equals);
            const QString value = equals < 0 ? QString() : item.mid(equals + 1);
            result.queryParams.append(
                { QUuid::createUuid(), decodedOrWritten(key), decodedOrWritten(value) });
        }
    }
    return result;
}
