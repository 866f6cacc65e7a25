/*
 * Reads the first bytes of a file and turns them into text, lines and counts. loadTextPreview
 * tries the caller's encoding through decodeIn and otherwise takes what the detector found. Either
 * branch sets content, encoding and encodingName together, and the lines and counts are then
 * derived from content. A failed read leaves before any decoding, with the fixed result of
 * unreadable().
 */
#include "core/text/TextPreview.h"

#include "core/text/BoundedFileRead.h"
#include "core/text/Graphemes.h"
#include "core/text/TextEncodingDetector.h"

TextPreviewResult TextPreviewResult::unreadable()
{
    TextPreviewResult result;
    result.content = QStringLiteral("无法读取文件内容");
    result.lines = QStringList { result.content };
    result.encodingName = QStringLiteral("未知");
    result.lineCount = 1;
    // The length of the message above, written by hand: the two must change together.
    result.charCount = 8;
    return result;
}

namespace {

std::optional<QString> decodeIn(
    QByteArrayView bytes, bool isTruncated, const TextEncoding &encoding)
{
    const QByteArrayView trimmed
        = isTruncated ? TextEncodingDetector::trimToLastLineBreak(bytes) : bytes;
    if (const auto marked = TextEncodingDetector::detectBOM(trimmed)) {
        // When the bytes after the mark do not decode, the trimmed bytes are tried once more with
        // the mark still in them.
        if (auto text = TextEncodingDetector::decodeRead(marked->rest, encoding, isTruncated))
            return text;
    }
    return TextEncodingDetector::decodeRead(trimmed, encoding, isTruncated);
}

} // namespace

TextPreviewResult loadTextPreview(
    const QString &path, qint64 maxBytes, const std::optional<TextEncoding> &encoding)
{
    const BoundedFileRead::Result read = BoundedFileRead::read(path, maxBytes);
    if (read.status != BoundedFileRead::Status::ok || !read.isRegularFile)
        return TextPreviewResult::unreadable();
    TextPreviewResult result;
    result.isTruncated = read.isTruncated;
    std::optional<QString> decoded;
    if (encoding && encoding->isValid())
        decoded = decodeIn(read.bytes, read.isTruncated, *encoding);
    if (decoded) {
        result.content = std::move(*decoded);
        result.encoding = *encoding;
        result.encodingName = TextEncodingDetector::displayName(*encoding);
    } else {
        TextEncodingDetector::DetectionResult detected
            = TextEncodingDetector::detect(read.bytes, path, read.isTruncated);
        result.content = std::move(detected.text);
        result.encoding = detected.encoding;
        result.encodingName = detected.encodingName;
    }
    // Empty parts are kept, so "a\n" gives two lines and an empty file gives one empty line, never
    // zero.
    result.lines = result.content.split(QLatin1Char('\n'));
    result.lineCount = result.lines.size();
    result.charCount = Graphemes::count(result.content);
    return result;
}
