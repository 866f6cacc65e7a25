#include "core/text/TextEncodingDetector.h"

#include "core/text/TextEncodingOption.h"
#include "platform/RegularFile.h"

#include <QRegularExpression>
#include <QStringList>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <sys/xattr.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace TextEncodingDetector {

namespace {

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

struct DecodeOutcome
{
    std::optional<QString> text;
    // Strict decodes that failed only because the bytes end inside a character: the text of the
    // bytes before that character, and how many bytes the character has so far.
    std::optional<QString> beforeCutTail;
    qsizetype cutTailBytes = 0;
    qint64 replacements = 0; // sequences shown as U+FFFD (substituting decodes only)
};

// Writes U+FFFD for each illegal, unassigned or cut sequence and counts it.
void substituteAndCount(const void *context, UConverterToUnicodeArgs *arguments, const char *,
    int32_t, UConverterCallbackReason reason, UErrorCode *error)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close, clone: nothing to write
    ++*static_cast<qint64 *>(const_cast<void *>(context));
    *error = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(arguments, &replacement, 1, 0, error);
}

// Decodes every byte. Strict: stops at the first illegal, unassigned or cut sequence.
// Substituting: shows each such sequence as U+FFFD and goes on.
DecodeOutcome runDecode(QByteArrayView bytes, const TextEncoding &encoding, bool substitute)
{
    DecodeOutcome outcome;
    if (!encoding.isValid())
        return outcome;
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open(encoding.icuName().constData(), &error));
    if (U_FAILURE(error) || !converter)
        return outcome;
    if (substitute)
        ucnv_setToUCallBack(
            converter.get(), substituteAndCount, &outcome.replacements, nullptr, nullptr, &error);
    else
        ucnv_setToUCallBack(
            converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        return outcome;

    QString text;
    text.resize(bytes.size() + 16);
    const char *source = bytes.data();
    const char *const sourceEnd = bytes.data() + bytes.size();
    qsizetype written = 0;
    for (;;) {
        auto *target = reinterpret_cast<UChar *>(text.data()) + written;
        UChar *const targetEnd = reinterpret_cast<UChar *>(text.data()) + text.size();
        error = U_ZERO_ERROR;
        ucnv_toUnicode(
            converter.get(), &target, targetEnd, &source, sourceEnd, nullptr, true, &error);
        written = target - reinterpret_cast<UChar *>(text.data());
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(text.size() + text.size() / 2 + 16);
            continue;
        }
        break;
    }
    if (U_FAILURE(error)) {
        // The converter tells a proper beginning of a character that the bytes end in
        // (truncated) from a sequence that is no character (illegal or unassigned).
        if (error == U_TRUNCATED_CHAR_FOUND) {
            char pending[32];
            int8_t pendingLength = sizeof pending;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(converter.get(), pending, &pendingLength, &ignored);
            if (U_SUCCESS(ignored) && pendingLength > 0) {
                text.truncate(written);
                outcome.beforeCutTail = std::move(text);
                outcome.cutTailBytes = pendingLength;
            }
        }
        return outcome;
    }
    text.truncate(written);
    if (text.capacity() - written > written / 4)
        text.squeeze();
    outcome.text = std::move(text);
    return outcome;
}

DecodeOutcome strictDecode(QByteArrayView bytes, const TextEncoding &encoding)
{
    return runDecode(bytes, encoding, false);
}

struct MarkRow
{
    ByteOrderMark mark;
    QByteArrayView bytes;
    const char *encoding;
    const char *name;
};

const std::array<MarkRow, 5> &markRows()
{
    static const std::array<MarkRow, 5> rows { {
        { ByteOrderMark::utf8, QByteArrayView("\xEF\xBB\xBF", 3), "UTF-8", "UTF-8 (BOM)" },
        { ByteOrderMark::utf32BE, QByteArrayView("\x00\x00\xFE\xFF", 4), "UTF-32BE", "UTF-32 BE" },
        { ByteOrderMark::utf32LE, QByteArrayView("\xFF\xFE\x00\x00", 4), "UTF-32LE", "UTF-32 LE" },
        { ByteOrderMark::utf16BE, QByteArrayView("\xFE\xFF", 2), "UTF-16BE", "UTF-16 BE" },
        { ByteOrderMark::utf16LE, QByteArrayView("\xFF\xFE", 2), "UTF-16LE", "UTF-16 LE" },
    } };
    return rows;
}

const MarkRow &markRow(ByteOrderMark mark)
{
    return markRows()[size_t(mark)];
}

// The first capture of pattern in text (case-insensitive), trimmed; nothing without a match.
std::optional<QString> firstCapture(const QString &pattern, const QString &text)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch() || match.capturedStart(1) < 0)
        return std::nullopt;
    return match.captured(1).trimmed();
}

std::optional<QByteArray> readAttribute(const QByteArray &path, const char *name)
{
    const ssize_t size = getxattr(path.constData(), name, nullptr, 0);
    if (size < 1)
        return std::nullopt;
    QByteArray value(size + 1, '\0');
    const ssize_t read = getxattr(path.constData(), name, value.data(), size_t(size));
    if (read < 1)
        return std::nullopt;
    value.truncate(read);
    return value;
}

DetectionResult result(QString text, const TextEncoding &encoding, const QString &name)
{
    return DetectionResult { std::move(text), encoding, name, false };
}

// The zero bytes among the first 64, at even and at odd positions.
struct ZeroBytes
{
    int even = 0;
    int odd = 0;
    qsizetype counted = 0;
};

ZeroBytes zeroBytesOfHead(QByteArrayView bytes)
{
    ZeroBytes zeros;
    zeros.counted = std::min<qsizetype>(64, bytes.size());
    for (qsizetype i = 0; i < zeros.counted; ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? zeros.even : zeros.odd);
    }
    return zeros;
}

// UTF-16 text of one byte order: at least 7 zero bytes at the high positions of the first 64 bytes
// and none at the low ones.
bool looksLikeUtf16(const ZeroBytes &zeros, bool bigEndian)
{
    const int high = bigEndian ? zeros.even : zeros.odd;
    const int low = bigEndian ? zeros.odd : zeros.even;
    return zeros.counted >= 8 && high >= 7 && low == 0;
}

// Bytes that read as ASCII text: every byte below 0x80 and none zero. UTF-16 and UTF-32 text has a
// zero byte in every unit of an ASCII character, and hardly ever a run of units made of ASCII
// bytes alone.
bool isAsciiText(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) - 1u < 0x7Fu; });
}

// A charset declared by the text or the file's attribute as UTF-16 or UTF-32 is refused where the
// bytes are ASCII text (an XML file that says UTF-16 but was written in ASCII would otherwise read
// as CJK characters). An odd length or an unpaired surrogate makes the strict decoding fail by
// itself. Other encodings always fit.
bool fitsDeclaredWidth(QByteArrayView bytes, const TextEncoding &encoding)
{
    const QByteArray &name = encoding.icuName();
    if (!name.startsWith("UTF-16") && !name.startsWith("UTF-32"))
        return true;
    return !isAsciiText(bytes);
}

} // namespace

QByteArrayView trimToLastLineBreak(QByteArrayView bytes)
{
    if (bytes.size() <= 128)
        return bytes;
    const qsizetype lastLineFeed = bytes.lastIndexOf('\n');
    if (lastLineFeed < 0 || bytes.size() - lastLineFeed >= 4096)
        return bytes;
    return bytes.first(lastLineFeed);
}

std::optional<MarkedBytes> detectBOM(QByteArrayView bytes)
{
    for (const MarkRow &row : markRows()) {
        if (bytes.startsWith(row.bytes))
            return MarkedBytes { row.mark, bytes.sliced(row.bytes.size()) };
    }
    return std::nullopt;
}

TextEncoding encodingOf(ByteOrderMark mark)
{
    return TextEncoding::fromName(markRow(mark).encoding);
}

QString nameOf(ByteOrderMark mark)
{
    return QString::fromLatin1(markRow(mark).name);
}

std::optional<QString> decode(QByteArrayView bytes, const TextEncoding &encoding)
{
    return strictDecode(bytes, encoding).text;
}

ReplacedText decodeWithReplacement(QByteArrayView bytes, const TextEncoding &encoding)
{
    DecodeOutcome outcome = runDecode(bytes, encoding, true);
    if (!outcome.text) // an encoding ICU cannot open: every byte stands for nothing known
        return { QString(bytes.size(), QChar(0xFFFD)), bytes.size() };
    return { std::move(*outcome.text), outcome.replacements };
}

std::optional<QString> decodeAllowingCutTail(QByteArrayView bytes, const TextEncoding &encoding)
{
    DecodeOutcome outcome = strictDecode(bytes, encoding);
    if (outcome.text)
        return outcome.text;
    // At most four bytes of a cut character, and never all the bytes there are.
    if (outcome.beforeCutTail && outcome.cutTailBytes <= 4 && outcome.cutTailBytes < bytes.size())
        return outcome.beforeCutTail;
    return std::nullopt;
}

std::optional<QString> decodeRead(
    QByteArrayView bytes, const TextEncoding &encoding, bool isTruncated)
{
    return isTruncated ? decodeAllowingCutTail(bytes, encoding) : decode(bytes, encoding);
}

std::optional<TextEncoding> encodingFromCoreFoundationNumber(quint32 number)
{
    struct Entry
    {
        quint32 number;
        const char *encoding;
    };
    static constexpr Entry table[] = {
        { 0x08000100, "UTF-8" }, // kCFStringEncodingUTF8
        { 0x0632, "gb18030" }, // kCFStringEncodingGB_18030_2000
        { 0x0A03, "big5" }, // kCFStringEncodingBig5
        { 0x0930, "gb2312" }, // kCFStringEncodingEUC_CN
        { 0x14000100, "UTF-16LE" }, // kCFStringEncodingUTF16LE
        { 0x10000100, "UTF-16BE" }, // kCFStringEncodingUTF16BE
        { 0x0A01, "shift_jis" }, // kCFStringEncodingShiftJIS
        { 0x0920, "euc-jp" }, // kCFStringEncodingEUC_JP
        { 0x0940, "euc-kr" }, // kCFStringEncodingEUC_KR
        { 0x0500, "windows-1252" }, // kCFStringEncodingWindowsLatin1
        { 0x0201, "iso-8859-1" }, // kCFStringEncodingISOLatin1
        { 0x0100, "UTF-16" }, // kCFStringEncodingUnicode
        { 0x0C000100, "UTF-32" }, // kCFStringEncodingUTF32
        { 0x18000100, "UTF-32BE" }, // kCFStringEncodingUTF32BE
        { 0x1C000100, "UTF-32LE" }, // kCFStringEncodingUTF32LE
        { 0x0000, "macintosh" }, // kCFStringEncodingMacRoman
    };
    for (const Entry &entry : table) {
        if (entry.number == number)
            return TextEncoding::fromName(entry.encoding);
    }
    return std::nullopt;
}

std::optional<TextEncoding> encodingFromAttributeValue(const QByteArray &value)
{
    const qsizetype zero = value.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? value : value.first(zero));
    const QStringList pieces = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (pieces.size() >= 2) {
        QStringView digits(pieces[1]);
        if (digits.startsWith(QLatin1Char('+')))
            digits = digits.sliced(1);
        const bool isDecimal = !digits.isEmpty()
            && std::all_of(digits.begin(), digits.end(),
                [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        if (isDecimal) {
            bool ok = false;
            const quint32 number = digits.toUInt(&ok);
            if (ok) {
                // A number outside the table names nothing, and the attribute gives no encoding.
                return encodingFromCoreFoundationNumber(number);
            }
        }
    }
    if (pieces.isEmpty())
        return std::nullopt;
    const TextEncoding encoding = TextEncoding::fromName(pieces[0].toUtf8());
    if (!encoding.isValid())
        return std::nullopt;
    return encoding;
}

std::optional<TextEncoding> encodingFromExtendedAttribute(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray nativePath = RegularFile::encodeName(path); // also a name that is no UTF-8
    for (const char *name : { "user.com.apple.TextEncoding", "user.charset" }) {
        if (const auto value = readAttribute(nativePath, name))
            return encodingFromAttributeValue(*value);
    }
    return std::nullopt;
}

std::optional<TextEncoding> encodingForCharsetName(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == u"utf-8" || lower == u"utf8")
        return TextEncodingOption::utf8().encoding;
    if (lower == u"gbk" || lower == u"gb18030" || lower == u"gb2312")
        return TextEncodingOption::gb18030().encoding;
    if (lower == u"big5")
        return TextEncodingOption::big5().encoding;
    if (lower == u"shift_jis" || lower == u"sjis")
        return TextEncodingOption::shiftJis().encoding;
    if (lower == u"euc-jp")
        return TextEncodingOption::eucJp().encoding;
    if (lower == u"euc-kr")
        return TextEncodingOption::eucKr().encoding;
    const TextEncoding encoding = TextEncoding::fromName(name.toUtf8());
    if (!encoding.isValid())
        return std::nullopt;
    return encoding;
}

std::optional<TextEncoding> detectDeclaredCharset(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    const QString head = QString::fromLatin1(bytes.first(std::min<qsizetype>(1024, bytes.size())));
    const auto mapped = [](const std::optional<QString> &capture) -> std::optional<TextEncoding> {
        return capture ? encodingForCharsetName(*capture) : std::nullopt;
    };
    const QString xml = QStringLiteral(R"(<\?xml[^>]+encoding=["']([^"']+)["'])");
    const QString meta = QStringLiteral(R"(<meta[^>]+charset=["']?([a-zA-Z0-9_\-]+))");
    const QString contentType = QStringLiteral(R"(content=["'][^"']*charset=([a-zA-Z0-9_\-]+))");
    for (const QString &pattern : { xml, meta, contentType }) {
        if (const auto encoding = mapped(firstCapture(pattern, head)))
            return encoding;
    }
    // Modelines: the first three lines, a CR LF pair counting as two line ends.
    const QRegularExpression lineBreak(QStringLiteral("[\\x{000A}-\\x{000D}\\x{0085}]"));
    const QStringList pieces = head.split(lineBreak);
    const QString modeline = QStringLiteral(R"((?:coding|fileencoding)[:=]\s*([a-zA-Z0-9_\-]+))");
    for (qsizetype i = 0; i < std::min<qsizetype>(3, pieces.size()); ++i) {
        if (const auto encoding = mapped(firstCapture(modeline, pieces[i])))
            return encoding;
    }
    return mapped(firstCapture(QStringLiteral(R"(@charset\s+["']([^"']+)["'])"), head));
}

std::optional<DetectionResult> detectUTF16WithoutBOM(QByteArrayView bytes, bool isTruncated)
{
    if (bytes.size() < 8)
        return std::nullopt;
    const ZeroBytes zeros = zeroBytesOfHead(bytes);
    const auto attempt = [&](const TextEncodingOption &option,
                             const char *name) -> std::optional<DetectionResult> {
        if (auto text = decodeRead(bytes, option.encoding, isTruncated))
            return result(std::move(*text), option.encoding, QString::fromLatin1(name));
        return std::nullopt;
    };
    if (looksLikeUtf16(zeros, true))
        return attempt(TextEncodingOption::utf16be(), "UTF-16 BE");
    if (looksLikeUtf16(zeros, false))
        return attempt(TextEncodingOption::utf16le(), "UTF-16 LE");
    return std::nullopt;
}

namespace {

// Tallies UTF-8 from the start of bytes until stop(tally, bytes read) says so, checked every
// 64 KiB; the bytes read.
template<typename Stop> qsizetype tallyUtf8Until(QByteArrayView bytes, Utf8Tally &tally, Stop stop)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    constexpr qsizetype kStep = 64 * 1024;
    qsizetype i = 0;
    qsizetype nextCheck = kStep;
    while (i < n) {
        if (i >= nextCheck) {
            if (stop(tally, i))
                return i;
            nextCheck = i + kStep;
        }
        // ASCII eight bytes at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const uchar lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence the lead byte begins and the range of its second byte
        // (the well-formed sequences of the Unicode Standard, table 3-7).
        int length = 0;
        uchar low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            ++tally.bad;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool wellFormed = j < n && p[j] >= low && p[j] <= high;
        if (wellFormed) {
            for (++j; j < i + length; ++j) {
                if (j >= n || p[j] < 0x80 || p[j] > 0xBF) {
                    wellFormed = false;
                    break;
                }
            }
        }
        if (!wellFormed) {
            // The bytes read so far are one bad sequence; the one that broke it starts anew.
            ++tally.bad;
            i = j;
            continue;
        }
        if (!(length == 3 && lead == 0xEF && p[i + 1] == 0xBF && p[i + 2] == 0xBD))
            ++tally.nonAscii;
        i = j;
    }
    return n;
}

} // namespace

bool isMostlyUtf8(const Utf8Tally &tally, qsizetype byteCount)
{
    return tally.bad == 0
        || (tally.bad * kUtf8ToleranceBytes <= byteCount && tally.nonAscii >= tally.bad);
}

Utf8Tally tallyUtf8(QByteArrayView bytes)
{
    Utf8Tally tally;
    tallyUtf8Until(bytes, tally, [](const Utf8Tally &, qsizetype) { return false; });
    return tally;
}

std::optional<ReplacedText> decodeMostlyUtf8(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    Utf8Tally tally;
    // Past hope once the bad sequences read are too many for all the bytes.
    const auto hopeless
        = [n](const Utf8Tally &sofar, qsizetype) { return sofar.bad * kUtf8ToleranceBytes > n; };
    if (tallyUtf8Until(bytes, tally, hopeless) < n || !isMostlyUtf8(tally, n))
        return std::nullopt;
    return decodeWithReplacement(bytes, TextEncoding::utf8());
}

QString displayName(const TextEncoding &encoding)
{
    for (const TextEncodingOption &option : TextEncodingOption::allOptions()) {
        if (option.encoding == encoding) {
            const QStringList pieces = option.title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return pieces.isEmpty() ? option.title : pieces.first();
        }
    }
    return encoding.ianaName();
}

DetectionResult detect(QByteArrayView input, const QString &path, bool isTruncated)
{
    if (input.isEmpty())
        return result(QString(), TextEncoding::utf8(), QStringLiteral("UTF-8"));
    const QByteArrayView bytes = isTruncated ? trimToLastLineBreak(input) : input;

    if (const auto marked = detectBOM(bytes)) {
        const TextEncoding encoding = encodingOf(marked->mark);
        if (auto text = decodeRead(marked->rest, encoding, isTruncated)) {
            DetectionResult found = result(std::move(*text), encoding, nameOf(marked->mark));
            found.hasBOM = true;
            return found;
        }
    }
    if (!path.isEmpty()) {
        if (const auto encoding = encodingFromExtendedAttribute(path);
            encoding && fitsDeclaredWidth(bytes, *encoding)) {
            if (auto text = decodeRead(bytes, *encoding, isTruncated))
                return result(std::move(*text), *encoding, displayName(*encoding));
        }
    }
    if (const auto encoding = detectDeclaredCharset(bytes);
        encoding && fitsDeclaredWidth(bytes, *encoding)) {
        if (auto text = decodeRead(bytes, *encoding, isTruncated))
            return result(std::move(*text), *encoding, displayName(*encoding));
    }
    if (auto text = decodeRead(bytes, TextEncoding::utf8(), isTruncated))
        return result(std::move(*text), TextEncoding::utf8(), QStringLiteral("UTF-8"));
    // A long UTF-8 text with a stray byte is still UTF-8: a replacement character reads better
    // than the whole text in another encoding.
    if (auto tolerant = decodeMostlyUtf8(bytes)) {
        DetectionResult found
            = result(std::move(tolerant->text), TextEncoding::utf8(), QStringLiteral("UTF-8"));
        found.replacements = tolerant->replacements;
        return found;
    }
    struct Candidate
    {
        const TextEncodingOption &option;
        const char *name;
    };
    const Candidate eastAsian[] = {
        { TextEncodingOption::gb18030(), "GB18030" },
        { TextEncodingOption::big5(), "Big5" },
        { TextEncodingOption::shiftJis(), "Shift-JIS" },
        { TextEncodingOption::eucKr(), "EUC-KR" },
    };
    const Candidate western[] = {
        { TextEncodingOption::windows1252(), "Windows-1252" },
        { TextEncodingOption::isoLatin1(), "ISO-8859-1" },
    };
    const auto firstThatDecodes
        = [bytes, isTruncated](const auto &candidates) -> std::optional<DetectionResult> {
        for (const Candidate &candidate : candidates) {
            if (auto text = decodeRead(bytes, candidate.option.encoding, isTruncated))
                return result(std::move(*text), candidate.option.encoding,
                    QString::fromLatin1(candidate.name));
        }
        return std::nullopt;
    };
    if (auto found = firstThatDecodes(eastAsian))
        return std::move(*found);
    if (auto found = detectUTF16WithoutBOM(bytes, isTruncated))
        return std::move(*found);
    if (auto found = firstThatDecodes(western))
        return std::move(*found);
    ReplacedText lossy = decodeWithReplacement(bytes, TextEncoding::utf8());
    DetectionResult found
        = result(std::move(lossy.text), TextEncoding::utf8(), QStringLiteral("UTF-8 (宽松兼容)"));
    found.replacements = lossy.replacements;
    return found;
}

} // namespace TextEncodingDetector
