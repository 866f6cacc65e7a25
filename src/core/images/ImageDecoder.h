#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes image files of every format the program shows: what Qt's image readers know (PNG,
// JPEG, GIF, WebP, TIFF, BMP, SVG, ...) and HEIC/HEIF through libheif. Every function is
// synchronous and safe on any thread; ImageLoader runs them off the main thread.
namespace ImageDecoder {

// The most pixels a picture may declare to be decoded past QImageReader's allocation limit.
inline constexpr qint64 kMostPixels = 300'000'000;

// The image scaled down to fit within maxPixelSize (an empty size: full size), upright per its
// orientation metadata. Views pass the size they show: JPEG and PNG then decode at that size.
// A full-size decode is for output. A picture whose pixels exceed QImageReader's allocation
// limit is decoded when it declares at most kMostPixels and the machine has the memory for it;
// past that (a decompression bomb) or a file that cannot be read gives a null image.
QImage decode(const QString &path, const QSize &maxPixelSize = QSize());

// A file whole, for output or editing: a picture at full size as decode() gives it, a drawing
// drawn to fit drawingBox (larger than its own size too).
QImage decodeWhole(const QString &path, const QSize &drawingBox);

// An image from encoded bytes in memory, full size, with the same formats and limits.
QImage decodeData(const QByteArray &bytes);

// Whether the file is a drawing (SVG) rather than pixels: it has no size of its own to decode
// at, so decode it at the size it will be shown or written at.
bool isDrawing(const QString &path);

// The upright pixel size from the file's header, without decoding; invalid when unreadable.
QSize readSize(const QString &path);

// Whether the file starts like a HEIF container (HEIC, HEIF, AVIF).
bool isHeif(const QString &path);

} // namespace ImageDecoder
