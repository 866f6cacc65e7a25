#pragma once

#include "core/text/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Turns the bytes of a text file into text and names the encoding it used. Detection never
// fails: a fixed chain of tests runs in order (byte order mark, the file's encoding attribute,
// a charset the text declares, then UTF-8, GB18030, Big5, Shift-JIS, EUC-KR, UTF-16 without a
// mark, Windows-1252, ISO Latin 1), and the last step decodes anything as UTF-8 with replacement
// characters. UTF-8 with a very few bad bytes is taken as UTF-8 right after the strict UTF-8 test
// (kUtf8ToleranceBytes). Decoding in an encoding succeeds only when every byte is valid and
// assigned there.
// Every function is a plain function of its arguments, safe to call on any thread.
namespace TextEncodingDetector {

struct DetectionResult
{
    QString text;
    TextEncoding encoding;
    QString encodingName; // what the user sees
    bool hasBOM = false; // decoded after a byte order mark
    qint64 replacements = 0; // bad sequences shown as U+FFFD (tolerant UTF-8 and the last step)
};

struct ReplacedText
{
    QString text;
    qint64 replacements = 0; // sequences that stand as U+FFFD in text
};

// Detection takes a text as UTF-8 when at most one byte in this many is not (each bad sequence
// counted once): one stray byte does not turn a long UTF-8 log into another encoding.
inline constexpr qint64 kUtf8ToleranceBytes = 10000;

enum class ByteOrderMark { utf8, utf32BE, utf32LE, utf16BE, utf16LE };

struct MarkedBytes
{
    ByteOrderMark mark;
    QByteArrayView rest; // the bytes after the mark
};

// path: the file the bytes come from (its encoding attribute is read), empty for none.
// isTruncated: the bytes are the beginning of a longer file.
DetectionResult detect(QByteArrayView bytes, const QString &path, bool isTruncated);

// Drops a partial last line: with more than 128 bytes and a line feed whose distance to the end
// is below 4096 bytes, the bytes before that last line feed; otherwise the bytes unchanged.
QByteArrayView trimToLastLineBreak(QByteArrayView bytes);

std::optional<MarkedBytes> detectBOM(QByteArrayView bytes);
TextEncoding encodingOf(ByteOrderMark mark);
QString nameOf(ByteOrderMark mark); // "UTF-8 (BOM)", "UTF-32 BE", ...

// Decodes strictly (an illegal, unassigned or cut sequence fails); nothing on failure.
std::optional<QString> decode(QByteArrayView bytes, const TextEncoding &encoding);
// Decodes every byte, each illegal, unassigned or cut sequence shown as one U+FFFD: a chosen
// encoding always gives text. An encoding ICU cannot open gives U+FFFD for every byte.
ReplacedText decodeWithReplacement(QByteArrayView bytes, const TextEncoding &encoding);
// True when replacements bad sequences among byteCount bytes are few enough to call it UTF-8.
bool isMostlyUtf8(qint64 replacements, qsizetype byteCount);
// decode(), and when that fails near the end, the same without the last 1 to 4 bytes (a read that
// stopped inside a character): the first of those that decodes.
std::optional<QString> decodeAllowingCutTail(QByteArrayView bytes, const TextEncoding &encoding);

// The encoding the file's extended attribute names: user.com.apple.TextEncoding, else the
// freedesktop user.charset, each "name;CoreFoundation number" or a bare name.
std::optional<TextEncoding> encodingFromExtendedAttribute(const QString &path);
// The encoding an attribute value names (the rules of encodingFromExtendedAttribute).
std::optional<TextEncoding> encodingFromAttributeValue(const QByteArray &value);
// The encoding of a CoreFoundation encoding number; nothing for a number outside the table.
std::optional<TextEncoding> encodingFromCoreFoundationNumber(quint32 number);

// A charset declared in the first 1024 bytes: XML declaration, HTML meta, content type, an
// editor modeline in the first three lines, CSS @charset.
std::optional<TextEncoding> detectDeclaredCharset(QByteArrayView bytes);
std::optional<TextEncoding> encodingForCharsetName(const QString &name);

// UTF-16 without a mark, told by the zero bytes among the first 64.
std::optional<DetectionResult> detectUTF16WithoutBOM(QByteArrayView bytes);

// Of GB18030, Big5 and Shift-JIS, the one ICU's charset detector is most confident of among those
// that decode the bytes strictly (GB18030 first among equals, then Big5); nothing when none does,
// or when ICU sees Latin text and no sign of East Asian text (a Windows-1252 text can decode as
// any of the three). The detector looks at the first kConfidenceSampleBytes.
inline constexpr qsizetype kConfidenceSampleBytes = 256 * 1024;
std::optional<DetectionResult> detectEastAsianByConfidence(QByteArrayView bytes);

// The script name of an encoding of the option table ("简体中文", "Unicode", "西欧"); the IANA
// name of any other ("UTF-32BE", "KOI8-R").
QString displayName(const TextEncoding &encoding);

} // namespace TextEncodingDetector
