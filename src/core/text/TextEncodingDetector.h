#pragma once

#include "core/text/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Turns the bytes of a text file into text and names the encoding it used. Detection never
// fails: a chain of tests runs in a fixed order and the first that yields text wins: byte order
// mark, the file's encoding attribute, a charset the text declares (UTF-16 and UTF-32 not over
// ASCII text), UTF-8 (also a long UTF-8 text with a stray bad byte),
// GB18030, Big5, Shift-JIS, EUC-KR, UTF-16 without a mark, Windows-1252, ISO Latin 1, and last
// anything as UTF-8 with replacement characters. Decoding in an encoding succeeds only when every
// byte is valid and assigned there; only bytes that are the beginning of a longer file may end in
// a cut character, which is then left out. The text and quick-view previews read through detect(),
// so one file reads the same in both; the encoding menus lead to another. Every function is a plain
// function of its arguments, safe to call on any thread.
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

// Detection still takes a text as UTF-8 when at most one byte in this many is not (each bad
// sequence counted once) and it holds at least as many characters outside ASCII, in valid UTF-8,
// as bad sequences: one stray byte does not turn a long UTF-8 text into another encoding, while a
// text in another encoding, whose characters are hardly ever valid UTF-8, is not taken for one.
inline constexpr qint64 kUtf8ToleranceBytes = 10000;

enum class ByteOrderMark { utf8, utf32BE, utf32LE, utf16BE, utf16LE };

struct MarkedBytes
{
    ByteOrderMark mark;
    QByteArrayView rest; // the bytes after the mark
};

// path: the file the bytes come from (its encoding attribute is read), empty for none.
// isTruncated: the bytes are the beginning of a longer file; without it they are the whole file,
// and its last bytes are never dropped as a cut character.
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
// What a replacing UTF-8 decoding of the bytes counts, found without decoding them: its bad
// sequences (each maximal part of an ill-formed sequence once, as ICU replaces them) and the
// characters outside ASCII that decode (U+FFFD left out, a character beyond U+FFFF once).
struct Utf8Tally
{
    qint64 bad = 0;
    qint64 nonAscii = 0;
};
Utf8Tally tallyUtf8(QByteArrayView bytes);
// Whether bytes with this tally are few enough bad sequences away from UTF-8 to be read as UTF-8.
bool isMostlyUtf8(const Utf8Tally &tally, qsizetype byteCount);
// The bytes as UTF-8, their bad sequences shown as U+FFFD, when isMostlyUtf8 holds for them;
// nothing otherwise. Text in another encoding is turned away after a part of it, undecoded.
std::optional<ReplacedText> decodeMostlyUtf8(QByteArrayView bytes);
// decode(), and when the bytes end inside a character of the encoding (a proper beginning of one
// of its sequences, as a read that stopped there leaves), the text before that character. Bytes
// that begin no character of the encoding are never dropped, and at least one byte is decoded:
// a single byte, or bytes that are one cut character alone, give nothing.
std::optional<QString> decodeAllowingCutTail(QByteArrayView bytes, const TextEncoding &encoding);
// Bytes read from a file: decodeAllowingCutTail() when the read stopped before the end of the
// file (isTruncated), decode() when they are the whole file, whose last bytes are never a cut
// character.
std::optional<QString> decodeRead(
    QByteArrayView bytes, const TextEncoding &encoding, bool isTruncated);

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

// UTF-16 without a mark, told by the zero bytes among the first 64. isTruncated: the bytes are
// the beginning of a longer file, and may end inside a character.
std::optional<DetectionResult> detectUTF16WithoutBOM(
    QByteArrayView bytes, bool isTruncated = false);

// The script name of an encoding of the option table ("简体中文", "Unicode", "西欧"); the IANA
// name of any other ("UTF-32BE", "KOI8-R").
QString displayName(const TextEncoding &encoding);

} // namespace TextEncodingDetector
