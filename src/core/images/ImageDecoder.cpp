#include "core/images/ImageDecoder.h"

#include "platform/LibHeif.h"
#include "platform/RegularFile.h"
#include "platform/SystemMemory.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The limit QImageReader applies (bytes of a 32-bit image).
qint64 allocationLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    return megabytes <= 0 ? std::numeric_limits<qint64>::max() : qint64(megabytes) * 1024 * 1024;
}

qint64 pixelsOf(const QSize &size)
{
    return size.isEmpty() ? 0 : qint64(size.width()) * size.height();
}

// Whether a picture that declares this size may be decoded: within QImageReader's limit, or
// past it when it stays within the bound and the machine has memory for it and a working copy.
// A file that declares more is refused before any pixel is decoded.
bool mayAllocate(const QSize &declared)
{
    const qint64 pixels = pixelsOf(declared);
    if (pixels == 0)
        return false;
    if (pixels * 4 <= allocationLimitBytes())
        return true;
    if (pixels > ImageDecoder::kMostPixels)
        return false;
    const std::optional<qint64> available = SystemMemory::availableBytes();
    return !available || pixels * 4 * 2 <= *available;
}

// Reads with QImageReader's allocation limit raised to what a picture of the declared size needs
// (8 bytes a pixel, for 16-bit formats). The limit belongs to the process: such reads take turns
// and put it back; reads running beside them see it raised at most to the bound's size.
QImage readRaised(const QSize &declared, const std::function<QImage()> &read)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const int before = QImageReader::allocationLimit();
    const qint64 needed = ((pixelsOf(declared) * 8) >> 20) + 1;
    if (before > 0 && before < needed)
        QImageReader::setAllocationLimit(int(needed));
    QImage image = read();
    QImageReader::setAllocationLimit(before);
    return image;
}

QSize fitted(const QSize &size, const QSize &maxPixelSize)
{
    if (maxPixelSize.isEmpty()
        || (size.width() <= maxPixelSize.width() && size.height() <= maxPixelSize.height()))
        return size;
    return size.scaled(maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

struct HeifContext
{
    // Without the library no file reads as HEIF.
    const LibHeif::Functions *heif = LibHeif::functions();
    heif_context *context = heif ? heif->contextAlloc() : nullptr;
    heif_image_handle *handle = nullptr;
    heif_image *image = nullptr;
    LibHeif::DeviceSource source; // must outlive the context
    ~HeifContext()
    {
        if (image)
            heif->imageRelease(image);
        if (handle)
            heif->handleRelease(handle);
        if (context)
            heif->contextFree(context);
    }
    bool open(QIODevice &device)
    {
        if (!context
            || LibHeif::readFromDevice(*heif, context, source, device).code != heif_error_Ok)
            return false;
        return heif->primaryImageHandle(context, &handle).code == heif_error_Ok;
    }
    // The bytes must outlive the context.
    bool openData(const QByteArray &bytes)
    {
        if (!context)
            return false;
        if (heif->readFromMemory(context, bytes.constData(), size_t(bytes.size()), nullptr).code
            != heif_error_Ok)
            return false;
        return heif->primaryImageHandle(context, &handle).code == heif_error_Ok;
    }
    QSize handleSize() const
    {
        return QSize(heif->handleWidth(handle), heif->handleHeight(handle));
    }
};

QImage decodeOpenHeif(HeifContext &heif, const QSize &maxPixelSize)
{
    if (!mayAllocate(heif.handleSize()))
        return {};
    const LibHeif::Functions &library = *heif.heif;
    if (library
            .decodeImage(heif.handle, &heif.image, heif_colorspace_RGB,
                heif_chroma_interleaved_RGBA, nullptr)
            .code
        != heif_error_Ok)
        return {};
    int stride = 0;
    const uint8_t *data = library.planeReadonly(heif.image, heif_channel_interleaved, &stride);
    const int width = library.imageWidth(heif.image, heif_channel_interleaved);
    const int height = library.imageHeight(heif.image, heif_channel_interleaved);
    if (!data || width <= 0 || height <= 0)
        return {};
    // Wraps libheif's buffer only while copying it out.
    QImage image = QImage(data, width, height, stride, QImage::Format_RGBA8888).copy();
    const QSize target = fitted(image.size(), maxPixelSize);
    if (!image.isNull() && target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool looksLikeHeif(const QByteArray &head)
{
    if (head.size() < 12)
        return false;
    const LibHeif::Functions *heif = LibHeif::functions();
    if (!heif)
        return false;
    const auto result = heif->checkFiletype(reinterpret_cast<const uint8_t *>(head.constData()),
        int(std::min<qsizetype>(head.size(), 64)));
    return result == heif_filetype_yes_supported || result == heif_filetype_maybe;
}

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The image as its orientation says it is shown, with its colour space.
QImage upright(QImage image, QImageIOHandler::Transformations turn)
{
    if (image.isNull() || turn == QImageIOHandler::TransformationNone)
        return image;
    const QColorSpace space = image.colorSpace();
    if (turn == QImageIOHandler::TransformationRotate270) {
        image = image.transformed(QTransform().rotate(270));
    } else {
        image = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
            turn.testFlag(QImageIOHandler::TransformationFlip));
        if (turn.testFlag(QImageIOHandler::TransformationRotate90))
            image = image.transformed(QTransform().rotate(90));
    }
    image.setColorSpace(space);
    return image;
}

// Bytes of a device read in chunks, for the structure checks below.
class ByteStream
{
public:
    explicit ByteStream(QIODevice &device)
        : m_device(device)
    { }

    // The next byte, or -1 at the end.
    int next()
    {
        if (m_at == m_buffer.size()) {
            m_buffer = m_device.read(1 << 20);
            m_at = 0;
            if (m_buffer.isEmpty())
                return -1;
        }
        return uchar(m_buffer.at(m_at++));
    }
    // Skips count bytes; false when the device ends first.
    bool skip(qint64 count)
    {
        const qint64 buffered = std::min<qint64>(count, m_buffer.size() - m_at);
        m_at += qsizetype(buffered);
        count -= buffered;
        if (count == 0)
            return true;
        const qint64 target = m_device.pos() + count;
        if (target > m_device.size() || !m_device.seek(target))
            return false;
        return true;
    }
    // Skips to the next byte of that value, which next() then gives; false at the end.
    bool skipTo(char value)
    {
        for (;;) {
            const char *at = m_buffer.constData() + m_at;
            if (const void *found = std::memchr(at, value, size_t(m_buffer.size() - m_at))) {
                m_at += static_cast<const char *>(found) - at;
                return true;
            }
            m_buffer = m_device.read(1 << 20);
            m_at = 0;
            if (m_buffer.isEmpty())
                return false;
        }
    }
    // A big-endian 16-bit value, or -1 at the end.
    int word()
    {
        const int high = next();
        const int low = next();
        return high < 0 || low < 0 ? -1 : (high << 8) | low;
    }

private:
    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_at = 0;
};

// Where a JPEG's markers end: at its end of image; inside its entropy-coded data, which may hold
// every row with only the end marker missing, or rows cut off that libjpeg fills with grey after
// a warning alone; or inside a segment, before its picture.
enum class JpegEnd { endOfImage, inScanData, cut };

JpegEnd jpegEnd(QIODevice &device)
{
    ByteStream bytes(device);
    if (bytes.next() != 0xFF || bytes.next() != 0xD8)
        return JpegEnd::cut;
    int marker = -1;
    for (;;) {
        if (marker < 0) {
            int byte = bytes.next();
            if (byte != 0xFF)
                return JpegEnd::cut;
            while ((byte = bytes.next()) == 0xFF) { }
            if (byte < 0)
                return JpegEnd::cut;
            marker = byte;
        }
        if (marker == 0xD9)
            return JpegEnd::endOfImage;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            marker = -1;
            continue;
        }
        const int length = bytes.word();
        if (length < 2 || !bytes.skip(length - 2))
            return JpegEnd::cut;
        if (marker != 0xDA) {
            marker = -1;
            continue;
        }
        // Entropy-coded data: up to the next marker that is not a stuffed byte or a restart.
        marker = -1;
        while (marker < 0) {
            if (!bytes.skipTo('\xFF'))
                return JpegEnd::inScanData;
            bytes.next();
            int following = bytes.next();
            while (following == 0xFF)
                following = bytes.next();
            if (following < 0)
                return JpegEnd::inScanData;
            if (following != 0x00 && !(following >= 0xD0 && following <= 0xD7))
                marker = following;
        }
    }
}

// Skips GIF data sub-blocks up to their terminator; false when the file ends first.
bool skipGifSubBlocks(ByteStream &bytes)
{
    for (int size = bytes.next(); size != 0; size = bytes.next()) {
        if (size < 0 || !bytes.skip(size))
            return false;
    }
    return true;
}

// Whether a GIF holds its first picture whole (the one read): one cut short shows a partial
// frame without a word.
bool gifHoldsItsFirstFrame(QIODevice &device)
{
    ByteStream bytes(device);
    if (!bytes.skip(10))
        return false;
    const int packed = bytes.next();
    if (packed < 0 || !bytes.skip(2))
        return false;
    if ((packed & 0x80) && !bytes.skip(3 << ((packed & 7) + 1)))
        return false;
    for (;;) {
        const int block = bytes.next();
        if (block == 0x21) {
            if (bytes.next() < 0 || !skipGifSubBlocks(bytes))
                return false;
        } else if (block == 0x2C) {
            if (!bytes.skip(8))
                return false;
            const int local = bytes.next();
            if (local < 0 || ((local & 0x80) && !bytes.skip(3 << ((local & 7) + 1))))
                return false;
            return bytes.next() >= 0 && skipGifSubBlocks(bytes);
        } else {
            return block == 0x3B;
        }
    }
}

// How much of the rows its header declares an uncompressed BMP holds: all of them; all but the
// padding of the last row (a writer that leaves it out), which Qt's reader then drops with the
// row; or fewer.
struct BmpRows
{
    enum class Kind { all, allButLastPadding, cut };
    Kind kind = Kind::cut;
    qint64 paddedSize = 0; // allButLastPadding: the file's size with that padding
};

BmpRows bmpRows(QIODevice &device)
{
    using Kind = BmpRows::Kind;
    if (!device.seek(0))
        return {};
    const QByteArray header = device.read(34);
    if (header.size() < 26 || !header.startsWith("BM"))
        return {};
    const auto u32
        = [&header](int at) { return qFromLittleEndian<quint32>(header.constData() + at); };
    const auto u16
        = [&header](int at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    const quint32 offset = u32(10);
    const quint32 dib = u32(14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    if (dib == 12) {
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else if (dib >= 40 && header.size() >= 34) {
        width = qint32(u32(18));
        height = qint32(u32(22));
        bits = u16(28);
        const quint32 compression = u32(30);
        if (compression != 0 && compression != 3)
            return { Kind::all }; // run-length data has no size to check here
    } else {
        return { Kind::all };
    }
    const qint64 rowBytes = (std::abs(width) * bits + 7) / 8;
    const qint64 stride = ((std::abs(width) * bits + 31) / 32) * 4;
    const qint64 rows = std::abs(height);
    const qint64 room = device.size() - qint64(offset);
    // Compared by division: a header's sides multiplied out can pass any integer's range.
    if (room < 0)
        return {};
    if (stride == 0 || rows <= room / stride)
        return { Kind::all };
    if (rows > 0 && room >= rowBytes && rows - 1 <= (room - rowBytes) / stride)
        return { Kind::allButLastPadding, qint64(offset) + rows * stride };
    return {};
}

// Whether pixels of this format are palette indices (1-bit or 8-bit): Qt scales those smoothly
// into the same palette, which dithers a two-colour picture into noise.
bool isPaletted(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB
        || format == QImage::Format_Indexed8;
}

bool isDrawingFormat(const QByteArray &format)
{
    return format == "svg" || format == "svgz";
}

// A drawing's size without a size asked for: its own, fitted into kDrawingSide.
QSize drawnSize(const QSize &declared)
{
    return fitted(declared, QSize(ImageDecoder::kDrawingSide, ImageDecoder::kDrawingSide));
}

// What Qt's readers made of a device.
struct QtRead
{
    QImage image;
    QSize declared; // the header's size, before any scaling or turn
    QByteArray format;
};

// Reads with Qt's image readers, upright, scaled down to fit within maxPixelSize (JPEG and PNG
// decode at that size); a drawing is drawn to fit drawingBox when given (larger than its own
// size too), else maxPixelSize, else at drawnSize. A picture past QImageReader's allocation limit
// is read again with the limit raised when mayAllocate allows its declared size.
QtRead readWithQt(
    QIODevice &device, const QSize &maxPixelSize, const std::optional<QSize> &drawingBox)
{
    QtRead result;
    const auto read = [&] {
        if (!device.seek(0))
            return QImage();
        QImageReader reader(&device);
        if (!reader.canRead())
            return QImage();
        const QSize size = reader.size();
        result.declared = size;
        result.format = reader.format();
        if (isDrawingFormat(result.format)) {
            if (size.isEmpty())
                return reader.read();
            // A drawing is drawn at the size asked, larger than its own one too.
            const QSize box = drawingBox && !drawingBox->isEmpty() ? *drawingBox : maxPixelSize;
            const QSize drawn = box.isEmpty()
                ? drawnSize(size)
                : size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            // Bounded by what it is drawn at, not by what it declares.
            result.declared = drawn;
            reader.setScaledSize(drawn);
            return reader.read();
        }
        // A paletted picture is read whole and scaled below in full colour.
        if (size.isValid() && !maxPixelSize.isEmpty() && !isPaletted(reader.imageFormat())) {
            // The scaled size applies before the orientation turns the image.
            const bool swapped = swapsSides(reader.transformation());
            const QSize upright = swapped ? size.transposed() : size;
            const QSize target = fitted(upright, maxPixelSize);
            if (target != upright)
                reader.setScaledSize(swapped ? target.transposed() : target);
        }
        // Turned here rather than by the reader, whose turn drops the colour profile.
        const QImageIOHandler::Transformations turn = reader.transformation();
        reader.setAutoTransform(false);
        QImage image = upright(reader.read(), turn);
        // A picture asked for at a size is for showing, where it is scaled again (a thumbnail
        // into its square): in full colour whether it is scaled here or not.
        if (!maxPixelSize.isEmpty())
            image = ImageDecoder::inFullColour(image);
        const QSize target = fitted(image.size(), maxPixelSize);
        if (!image.isNull() && target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    };
    result.image = read();
    // Refused by the limit (up to 8 bytes a pixel for 16-bit formats): once more, raised.
    if (result.image.isNull() && pixelsOf(result.declared) * 8 > allocationLimitBytes()
        && mayAllocate(result.declared))
        result.image = readRaised(result.declared, read);
    return result;
}

// Whether a JPEG whose entropy-coded data runs to the end of the file holds every row: decoded
// as it is and with more data after it, it gives the same pixels only when the decoder needed
// none of that data (its end marker alone was missing). The added bytes (long Huffman codes)
// decode, where rows are missing, to a change of the first missing block's mean, never to the
// grey libjpeg fills in. Compared small first, where a JPEG decodes at a fraction of its cost
// and one cut in its rows already differs, then at full size.
bool jpegScanDataIsWhole(QIODevice &device)
{
    if (!device.seek(0))
        return false;
    QByteArray bytes = device.readAll();
    // A trailing 0xFF begins a marker (the end marker cut after its first byte), never data.
    while (bytes.endsWith('\xFF'))
        bytes.chop(1);
    const QByteArray continued = bytes + QByteArray(1024, '\xFE') + QByteArray("\xFF\xD9", 2);
    const auto decoded = [](const QByteArray &data, const QSize &box) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return readWithQt(buffer, box, std::nullopt).image;
    };
    const auto same = [&](const QSize &box) {
        const QImage asItIs = decoded(bytes, box);
        return !asItIs.isNull() && asItIs == decoded(continued, box);
    };
    return same(QSize(256, 256)) && same(QSize());
}

// How whole the picture the reader read is: the formats whose readers show a picture cut short
// without failing are checked (JPEG, GIF, BMP); the others fail to read then.
struct Completeness
{
    enum class Kind { whole, cut, wholeOncePadded };
    Kind kind = Kind::whole;
    qint64 paddedSize = 0; // wholeOncePadded: read with zeros up to this size, it is whole
};

Completeness completenessOf(QIODevice &device, const QByteArray &format)
{
    using Kind = Completeness::Kind;
    Completeness completeness;
    if (format == "jpeg" || format == "jpg") {
        const JpegEnd end = device.seek(0) ? jpegEnd(device) : JpegEnd::cut;
        const bool whole = end == JpegEnd::endOfImage
            || (end == JpegEnd::inScanData && jpegScanDataIsWhole(device));
        completeness.kind = whole ? Kind::whole : Kind::cut;
    } else if (format == "gif") {
        completeness.kind
            = device.seek(0) && gifHoldsItsFirstFrame(device) ? Kind::whole : Kind::cut;
    } else if (format == "bmp") {
        const BmpRows rows = bmpRows(device);
        completeness.kind = rows.kind == BmpRows::Kind::all ? Kind::whole
            : rows.kind == BmpRows::Kind::cut               ? Kind::cut
                                                            : Kind::wholeOncePadded;
        completeness.paddedSize = rows.paddedSize;
    }
    device.seek(0);
    return completeness;
}

// The file's bytes with zeros up to size.
QByteArray paddedTo(QIODevice &device, qint64 size)
{
    if (!device.seek(0))
        return {};
    QByteArray bytes = device.readAll();
    device.seek(0);
    if (bytes.size() < size)
        bytes.append(QByteArray(qsizetype(size - bytes.size()), '\0'));
    return bytes;
}

ImageDecoder::Decoded failed(ImageDecoder::Decoded::Problem problem, const QString &message)
{
    ImageDecoder::Decoded decoded;
    decoded.problem = problem;
    decoded.message = message;
    return decoded;
}

QString tooLargeText(const QSize &declared)
{
    if (const QString bound = ImageDecoder::boundProblem(declared); !bound.isEmpty())
        return bound;
    return QStringLiteral("内存不足，无法解码此图片（%1 × %2）")
        .arg(declared.width())
        .arg(declared.height());
}

// Everything a file gives: read with Qt, else as HEIF, each from the one opened device.
ImageDecoder::Decoded decodeDevice(
    QIODevice &device, const QSize &maxPixelSize, const std::optional<QSize> &drawingBox)
{
    using Problem = ImageDecoder::Decoded::Problem;
    const QtRead qt = readWithQt(device, maxPixelSize, drawingBox);
    if (!qt.image.isNull()) {
        ImageDecoder::Decoded decoded;
        decoded.image = qt.image;
        const Completeness completeness = completenessOf(device, qt.format);
        if (completeness.kind == Completeness::Kind::wholeOncePadded) {
            // Every row is there: read again with the missing padding, the last one too.
            QBuffer padded;
            padded.setData(paddedTo(device, completeness.paddedSize));
            padded.open(QIODevice::ReadOnly);
            decoded.image = readWithQt(padded, maxPixelSize, drawingBox).image;
            if (decoded.image.isNull())
                return failed(Problem::unreadable, QStringLiteral("无法解析图片"));
        } else if (completeness.kind == Completeness::Kind::cut) {
            decoded.problem = Problem::incomplete;
            decoded.message = QStringLiteral("图片文件不完整，只读到了一部分");
        }
        return decoded;
    }
    QSize declared = qt.declared;
    if (device.seek(0) && looksLikeHeif(device.peek(64))) {
        HeifContext heif;
        if (heif.open(device)) {
            declared = heif.handleSize();
            ImageDecoder::Decoded decoded;
            decoded.image = decodeOpenHeif(heif, maxPixelSize);
            if (!decoded.image.isNull())
                return decoded;
        }
    }
    if (!declared.isEmpty() && !mayAllocate(declared))
        return failed(Problem::tooLarge, tooLargeText(declared));
    return failed(Problem::unreadable, QStringLiteral("无法解析图片"));
}

ImageDecoder::Decoded decodePath(
    const QString &path, const QSize &maxPixelSize, const std::optional<QSize> &drawingBox)
{
    using Problem = ImageDecoder::Decoded::Problem;
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file) {
        return failed(opened.error == RegularFile::notRegularFileText() ? Problem::notRegularFile
                                                                        : Problem::unreadable,
            opened.error);
    }
    return decodeDevice(*opened.file, maxPixelSize, drawingBox);
}

} // namespace

namespace ImageDecoder {

QImage inFullColour(const QImage &image)
{
    if (!isPaletted(image.format()))
        return image;
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QString boundProblem(const QSize &size)
{
    if (size.width() > kLongestSide || size.height() > kLongestSide)
        return QStringLiteral("图片单边超过 %1 像素上限（%2 × %3）")
            .arg(kLongestSide)
            .arg(size.width())
            .arg(size.height());
    if (pixelsOf(size) > kMostPixels)
        return QStringLiteral("图片超过 %1 亿像素上限（%2 × %3）")
            .arg(kMostPixels / 100'000'000)
            .arg(size.width())
            .arg(size.height());
    return {};
}

bool holdsWholePicture(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file || !opened.file->seek(0))
        return false;
    const QByteArray format = QImageReader(opened.file.get()).format();
    return completenessOf(*opened.file, format).kind != Completeness::Kind::cut;
}

bool holdsWholePicture(QIODevice &device)
{
    if (!device.seek(0))
        return false;
    const QByteArray format = QImageReader(&device).format();
    // A JPEG's bytes are whole when they reach its end marker: nothing needs decoding to tell.
    const bool whole = format == "jpeg" || format == "jpg"
        ? jpegEnd(device) == JpegEnd::endOfImage
        : completenessOf(device, format).kind == Completeness::Kind::whole;
    device.seek(0);
    return whole;
}

QByteArray withEndMarker(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (jpegEnd(buffer) != JpegEnd::inScanData || !jpegScanDataIsWhole(buffer))
        return bytes;
    // A last 0xFF is the marker's first byte (see jpegScanDataIsWhole).
    return bytes + (bytes.endsWith('\xFF') ? QByteArray("\xD9", 1) : QByteArray("\xFF\xD9", 2));
}

bool isHeif(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    return opened.file && looksLikeHeif(opened.file->read(64));
}

bool isDrawing(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file)
        return false;
    QImageReader reader(opened.file.get());
    return isDrawingFormat(reader.format());
}

QSize readSize(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file)
        return {};
    QFile &file = *opened.file;
    {
        QImageReader reader(&file);
        if (reader.canRead()) {
            QSize size = reader.size();
            if (size.isValid()) {
                if (isDrawingFormat(reader.format()))
                    return size.isEmpty() ? size : drawnSize(size);
                if (swapsSides(reader.transformation()))
                    size.transpose();
                return size;
            }
        }
    }
    if (file.seek(0) && looksLikeHeif(file.peek(64))) {
        HeifContext heif;
        if (heif.open(file))
            return heif.handleSize();
    }
    return {};
}

QImage decode(const QString &path, const QSize &maxPixelSize)
{
    return decodePath(path, maxPixelSize, std::nullopt).image;
}

Decoded decodeChecked(const QString &path, const QSize &maxPixelSize)
{
    return decodePath(path, maxPixelSize, std::nullopt);
}

QImage decodeWhole(const QString &path, const QSize &drawingBox)
{
    return decodePath(path, QSize(), drawingBox).image;
}

Decoded decodeWholeChecked(const QString &path, const QSize &drawingBox)
{
    return decodePath(path, QSize(), drawingBox);
}

QImage decodeData(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QtRead qt = readWithQt(buffer, QSize(), std::nullopt);
    if (!qt.image.isNull())
        return qt.image;
    if (looksLikeHeif(bytes.left(64))) {
        HeifContext heif;
        if (heif.openData(bytes))
            return decodeOpenHeif(heif, QSize());
    }
    return {};
}

} // namespace ImageDecoder
