#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QObject;

// The logic behind the developer tools: timestamps and date texts, Base64 and data URIs, text
// and file hashes, URL encoding and parsing, JSON formatting. It holds no state: every function
// may be called from any thread (the file hash runs its own worker threads). Each tool's part
// is a file of its own: DevToolsTimestamps, DevToolsBase64, DevToolsHashes, DevToolsUrls and
// DevToolsJson.
class DevToolsService
{
public:
    // A failure the tools show: its domain ("Base64Error", "JsonError", or the JSON reader's),
    // a negative code and a Chinese description.
    struct Error
    {
        QString domain;
        int code = 0;
        QString description;
    };

    // A text result or the error that stopped it.
    struct TextOutcome
    {
        QString text;
        std::optional<Error> error;
        bool ok() const { return !error.has_value(); }
    };

    struct TimestampParseResult
    {
        double inputTimestamp = 0; // the number as typed, in its own unit
        QString unit;
        double date = 0; // seconds since 1970-01-01 00:00:00 UTC
        QString localFormatted;
        QString localWithMillis;
        QString utcFormatted;
        QString iso8601;
        QString relativeDescription;
        QString weekday;
        int dayOfYear = 0;
        int weekOfYear = 0;
        QString timeZoneName;
    };

    struct DateTextResult
    {
        qint64 seconds = 0;
        qint64 milliseconds = 0;
        double date = 0; // seconds since 1970, fraction included
    };

    struct ImageBase64
    {
        QString base64;
        QString dataUri;
    };

    struct HashResultItem
    {
        QUuid id;
        QString algorithm;
        QString hashValue;
        int bitLength = 0;
        int byteCount = 0;
    };

    struct FileHashOutcome
    {
        QList<HashResultItem> rows;
        QString error; // the reading error's text; empty on success
        bool cancelled = false;
    };

    struct QueryParamItem
    {
        QUuid id;
        QString key;
        QString value;
    };

    struct UrlParseResult
    {
        QString scheme;
        QString host;
        QString port;
        QString path;
        QList<QueryParamItem> queryParams;
        QString fragment;
    };

    using CancelFlag = std::shared_ptr<std::atomic_bool>;

    static constexpr int kMaxJsonDepth = 1000; // JsonText::maxDepth

    // Timestamps. `now` (seconds since 1970) is the moment the relative text counts from; the
    // one-argument form uses the current time.
    static std::optional<TimestampParseResult> parseTimestamp(const QString &text);
    static std::optional<TimestampParseResult> parseTimestamp(const QString &text, double now);
    static std::optional<DateTextResult> parseDateText(const QString &text);
    // Why a text in one of the date forms names no moment (a local time in a daylight-saving
    // gap); empty when it names one or is in no date form.
    static QString dateTextError(const QString &text);
    // Seconds since 1970 as text in an ICU date pattern, in the default zone or in GMT.
    static QString formatDate(double seconds, const QString &pattern, bool utc = false);
    // The current time, seconds since 1970 with milliseconds.
    static double currentSeconds();
    // Whole seconds and milliseconds of a moment, truncated toward zero; nothing when they do
    // not fit in 64 bits.
    static std::optional<qint64> wholeSeconds(double seconds);
    static std::optional<qint64> wholeMilliseconds(double seconds);

    // Base64 and data URIs.
    // Base64 of the bytes, straight from bytes to bytes. URL-safe: "-" for "+", "_" for "/",
    // no padding.
    static QByteArray base64EncodeBytes(QByteArrayView bytes, bool urlSafe);
    // The bytes of Base64 text: characters outside the alphabet are skipped; the rest must be
    // whole groups of four with "=" only as the last one or two. URL-safe also reads "-" and "_"
    // and takes missing padding as there. Nothing when the text is no Base64.
    static std::optional<QByteArray> base64DecodeBytes(QByteArrayView text, bool urlSafe);
    // The same from file to file, a few MiB at a time: memory stays small whatever the size.
    // The error text (the file's, or the decoding's), or empty.
    static QString base64EncodeFile(const QString &from, const QString &to, bool urlSafe);
    static QString base64DecodeFile(const QString &from, const QString &to, bool urlSafe);
    static TextOutcome base64Decode(const QString &text, bool urlSafe);
    static std::optional<ImageBase64> imageToBase64(const QImage &image, const QString &hint);
    static QImage imageFromBase64(const QString &text);

    // Hashes.
    static QList<HashResultItem> computeTextHashes(const QString &text, const QString &key);
    // Reads the file once, in 1 MiB chunks, feeding MD5, SHA-1 and SHA-256; stops early when
    // `cancel` is set. Blocking: call it off the main thread. Anything but a regular file (a
    // folder, a FIFO, a device) is refused at once with notRegularFileError().
    static QString notRegularFileError();
    static FileHashOutcome hashFile(const QString &path, const CancelFlag &cancel = {});
    // Hashes the file on a worker and calls `done` on `context`'s thread (not at all when
    // `context` is gone or the returned flag was set before it finished). The work stops when
    // `context` goes or the application quits, so neither waits for a long file.
    static CancelFlag computeFileHashes(
        const QString &path, QObject *context, std::function<void(const FileHashOutcome &)> done);

    // URLs.
    static QString urlEncode(const QString &text, bool strict);
    static std::optional<UrlParseResult> parseUrl(const QString &text);
    // Percent-escapes decoded to UTF-8; nothing on a "%" without two hex digits or on bytes
    // that are not UTF-8. "+" stays "+".
    static std::optional<QString> percentDecode(const QString &text);

    // JSON.
    static TextOutcome formatJson(const QString &text, int indentation);
    static TextOutcome minifyJson(const QString &text);
    // The writer both use (core/JsonText): keys by code point, "key" : value, two blanks a
    // level, "\/". Fails (nothing) when the value nests deeper than kMaxJsonDepth.
    static std::optional<std::string> writeJson(const nlohmann::json &value, bool pretty);
};
