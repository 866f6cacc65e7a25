// The image decoder's checks of a file's header on any bytes: the size read without decoding,
// the HEIF test, the walk through a JPEG's, GIF's or BMP's structure that tells a file cut short,
// and a decode of what is small enough to decode within the allocation limit, without a crash;
// a decoded image fits within the size asked for, and a decode says it is incomplete exactly when
// the structure walk does.
#include "core/images/ImageDecoder.h"

#include "FuzzSupport.h"

#include <QGuiApplication>
#include <QImageReader>

using namespace FuzzSupport;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt's image plugins (SVG among them) want an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    const QString path = writeFile(QStringLiteral("image"), input);
    const QSize promised = ImageDecoder::readSize(path);
    (void)ImageDecoder::isHeif(path);
    const bool whole = ImageDecoder::holdsWholePicture(path);
    (void)ImageDecoder::boundProblem(promised);
    if (promised.isValid() && qint64(promised.width()) * promised.height() <= 4096 * 4096) {
        const ImageDecoder::Decoded decoded = ImageDecoder::decodeChecked(path, QSize(256, 256));
        const QImage &image = decoded.image;
        require(image.isNull() || (image.width() <= 256 && image.height() <= 256));
        using Problem = ImageDecoder::Decoded::Problem;
        require(image.isNull()
            == (decoded.problem != Problem::none && decoded.problem != Problem::incomplete));
        if (!image.isNull())
            require((decoded.problem == Problem::incomplete) == !whole);
    }
    return 0;
}
