/*
 * Reads a bounded beginning of one file into text and facts about it, and hands paths to the file
 * manager. readFile goes from the byte read, through the cut at a line end and the line count, to
 * one of two decoders: the chosen encoding or detection. Failed reads leave through failure, so an
 * unset error is what marks a success. No state is kept between calls. The two file manager
 * functions expand "~" themselves, while readFile takes its path as given.
 */
#include "features/quickview/QuickFileReaderService.h"

#include "core/text/BoundedFileRead.h"
#include "core/text/TextEncodingDetector.h"
#include "platform/FileManager.h"
#include "platform/RegularFile.h"
#include "platform/TildePath.h"

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace QuickFileReaderService {

namespace {

// Content, line count and encoding keep their defaults, so a failed result carries just the
// message and, where it is known, the size.
QuickFileReadResult failure(const QString &message, qint64 totalSize = 0)
{
    QuickFileReadResult result;
    result.error = message;
    result.totalSizeBytes = totalSize;
    return result;
}

// stat follows links, so a link whose target is gone counts as not existing.
bool exists(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(path.toLocal8Bit().constData(), &status) == 0;
}

} // namespace

qint64 countLines(QByteArrayView bytes)
{
    // back() below needs at least one byte, so empty input has to leave here.
    if (bytes.isEmpty())
        return 0;
    const qint64 lineFeeds = std::count(bytes.begin(), bytes.end(), '\n');
    // "a\nb" has one line feed and an open last line, 1 + 1 = 2; "a\nb\n" gives 2 + 0 = 2 as well.
    return lineFeeds + (bytes.back() != '\n' ? 1 : 0);
}

QuickFileReadResult readFile(
    const QString &path, qint64 limit, const std::optional<TextEncoding> &encoding)
{
    // A negative limit reads as 0.
    limit = std::max<qint64>(limit, 0);
    BoundedFileRead::Result read = BoundedFileRead::read(path, limit);
    switch (read.status) {
    case BoundedFileRead::Status::ok:
        break;
    case BoundedFileRead::Status::missing:
        return failure(QStringLiteral("指定文件不存在或路径无效"));
    case BoundedFileRead::Status::openFailed:
    case BoundedFileRead::Status::readFailed:
        return failure(
            QStringLiteral("读取文件失败: ") + BoundedFileRead::systemErrorText(read.systemError),
            read.fileSize);
    case BoundedFileRead::Status::notReadable:
        return failure(QStringLiteral("读取文件失败: ") + RegularFile::notRegularFileText());
    }
    const qint64 totalSize = read.fileSize;
    QByteArray bytes = std::move(read.bytes);
    const bool isTruncated = read.isTruncated;
    if (isTruncated) {
        // For the bytes "ab\ncd\nef" the last line feed is at 5, so "ab\ncd" stays and counts as 2
        // lines. Without a line feed the bytes stay whole.
        const qsizetype lastLineFeed = bytes.lastIndexOf('\n');
        if (lastLineFeed >= 0)
            bytes.truncate(lastLineFeed);
    }

    QuickFileReadResult result;
    result.isTruncated = isTruncated;
    result.totalSizeBytes = totalSize;
    result.lineCount = countLines(bytes);
    // An encoding that is given but not valid is treated like none and goes to detection.
    if (encoding && encoding->isValid()) {
        // A chosen encoding always decodes: what it cannot read shows as U+FFFD. A cut read
        // loses its partial last line here too, as detection has it.
        const QByteArrayView shown
            = isTruncated ? TextEncodingDetector::trimToLastLineBreak(bytes) : bytes;
        // A byte order mark is taken off before decoding, but it does not overrule the choice: the
        // rest is still decoded as *encoding.
        const auto marked = TextEncodingDetector::detectBOM(shown);
        TextEncodingDetector::ReplacedText text
            = TextEncodingDetector::decodeWithReplacement(marked ? marked->rest : shown, *encoding);
        result.content = std::move(text.text);
        result.replacements = text.replacements;
        result.encoding = *encoding;
        result.encodingName = TextEncodingDetector::displayName(*encoding);
        return result;
    }
    // A cut read loses its partial last line to detection as well (lineCount keeps it).
    TextEncodingDetector::DetectionResult detected
        = TextEncodingDetector::detect(bytes, path, isTruncated);
    result.content = std::move(detected.text);
    result.replacements = detected.replacements;
    result.encoding = detected.encoding;
    result.encodingName = detected.encodingName;
    return result;
}

void revealInFileManager(const QString &path, std::function<void(bool shown)> answered)
{
    const QString expanded = TildePath::expand(path);
    const QString folder = QFileInfo(expanded).absolutePath();
    if (exists(expanded)) {
        FileManager::revealItemAnswered(expanded, folder, std::move(answered));
        return;
    }
    // The file is gone: its folder is opened, and only a failure is said.
    if (exists(folder) && !FileManager::openFolder(folder) && answered)
        answered(false);
}

void openContainingFolder(const QString &path)
{
    const QString folder = QFileInfo(TildePath::expand(path)).absolutePath();
    if (exists(folder))
        FileManager::openFolder(folder);
}

} // namespace QuickFileReaderService
