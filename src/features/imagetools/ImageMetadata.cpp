/*
 * Moves a photo's EXIF block from a source file into a freshly encoded image. readExif recognises
 * the container by its first bytes and cuts the block out, uprightExif rewrites its orientation
 * through libexif, and withExif puts it into the new bytes in the way the target format stores it.
 * Between these steps the block travels bare, starting at its TIFF header without the "Exif"
 * prefix, and an empty array means there is no metadata. When a block can't be placed, the encoded
 * image comes back unchanged, so a metadata problem doesn't cost the picture.
 */
#include "features/imagetools/ImageMetadata.h"

#include "platform/LibExif.h"
#include "platform/LibHeif.h"
#include "platform/LibTiff.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The length is given because the text holds two NUL bytes; built from the plain literal it would
// end after "Exif". The prefix is stripped on reading and put back for JPEG segments and for
// libexif.
const QByteArray kExifHeader("Exif\0\0", 6);
// Metadata sits in the first part of a file; a photo's EXIF block is at most 64 KB.
constexpr qint64 kHeadBytes = 4 * 1024 * 1024;

// The two byte orders a TIFF header can announce, little-endian "II" and big-endian "MM", each
// with the number 42 in that order. Both literals hold a NUL, hence the explicit lengths.
bool isTiffHeader(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4));
}

// Walks the segments behind the two-byte start marker until the EXIF one turns up. A segment is
// FF, the marker, a big-endian length and the body.
QByteArray fromJpeg(const QByteArray &bytes)
{
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && uchar(bytes.at(at)) == 0xFF) {
        const uchar marker = uchar(bytes.at(at + 1));
        if (marker == 0xDA || marker == 0xD9) // the scan: no more headers
            break;
        // The length counts its own two bytes but not the marker. With length 16 at offset 2, the
        // body is the 14 bytes from offset 6 and the next marker is at 18. A value below 2, or a
        // segment running past the bytes read, ends the walk.
        const int length = qFromBigEndian<quint16>(bytes.constData() + at + 2);
        if (length < 2 || at + 2 + length > bytes.size())
            break;
        const QByteArray body = bytes.mid(at + 4, length - 2);
        // The same marker also carries other data such as XMP, so the prefix decides, and a
        // segment without it is stepped over.
        if (marker == 0xE1 && body.startsWith(kExifHeader))
            return body.mid(kExifHeader.size());
        at += 2 + length;
    }
    return {};
}

// Walks the chunks behind the 8-byte signature. A chunk is a big-endian length, four type letters,
// the data and a CRC, so it takes 12 bytes more than its length says.
QByteArray fromPng(const QByteArray &bytes)
{
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        // The length is widened to 64 bits so that a huge value can't wrap the sum and pass the
        // check. This also keeps the 32-bit step at the end of the loop from wrapping.
        if (type == "IDAT" || type == "IEND" || at + 12 + qint64(length) > bytes.size())
            break;
        if (type == "eXIf")
            return bytes.mid(at + 8, length);
        at += 12 + length;
    }
    return {};
}

// Walks the RIFF chunks behind the 12-byte file header; the lengths here are little-endian.
QByteArray fromWebp(const QByteArray &bytes)
{
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (at + 8 + qint64(length) > bytes.size())
            break;
        if (bytes.mid(at, 4) == "EXIF") {
            // The chunk may hold the block with or without the prefix; both come out starting at
            // the TIFF header.
            const QByteArray body = bytes.mid(at + 8, length);
            return body.startsWith(kExifHeader) ? body.mid(kExifHeader.size()) : body;
        }
        // RIFF pads a chunk to an even size without counting the pad byte: a length of 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    return {};
}

// Asks libheif for the primary image's first "Exif" block. Failures leave the result empty and
// fall through to the one place where the handle and the context are released.
QByteArray fromHeif(QIODevice &device)
{
    const LibHeif::Functions *heif = LibHeif::functions();
    if (!heif)
        return {};
    // The file opened once is read, never its path again.
    LibHeif::DeviceSource source;
    // Declared after the source, which therefore still exists when the context is freed at the
    // end.
    heif_context *context = heif->contextAlloc();
    heif_image_handle *handle = nullptr;
    QByteArray exif;
    if (context && LibHeif::readFromDevice(*heif, context, source, device).code == heif_error_Ok
        && heif->primaryImageHandle(context, &handle).code == heif_error_Ok) {
        const int count = heif->metadataBlockCount(handle, "Exif");
        std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
        if (count > 0 && heif->metadataBlockIds(handle, "Exif", ids.data(), count) > 0) {
            QByteArray block(qsizetype(heif->metadataSize(handle, ids.front())), Qt::Uninitialized);
            // The block starts with the offset of the TIFF header behind these four bytes.
            if (block.size() > 4
                && heif->metadata(handle, ids.front(), block.data()).code == heif_error_Ok) {
                // The offset counts from behind its own four bytes. With 6, as when the "Exif"
                // prefix stands in between, the TIFF header is at byte 10 of the block. The size
                // test above keeps the subtraction below from going under zero, and the comparison
                // leaves at least one byte to return.
                const quint32 offset = qFromBigEndian<quint32>(block.constData());
                if (offset < quint32(block.size() - 4))
                    exif = block.mid(4 + offset);
            }
        }
    }
    if (handle)
        heif->handleRelease(handle);
    if (context)
        heif->contextFree(context);
    return exif;
}

// The checksum PNG puts behind each chunk, taken a byte at a time from a table. The table is built
// on the first call and kept, and C++ makes that initialisation happen once even with several
// threads.
quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> made {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ uchar(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its lengths and checksums in this order.
QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// RIFF stores its chunk sizes in this order.
QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Inserts the block as one segment of its own. A block that doesn't fit, or bytes that don't begin
// as a JPEG, give the input back.
QByteArray jpegWithExif(const QByteArray &jpeg, const QByteArray &exif)
{
    // The 16-bit length covers itself and the prefix, which leaves 65535 - 8 = 65527 bytes for the
    // block.
    const qsizetype length = 2 + kExifHeader.size() + exif.size();
    if (length > 0xFFFF || !jpeg.startsWith("\xFF\xD8"))
        return jpeg;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(kExifHeader).append(exif);
    // After the JFIF segment when there is one, else right after the start of the image.
    qsizetype at = 2;
    // The JFIF length sits at offset 4 and counts itself, so a length of 16 puts the new segment
    // at offset 20, directly behind.
    if (jpeg.size() > 6 && uchar(jpeg.at(2)) == 0xFF && uchar(jpeg.at(3)) == 0xE0)
        at = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    if (at > jpeg.size())
        return jpeg;
    QByteArray out = jpeg;
    out.insert(at, segment);
    return out;
}

QByteArray pngWithExif(const QByteArray &png, const QByteArray &exif)
{
    // Before the first image data chunk.
    qsizetype at = 8;
    while (at + 12 <= png.size() && png.mid(at + 4, 4) != "IDAT")
        at += 12 + qFromBigEndian<quint32>(png.constData() + at);
    // No image data chunk was found, so there is no known place to insert at.
    if (at + 12 > png.size())
        return png;
    // The checksum covers the type letters and the data but not the length, so these two are
    // joined first.
    const QByteArray typed = QByteArray("eXIf") + exif;
    QByteArray out = png;
    out.insert(at, bigEndian32(quint32(exif.size())) + typed + bigEndian32(crc32(typed)));
    return out;
}

// A WebP in the extended layout (VP8X first) with an EXIF chunk at its end.
QByteArray webpWithExif(const QByteArray &webp, const QByteArray &exif)
{
    // With 30 bytes in all, at least 18 follow the file header, enough for the fixed offsets read
    // and written below.
    if (webp.size() < 30 || !webp.startsWith("RIFF") || webp.mid(8, 4) != "WEBP")
        return webp;
    QByteArray body = webp.mid(12);
    const QByteArray first = body.left(4);
    if (first == "VP8X") {
        // The first payload byte of VP8X holds the feature flags; 0x08 announces an EXIF chunk.
        // The other flags stay as they were.
        body[8] = char(uchar(body.at(8)) | 0x08);
    } else {
        // The canvas size from the simple image's own header.
        quint32 width = 0;
        quint32 height = 0;
        bool alpha = false;
        const char *data = body.constData() + 8;
        // In a lossy image the sizes follow a 3-byte frame tag and a 3-byte start code. The low 14
        // bits are the size and the top two a scaling hint, which the mask drops.
        if (first == "VP8 " && body.size() >= 18) {
            width = qFromLittleEndian<quint16>(data + 6) & 0x3FFF;
            height = qFromLittleEndian<quint16>(data + 8) & 0x3FFF;
        } else if (first == "VP8L" && body.size() >= 13) {
            // In a lossless image a signature byte comes first, then width - 1 and height - 1 in
            // 14 bits each and the alpha flag in bit 28.
            const quint32 bits = qFromLittleEndian<quint32>(data + 1);
            width = (bits & 0x3FFF) + 1;
            height = ((bits >> 14) & 0x3FFF) + 1;
            alpha = (bits >> 28) & 1;
        } else {
            return webp;
        }
        // A zero side would wrap round when one is subtracted below.
        if (width == 0 || height == 0)
            return webp;
        QByteArray vp8x("VP8X");
        vp8x += littleEndian32(10);
        QByteArray fields(10, '\0');
        // The flags are EXIF and, when the image has it, alpha 0x10; the next three bytes are
        // reserved and stay zero.
        fields[0] = char(0x08 | (alpha ? 0x10 : 0));
        const quint32 w = width - 1;
        const quint32 h = height - 1;
        // The canvas sides are stored less one in 24 bits, lowest byte first: a width of 800 is
        // 799 = 0x31F, written as 1F 03 00.
        fields[4] = char(w & 0xFF);
        fields[5] = char((w >> 8) & 0xFF);
        fields[6] = char((w >> 16) & 0xFF);
        fields[7] = char(h & 0xFF);
        fields[8] = char((h >> 8) & 0xFF);
        fields[9] = char((h >> 16) & 0xFF);
        body = vp8x + fields + body;
    }
    // The size field holds the real length; the pad byte for an odd block is added afterwards and
    // not counted in it.
    body += QByteArray("EXIF") + littleEndian32(quint32(exif.size())) + exif;
    if (exif.size() & 1)
        body += '\0';
    // The RIFF size is worked out anew, since the body has grown. It counts the "WEBP" letters,
    // hence the 4, but not the eight bytes ahead of them.
    return QByteArray("RIFF") + littleEndian32(quint32(body.size() + 4)) + "WEBP" + body;
}

// The numbers of one EXIF entry, each as a double (a rational as its quotient).
std::vector<double> entryNumbers(const ExifEntry &entry, ExifByteOrder order)
{
    const bool intel = order == EXIF_BYTE_ORDER_INTEL;
    const auto u16 = [intel](const unsigned char *at) {
        return intel ? qFromLittleEndian<quint16>(at) : qFromBigEndian<quint16>(at);
    };
    const auto u32 = [intel](const unsigned char *at) {
        return intel ? qFromLittleEndian<quint32>(at) : qFromBigEndian<quint32>(at);
    };
    const auto u64 = [intel](const unsigned char *at) {
        return intel ? qFromLittleEndian<quint64>(at) : qFromBigEndian<quint64>(at);
    };
    // Bytes per component; it stays 0 for a format not listed, and the entry then yields no
    // numbers.
    size_t width = 0;
    switch (entry.format) {
    case EXIF_FORMAT_BYTE:
    case EXIF_FORMAT_SBYTE:
    case EXIF_FORMAT_UNDEFINED:
    case EXIF_FORMAT_ASCII:
        width = 1;
        break;
    case EXIF_FORMAT_SHORT:
    case EXIF_FORMAT_SSHORT:
        width = 2;
        break;
    case EXIF_FORMAT_LONG:
    case EXIF_FORMAT_SLONG:
    case EXIF_FORMAT_FLOAT:
        width = 4;
        break;
    case EXIF_FORMAT_RATIONAL:
    case EXIF_FORMAT_SRATIONAL:
    case EXIF_FORMAT_DOUBLE:
        width = 8;
        break;
    }
    // Checked before anything is read, so a count larger than the entry's data can't lead the loop
    // past its end.
    if (width == 0 || !entry.data || entry.size < entry.components * width)
        return {};
    std::vector<double> numbers;
    numbers.reserve(entry.components);
    for (unsigned long i = 0; i < entry.components; ++i) {
        const unsigned char *at = entry.data + i * width;
        double number = 0;
        switch (entry.format) {
        case EXIF_FORMAT_BYTE:
        case EXIF_FORMAT_UNDEFINED:
        case EXIF_FORMAT_ASCII:
            number = *at;
            break;
        case EXIF_FORMAT_SBYTE:
            number = qint8(*at);
            break;
        case EXIF_FORMAT_SHORT:
            number = u16(at);
            break;
        case EXIF_FORMAT_SSHORT:
            number = qint16(u16(at));
            break;
        case EXIF_FORMAT_LONG:
            number = u32(at);
            break;
        case EXIF_FORMAT_SLONG:
            number = qint32(u32(at));
            break;
        case EXIF_FORMAT_FLOAT: {
            // The bits are put in host order as an integer first and only then copied into the
            // float; the double below is handled alike.
            const quint32 bits = u32(at);
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            number = value;
            break;
        }
        case EXIF_FORMAT_DOUBLE: {
            const quint64 bits = u64(at);
            std::memcpy(&number, &bits, sizeof number);
            break;
        }
        case EXIF_FORMAT_RATIONAL: {
            // A zero denominator gives 0 instead of a division by zero; an exposure of 1/200 gives
            // 0.005.
            const quint32 denominator = u32(at + 4);
            number = denominator ? double(u32(at)) / denominator : 0.0;
            break;
        }
        case EXIF_FORMAT_SRATIONAL: {
            const qint32 denominator = qint32(u32(at + 4));
            number = denominator ? double(qint32(u32(at))) / denominator : 0.0;
            break;
        }
        }
        numbers.push_back(number);
    }
    return numbers;
}

// Appends the number's bytes in host order, which is how libtiff takes arrays from memory.
template<typename Number> void appendNumber(QByteArray &buffer, Number number)
{
    buffer.append(reinterpret_cast<const char *>(&number), sizeof number);
}

// One entry set on the directory libtiff has current, in the form libtiff's definition of the
// tag asks for (its type, its count, a value or an array). False when libtiff does not know the
// tag, the entry does not fit its definition, or libtiff refuses it.
bool setTiffTag(
    const LibTiff::Functions &tiff, TIFF *handle, const ExifEntry &entry, ExifByteOrder order)
{
    const uint32_t tag = entry.tag;
    const TIFFField *field = tiff.findField(handle, tag, TIFF_ANY);
    if (!field)
        return false;
    const TIFFDataType type = tiff.fieldDataType(field);
    // Whether the call for this tag must carry a count ahead of the value. The arguments are
    // variadic, so a wrong guess would be misread and not rejected by the compiler.
    const bool passCount = tiff.fieldPassCount(field) != 0;
    const int writeCount = tiff.fieldWriteCount(field);
    if (type == TIFF_ASCII) {
        if (entry.format != EXIF_FORMAT_ASCII || !entry.data)
            return false;
        QByteArray text(reinterpret_cast<const char *>(entry.data), qsizetype(entry.size));
        // The EXIF text may include its terminator or run on behind it, so it is cut at the first
        // NUL. QByteArray keeps a NUL behind its data, which the + 1 counts: "ABC" is passed with
        // count 4.
        text.truncate(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
        if (passCount)
            return tiff.setField(handle, tag, uint32_t(text.size() + 1), text.constData()) == 1;
        return tiff.setField(handle, tag, text.constData()) == 1;
    }
    if (entry.format == EXIF_FORMAT_ASCII)
        return false;
    const std::vector<double> numbers = entryNumbers(entry, order);
    const int size = tiff.fieldSetGetSize(field);
    const bool variable = writeCount == TIFF_VARIABLE || writeCount == TIFF_VARIABLE2;
    // The write count is either a real number or a negative marker. A fixed count must match the
    // entry exactly, because libtiff would read that many values from the buffer; a count tied to
    // the samples per pixel is not handled.
    if (numbers.empty() || size <= 0 || writeCount == TIFF_SPP
        || (!passCount && !variable && size_t(writeCount) != numbers.size()))
        return false;
    // A variable tag that takes no count gets just its first value, since there is no way to say
    // how many follow.
    const size_t count = passCount ? numbers.size() : variable ? 1 : numbers.size();
    QByteArray buffer;
    for (size_t i = 0; i < count; ++i) {
        const double n = numbers[i];
        // Packs the values in the tag's own type. Integers go through int64_t because converting a
        // negative double straight to an unsigned type is undefined: -1 becomes 0xFFFF in a 16-bit
        // tag.
        switch (type) {
        case TIFF_BYTE:
        case TIFF_UNDEFINED:
            appendNumber(buffer, uint8_t(int64_t(n)));
            break;
        case TIFF_SBYTE:
            appendNumber(buffer, int8_t(int64_t(n)));
            break;
        case TIFF_SHORT:
            appendNumber(buffer, uint16_t(int64_t(n)));
            break;
        case TIFF_SSHORT:
            appendNumber(buffer, int16_t(int64_t(n)));
            break;
        case TIFF_LONG:
        case TIFF_IFD:
            appendNumber(buffer, uint32_t(int64_t(n)));
            break;
        case TIFF_SLONG:
            appendNumber(buffer, int32_t(int64_t(n)));
            break;
        case TIFF_LONG8:
        case TIFF_IFD8:
            appendNumber(buffer, uint64_t(int64_t(n)));
            break;
        case TIFF_SLONG8:
            appendNumber(buffer, int64_t(n));
            break;
        case TIFF_RATIONAL:
        case TIFF_SRATIONAL:
        case TIFF_FLOAT:
        case TIFF_DOUBLE:
            // libtiff takes rationals and reals as float or double depending on the tag, and the
            // element size tells which.
            if (size == 8)
                appendNumber(buffer, n);
            else
                appendNumber(buffer, float(n));
            break;
        default:
            return false;
        }
    }
    // If the packed width differs from the one libtiff steps by, it would read wrong values or run
    // past the buffer.
    if (buffer.size() != qsizetype(count) * size)
        return false;
    if (passCount) {
        // The count's type depends on the marker too: 32-bit unsigned for TIFF_VARIABLE2, int
        // otherwise.
        if (writeCount == TIFF_VARIABLE2)
            return tiff.setField(handle, tag, uint32_t(count), buffer.constData()) == 1;
        return tiff.setField(handle, tag, int(count), buffer.constData()) == 1;
    }
    if (variable || count > 1)
        return tiff.setField(handle, tag, buffer.constData()) == 1;
    // One value, passed as C passes it to a function with variable arguments.
    const double n = numbers.front();
    // Nothing converts a variadic argument to what the callee reads, so a 64-bit tag needs 64 bits
    // and a real one a double. The smaller integers travel as int.
    switch (type) {
    case TIFF_LONG:
    case TIFF_IFD:
        return tiff.setField(handle, tag, uint32_t(int64_t(n))) == 1;
    case TIFF_SLONG:
        return tiff.setField(handle, tag, int32_t(int64_t(n))) == 1;
    case TIFF_LONG8:
    case TIFF_IFD8:
        return tiff.setField(handle, tag, uint64_t(int64_t(n))) == 1;
    case TIFF_SLONG8:
        return tiff.setField(handle, tag, int64_t(n)) == 1;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_FLOAT:
    case TIFF_DOUBLE:
        return tiff.setField(handle, tag, n) == 1;
    default:
        return tiff.setField(handle, tag, int(int64_t(n))) == 1;
    }
}

// The tags of the block's first directory that describe the photo rather than how its pixels
// are stored: these go into the TIFF's own first directory.
bool describesThePhoto(ExifTag tag)
{
    switch (tag) {
    case EXIF_TAG_IMAGE_DESCRIPTION:
    case EXIF_TAG_MAKE:
    case EXIF_TAG_MODEL:
    case EXIF_TAG_SOFTWARE:
    case EXIF_TAG_DATE_TIME:
    case EXIF_TAG_ARTIST:
    case EXIF_TAG_COPYRIGHT:
        return true;
    // Orientation and resolution, for example, end up here, so the encoder's own values for them
    // stay.
    default:
        return false;
    }
}

// The EXIF and GPS directories written into the TIFF and named from its first directory, with
// the camera's maker, model and the like in that directory. The tags libtiff does not know are
// left out.
QByteArray tiffWithExif(const QByteArray &encoded, const QByteArray &exif)
{
    const LibExif::Functions *exifLibrary = LibExif::functions();
    const LibTiff::Functions *tiff = LibTiff::functions();
    // Without either library the image is still delivered, only without its EXIF.
    if (!exifLibrary || !tiff)
        return encoded;
    const QByteArray framed = kExifHeader + exif;
    ExifData *data = exifLibrary->newFromData(
        reinterpret_cast<const unsigned char *>(framed.constData()), unsigned(framed.size()));
    if (!data)
        return encoded;
    const ExifByteOrder order = exifLibrary->byteOrder(data);
    // The pointers handed out belong to the parsed data, so they are valid only until it is
    // released near the end.
    const auto entriesOf = [data](ExifIfd ifd) {
        const ExifContent *content = data->ifd[ifd];
        return content
            ? std::vector<const ExifEntry *>(content->entries, content->entries + content->count)
            : std::vector<const ExifEntry *>();
    };
    // The editing is done on a copy, which leaves the encoded bytes intact to return if a step
    // fails.
    QByteArray out = encoded;
    LibTiff::MemoryFile file(*tiff, out, "r+");
    TIFF *handle = file.handle();
    bool written = handle != nullptr;
    // Fills a new directory and writes it, noting where it landed. A refused tag is merely
    // skipped, while a failed directory clears the shared flag and stops the later steps. With no
    // entries the offset stays 0, and no pointer to the directory is set.
    const auto writeDirectory = [&](ExifIfd ifd, int (*create)(TIFF *), uint64_t &offset) {
        const std::vector<const ExifEntry *> entries = entriesOf(ifd);
        if (!written || entries.empty())
            return;
        written = create(handle) == 0;
        for (const ExifEntry *entry : entries) {
            if (written)
                setTiffTag(*tiff, handle, *entry, order);
        }
        written = written && tiff->writeCustomDirectory(handle, &offset) == 1;
    };
    uint64_t exifOffset = 0;
    uint64_t gpsOffset = 0;
    writeDirectory(EXIF_IFD_EXIF, tiff->createExifDirectory, exifOffset);
    writeDirectory(EXIF_IFD_GPS, tiff->createGpsDirectory, gpsOffset);
    // The two directories are written first because their offsets must be known here. Creating
    // them replaced libtiff's current directory, so the image's own is loaded again before its
    // tags are set.
    written = written && tiff->setDirectory(handle, 0) == 1;
    if (written) {
        for (const ExifEntry *entry : entriesOf(EXIF_IFD_0)) {
            if (describesThePhoto(entry->tag))
                setTiffTag(*tiff, handle, *entry, order);
        }
        if (exifOffset)
            written = tiff->setField(handle, TIFFTAG_EXIFIFD, exifOffset) == 1;
        if (written && gpsOffset)
            written = tiff->setField(handle, TIFFTAG_GPSIFD, gpsOffset) == 1;
        written = written && tiff->rewriteDirectory(handle) == 1;
    }
    // Close stands first in the condition so that it runs after a failure as well; the result
    // counts only when both succeeded.
    written = file.close() && written;
    exifLibrary->unref(data);
    if (!written) {
        Log::warning(
            QStringLiteral("ImageMetadata"), QStringLiteral("TIFF 未能写入 EXIF: ") + file.error());
        return encoded;
    }
    return out;
}

} // namespace

namespace ImageMetadata {

// Reads the head of the file and picks the parser by signature, so a wrong file extension doesn't
// matter. A file that can't be opened or isn't recognised gives an empty block.
QByteArray readExif(const QString &path)
{
    const RegularFile::Opened file = RegularFile::open(path);
    if (!file.file)
        return {};
    const QByteArray head = file.file->read(kHeadBytes);
    QByteArray exif;
    if (head.startsWith("\xFF\xD8"))
        exif = fromJpeg(head);
    else if (head.startsWith("\x89PNG\r\n\x1A\n"))
        exif = fromPng(head);
    else if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        exif = fromWebp(head);
    else if (head.size() >= 12 && head.mid(4, 4) == "ftyp")
        exif = fromHeif(*file.file);
    // Whatever the container held, only a block starting with a TIFF header is passed on; the
    // later steps build on that.
    return isTiffHeader(exif) ? exif : QByteArray();
}

// Parses the block, sets its orientation to 1 and serialises it again. The pixels are already
// turned upright, so an old value such as 6 would make a viewer rotate them a second time. A block
// libexif can't handle gives an empty result.
QByteArray uprightExif(const QByteArray &exif)
{
    const LibExif::Functions *library = LibExif::functions();
    if (!library || exif.isEmpty())
        return {};
    const QByteArray framed = kExifHeader + exif;
    ExifData *data = library->newFromData(
        reinterpret_cast<const unsigned char *>(framed.constData()), unsigned(framed.size()));
    if (!data)
        return {};
    // The value is overwritten in place in the block's byte order, so its type and size are
    // checked first. A block without the tag doesn't get one.
    if (ExifEntry *orientation = library->entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
        orientation && orientation->format == EXIF_FORMAT_SHORT && orientation->data
        && orientation->size >= 2)
        library->setShort(orientation->data, library->byteOrder(data), 1);
    unsigned char *saved = nullptr;
    unsigned int size = 0;
    // libexif allocates the buffer and leaves it to the caller, which is why it is freed by hand
    // once copied.
    library->saveData(data, &saved, &size);
    library->unref(data);
    QByteArray result;
    if (saved) {
        result = QByteArray(reinterpret_cast<const char *>(saved), qsizetype(size));
        std::free(saved);
    }
    // The saved data begins with the prefix again; it is taken off to return the bare form.
    if (result.startsWith(kExifHeader))
        result.remove(0, kExifHeader.size());
    return isTiffHeader(result) ? result : QByteArray();
}

QByteArray withExif(const QByteArray &encoded, TargetImageFormat format, const QByteArray &exif)
{
    if (exif.isEmpty())
        return encoded;
    switch (format) {
    case TargetImageFormat::jpeg:
        return jpegWithExif(encoded, exif);
    // Grouped with PNG because the encoder writes PNG for this value too.
    case TargetImageFormat::keep:
    case TargetImageFormat::png:
        return pngWithExif(encoded, exif);
    case TargetImageFormat::webp:
        return webpWithExif(encoded, exif);
    case TargetImageFormat::tiff:
        return tiffWithExif(encoded, exif);
    // The HEIC encoder has already received the block along with the pixels, and a PDF is returned
    // without one.
    case TargetImageFormat::heic:
    case TargetImageFormat::pdf:
        break;
    }
    return encoded;
}

} // namespace ImageMetadata
