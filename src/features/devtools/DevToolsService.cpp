/*
 * Turns text or files into results for the developer tools: timestamps through ICU, Base64, hashes
 * through libcrypto, URLs and JSON. Bad input comes back as an empty value, an empty optional, an
 * error value or an error text. Base64 for files runs in fixed-size pieces through the same
 * encoder and decoder that serve data in memory. For file hashes one reader fills a ring of
 * buffers for three digest threads, and computeFileHashes moves that work to the background with a
 * shared flag to stop it.
 */
#include "features/devtools/DevToolsService.h"

#include "core/JsonText.h"
#include "core/images/ImageDecoder.h"
#include "platform/BackgroundWork.h"
#include "platform/LibCrypto.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImageWriter>
#include <QObject>
#include <QStringDecoder>
#include <QSysInfo>
#include <QtEndian>

#include <nlohmann/json.hpp>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Text conversions between Qt and ICU.

icu::UnicodeString toIcu(const QString &text)
{
    // Both libraries hold UTF-16, so the units are copied as they are, with no decoding. The
    // length is passed along, so a NUL inside the text does not end it.
    return icu::UnicodeString(
        reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Both ends trimmed of white space and line breaks.
QString trimmed(const QString &text)
{
    return text.trimmed();
}

// The largest doubles below 2^63 in magnitude convert to qint64 without undefined behaviour.
constexpr double kInt64Bound = 9223372036854775808.0; // 2^63

// Cuts toward zero, so -1.9 gives -1. NaN, infinities and values out of range give nothing, since
// casting them would be undefined. The two range tests differ because 2^63 does not fit a qint64
// but -2^63 does.
std::optional<qint64> truncatedToInt64(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    if (whole >= kInt64Bound || whole < -kInt64Bound)
        return std::nullopt;
    return qint64(whole);
}

// The C library's number reader in the C locale, the whole text consumed.
std::optional<double> readDouble(const QString &text)
{
    // Made once and kept for the life of the process. With it the decimal point is "." whatever
    // locale the application runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || !cLocale)
        return std::nullopt;
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    // strtod stops at the first character it cannot use, so "12ab" ends early and is refused. It
    // also reads "1e9", "inf" and "nan"; the range test in parseTimestamp has to deal with those.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

constexpr double kEarliestSeconds = -62135769600.0; // 0001-01-01 00:00:00 UTC, Julian
constexpr double kLatestSeconds = 4102444800.0; // 2100-01-01 00:00:00 UTC

// Tries the units from years down to seconds and words the first one that differs, dropping what
// is left: a date 90 minutes after now gives 1 hour. A date before now gives a negative amount,
// and equal times fall through to 0 seconds.
QString relativeText(UDate date, UDate now)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale chinese("zh_CN");
    icu::RelativeDateTimeFormatter formatter(
        chinese, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    // createInstance takes ownership of the time zone passed in. One status serves the formatter
    // and the calendar: ICU calls do nothing once it holds a failure, so one test after both is
    // enough.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), chinese, status));
    if (U_FAILURE(status))
        return {};
    calendar->setTime(now, status);
    struct Step
    {
        UCalendarDateFields field;
        URelativeDateTimeUnit unit;
    };
    static const Step steps[] = {
        { UCAL_YEAR, UDAT_REL_UNIT_YEAR },
        { UCAL_MONTH, UDAT_REL_UNIT_MONTH },
        { UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK },
        { UCAL_DATE, UDAT_REL_UNIT_DAY },
        { UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR },
        { UCAL_MINUTE, UDAT_REL_UNIT_MINUTE },
        { UCAL_SECOND, UDAT_REL_UNIT_SECOND },
    };
    int32_t amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Step &step : steps) {
        // Each difference moves the calendar on by the whole units it counted.
        const int32_t difference = calendar->fieldDifference(date, step.field, status);
        if (U_FAILURE(status))
            return {};
        if (difference != 0) {
            amount = difference;
            unit = step.unit;
            break;
        }
    }
    icu::UnicodeString text;
    formatter.formatNumeric(double(amount), unit, text, status);
    return U_FAILURE(status) ? QString() : fromIcu(text);
}

// The pattern is in ICU's syntax, and the default locale and time zone apply unless utc is set. A
// pattern that ICU cannot read gives an empty string.
QString formatIcu(UDate date, const QString &pattern, bool utc)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), status);
    if (U_FAILURE(status))
        return {};
    if (utc)
        formatter.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    formatter.format(date, text);
    return fromIcu(text);
}

// ---------------------------------------------------------------------------------------------
// Base64.

constexpr char kStandardAlphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafeAlphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The value of each byte in the alphabet; kPad for "=", kSkip for anything else. The URL-safe
// table reads both alphabets.
constexpr quint8 kPad = 64;
// Both marks lie above 63, so one comparison with 64 tells the alphabet from everything else, and
// OR-ing several values keeps that true.
constexpr quint8 kSkip = 65;

struct DecodeTable
{
    quint8 values[256];
    constexpr explicit DecodeTable(bool urlSafe)
        : values {}
    {
        // The order matters: every entry is first marked as skipped, then the 64 characters and
        // "=" overwrite their own. "A" ends up as 0 and "/" as 63.
        for (quint8 &value : values)
            value = kSkip;
        for (int i = 0; i < 64; ++i)
            values[quint8(kStandardAlphabet[i])] = quint8(i);
        // In the standard table "-" and "_" stay kSkip, so they are passed over and not refused.
        if (urlSafe) {
            values[quint8('-')] = 62;
            values[quint8('_')] = 63;
        }
        values[quint8('=')] = kPad;
    }
};

constexpr DecodeTable kStandardTable(false);
constexpr DecodeTable kUrlSafeTable(true);

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error, and ConvertInitialBom keeps a
    // leading byte order mark as a character instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Naming QString here matters: decode() returns an object that decodes only when converted to
    // a string, and hasError() tells nothing before that.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// ---------------------------------------------------------------------------------------------
// Hashes.

QString hex(const unsigned char *bytes, unsigned int length)
{
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(length)).toHex());
}

// An empty string stands for failure, be it a missing function table or a digest that libcrypto
// refuses. Rows are still built from it, with an empty value.
QString digest(const char *name, const QByteArray &data)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!crypto
        || !crypto->qDigest(
            nullptr, name, nullptr, data.constData(), size_t(data.size()), out, &length))
        return {};
    return hex(out, unsigned(length));
}

QString hmac(const char *digestName, const QByteArray &key, const QByteArray &data)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!crypto
        || !crypto->qMac(nullptr, "HMAC", nullptr, digestName, nullptr, key.constData(),
            size_t(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
            size_t(data.size()), out, sizeof out, &length))
        return {};
    return hex(out, unsigned(length));
}

DevToolsService::HashResultItem row(const QString &label, const QString &value, int bits)
{
    return { QUuid::createUuid(), label, value, bits, bits / 8 };
}

QString md5Lower()
{
    return QStringLiteral("MD5 (32位小写)");
}
QString md5Upper()
{
    return QStringLiteral("MD5 (32位大写)");
}

// Owns one libcrypto digest and its context. After a failed construction only ok() and destruction
// are allowed, because the other methods use the context untested.
struct Digest
{
    // Must stay the first member: the initialisers of context and md read it.
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    EVP_MD_CTX *context = crypto ? crypto->mdContextNew() : nullptr;
    EVP_MD *md = nullptr;
    explicit Digest(const char *name)
        : md(crypto ? crypto->mdFetch(nullptr, name, nullptr) : nullptr)
    {
        // Freeing and clearing the context marks the object as failed and keeps the destructor
        // from freeing the same context twice.
        if (!context || !md || !crypto->digestInit(context, md, nullptr)) {
            if (crypto)
                crypto->mdContextFree(context);
            context = nullptr;
        }
    }
    ~Digest()
    {
        if (crypto) {
            crypto->mdContextFree(context);
            crypto->mdFree(md);
        }
    }
    Digest(const Digest &) = delete;
    Digest &operator=(const Digest &) = delete;
    bool ok() const { return context != nullptr; }
    void update(const char *data, size_t size) { crypto->digestUpdate(context, data, size); }
    // Closes the digest, so it may be called once and no update() may follow.
    QString final()
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        crypto->digestFinal(context, out, &length);
        return hex(out, length);
    }
};

// The file read once into a ring of chunk buffers; MD5, SHA-1 and SHA-256 each run on a thread
// of their own over the same chunks, so the file takes the time of the slowest digest alone.
class FileHasher
{
public:
    static constexpr size_t kChunk = 1024 * 1024;
    static constexpr int kSlots = 8;
    static constexpr int kDigests = 3;

    DevToolsService::FileHashOutcome run(
        const QString &path, const DevToolsService::CancelFlag &cancel)
    {
        DevToolsService::FileHashOutcome outcome;
        const QByteArray name = QFile::encodeName(path);
        // O_NONBLOCK: opening a FIFO without a writer must not wait for one. Only a regular file
        // has an end to hash up to (a FIFO may never close, /dev/zero never ends).
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            outcome.error = QString::fromLocal8Bit(std::strerror(errno));
            return outcome;
        }
        struct stat status
        {
        };
        // The test runs on the open descriptor, so the file that was checked is the file that is
        // read. An fstat failure gets the same message as a FIFO or a directory.
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            outcome.error = DevToolsService::notRegularFileError();
            return outcome;
        }
        // The flag was for opening only; it is taken off again while the other status flags stay.
        if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        Digest md5("MD5"), sha1("SHA1"), sha256("SHA256");
        Digest *digests[kDigests] = { &md5, &sha1, &sha256 };
        for (Digest *d : digests) {
            if (!d->ok()) {
                ::close(fd);
                outcome.error = QStringLiteral("无法创建摘要");
                return outcome;
            }
        }
        m_buffers.resize(kSlots);
        for (auto &buffer : m_buffers)
            buffer.reset(new char[kChunk]);

        std::vector<std::thread> workers;
        for (int i = 0; i < kDigests; ++i)
            workers.emplace_back([this, i, d = digests[i]] { consume(i, *d); });

        int readError = 0;
        bool cancelled = false;
        for (qint64 sequence = 0;; ++sequence) {
            if (cancel && cancel->load()) {
                cancelled = true;
                break;
            }
            {
                std::unique_lock lock(m_mutex);
                // The reader waits while any digest still needs the slot. With a slowest count of
                // 3, chunks up to number 10 may be read and chunk 11 has to wait, as 11 - 3 is 8.
                m_changed.wait(lock, [&] { return sequence - slowest() < kSlots; });
            }
            const int slot = int(sequence % kSlots);
            size_t filled = 0;
            // read may return less than asked, so the loop goes on until the chunk is full or the
            // file ends. EINTR only means that a signal came in between, so the read is repeated.
            while (filled < kChunk) {
                const ssize_t count
                    = ::read(fd, m_buffers[size_t(slot)].get() + filled, kChunk - filled);
                if (count < 0) {
                    if (errno == EINTR)
                        continue;
                    readError = errno;
                    break;
                }
                if (count == 0)
                    break;
                filled += size_t(count);
            }
            if (readError)
                break;
            if (filled == 0)
                break;
            std::lock_guard lock(m_mutex);
            // Publishing under the lock also makes the bytes written to the buffer visible to the
            // workers that see the new count.
            m_sizes[slot] = filled;
            ++m_produced;
            m_changed.notify_all();
        }
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
            // Chunks already in the ring are of no use after a cancel or a read error, so workers
            // may leave at once; after a normal end they must finish them.
            m_aborted = cancelled || readError != 0;
            m_changed.notify_all();
        }
        // Joining comes before the results for two reasons: final() must see every update, and a
        // std::thread destroyed while still joinable terminates the process.
        for (std::thread &worker : workers)
            worker.join();
        ::close(fd);
        if (cancelled) {
            outcome.cancelled = true;
            return outcome;
        }
        if (readError) {
            outcome.error = QString::fromLocal8Bit(std::strerror(readError));
            return outcome;
        }
        // One MD5 gives both of its rows, the second merely in upper case.
        const QString md5Hex = md5.final();
        outcome.rows = {
            row(md5Lower(), md5Hex, 128),
            row(md5Upper(), md5Hex.toUpper(), 128),
            row(QStringLiteral("SHA-1"), sha1.final(), 160),
            row(QStringLiteral("SHA-256"), sha256.final(), 256),
        };
        return outcome;
    }

private:
    // Chunks finished by the digest furthest behind; m_mutex must be held.
    qint64 slowest() const
    {
        return *std::min_element(std::begin(m_consumed), std::end(m_consumed));
    }

    void consume(int index, Digest &digest)
    {
        // Each worker keeps its own sequence and takes the chunks in file order, as a digest
        // depends on the order of its input.
        for (qint64 sequence = 0;; ++sequence) {
            size_t size = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_produced > sequence || m_finished; });
                // Without an abort this returns only when the ring is drained: m_finished is set
                // and no chunk with this number was produced.
                if (m_aborted || m_produced <= sequence)
                    return;
                size = m_sizes[sequence % kSlots];
            }
            digest.update(m_buffers[size_t(sequence % kSlots)].get(), size);
            std::lock_guard lock(m_mutex);
            // Written after the update: it frees the slot for the reader once the other two have
            // done the same.
            m_consumed[index] = sequence + 1;
            m_changed.notify_all();
        }
    }

    std::vector<std::unique_ptr<char[]>> m_buffers;
    size_t m_sizes[kSlots] = {};
    qint64 m_produced = 0;
    // Chunks each digest is done with; m_produced minus the smallest of them never exceeds kSlots.
    qint64 m_consumed[kDigests] = {};
    bool m_finished = false;
    bool m_aborted = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// ---------------------------------------------------------------------------------------------
// URLs.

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
    // strchr also finds the terminating zero of its list, so a NUL character has to be ruled out
    // separately.
    return std::strchr("!$&'()*+,;=", c) != nullptr && c != '\0';
}

// Every character unreserved, a sub-delimiter, one of `extra`, or a whole percent-escape.
bool isValidComponent(std::string_view text, const char *extra)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must exist: in "a%4" the percent sign is at 1, and 1 + 2 reaches the
            // size 3, so the escape is refused.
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

// A component whose escapes make no UTF-8, such as %FF, is given as written instead of failing the
// whole URL.
QString decodedOrWritten(const QString &component)
{
    if (auto decoded = DevToolsService::percentDecode(component))
        return *decoded;
    return component;
}

// ---------------------------------------------------------------------------------------------
// JSON.

DevToolsService::Error devToolsError(const JsonText::Error &error)
{
    return { error.domain, error.code, error.description };
}

// The error decides which branch applies: with one the text stays empty, without one the text is
// the result.
DevToolsService::TextOutcome textOutcome(const JsonText::Outcome &outcome)
{
    if (outcome.error)
        return { {}, devToolsError(*outcome.error) };
    return { outcome.text, std::nullopt };
}

using JsonText::hasLoneSurrogate;

} // namespace

// ---------------------------------------------------------------------------------------------
// Timestamps.

double DevToolsService::currentSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

std::optional<qint64> DevToolsService::wholeSeconds(double seconds)
{
    return truncatedToInt64(seconds);
}

std::optional<qint64> DevToolsService::wholeMilliseconds(double seconds)
{
    return truncatedToInt64(seconds * 1000.0);
}

QString DevToolsService::formatDate(double seconds, const QString &pattern, bool utc)
{
    return formatIcu(seconds * 1000.0, pattern, utc);
}

std::optional<DevToolsService::TimestampParseResult> DevToolsService::parseTimestamp(
    const QString &text)
{
    return parseTimestamp(text, currentSeconds());
}

std::optional<DevToolsService::TimestampParseResult> DevToolsService::parseTimestamp(
    const QString &input, double now)
{
    const QString text = trimmed(input);
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<double> value = readDouble(text);
    if (!value)
        return std::nullopt;
    // The unit is chosen by the number of characters before the point, a leading sign included:
    // 1700000000 has 10 and is seconds, 1700000000000 has 13 and is milliseconds, and 1700000000.5
    // still counts 10.
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const qsizetype digits = pieces.isEmpty() ? text.size() : pieces.first().size();
    TimestampParseResult result;
    result.inputTimestamp = *value;
    double seconds = *value;
    if (digits <= 11) {
        result.unit = QStringLiteral("秒 (s)");
    } else if (digits <= 14) {
        result.unit = QStringLiteral("毫秒 (ms)");
        seconds /= 1000.0;
    } else if (digits <= 17) {
        result.unit = QStringLiteral("微秒 (μs)");
        seconds /= 1000000.0;
    } else {
        result.unit = QStringLiteral("纳秒 (ns)");
        seconds /= 1000000000.0;
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused along with
    // the infinities.
    if (!(seconds >= kEarliestSeconds && seconds <= kLatestSeconds))
        return std::nullopt;
    result.date = seconds;
    const UDate date = seconds * 1000.0;
    result.localFormatted = formatIcu(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"), false);
    result.localWithMillis = formatIcu(date, QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS"), false);
    result.utcFormatted = formatIcu(date, QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"), true);
    // XXX writes the offset as +08:00, or as Z at zero.
    result.iso8601 = formatIcu(date, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSXXX"), false);
    result.relativeDescription = relativeText(date, now * 1000.0);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_SUCCESS(status)) {
        calendar->setTime(date, status);
        static const char16_t *const weekdays[]
            = { u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六" };
        // ICU counts Sunday as 1, while the table starts with it at 0.
        const int32_t weekday = calendar->get(UCAL_DAY_OF_WEEK, status) - 1;
        if (U_SUCCESS(status) && weekday >= 0 && weekday < 7)
            result.weekday = QString::fromUtf16(weekdays[weekday]);
        // Reset because ICU calls return at once on an old failure; a field that cannot be read
        // thus does not take the next one with it.
        status = U_ZERO_ERROR;
        const int32_t day = calendar->get(UCAL_DAY_OF_YEAR, status);
        result.dayOfYear = U_SUCCESS(status) ? int(day) : 0;
        status = U_ZERO_ERROR;
        const int32_t week = calendar->get(UCAL_WEEK_OF_YEAR, status);
        result.weekOfYear = U_SUCCESS(status) ? int(week) : 0;
    }
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString zoneId;
    zone->getID(zoneId);
    result.timeZoneName = fromIcu(zoneId);
    return result;
}

namespace {

// The date forms, tried in order; the first that reads the whole text gives the moment (ICU's
// milliseconds), read in `zone` when given, else in the default zone.
std::optional<UDate> readDateForms(const icu::UnicodeString &source, const icu::TimeZone *zone)
{
    // A fixed locale, so the reading does not change with the user's language.
    const icu::Locale posix("en_US_POSIX");
    static const char16_t *const patterns[] = {
        u"yyyy-MM-dd HH:mm:ss.SSS",
        u"yyyy-MM-dd HH:mm:ss",
        u"yyyy/MM/dd HH:mm:ss",
        u"yyyy-MM-dd'T'HH:mm:ssZ",
        u"yyyy-MM-dd'T'HH:mm:ss.SSSZ",
        u"yyyy-MM-dd",
        u"yyyy/MM/dd",
        // The ISO 8601 internet form, read last.
        u"yyyy-MM-dd'T'HH:mm:ssXXX",
    };
    for (const char16_t *pattern : patterns) {
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat formatter(icu::UnicodeString(pattern), posix, status);
        if (U_FAILURE(status))
            continue;
        // Strict reading refuses 2024-02-30 instead of rolling it into March. It also refuses a
        // local time skipped by a clock change, on which dateTextError relies.
        formatter.setLenient(false);
        if (zone)
            formatter.setTimeZone(*zone);
        icu::ParsePosition position(0);
        const UDate date = formatter.parse(source, position);
        // A form may match just the start: yyyy-MM-dd reads ten characters of "2024-01-02 03:04"
        // and stops. Such partial readings are passed over.
        if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
            continue;
        return date;
    }
    return std::nullopt;
}

} // namespace

std::optional<DevToolsService::DateTextResult> DevToolsService::parseDateText(const QString &input)
{
    const QString text = trimmed(input);
    if (text.isEmpty())
        return std::nullopt;
    const auto date = readDateForms(toIcu(text), nullptr);
    if (!date)
        return std::nullopt;
    // 2024-01-01 00:00:00.500 in UTC is 1704067200500 milliseconds: the result holds 1704067200
    // whole seconds, those milliseconds and 1704067200.5.
    const double seconds = *date / 1000.0;
    const auto whole = wholeSeconds(seconds);
    const auto millis = truncatedToInt64(*date);
    if (!whole || !millis)
        return std::nullopt;
    return DateTextResult { *whole, *millis, seconds };
}

// Explains one kind of failure only. An empty string therefore does not mean that the text was
// read: text in none of the known forms gives it as well.
QString DevToolsService::dateTextError(const QString &input)
{
    const QString text = trimmed(input);
    if (text.isEmpty() || parseDateText(text))
        return {};
    // A text that reads in a zone without clock changes but not in the local one names a local
    // time the clocks skipped.
    if (!readDateForms(toIcu(text), icu::TimeZone::getGMT()))
        return {};
    std::unique_ptr<icu::TimeZone> local(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    local->getID(id);
    return QStringLiteral("本地时区 (%1) 中不存在这一时刻：夏令时开始时时钟跳过了这段时间")
        .arg(fromIcu(id));
}

// ---------------------------------------------------------------------------------------------
// Base64.

namespace {

// Base64 of the bytes into `to`, which has room for base64Length(); the end of what was written.
qsizetype base64Length(qsizetype size, bool urlSafe)
{
    // Four bytes need 8 characters with padding and 6 without: one group of 4, then rest + 1
    // characters for the single byte left.
    const qsizetype rest = size % 3;
    return size / 3 * 4 + (rest == 0 ? 0 : (urlSafe ? rest + 1 : 4));
}

// Writes no terminator and relies on the caller for room; returns the position after the last
// character. Padding is written only in the standard alphabet.
char *encodeBase64Into(QByteArrayView bytes, bool urlSafe, char *to)
{
    // Two characters for each 12 bits at once.
    struct PairTable
    {
        quint16 pairs[4096];
        constexpr explicit PairTable(const char *alphabet)
            : pairs {}
        {
            // i >> 6 and i & 63 are the two alphabet indexes packed into 12 bits: 1238 gives 19
            // and 22, which are T and W.
            for (int i = 0; i < 4096; ++i) {
                // Memory order: the first character first, whatever the byte order.
                const unsigned char first = uchar(alphabet[i >> 6]);
                const unsigned char second = uchar(alphabet[i & 63]);
                pairs[i] = QSysInfo::ByteOrder == QSysInfo::LittleEndian
                    ? quint16(first | second << 8)
                    : quint16(first << 8 | second);
            }
        }
    };
    static constexpr PairTable standardPairs(kStandardAlphabet);
    static constexpr PairTable urlSafePairs(kUrlSafeAlphabet);
    const quint16 *pairs = (urlSafe ? urlSafePairs : standardPairs).pairs;
    const char *alphabet = urlSafe ? kUrlSafeAlphabet : kStandardAlphabet;

    const qsizetype whole = bytes.size() / 3;
    const qsizetype rest = bytes.size() % 3;
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    qsizetype i = 0;
    // Two groups from one 8-byte load (six bytes used) while eight bytes remain to read.
    for (; i + 2 < whole; i += 2, in += 6, to += 8) {
        // At least three groups, nine bytes, are left here, so loading eight stays inside the
        // input.
        quint64 word;
        std::memcpy(&word, in, 8);
        // Big-endian order puts the first byte on top. The four 12-bit fields then start at bits
        // 52, 40, 28 and 16; the lowest 16 bits are two bytes of the next group and wait for the
        // next load.
        word = qFromBigEndian(word);
        const quint16 four[4] = { pairs[(word >> 52) & 0xFFF], pairs[(word >> 40) & 0xFFF],
            pairs[(word >> 28) & 0xFFF], pairs[(word >> 16) & 0xFFF] };
        std::memcpy(to, four, 8);
    }
    for (; i < whole; ++i, in += 3, to += 4) {
        // "Man" is 0x4D616E: the upper 12 bits, 0x4D6, give TW and the lower 12, 0x16E, give Fu.
        const quint32 group = quint32(in[0]) << 16 | quint32(in[1]) << 8 | in[2];
        std::memcpy(to, &pairs[group >> 12], 2);
        std::memcpy(to + 2, &pairs[group & 0xFFF], 2);
    }
    if (rest > 0) {
        // The missing bytes count as zero. A single 0x4D gives the indexes 19 and 16, so TQ,
        // followed by "==" in the standard alphabet.
        const quint32 group = quint32(in[0]) << 16 | (rest == 2 ? quint32(in[1]) << 8 : 0);
        to[0] = alphabet[group >> 18];
        to[1] = alphabet[(group >> 12) & 63];
        if (rest == 2)
            to[2] = alphabet[(group >> 6) & 63];
        if (!urlSafe) {
            if (rest == 1)
                to[2] = '=';
            to[3] = '=';
        }
        to += urlSafe ? rest + 1 : 4;
    }
    return to;
}

} // namespace

QByteArray DevToolsService::base64EncodeBytes(QByteArrayView bytes, bool urlSafe)
{
    QByteArray out(base64Length(bytes.size(), urlSafe), Qt::Uninitialized);
    encodeBase64Into(bytes, urlSafe, out.data());
    return out;
}

namespace {

// Base64 text to bytes, fed in pieces of any size: characters outside the alphabet are skipped,
// "=" may only end the text. feed() writes at most size / 4 * 3 + 3 bytes; finish() the last two.
class Base64Decoder
{
public:
    explicit Base64Decoder(bool urlSafe)
        : m_table((urlSafe ? kUrlSafeTable : kStandardTable).values)
        , m_urlSafe(urlSafe)
    { }

    // Decodes the piece into `to`; the end of what was written, or nothing when the text is bad.
    uchar *feed(QByteArrayView piece, uchar *to)
    {
        const auto *in = reinterpret_cast<const uchar *>(piece.data());
        const uchar *const end = in + piece.size();
        m_length += piece.size();
        while (in < end) {
            // Whole groups of four alphabet characters, the common case, at once.
            if (m_held == 0 && m_pads == 0) {
                while (end - in >= 4) {
                    const quint32 a = m_table[in[0]], b = m_table[in[1]], c = m_table[in[2]],
                                  d = m_table[in[3]];
                    // A pad or a skipped character has bit 6 set, so the OR reaches 64 if one of
                    // the four is such; the code below then takes the characters singly.
                    if ((a | b | c | d) >= 64)
                        break;
                    const quint32 whole = a << 18 | b << 12 | c << 6 | d;
                    to[0] = uchar(whole >> 16);
                    to[1] = uchar(whole >> 8);
                    to[2] = uchar(whole);
                    to += 3;
                    in += 4;
                    m_kept += 4;
                }
                if (in == end)
                    break;
            }
            const quint8 value = m_table[*in++];
            if (value == kSkip)
                continue;
            ++m_kept;
            if (value == kPad) {
                ++m_pads;
                continue;
            }
            if (m_pads > 0)
                return nullptr; // "=" only at the end
            // Values gather in m_group across calls, so a group may be split between two pieces.
            m_group = m_group << 6 | value;
            if (++m_held == 4) {
                to[0] = uchar(m_group >> 16);
                to[1] = uchar(m_group >> 8);
                to[2] = uchar(m_group);
                to += 3;
                m_group = 0;
                m_held = 0;
            }
        }
        return to;
    }

    // The last bytes, after the whole text was fed; nothing when it did not end well.
    uchar *finish(uchar *to)
    {
        qsizetype kept = m_kept;
        qsizetype pads = m_pads;
        if (m_urlSafe) {
            // URL-safe text may leave its padding out: it counts as if there.
            const qsizetype missing = (4 - m_length % 4) % 4;
            // "TWE" has length 3, so one "=" is added to the counts: kept becomes 4 and pads 1.
            kept += missing;
            pads += missing;
        }
        // The text must come to whole groups with two "=" at most; one lone value carries six
        // bits, too few for a byte.
        if (kept % 4 != 0 || pads > 2 || m_held == 1)
            return nullptr;
        // Three values are 18 bits, of which the top 16 are two bytes; two values are 12 bits with
        // one byte on top. The spare low bits are dropped.
        if (m_held == 3) {
            to[0] = uchar(m_group >> 10);
            to[1] = uchar(m_group >> 2);
            to += 2;
        } else if (m_held == 2) {
            to[0] = uchar(m_group >> 4);
            to += 1;
        }
        return to;
    }

private:
    const quint8 *m_table;
    bool m_urlSafe;
    quint32 m_group = 0;
    int m_held = 0; // values in m_group
    qsizetype m_kept = 0; // alphabet characters and "="
    qsizetype m_pads = 0;
    qsizetype m_length = 0; // every character fed
};

// Reads from `from` and writes what `convert` makes of each piece to `to`, through two buffers
// of fixed size. The error text, or empty.
QString streamFile(const QString &from, const QString &to, qsizetype pieceSize, qsizetype outSize,
    const std::function<char *(QByteArrayView, char *)> &convert,
    const std::function<char *(char *)> &finish)
{
    QFile source(from);
    // Opened before the target is touched, so an unreadable source returns its error without the
    // replacement ever starting.
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    // The output is written whole or not at all: a failure part way leaves what was there.
    QString error;
    const WholeFile::Result written = WholeFile::replace(to, [&](QIODevice &target) {
        QByteArray piece(pieceSize, Qt::Uninitialized);
        QByteArray out(outSize, Qt::Uninitialized);
        for (;;) {
            // Whole pieces: an encoder sees multiples of three bytes until the end.
            qint64 filled = 0;
            while (filled < pieceSize) {
                const qint64 read = source.read(piece.data() + filled, pieceSize - filled);
                if (read < 0) {
                    error = source.errorString();
                    return false;
                }
                if (read == 0)
                    break;
                filled += read;
            }
            // An empty source, or one whose size is a multiple of the piece size, ends here with
            // nothing left to convert.
            if (filled == 0)
                break;
            char *end = convert(QByteArrayView(piece.constData(), filled), out.data());
            if (!end) {
                error = QStringLiteral("非法的 Base64 编码内容，无法解码");
                return false;
            }
            if (target.write(out.constData(), end - out.constData()) != end - out.constData())
                return false;
            if (filled < pieceSize)
                break;
        }
        // out is free again after the writes above, so what finish adds starts at its beginning.
        char *end = finish(out.data());
        if (!end) {
            error = QStringLiteral("非法的 Base64 编码内容，无法解码");
            return false;
        }
        return target.write(out.constData(), end - out.constData()) == end - out.constData();
    });
    if (written.ok())
        return {};
    // A message set inside the callback is used only while WholeFile reports no error code of its
    // own.
    return written.errorCode == 0 && !error.isEmpty() ? error : written.error;
}

constexpr qsizetype kStreamPiece = 3 << 20; // a multiple of three

} // namespace

std::optional<QByteArray> DevToolsService::base64DecodeBytes(QByteArrayView text, bool urlSafe)
{
    Base64Decoder decoder(urlSafe);
    // The bound given for feed(), which also covers finish(): 7 characters reserve 6 bytes, of
    // which 5 at most are used.
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    auto *start = reinterpret_cast<uchar *>(out.data());
    uchar *end = decoder.feed(text, start);
    if (end)
        end = decoder.finish(end);
    if (!end)
        return std::nullopt;
    out.truncate(end - start);
    return out;
}

QString DevToolsService::base64EncodeFile(const QString &from, const QString &to, bool urlSafe)
{
    // The output buffer holds 4 characters for every 3 bytes. The last callback adds nothing,
    // since the encoder has already padded the last piece.
    return streamFile(
        from, to, kStreamPiece, kStreamPiece / 3 * 4 + 4,
        [urlSafe](QByteArrayView piece, char *out) {
            // Each piece is whole groups but the last, so its padding is the text's end.
            return encodeBase64Into(piece, urlSafe, out);
        },
        [](char *out) { return out; });
}

QString DevToolsService::base64DecodeFile(const QString &from, const QString &to, bool urlSafe)
{
    // Shared by both callbacks, because values held back at the end of one piece go into the next
    // and finish() needs the totals.
    auto decoder = std::make_shared<Base64Decoder>(urlSafe);
    return streamFile(
        from, to, kStreamPiece, kStreamPiece / 4 * 3 + 8,
        [decoder](QByteArrayView piece, char *out) {
            return reinterpret_cast<char *>(decoder->feed(piece, reinterpret_cast<uchar *>(out)));
        },
        [decoder](char *out) {
            return reinterpret_cast<char *>(decoder->finish(reinterpret_cast<uchar *>(out)));
        });
}

DevToolsService::TextOutcome DevToolsService::base64Decode(const QString &input, bool urlSafe)
{
    // One byte per UTF-16 unit: whatever is no Latin-1 becomes "?", skipped like any character
    // outside the alphabet, and the length (which URL-safe padding counts) stays.
    const auto bytes = base64DecodeBytes(trimmed(input).toLatin1(), urlSafe);
    if (!bytes) {
        return { {},
            Error { QStringLiteral("Base64Error"), -1,
                QStringLiteral("非法的 Base64 编码内容，无法解码") } };
    }
    // The Base64 was valid by now; only reading the bytes as text can fail, hence the separate
    // code -2.
    auto decoded = strictUtf8(*bytes);
    if (!decoded) {
        return { {},
            Error { QStringLiteral("Base64Error"), -2,
                QStringLiteral(
                    "Base64 解码成功，但数据非有效的 UTF-8 文本（可能为二进制图片或文件）") } };
    }
    return { *decoded, std::nullopt };
}

std::optional<DevToolsService::ImageBase64> DevToolsService::imageToBase64(
    const QImage &image, const QString &hint)
{
    if (image.isNull())
        return std::nullopt;
    // Any hint without jpeg or jpg in it, an empty one too, gives PNG.
    const QString lowered = hint.toLower();
    const bool jpeg
        = lowered.contains(QLatin1String("jpeg")) || lowered.contains(QLatin1String("jpg"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (jpeg)
        writer.setQuality(90);
    // JPEG has no transparency: the picture lies on white as it would on a page.
    QImage source = image;
    if (jpeg && image.hasAlphaChannel()) {
        const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage flattened(premultiplied.size(), QImage::Format_RGB32);
        for (int y = 0; y < premultiplied.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(flattened.scanLine(y));
            for (int x = 0; x < premultiplied.width(); ++x) {
                const QRgb p = in[x];
                // Premultiplied channels do not exceed alpha, so adding 255 - alpha stays within
                // 255: red 64 at alpha 128 becomes 64 + 127 = 191, and a fully transparent pixel
                // becomes white.
                const int clear = 255 - qAlpha(p);
                out[x] = qRgb(qRed(p) + clear, qGreen(p) + clear, qBlue(p) + clear);
            }
        }
        source = flattened;
    }
    if (!writer.write(source))
        return std::nullopt;
    const QString base64 = QString::fromLatin1(base64EncodeBytes(buffer.data(), false));
    const QString mime = jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    return ImageBase64 { base64,
        QStringLiteral("data:") + mime + QStringLiteral(";base64,") + base64 };
}

QImage DevToolsService::imageFromBase64(const QString &input)
{
    QString text = trimmed(input);
    // The header is cut up to the first comma and its media type ignored; the image decoder gets
    // only the bytes.
    if (text.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma >= 0)
            text = text.mid(comma + 1);
    }
    // Line breaks, like any character outside the alphabet, are skipped.
    const auto bytes = base64DecodeBytes(text.toLatin1(), false);
    if (!bytes || bytes->isEmpty())
        return {};
    return ImageDecoder::decodeData(*bytes);
}

// ---------------------------------------------------------------------------------------------
// Hashes.

QList<DevToolsService::HashResultItem> DevToolsService::computeTextHashes(
    const QString &text, const QString &key)
{
    // toUtf8 would put a replacement in place of half a surrogate pair, and the hash would be that
    // of another text, so no rows are returned.
    if (hasLoneSurrogate(text) || hasLoneSurrogate(key))
        return {};
    const QByteArray bytes = text.toUtf8();
    const QString md5 = digest("MD5", bytes);
    // The 16-character MD5 is the middle of the full one: characters 8 to 23, counted from 0,
    // which are 64 of its 128 bits.
    QList<HashResultItem> rows {
        row(md5Lower(), md5, 128),
        row(md5Upper(), md5.toUpper(), 128),
        row(QStringLiteral("MD5 (16位中段)"), md5.mid(8, 16), 64),
        row(QStringLiteral("SHA-1"), digest("SHA1", bytes), 160),
        row(QStringLiteral("SHA-256"), digest("SHA256", bytes), 256),
        row(QStringLiteral("SHA-384"), digest("SHA384", bytes), 384),
        row(QStringLiteral("SHA-512"), digest("SHA512", bytes), 512),
    };
    if (!key.isEmpty()) {
        const QByteArray keyBytes = key.toUtf8();
        rows.append(row(QStringLiteral("HMAC-SHA256"), hmac("SHA256", keyBytes, bytes), 256));
        rows.append(row(QStringLiteral("HMAC-MD5"), hmac("MD5", keyBytes, bytes), 128));
    }
    return rows;
}

QString DevToolsService::notRegularFileError()
{
    return QStringLiteral("只能计算普通文件的哈希");
}

DevToolsService::FileHashOutcome DevToolsService::hashFile(
    const QString &path, const CancelFlag &cancel)
{
    FileHasher hasher;
    return hasher.run(path, cancel);
}

DevToolsService::CancelFlag DevToolsService::computeFileHashes(
    const QString &path, QObject *context, std::function<void(const FileHashOutcome &)> done)
{
    // The work, the callback, the connections and the caller share the flag by pointer, so it
    // lives until the last of them lets go.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    // The reader stops within a chunk once the flag is set: when the one waiting for the outcome
    // goes, and when the application quits (its thread pool waits for running work).
    QObject::connect(context, &QObject::destroyed, [cancel] { cancel->store(true); });
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, context,
            [cancel] { cancel->store(true); });
    runInBackground(
        context, [path, cancel] { return hashFile(path, cancel); },
        [cancel, done = std::move(done)](const FileHashOutcome &outcome) {
            // A cancel may arrive after the hashing ended and before this runs; done is then not
            // called.
            if (cancel->load() || outcome.cancelled)
                return;
            done(outcome);
        });
    return cancel;
}

// ---------------------------------------------------------------------------------------------
// URLs.

QString DevToolsService::urlEncode(const QString &text, bool strict)
{
    const QByteArray bytes = text.toUtf8();
    // strict escapes all but the unreserved characters: "a b&c" becomes a%20b%26c, otherwise
    // a%20b&c. A "%" is escaped in both cases, so text already escaped is escaped again.
    if (strict)
        return QString::fromLatin1(bytes.toPercentEncoding());
    return QString::fromLatin1(bytes.toPercentEncoding(QByteArrayLiteral("!$&'()*+,;=:@/?")));
}

// Escapes are turned into bytes first and read as UTF-8 at the end, since one character may span
// several: %E4%BD%A0 is the single character U+4F60. A broken escape or invalid UTF-8 gives
// nothing, and "+" stays a plus.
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
        decoded.append(char(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0)));
        i += 2;
    }
    return strictUtf8(decoded);
}

// Takes the URL apart in the order fragment, query, scheme, authority, path. Components are
// checked as written and decoded only after the splitting, so an escaped delimiter never splits
// anything. One part that fails its check refuses the whole URL.
std::optional<DevToolsService::UrlParseResult> DevToolsService::parseUrl(const QString &input)
{
    QString text = trimmed(input);
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    // An RFC 3986 URI reference is ASCII without blanks or control characters.
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return std::nullopt;
    }
    // The string_views below point into this string, so it has to live and stay unchanged until
    // the result is built.
    const std::string whole = text.toStdString();
    std::string_view rest(whole);

    UrlParseResult result;
    std::string_view fragment, query, scheme;
    bool hasFragment = false, hasQuery = false;
    // The fragment goes first because it may contain "?", and the query next because both may
    // contain ":" and "/".
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
        hasFragment = true;
        if (!isValidComponent(fragment, ":@/?"))
            return std::nullopt;
    }
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
        hasQuery = true;
        if (!isValidComponent(query, ":@/?"))
            return std::nullopt;
    }
    const size_t colon = rest.find(':');
    const size_t slash = rest.find('/');
    // A colon after the first slash belongs to the path and starts no scheme.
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
        // User information is checked and then left out of the result.
        if (const size_t at = authority.find('@'); at != std::string_view::npos) {
            if (!isValidComponent(authority.substr(0, at), ":"))
                return std::nullopt;
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        const size_t portColon = authority.rfind(':');
        const size_t bracket = authority.rfind(']');
        // In [::1]:8080 the last colon lies behind the bracket and starts the port; in [::1] it
        // lies inside and is part of the address.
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
        // A colon with no digits after it is accepted and sets no port. Digits too many for a
        // qint64 make ok false, and leading zeros vanish, so 0080 becomes 80.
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
        const QStringList items = latin(query).split(QLatin1Char('&'));
        for (const QString &item : items) {
            // Only the first "=" splits: a=b=c is the key a with the value b=c, and an item
            // without one gets an empty value.
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            const QString key = equals < 0 ? item : item.left(equals);
            const QString value = equals < 0 ? QString() : item.mid(equals + 1);
            result.queryParams.append(
                { QUuid::createUuid(), decodedOrWritten(key), decodedOrWritten(value) });
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// JSON.

std::optional<std::string> DevToolsService::writeJson(const nlohmann::json &value, bool pretty)
{
    return JsonText::write(value, pretty);
}

// JsonText does the work; here its outcome is only put into the service's type.
DevToolsService::TextOutcome DevToolsService::formatJson(const QString &text, int indentation)
{
    return textOutcome(JsonText::format(text, indentation));
}

DevToolsService::TextOutcome DevToolsService::minifyJson(const QString &text)
{
    return textOutcome(JsonText::minify(text));
}
