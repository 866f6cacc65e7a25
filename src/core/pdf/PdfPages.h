#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

// Reading and drawing the pages of PDF files from outside. Every function is synchronous and
// safe on any thread: each operation opens its own document, on the thread that uses it (a
// Document is used by one thread at a time). A file is opened once, as a regular file only
// (platform/RegularFile), and the libraries read that file, never its path again. QtPdf
// counts, measures and draws the pages as they are displayed (their own /Rotate applied); qpdf
// reads what QtPdf does not expose: a page's crop box before rotation and its own rotation.
// Both libraries are called only from the PDF module (core/pdf/PdfModule.h), opened on first use;
// without it every file opens with no pages.
namespace PdfPages {

// The longest side of one page's bitmap: a larger request draws at a smaller scale.
inline constexpr int maxRenderSide = 16384;

// A PDF file opened for reading and drawing. A file that cannot be read (damaged, not a PDF,
// protected by a password) opens with no pages.
class Document final
{
public:
    explicit Document(const QString &path);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    bool isOpen() const;
    // Why the file could not be opened at all ("文件不存在", "不是普通文件", the system's reason);
    // empty when it was opened (whether or not it reads as a PDF).
    QString openError() const;
    // The file is protected by a password: its pages cannot be read.
    bool isLocked() const;
    // Why the pages cannot be read, where that is known: openError(), or "文件受密码保护";
    // empty otherwise (a damaged file, or one that is no PDF).
    QString problem() const;
    int pageCount() const;
    // The page as displayed, in points (its own rotation applied); empty when there is none.
    QSizeF displayedSize(int page) const;
    // The pixel size of the page as displayed at scale pixels per point, each side truncated,
    // and brought within maxRenderSide; empty when a side would be below one pixel.
    QSize pixelSize(int page, double scale) const;
    // The page as displayed, drawn on white at scale pixels per point (see pixelSize); a null
    // image when there is no such page or nothing can be drawn.
    QImage render(int page, double scale) const;
    // The page as displayed, scaled to fit within box pixels, on white; null when it cannot be
    // drawn.
    QImage thumbnail(int page, const QSize &box) const;

    struct Opened; // the library's document, made and read inside the PDF module

private:
    Opened *m_opened = nullptr;
};

// A page as its file describes it.
struct PageGeometry
{
    QSizeF cropBox; // width and height in points, before rotation
    int rotation = 0; // its own clockwise rotation: 0, 90, 180 or 270
};

// The geometry of every page in order, inherited values included; empty when qpdf cannot read
// the file.
QList<PageGeometry> readGeometry(const QString &path);

// A rotation in degrees as one of 0, 90, 180 and 270 (negative turns counted backwards; values
// that are not multiples of 90 are rounded down to one).
int normalizedRotation(long long degrees);

} // namespace PdfPages
