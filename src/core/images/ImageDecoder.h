#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes image files of every format the program shows: what Qt's image readers know (PNG,
// JPEG, GIF, WebP, TIFF, BMP, SVG, ...) and HEIC/HEIF through libheif. Every function is
// synchronous and safe on any thread; ImageLoader runs them off the main thread. A file is
// opened once, as a regular file (platform/RegularFile), and every reader reads that opened file.
namespace ImageDecoder {

// The most pixels a picture may declare to be decoded past QImageReader's allocation limit, and
// the most the image tools take or make: one bound for both.
inline constexpr qint64 kMostPixels = 300'000'000;
// The longest side the image tools take or make (QPainter's raster coordinates end there).
inline constexpr int kLongestSide = 32767;
// A drawing (SVG) has no pixels of its own: without a size asked for, it is drawn at its own
// size fitted into this square, so a few bytes declaring a huge size cost no more than this.
inline constexpr int kDrawingSide = 8192;

// The image with its own colours in a 32-bit format when its pixels are palette indices (1-bit
// or 8-bit), else as it is: scaled or painted over, a paletted picture would stay in its palette
// (a two-colour one dithered into noise). Same pixels, same colours.
QImage inFullColour(const QImage &image);

// Why a picture of that size is not taken by the image tools (the bound it passes, in the
// user's words), or an empty text when it is.
QString boundProblem(const QSize &size);

// The image scaled down to fit within maxPixelSize (an empty size: full size), upright per its
// orientation metadata. Views pass the size they show: JPEG and PNG then decode at that size,
// and a paletted picture comes in full colour (see inFullColour) whether it is scaled or not, so
// a view that scales it again keeps its colours. A full-size decode is for output. A picture whose
// pixels exceed QImageReader's allocation limit is decoded when it declares at most kMostPixels and
// the machine has the memory for it; past that (a decompression bomb) or a file that cannot be read
// gives a null image. A file cut short gives what could be read of it (see decodeChecked); a JPEG
// whose end marker alone is missing, or a BMP whose last row lacks only its padding, is whole.
QImage decode(const QString &path, const QSize &maxPixelSize = QSize());

// A decode that says why it gave no picture, or that the picture is not whole.
struct Decoded
{
    enum class Problem {
        none,
        unreadable, // no reader can read it (or the file cannot be opened)
        notRegularFile, // a FIFO, device or socket named like a picture
        tooLarge, // past the decode bound, or more than the memory can hold
        incomplete, // the file ends before the picture does: `image` holds what was read
    };
    QImage image; // null unless problem is none or incomplete
    Problem problem = Problem::none;
    QString message; // the problem in the user's words; empty for none
    bool whole() const { return problem == Problem::none; }
};
Decoded decodeChecked(const QString &path, const QSize &maxPixelSize = QSize());

// A file whole, for output or editing: a picture at full size as decode() gives it, a drawing
// drawn to fit drawingBox (larger than its own size too).
QImage decodeWhole(const QString &path, const QSize &drawingBox);
Decoded decodeWholeChecked(const QString &path, const QSize &drawingBox);

// An image from encoded bytes in memory, full size, with the same formats and limits.
QImage decodeData(const QByteArray &bytes);

// Whether the file is a drawing (SVG) rather than pixels: it has no size of its own to decode
// at, so decode it at the size it will be shown or written at.
bool isDrawing(const QString &path);

// The upright pixel size from the file's header, without decoding; invalid when unreadable. A
// drawing's is the size it is drawn at without a size asked for (within kDrawingSide).
QSize readSize(const QString &path);

// Whether the file holds every pixel of the picture its header promises: false for a JPEG, GIF
// or BMP cut short, whose readers show what is there without failing (the other formats fail to
// read then); true for a JPEG whose end marker alone is missing and a BMP whose last row lacks
// only its padding, which decode whole (see decodeChecked). Reads the file through; a JPEG whose
// data runs to the end of the file is decoded to tell.
bool holdsWholePicture(const QString &path);
// For bytes handed on as they are (a JPEG into a PDF), of a file opened already, read from its
// start (left at its start again): every pixel as above, and the bytes end where their format
// says (a JPEG's end marker there), since other decoders may read a stream without it wrongly.
bool holdsWholePicture(QIODevice &device);
// A JPEG's bytes with their end marker added (FF D9, or D9 after a last FF) where it alone is
// missing and every pixel is there, so that they end where their format says; any other bytes
// as they are.
QByteArray withEndMarker(const QByteArray &bytes);

// Whether the file starts like a HEIF container (HEIC, HEIF, AVIF).
bool isHeif(const QString &path);

} // namespace ImageDecoder
