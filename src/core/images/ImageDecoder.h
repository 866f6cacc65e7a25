#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes image files of every format the program shows: what Qt's image readers know (PNG,
// JPEG, GIF, WebP, TIFF, BMP, SVG, ...) and HEIC/HEIF through libheif. Every function is
// synchronous and safe on any thread; ImageLoader runs them off the main thread.
namespace ImageDecoder {

// The image scaled down to fit within maxPixelSize (an empty size: full size), upright per its
// orientation metadata. Decoding refuses images whose pixels exceed QImageReader's allocation
// limit; a file that cannot be read gives a null image.
QImage decode(const QString &path, const QSize &maxPixelSize = QSize());

// An image from encoded bytes in memory, full size, with the same formats and limits.
QImage decodeData(const QByteArray &bytes);

// The upright pixel size from the file's header, without decoding; invalid when unreadable.
QSize readSize(const QString &path);

// Whether the file starts like a HEIF container (HEIC, HEIF, AVIF).
bool isHeif(const QString &path);

} // namespace ImageDecoder
