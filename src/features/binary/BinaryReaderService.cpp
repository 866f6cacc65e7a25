/*
 * Reads a window of a regular file and turns raw bytes into what a binary view shows: file kind,
 * hex dump, printable strings and numeric values. readChunk is the only function here that touches
 * the file system, and it reports trouble inside its result. The others work on a byte view they
 * are given and keep no state between calls. Where they name positions, they add the caller's base
 * offset to an index in that view, so the results are file offsets. The signature tables are tried
 * in a fixed order and the first match wins.
 */
#include "features/binary/BinaryReaderService.h"

#include "platform/RegularFile.h"

#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace BinaryReaderService {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Enough for every test below; the one that needs most asks for 16 bytes.
constexpr qsizetype kHeadLength = 32;

// The data stays empty. The size still matters to the caller, which derives its page count from
// it: 0 stands for a file whose bytes cannot be shown at all.
ChunkReadResult chunkFailure(const QString &message, qint64 totalSize)
{
    ChunkReadResult result;
    result.totalSize = totalSize;
    result.errorMessage = message;
    return result;
}

// Takes the error number by value, so calls made while the text is built cannot change it.
QString readFailure(int error)
{
    return QStringLiteral("读取失败: ") + QString::fromLocal8Bit(std::strerror(error));
}

// Space counts as printable; tab, line breaks, DEL and every byte from 0x80 up do not. Those end a
// run in extractStrings and appear as a dot in the dump.
bool isPrintable(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

// "%08X": upper-case hex, at least eight digits, more for offsets of 4 GiB or more.
void appendOffset(QByteArray &out, qint64 offset)
{
    // Unsigned, so the shift brings in zeros and the loop ends after at most 16 digits, the size
    // of the buffer.
    quint64 value = quint64(offset);
    char digits[16];
    int count = 0;
    // Digits come out lowest first, and the body runs once even for 0. For 0x1F3 the buffer holds
    // 3, F, 1; five zeros are written, then the buffer backwards, giving 000001F3.
    do {
        digits[count++] = kHexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int pad = count; pad < 8; ++pad)
        out.append('0');
    while (count > 0)
        out.append(digits[--count]);
}

// A random identifier from the fast generator: a page has up to 500 strings, each with its own.
QUuid newId()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    QUuid id;
    id.data1 = words[0];
    id.data2 = quint16(words[1]);
    id.data3 = quint16(((words[1] >> 16) & 0x0FFF) | 0x4000); // version 4
    // Fills the eight bytes of data4 from the last two words; the line after it then overwrites
    // the top two bits of the first one.
    std::memcpy(id.data4, &words[2], sizeof id.data4);
    id.data4[0] = uchar((id.data4[0] & 0x3F) | 0x80); // variant
    return id;
}

struct SignatureRow
{
    const char *magic; // bytes that begin the head; empty for a row tested otherwise
    // Given explicitly because a magic may hold a zero byte: "\0asm" would measure 0 with strlen.
    int magicLength;
    const char *name;
    const char *category;
    // Null marks the GIF row, whose text gifDescription builds from the head.
    const char *description;
    const char *signatureHex;
};

// Each call makes a new identifier, so two detections of the same kind do not share one.
FileSignatureInfo info(
    const char *name, const char *category, const QString &description, const char *signatureHex)
{
    return { newId(), QString::fromUtf8(name), QString::fromUtf8(category), description,
        QString::fromUtf8(signatureHex) };
}

FileSignatureInfo info(const SignatureRow &row)
{
    return info(row.name, row.category, QString::fromUtf8(row.description), row.signatureHex);
}

// The length test comes first, so a head shorter than the magic is a plain mismatch and memcmp
// stays inside the data.
bool begins(QByteArrayView head, const char *magic, int length)
{
    return head.size() >= length && std::memcmp(head.data(), magic, size_t(length)) == 0;
}

// Rows 1 to 11 and 17 to 24 compare the head's first bytes alone.
constexpr SignatureRow kLeadingRows[] = {
    { "\x89PNG\r\n\x1A\n", 8, "PNG 图像", "图像", "Portable Network Graphics 栅格图像",
        "89 50 4E 47 0D 0A 1A 0A" },
    { "\xFF\xD8\xFF", 3, "JPEG 图像", "图像", "Joint Photographic Experts Group 照片", "FF D8 FF" },
    { "GIF8", 4, "GIF 动图", "图像", nullptr, "47 49 46 38" },
    { "%PDF", 4, "PDF 文档", "文档", "Adobe 便携式文档格式", "25 50 44 46" },
    { "PK\x03\x04", 4, "ZIP 压缩归档 / Office 包", "压缩/归档",
        "ZIP 格式归档 (包含 docx, xlsx, jar, apk 等)", "50 4B 03 04" },
    { "\xCF\xFA\xED\xFE", 4, "Mach-O 64位 (ARM64/x86_64)", "macOS 可执行/库",
        "Apple 平台 64 位原生二进制镜像 (小端)", "CF FA ED FE" },
    { "\xFE\xED\xFA\xCF", 4, "Mach-O 64位 (大端)", "macOS 可执行/库",
        "Apple 平台 64 位原生二进制镜像 (大端)", "FE ED FA CF" },
    { "\xCE\xFA\xED\xFE", 4, "Mach-O 32位", "macOS 二进制", "Apple 平台 32 位二进制镜像",
        "CE FA ED FE" },
    { "\xFE\xED\xFA\xCE", 4, "Mach-O 32位", "macOS 二进制", "Apple 平台 32 位二进制镜像",
        "CE FA ED FE" },
    { "\xCA\xFE\xBA\xBE", 4, "Mach-O 通用二进制 / Java 字节码", "通用二进制",
        "macOS Universal Fat Binary 或 Java Class 编译字节码", "CA FE BA BE" },
    { "\x7F"
      "ELF",
        4, "ELF 二进制", "Linux 可执行", "Executable and Linkable Format 二进制程序",
        "7F 45 4C 46" },
    { "MZ", 2, "PE / MZ 可执行", "Windows 可执行",
        "DOS MZ / Windows 可执行程序或动态链接库 (EXE/DLL)", "4D 5A" },
};

// Compared at offset 8, after "RIFF" and the four size bytes, to tell which form the container
// holds.
constexpr SignatureRow kRiffRows[] = {
    { "AVI ", 4, "AVI 视频", "视频", "Audio Video Interleaved 容器", "52 49 46 46 (AVI)" },
    { "WAVE", 4, "WAV 音频", "音频", "RIFF 格式 Waveform 音频文件", "52 49 46 46 (WAVE)" },
    { "WEBP", 4, "WebP 图像", "图像", "Google WebP 高压缩率图像", "52 49 46 46 (WEBP)" },
};

// Tried after the SQLite, RIFF and "ftyp" tests, again from the first byte.
constexpr SignatureRow kLaterRows[] = {
    { "7z\xBC\xAF\x27\x1C", 6, "7-Zip 压缩包", "压缩/归档", "7z 高压缩比归档格式",
        "37 7A BC AF 27 1C" },
    { "Rar!\x1A\x07", 6, "RAR 压缩包", "压缩/归档", "WinRAR 归档格式", "52 61 72 21 1A 07" },
    { "\x1F\x8B", 2, "GZIP 压缩文件", "压缩", "GNU zip 压缩数据流", "1F 8B" },
    { "BZh", 3, "BZIP2 压缩文件", "压缩", "bzip2 压缩归档", "42 5A 68" },
    { "\0asm", 4, "WebAssembly 二进制", "可执行代码", "Wasm 模块二进制格式", "00 61 73 6D" },
    { "ID3", 3, "MP3 音频 (含 ID3 标签)", "音频", "MPEG Audio Layer III 音频流", "49 44 33" },
    { "fLaC", 4, "FLAC 无损音频", "音频", "Free Lossless Audio Codec", "66 4C 61 43" },
    { "\xEF\xBB\xBF", 3, "UTF-8 带 BOM 文本", "纯文本", "Unicode UTF-8 编码字节顺序标记",
        "EF BB BF" },
};

// Bytes 3 to 5 hold the version, so "GIF89a" yields "(GIF89a)". A head under six bytes, or one
// with a non-ASCII byte there, yields "(GIF)".
QString gifDescription(QByteArrayView head)
{
    QString version;
    if (head.size() >= 6) {
        const QByteArrayView bytes = head.sliced(3, 3);
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
            version = QString::fromLatin1(bytes);
    }
    return QStringLiteral("Graphics Interchange Format (GIF") + version + u')';
}

// Builds the number from single bytes, so neither the host's byte order nor the alignment of the
// pointer matters. The caller must make sure that sizeof(Value) bytes are there. FE FF becomes
// 0xFFFE, which is -2 as a qint16.
template<typename Value> Value readLittle(const uchar *bytes)
{
    using Unsigned = std::make_unsigned_t<Value>;
    // The shifting is done in the unsigned type and only the finished pattern is turned into the
    // signed one.
    Unsigned value = 0;
    for (size_t i = sizeof(Value); i-- > 0;)
        value = Unsigned((value << 8) | bytes[i]);
    return Value(value);
}

// The first byte ends up highest: 12 34 reads as 0x1234, where readLittle gives 0x3412.
template<typename Value> Value readBig(const uchar *bytes)
{
    using Unsigned = std::make_unsigned_t<Value>;
    Unsigned value = 0;
    for (size_t i = 0; i < sizeof(Value); ++i)
        value = Unsigned((value << 8) | bytes[i]);
    return Value(value);
}

} // namespace

ChunkReadResult readChunk(const QString &path, qint64 offset, qint64 length)
{
    const RegularFile::Status status = RegularFile::status(path);
    if (!status.exists)
        return chunkFailure(QStringLiteral("无法获取文件属性"), 0);
    // A FIFO, device or folder has no bytes of its own to show: said at once, never opened.
    if (!status.isRegularFile)
        return chunkFailure(RegularFile::notRegularFileText(), 0);
    const qint64 size = status.size;
    // An empty file is no error.
    if (size < 1)
        return {};

    // Opened as a regular file: one put in the file's place since the stat is refused.
    const RegularFile::OpenedDescriptor file = RegularFile::openDescriptor(path);
    if (!file.descriptor) {
        // Two kinds of failure: the path no longer names a regular file, so its earlier size means
        // nothing and 0 is reported; or it could not be opened, and the known size is kept.
        return chunkFailure(file.error == RegularFile::notRegularFileText()
                ? file.error
                : QStringLiteral("无法打开文件句柄"),
            file.error == RegularFile::notRegularFileText() ? 0 : size);
    }

    // Brings the window inside the file. With 10000 bytes, offset 8192 and length 4096, the start
    // is 8192 and the count 1808. An offset past the end gives a count of 0, and a negative one
    // starts at 0.
    const qint64 start = std::max<qint64>(std::min(offset, size), 0);
    const qint64 count = std::min(size - start, length);
    ChunkReadResult result;
    result.totalSize = size;
    // Past the end the result has the size but no data and no error; from that size loadPage sees
    // that the page no longer exists.
    if (count < 1)
        return result;

    // Left uninitialized for speed: each byte is either written by pread or cut off by the
    // truncate below.
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    qint64 filled = 0;
    // pread may return fewer bytes than asked for, so the loop goes on from where the last call
    // stopped. It takes the position as an argument and does not move the descriptor's own.
    while (filled < count) {
        const ssize_t read = ::pread(file.descriptor.get(), bytes.data() + filled,
            size_t(count - filled), off_t(start + filled));
        if (read < 0) {
            // A signal interrupted the call before it read anything; the same range is asked for
            // again.
            if (errno == EINTR)
                continue;
            // Bytes read before the error are dropped, so a result with an error never carries
            // part of a page.
            return chunkFailure(readFailure(errno), size);
        }
        if (read == 0)
            break; // the file shrank since its size was read
        filled += read;
    }
    bytes.truncate(qsizetype(filled));
    result.data = std::move(bytes);
    return result;
}

// Returns nullopt for empty data and for bytes that fit no row. The data must start at the
// beginning of the file for the answer to mean anything, which is why the model calls this for
// page 1 only.
std::optional<FileSignatureInfo> detectSignature(QByteArrayView data)
{
    if (data.isEmpty())
        return std::nullopt;
    const QByteArrayView head = data.first(std::min(data.size(), kHeadLength));

    for (const SignatureRow &row : kLeadingRows) {
        if (!begins(head, row.magic, row.magicLength))
            continue;
        if (!row.description)
            return info(row.name, row.category, gifDescription(head), row.signatureHex);
        return info(row);
    }
    // The view of the literal leaves out its closing zero, so 15 bytes are compared.
    if (head.size() >= 16 && head.first(15) == QByteArrayView("SQLite format 3"))
        return info("SQLite 数据库", "数据库", QStringLiteral("SQLite 3 数据库本地存储文件"),
            "53 51 4C 69 74 65...");
    // Twelve bytes are needed because the form name takes up bytes 8 to 11. A RIFF file of another
    // form falls through to the later tests.
    if (head.size() >= 12 && begins(head, "RIFF", 4)) {
        for (const SignatureRow &row : kRiffRows) {
            if (begins(head.sliced(8), row.magic, row.magicLength))
                return info(row);
        }
    }
    // The mark sits at offset 4, after the four-byte size of the first box.
    if (head.size() >= 8 && head.sliced(4, 4) == QByteArrayView("ftyp"))
        return info("MP4 / QuickTime 媒体", "视频/音频",
            QStringLiteral("ISO Base Media File Format (MP4/MOV)"), "ftyp");
    for (const SignatureRow &row : kLaterRows) {
        if (begins(head, row.magic, row.magicLength))
            return info(row);
    }
    return std::nullopt;
}

QString hexDump(QByteArrayView data, qint64 baseOffset, int bytesPerLine)
{
    // A line width below 1 would keep the loops from advancing.
    if (data.isEmpty() || bytesPerLine < 1)
        return {};
    // The width of the hex column: three characters a byte, and one more for the gap after the 8th
    // byte. At 16 bytes that is 49, of which a full line writes 48, so at least one padding space
    // always follows.
    const qsizetype width = 3 * qsizetype(bytesPerLine) + (bytesPerLine > 8 ? 1 : 0);
    // Written in place into a buffer of the exact size: the dump of a page is on the main thread.
    qsizetype total = 0;
    for (qsizetype lineStart = 0; lineStart < data.size(); lineStart += bytesPerLine) {
        const qsizetype count = std::min<qsizetype>(bytesPerLine, data.size() - lineStart);
        // Must match the writing loop character for character, because the cursor is never checked
        // against the end. A full line of 16 takes 8 + 2 + 49 + 2 + 16 + 2 = 79 characters while
        // its offset has eight digits.
        total += hexOffset(baseOffset + lineStart).size() + 2 + width + 2 + count + 2;
    }
    QString out(total, Qt::Uninitialized);
    // A QChar is one 16-bit unit, so the string's buffer can be filled as char16_t.
    char16_t *cursor = reinterpret_cast<char16_t *>(out.data());
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    QByteArray offset;
    for (qsizetype lineStart = 0; lineStart < data.size(); lineStart += bytesPerLine) {
        const qsizetype count = std::min<qsizetype>(bytesPerLine, data.size() - lineStart);
        // appendOffset adds to what is there, so the buffer is emptied for each line while its
        // memory can be reused.
        offset.clear();
        appendOffset(offset, baseOffset + lineStart);
        for (char digit : std::as_const(offset))
            *cursor++ = char16_t(digit);
        *cursor++ = u' ';
        *cursor++ = u' ';
        char16_t *column = cursor;
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                *cursor++ = u' ';
            if (i == 8)
                *cursor++ = u' '; // the empty piece after the 8th byte
            const uchar byte = bytes[lineStart + i];
            *cursor++ = char16_t(kHexDigits[byte >> 4]);
            *cursor++ = char16_t(kHexDigits[byte & 0xF]);
        }
        // Pads a short last line to the full column width, so its text part lines up with the
        // lines above.
        while (cursor - column < width)
            *cursor++ = u' ';
        *cursor++ = u' ';
        *cursor++ = u'|';
        for (qsizetype i = 0; i < count; ++i) {
            const uchar byte = bytes[lineStart + i];
            *cursor++ = isPrintable(byte) ? char16_t(byte) : u'.';
        }
        *cursor++ = u'|';
        *cursor++ = u'\n';
    }
    return out;
}

QList<ExtractedStringItem> extractStrings(
    QByteArrayView data, qint64 baseOffset, int minLength, int maxCount)
{
    QList<ExtractedStringItem> items;
    // The index where the current printable run began, or -1 outside a run.
    qsizetype runStart = -1;
    // Closes the run before end, keeps it if it is long enough, and resets the start. With a
    // minimum of 4, the bytes "ab", 0, "test", 0 give one item, "test", at base offset + 3.
    const auto take = [&](qsizetype end) {
        const qsizetype length = end - runStart;
        // The first test is needed: with a start of -1 the length would come out as end + 1 and
        // could pass the minimum.
        if (runStart >= 0 && length >= minLength) {
            items.append({ newId(), baseOffset + runStart, int(length),
                QString::fromLatin1(data.sliced(runStart, length)) });
        }
        runStart = -1;
    };
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (isPrintable(uchar(data[i]))) {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        take(i);
        // The limit is looked at after each closed run, so the scan stops as soon as the list is
        // full.
        if (items.size() >= maxCount)
            return items;
    }
    // A run that reaches the end of the data has no byte after it to close it.
    take(data.size());
    return items;
}

std::optional<BinaryInspectorValues> inspectorValues(
    QByteArrayView data, qsizetype index, qint64 baseOffset)
{
    if (index < 0 || index >= data.size())
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(data.data()) + index;
    const uchar byte = bytes[0];
    // Counts the selected byte itself. Wider values are read only when enough bytes remain in this
    // page; on its last byte only the 8-bit values are filled in.
    const qsizetype left = data.size() - index;

    BinaryInspectorValues values;
    values.offset = baseOffset + index;
    const char pair[2] = { kHexDigits[byte >> 4], kHexDigits[byte & 0xF] };
    // The pair has no closing zero, so its length is passed along.
    values.byteHex = QString::fromLatin1(pair, 2);
    values.byteDec = byte;
    // Eight binary digits with leading zeros: 0x4D shows as 01001101.
    values.byteBinary = QStringLiteral("%1").arg(uint(byte), 8, 2, QLatin1Char('0'));
    values.asciiChar = isPrintable(byte) ? QString(QLatin1Char(char(byte))) : QStringLiteral("·");
    // The same bits read as signed: 0xFF is -1 here and 255 in the unsigned field.
    values.int8Val = qint8(byte);
    values.uint8Val = byte;
    if (left >= 2) {
        values.width16 = BinaryInspectorValues::Width16 { readLittle<qint16>(bytes),
            readBig<qint16>(bytes), readLittle<quint16>(bytes), readBig<quint16>(bytes) };
    }
    if (left >= 4) {
        // The floats reuse the bit pattern of the unsigned number instead of converting its value:
        // 00 00 80 3F read as little-endian is 0x3F800000, which is 1.0.
        values.width32 = BinaryInspectorValues::Width32 { readLittle<qint32>(bytes),
            readBig<qint32>(bytes), readLittle<quint32>(bytes), readBig<quint32>(bytes),
            std::bit_cast<float>(readLittle<quint32>(bytes)),
            std::bit_cast<float>(readBig<quint32>(bytes)) };
    }
    if (left >= 8) {
        values.width64 = BinaryInspectorValues::Width64 { readLittle<qint64>(bytes),
            readBig<qint64>(bytes), readLittle<quint64>(bytes), readBig<quint64>(bytes),
            std::bit_cast<double>(readLittle<quint64>(bytes)),
            std::bit_cast<double>(readBig<quint64>(bytes)) };
    }
    return values;
}

// Gives the digits without a prefix: 4096 becomes 00001000. hexDump relies on its length being
// that of appendOffset's output.
QString hexOffset(qint64 offset)
{
    QByteArray text;
    appendOffset(text, offset);
    return QString::fromLatin1(text);
}

// One two-digit string per byte, in the same order, so a list index is also a byte index.
QStringList hexByteStrings(QByteArrayView data)
{
    QStringList pieces;
    pieces.reserve(data.size());
    for (char c : data) {
        const uchar byte = uchar(c);
        const char pair[2] = { kHexDigits[byte >> 4], kHexDigits[byte & 0xF] };
        pieces.append(QString::fromLatin1(pair, 2));
    }
    return pieces;
}

// Keeps the length, with a dot for each unprintable byte, so position i in the text still stands
// for byte i of the data.
QByteArray printableBytes(QByteArrayView data)
{
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = isPrintable(uchar(data[i])) ? data[i] : '.';
    return out;
}

} // namespace BinaryReaderService
