#include "support/Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace TestSupport {

QByteArray pngDeclaring(QSize size)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    one.save(&buffer, "PNG");
    // The signature (8 bytes), then the IHDR chunk: its length, type, width, height, ... and the
    // CRC of its type and 13 bytes of data.
    qToBigEndian<quint32>(quint32(size.width()), png.data() + 16);
    qToBigEndian<quint32>(quint32(size.height()), png.data() + 20);
    const QByteArray header = png.mid(12, 17);
    const uLong crc = ::crc32(0L, reinterpret_cast<const Bytef *>(header.constData()), 17);
    qToBigEndian<quint32>(quint32(crc), png.data() + 29);
    return png;
}

} // namespace TestSupport
