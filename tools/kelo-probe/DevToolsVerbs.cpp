// Verbs of the developer tools: every operation of the service on the words given, printed as
// JSON; --out FILE writes a long text result to the file as it is instead.
#include "Probe.h"

#include "core/images/ImageDecoder.h"
#include "features/devtools/DevToolsService.h"
#include "features/devtools/DevToolsText.h"
#include "platform/RegularFile.h"
#include "platform/WholeFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace DevToolsVerbs {

// Printed in two cases: by devtools when no verb is given or no group knows it, and by failInput
// when an input is missing without a read error to show instead.
const char kUsage[]
    = "devtools timestamp TEXT | date TEXT | date-to-timestamp TEXT | "
      "base64-encode [--url-safe] (TEXT | --file F [--out FILE]) | "
      "base64-decode [--url-safe] (TEXT | --file F [--out FILE]) | "
      "image-to-base64 FILE [--hint HINT] [--out FILE] | "
      "image-from-base64 (TEXT | --file F) --out PNG | "
      "hash-text TEXT [--key KEY] [--compare HASH] | hash-file PATH | "
      "url-encode [--strict] TEXT | url-decode TEXT | url-parse TEXT | query-json URL | "
      "json-format [--indent N] (TEXT | --file F) [--out FILE] | "
      "json-minify (TEXT | --file F) [--out FILE] | json-escape TEXT | json-unescape TEXT | "
      "uuids [--count N] [--upper] [--no-hyphens] | "
      "password [--length L] [--no-upper] [--no-lower] [--no-digits] [--no-symbols] [--count K]";

using Json = nlohmann::ordered_json;
using Probe::utf8;

// The options that take the next word as their value. positional steps over both, so an option
// left out of this list would have its value taken for the input: with --indent listed, "--indent
// 4 {}" gives the one word "{}". A flag without a value, such as --upper, must stay out, or it
// would swallow the word after it.
const QStringList kValueOptions { QStringLiteral("--key"), QStringLiteral("--hint"),
    QStringLiteral("--file"), QStringLiteral("--out"), QStringLiteral("--indent"),
    QStringLiteral("--compare"), QStringLiteral("--count"), QStringLiteral("--length") };

// The words that are neither an option nor an option's value.
QStringList positional(const QStringList &args)
{
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The value is passed over unread, even if it looks like an option itself. With the option
        // as the last word, the extra step goes past the end and the loop simply stops.
        if (kValueOptions.contains(args.at(i))) {
            ++i;
            continue;
        }
        // Two hyphens count as an option just when a letter follows, so "--", "--5" and "-5"
        // remain input, which lets a negative time stamp through. The size test has to come before
        // at(2), which needs a third character. Flags and unlisted options are dropped here
        // without a message.
        if (args.at(i).startsWith(QLatin1String("--")) && args.at(i).size() > 2
            && args.at(i).at(2).isLetter())
            continue;
        words.append(args.at(i));
    }
    return words;
}

// Compares whole words at any position. The name is given with its hyphens, whereas Probe::option
// is given the bare name.
bool flag(const QStringList &args, const char *name)
{
    return args.contains(QLatin1String(name));
}

Json errorJson(const DevToolsService::Error &error)
{
    return { { "domain", utf8(error.domain) }, { "code", error.code },
        { "description", utf8(error.description) } };
}

// The bytes of a regular file (a FIFO or a device is refused at once), or why not in error.
std::optional<QByteArray> fileBytes(const QString &path, QString *error)
{
    // error is written just when there is no file. An empty file is a success with an empty array,
    // so callers must test the optional and not the size.
    const RegularFile::Opened in = RegularFile::open(path);
    if (!in.file) {
        *error = in.error;
        return std::nullopt;
    }
    return in.file->readAll();
}

// The text of the first positional word, or of --file; error says why --file gave none.
std::optional<QString> inputText(const QStringList &args, QString *error)
{
    // The file takes precedence: when --file is given, a positional word beside it is not looked
    // at, and a failed read does not fall back to it.
    if (const auto file = Probe::option(args, QStringLiteral("file"))) {
        const auto bytes = fileBytes(*file, error);
        if (!bytes)
            return std::nullopt;
        // The content is taken as UTF-8; bytes that are not valid UTF-8 do not survive the
        // conversion unchanged.
        return QString::fromUtf8(*bytes);
    }
    const QStringList words = positional(args);
    // error stays as it was here. failInput relies on that to tell a missing word, answered with
    // the usage, from a file that could not be read.
    if (words.isEmpty())
        return std::nullopt;
    return words.first();
}

// The failure of a verb whose input could not be had.
int failInput(const QString &error)
{
    return Probe::fail(error.isEmpty() ? QString::fromLatin1(kUsage) : error);
}

// Prints {key: text}, or writes the text raw to --out.
int printText(const QStringList &args, const char *key, const QString &text)
{
    // With --out the key is not used: the file gets the bare text as UTF-8 without JSON quoting,
    // and the reply names the file under "written". A failed write ends in Probe::fail.
    if (const auto out = Probe::option(args, QStringLiteral("out"))) {
        if (!WholeFile::replace(*out, text.toUtf8()).ok())
            return Probe::fail(QStringLiteral("cannot write ") + *out);
        Probe::print({ { "written", utf8(*out) } });
        return 0;
    }
    Probe::print({ { key, utf8(text) } });
    return 0;
}

int printOutcome(const QStringList &args, const DevToolsService::TextOutcome &outcome)
{
    // An input that the service refuses is a result to report, so it is printed as an error object
    // with exit code 0. --out is not consulted then, and an existing target file stays as it is.
    if (!outcome.ok()) {
        Probe::print({ { "error", errorJson(*outcome.error) } });
        return 0;
    }
    return printText(args, "text", outcome.text);
}

Json rowsJson(
    const QList<DevToolsService::HashResultItem> &rows, const std::optional<QString> &compare)
{
    Json list = Json::array();
    for (const auto &row : rows) {
        Json item { { "algorithm", utf8(row.algorithm) }, { "hashValue", utf8(row.hashValue) },
            { "bitLength", row.bitLength }, { "byteCount", row.byteCount } };
        // The key appears just when a hash to compare with was given, so a reader can tell "not
        // compared" from "does not match". Each row is compared with the same text, since the
        // caller does not say which algorithm it came from.
        if (compare)
            item["matches"] = DevToolsText::hashMatches(row.hashValue, *compare);
        list.push_back(item);
    }
    return list;
}

// Each tab's verbs: the exit code, or nothing when the verb is not one of them.
using Outcome = std::optional<int>;

// The time stamp tab: a stamp read, a date text read, a date text made a stamp.
Outcome timestampVerbs(const QString &verb, const QStringList &, const QString &first)
{
    // first is an empty string when no word was given; that reaches the parser like other text.
    // The two parameters before and after verb keep the signature equal to that of the other
    // groups, which devtools needs to loop over them.
    if (verb == QLatin1String("timestamp")) {
        const auto result = DevToolsService::parseTimestamp(first);
        if (!result) {
            // A text that is no time stamp prints JSON null, still with exit code 0, so scripts
            // have to look at the output and not at the code.
            Probe::print(nullptr);
            return 0;
        }
        Probe::print({ { "inputTimestamp", result->inputTimestamp }, { "unit", utf8(result->unit) },
            { "date", result->date }, { "localFormatted", utf8(result->localFormatted) },
            { "localWithMillis", utf8(result->localWithMillis) },
            { "utcFormatted", utf8(result->utcFormatted) }, { "iso8601", utf8(result->iso8601) },
            { "relativeDescription", utf8(result->relativeDescription) },
            { "weekday", utf8(result->weekday) }, { "dayOfYear", result->dayOfYear },
            { "weekOfYear", result->weekOfYear }, { "timeZoneName", utf8(result->timeZoneName) } });
        return 0;
    }
    if (verb == QLatin1String("date")) {
        const auto result = DevToolsService::parseDateText(first);
        const QString error = DevToolsService::dateTextError(first);
        // Three replies are possible: an error object when the text is refused with a reason, null
        // when there is neither a result nor a reason, and the two numbers otherwise. The reason
        // counts just when there is no result.
        if (!result && !error.isEmpty())
            Probe::print({ { "error", utf8(error) } });
        else if (!result)
            Probe::print(nullptr);
        else
            Probe::print(
                { { "seconds", result->seconds }, { "milliseconds", result->milliseconds } });
        return 0;
    }
    if (verb == QLatin1String("date-to-timestamp")) {
        const auto result = DevToolsService::parseDateText(first);
        if (!result) {
            const QString error = DevToolsService::dateTextError(first);
            if (error.isEmpty())
                Probe::print(nullptr);
            else
                Probe::print({ { "error", utf8(error) } });
            return 0;
        }
        // A second step that can fail on its own: a date that was read may still have no numbers,
        // and that prints null without a reason.
        const auto numbers = DevToolsText::timestampNumbers(result->date);
        if (!numbers) {
            Probe::print(nullptr);
            return 0;
        }
        // Both texts come from the same date; the last argument picks UTC for the second. In a Qt
        // date pattern the quotes keep UTC as plain letters, giving for instance "2024-01-02
        // 03:04:05 UTC".
        Probe::print({ { "seconds", numbers->seconds }, { "milliseconds", numbers->milliseconds },
            { "microseconds", numbers->microseconds },
            { "local",
                utf8(DevToolsService::formatDate(
                    result->date, QStringLiteral("yyyy-MM-dd HH:mm:ss"))) },
            { "utc",
                utf8(DevToolsService::formatDate(
                    result->date, QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"), true)) } });
        return 0;
    }
    return std::nullopt;
}

// The Base64 tab: texts and files encoded and decoded, pictures to and from Base64.
Outcome base64Verbs(const QString &verb, const QStringList &args, const QString &first)
{
    // This branch has to come before the ones for a text given as a word, since they test the same
    // verbs and would encode or decode first instead of the file.
    if ((verb == QLatin1String("base64-encode") || verb == QLatin1String("base64-decode"))
        && Probe::option(args, QStringLiteral("file"))) {
        // Bytes straight from the file to the file, a piece at a time (or to the reply): no
        // text in between.
        const QString path = *Probe::option(args, QStringLiteral("file"));
        const bool encoding = verb == QLatin1String("base64-encode");
        if (const auto target = Probe::option(args, QStringLiteral("out"))) {
            const QString error = encoding
                ? DevToolsService::base64EncodeFile(path, *target, flag(args, "--url-safe"))
                : DevToolsService::base64DecodeFile(path, *target, flag(args, "--url-safe"));
            // Both service calls report through a text that is empty on success. The size is then
            // read back from the finished target, so it counts the bytes on disk and not those of
            // the source.
            if (!error.isEmpty())
                Probe::print({ { "error", utf8(error) } });
            else
                Probe::print({ { "bytes", QFileInfo(*target).size() } });
            return 0;
        }
        QString error;
        const auto read = fileBytes(path, &error);
        // Without --out the probe opens the source itself, and a failure ends in Probe::fail. With
        // --out above, the service opens it and its error is printed as JSON with exit code 0.
        if (!read)
            return Probe::fail(error);
        const QByteArray &bytes = *read;
        const bool urlSafe = flag(args, "--url-safe");
        // One optional takes the result of either direction, so a single test afterwards covers a
        // decode that was refused.
        std::optional<QByteArray> out;
        if (encoding)
            out = DevToolsService::base64EncodeBytes(bytes, urlSafe);
        else
            out = DevToolsService::base64DecodeBytes(bytes, urlSafe);
        if (!out) {
            Probe::print({ { "error", utf8(QStringLiteral("非法的 Base64 编码内容，无法解码")) } });
            return 0;
        }
        // bytes counts the raw result, while text is that result read as UTF-8. They can differ
        // for binary data: decoding "/w==" gives the one byte 0xFF, so bytes is 1 and text holds a
        // replacement character.
        Probe::print({ { "bytes", out->size() }, { "text", utf8(QString::fromUtf8(*out)) } });
        return 0;
    }
    if (verb == QLatin1String("base64-encode")) {
        Probe::print({ { "base64",
            utf8(DevToolsText::encodeBase64Text(first, flag(args, "--url-safe"))) } });
        return 0;
    }
    // Going through printOutcome gives a refused text the error object and lets --out take the
    // decoded text.
    if (verb == QLatin1String("base64-decode"))
        return printOutcome(args, DevToolsService::base64Decode(first, flag(args, "--url-safe")));
    if (verb == QLatin1String("image-to-base64")) {
        const QImage image = ImageDecoder::decode(first);
        // The image is handed on without a check of its own, so the empty result below is the one
        // place where a failure shows. The type hint is image/png unless --hint names another.
        const auto result = DevToolsService::imageToBase64(image,
            Probe::option(args, QStringLiteral("hint")).value_or(QStringLiteral("image/png")));
        if (!result) {
            Probe::print(nullptr);
            return 0;
        }
        // The file gets the bare Base64, without the data URI that the printed reply carries
        // beside it.
        if (Probe::option(args, QStringLiteral("out")))
            return printText(args, "base64", result->base64);
        Probe::print({ { "base64", utf8(result->base64) }, { "dataUri", utf8(result->dataUri) } });
        return 0;
    }
    if (verb == QLatin1String("image-from-base64")) {
        const auto out = Probe::option(args, QStringLiteral("out"));
        QString error;
        const auto text = inputText(args, &error);
        // Both the text and the target are required. A missing --out leaves error empty, so
        // failInput prints the usage, while an unreadable --file shows its own message.
        if (!out || !text)
            return failInput(error);
        const QImage image = DevToolsService::imageFromBase64(*text);
        if (image.isNull()) {
            Probe::print(nullptr);
            return 0;
        }
        // The format is named outright, so the file is a PNG whatever suffix the target has.
        if (!image.save(*out, "PNG"))
            return Probe::fail(QStringLiteral("cannot write ") + *out);
        Probe::print({ { "width", image.width() }, { "height", image.height() } });
        return 0;
    }
    return std::nullopt;
}

// The hash tab: a text's digests (keyed, compared) and a file's.
Outcome hashVerbs(const QString &verb, const QStringList &args, const QString &first)
{
    if (verb == QLatin1String("hash-text")) {
        const auto rows = DevToolsService::computeTextHashes(
            first, Probe::option(args, QStringLiteral("key")).value_or(QString()));
        Probe::print(
            { { "rows", rowsJson(rows, Probe::option(args, QStringLiteral("compare"))) } });
        return 0;
    }
    if (verb == QLatin1String("hash-file")) {
        QElapsedTimer timer;
        timer.start();
        const auto outcome = DevToolsService::hashFile(first);
        // Read directly after the call, before the JSON is built, so the time is that of hashFile
        // alone. 250,000,000 ns become 0.25.
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!outcome.error.isEmpty()) {
            Probe::print({ { "error", utf8(outcome.error) } });
            return 0;
        }
        // Rows of a file are printed without "matches", because there is no hash to compare with
        // here.
        Probe::print({ { "rows", rowsJson(outcome.rows, std::nullopt) }, { "seconds", seconds } });
        return 0;
    }
    return std::nullopt;
}

// The URL tab: encoding, decoding, a URL's parts and its query as JSON.
Outcome urlVerbs(const QString &verb, const QStringList &args, const QString &first)
{
    if (verb == QLatin1String("url-encode")) {
        Probe::print(
            { { "text", utf8(DevToolsService::urlEncode(first, flag(args, "--strict"))) } });
        return 0;
    }
    if (verb == QLatin1String("url-decode")) {
        const auto decoded = DevToolsService::percentDecode(first);
        // text is null when the decoding was refused, which keeps that apart from an empty result;
        // decoded says the same as a boolean. Both branches are wrapped in Json because the
        // conditional needs one type.
        Probe::print({ { "text", decoded ? Json(utf8(*decoded)) : Json(nullptr) },
            { "decoded", decoded.has_value() } });
        return 0;
    }
    if (verb == QLatin1String("url-parse")) {
        const auto result = DevToolsService::parseUrl(first);
        if (!result) {
            Probe::print(nullptr);
            return 0;
        }
        // A list of pairs and not an object, so a key that occurs twice in queryParams keeps both
        // values and their order.
        Json params = Json::array();
        for (const auto &item : result->queryParams)
            params.push_back({ { "key", utf8(item.key) }, { "value", utf8(item.value) } });
        Probe::print({ { "scheme", utf8(result->scheme) }, { "host", utf8(result->host) },
            { "port", utf8(result->port) }, { "path", utf8(result->path) },
            { "queryParams", params }, { "fragment", utf8(result->fragment) } });
        return 0;
    }
    if (verb == QLatin1String("query-json")) {
        const auto result = DevToolsService::parseUrl(first);
        if (!result) {
            Probe::print(nullptr);
            return 0;
        }
        // The text is printed as one JSON string, with its quotes escaped, and not as a nested
        // object. null can mean either that the URL was not parsed or that its parameters gave no
        // text.
        const auto text = DevToolsText::queryJson(result->queryParams);
        if (!text)
            Probe::print(nullptr);
        else
            Probe::print(utf8(*text));
        return 0;
    }
    return std::nullopt;
}

// The JSON tab: formatting, minifying, escaping and unescaping.
Outcome jsonVerbs(const QString &verb, const QStringList &args, const QString &first)
{
    // These two verbs read their input through inputText, which is what makes --file work for
    // them; first is not used here.
    if (verb == QLatin1String("json-format") || verb == QLatin1String("json-minify")) {
        QString error;
        const auto text = inputText(args, &error);
        if (!text)
            return failInput(error);
        if (verb == QLatin1String("json-minify"))
            return printOutcome(args, DevToolsService::minifyJson(*text));
        // The default indent is 2. toInt gives 0 for a value that is no number, and that 0 is
        // passed on like a given one.
        const int indent
            = Probe::option(args, QStringLiteral("indent")).value_or(QStringLiteral("2")).toInt();
        return printOutcome(args, DevToolsService::formatJson(*text, indent));
    }
    if (verb == QLatin1String("json-escape")) {
        Probe::print({ { "text", utf8(DevToolsText::escapeJson(first)) } });
        return 0;
    }
    if (verb == QLatin1String("json-unescape")) {
        Probe::print({ { "text", utf8(DevToolsText::unescapeJson(first)) } });
        return 0;
    }
    return std::nullopt;
}

// The random tab: UUIDs and passwords.
Outcome randomVerbs(const QString &verb, const QStringList &args, const QString &)
{
    if (verb == QLatin1String("uuids")) {
        const int count
            = Probe::option(args, QStringLiteral("count")).value_or(QStringLiteral("5")).toInt();
        Json list = Json::array();
        // The last argument asks for hyphens, so the flag is negated: they are there unless
        // --no-hyphens is given. Without --count there are 5 UUIDs.
        for (const QString &uuid :
            DevToolsText::uuids(count, flag(args, "--upper"), !flag(args, "--no-hyphens")))
            list.push_back(utf8(uuid));
        Probe::print(list);
        return 0;
    }
    if (verb == QLatin1String("password")) {
        // The four character classes are on until a --no-... flag turns one off. The length is 16
        // unless --length says otherwise.
        DevToolsText::PasswordOptions options;
        options.length
            = Probe::option(args, QStringLiteral("length")).value_or(QStringLiteral("16")).toInt();
        options.upper = !flag(args, "--no-upper");
        options.lower = !flag(args, "--no-lower");
        options.digits = !flag(args, "--no-digits");
        options.symbols = !flag(args, "--no-symbols");
        // At least one password is made: --count 0, --count -3 and a count that is no number come
        // out as 1.
        const int count = std::max(
            1, Probe::option(args, QStringLiteral("count")).value_or(QStringLiteral("1")).toInt());
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back(utf8(DevToolsText::password(options)));
        // The rating is computed from the options and not from a password, so one label covers the
        // whole list.
        const auto strength = DevToolsText::passwordStrength(options);
        Probe::print({ { "passwords", list }, { "strength", utf8(strength.label) } });
        return 0;
    }
    return std::nullopt;
}

int devtools(const QStringList &allArgs)
{
    if (allArgs.isEmpty())
        return Probe::fail(QString::fromLatin1(kUsage));
    const QString verb = allArgs.first();
    const QStringList args = allArgs.mid(1);
    const QStringList words = positional(args);
    // value(0) gives an empty string instead of failing on an empty list, so verbs that need no
    // word, such as uuids, run through the same call.
    const QString first = words.value(0);

    // The groups share one signature, which this list requires. Their verb names do not overlap,
    // so the order does not affect the result; a new verb must keep to that, as the first group to
    // answer wins.
    for (const auto verbs :
        { timestampVerbs, base64Verbs, hashVerbs, urlVerbs, jsonVerbs, randomVerbs }) {
        // The test is whether there is a value, not what it is: an exit code of 0 also ends the
        // search.
        if (const Outcome done = verbs(verb, args, first))
            return *done;
    }
    return Probe::fail(QString::fromLatin1(kUsage));
}

const ProbeVerb kDevTools { "devtools", kUsage, devtools };

} // namespace DevToolsVerbs
