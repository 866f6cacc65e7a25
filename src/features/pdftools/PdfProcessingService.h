#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A failure of the PDF processing service: its domain, a negative code that names one failure of
// one operation, and the description the user is shown.
struct PdfToolError
{
    static inline const QString domain = QStringLiteral("PdfProcessingService");
    int code = 0;
    QString description;

    bool operator==(const PdfToolError &) const = default;
};

// What a writing operation left: the files written, in the order written (the path each file
// really got: a name in use is never replaced, the next free name is taken), or its error.
struct PdfToolOutcome
{
    QStringList files;
    std::optional<PdfToolError> error;
    int pageCount = 0; // the pages of a built PDF
    QStringList skipped; // sources none of whose pages could be read (a merge)

    bool ok() const { return !error; }
};

// The file work of the PDF tools. Plain functions on copies of their inputs, synchronous and safe
// on any thread: the view model runs them on workers. Files from outside are read with bounds
// (a page is drawn at most PdfPages::maxRenderSide a side) and nothing existing is replaced: every
// file is written under a temporary name in its folder and then takes a free name there. The
// output folder is created when missing.
namespace PdfProcessingService {

struct PdfFileInfo
{
    qint64 pageCount = 0; // 0 when the file is not a readable PDF
    bool isLocked = false; // protected by a password not given (or not remembered for it)
    qint64 fileSize = 0;
    PdfThumbnail thumbnail; // the first page within 140 × 180 points
};

struct ImageFileInfo
{
    QSizeF dimensions { 0, 0 }; // upright pixels, 0 × 0 when unreadable
    qint64 fileSize = 0;
    PdfThumbnail thumbnail; // at most 180 pixels on its longer side
};

// The thumbnail bounds, in points (PDF) and pixels (images).
inline constexpr QSize pdfThumbnailSize { 140, 180 };
inline constexpr int imageThumbnailSide = 180;
// The scale of the thumbnails' pixels to their points.
inline constexpr double thumbnailPixelRatio = 2.0;

PdfFileInfo loadPdfFileItem(const QString &path);
ImageFileInfo loadImageItem(const QString &path);

// Every page of the readable sources in order into folder/fileName; unreadable sources and pages
// are skipped (the sources in skipped). -1 no source, -2 nothing readable, -3 not written. Files
// with a remembered password (PdfPages::rememberPassword) are opened with it, here and below.
PdfToolOutcome mergePdfs(const QStringList &sources, const QString &folder, const QString &fileName);

// The page (from 0) of the PDF as displayed, on white, at scale pixels per point: a null image
// when it cannot be drawn.
QImage renderPageImage(const QString &path, int page, double scale);

// Writes image as PNG or JPEG (quality 90; the format decides, never the name) into
// folder/fileName. -22 the file cannot be made, -23 the image cannot be written.
PdfToolOutcome writeImage(const QImage &image, PdfImageExportFormat format, const QString &folder,
    const QString &fileName);

// The split tool's action on the selected pages (in the order given) of the source. Each page
// is written with its own rotation plus the item's turn. -4 to -9, -24 and writeImage's codes.
PdfToolOutcome processPages(const QString &source, SplitAction action,
    const QList<PdfPageItem> &selected, const QList<PdfPageItem> &all, const QString &folder,
    const QString &baseName);

// Every page as an image of its own, or all pages stacked as one long image, drawn page by page.
// progress is called on the calling thread with fractions from 0 to 1. -10 to -14 and
// writeImage's codes.
PdfToolOutcome makeLongImage(const QString &source, PdfImageMode mode, PdfImageExportFormat format,
    const QString &folder, const QString &baseName, const std::function<void(double)> &progress,
    double scale);

// One page per readable image, in order, into folder/fileName; pageCount is the pages written.
// -15 no image, -16 no page, -17 not written.
PdfToolOutcome createPdfFromImages(const QStringList &images, PdfPageSizeOption pageSize,
    const QString &folder, const QString &fileName);

struct WatermarkSettings
{
    QString text;
    bool enabled = true;
    WatermarkLayout layout = WatermarkLayout::tile;
    double opacity = 0.25;
    double angle = -30;
    double fontSize = 22; // pixels of a 2× page, half as many points
    WatermarkColor color = WatermarkColor::gray;
    int rotationDegrees = 0; // added to every page
    std::optional<QString> password; // encrypts (AES-256) when set and not empty
};

QColor watermarkColor(WatermarkColor color);

// The source rewritten with the rotation, the watermark as text drawn on every page and the
// password, into folder/fileName. Text, links, annotations and the outline stay. -18 to -21.
PdfToolOutcome renderWatermarkedPdf(const QString &source, const QString &folder,
    const QString &fileName, const WatermarkSettings &settings);

// The A4 placement of an image of pixelSize on a page of pageSize points: the rectangle in
// points measured from the page's lower-left corner, fitted within a 36-point margin.
QRectF fittedImageRect(const QSizeF &pixelSize, const QSizeF &pageSize);

} // namespace PdfProcessingService
