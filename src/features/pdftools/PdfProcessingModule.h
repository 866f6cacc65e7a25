#pragma once

#include "features/pdftools/PdfProcessingService.h"

#include "core/OutputFiles.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// The file work of the PDF tools runs in the PDF module with QtPdf and qpdf (core/pdf/PdfModule.h):
// PdfProcessingService.cpp, built into the module only, fills this table, and the program calls
// through the table that functions() hands out.
//
// Plain functions on copies of their inputs, synchronous and safe on any thread: the view model
// runs them on workers. Files from outside are read with bounds (a page is drawn at most
// PdfPages::maxRenderSide a side) and nothing existing is replaced: every file is written under
// a temporary name in its folder and then takes a free name there. The output folder is created
// when missing.
namespace PdfProcessingModule {

struct Functions
{
    PdfProcessingService::PdfFileInfo (*loadPdfFileItem)(const QString &path);
    // An image's size and file size from its header alone (nothing decoded).
    PdfProcessingService::ImageFileInfo (*loadImageItem)(const QString &path);
    // Its list row's thumbnail: a JPEG's own EXIF thumbnail when that shows the whole photo,
    // else the picture decoded at the thumbnail's size.
    PdfProcessingService::ImageThumbnail (*loadImageThumbnail)(const QString &path);

    // Every page of the readable sources in order into folder/fileName; unreadable sources and
    // pages are skipped (the sources in skipped). -1 no source, -2 nothing readable, -3 not
    // written.
    PdfToolOutcome (*mergePdfs)(
        const QStringList &sources, const QString &folder, const QString &fileName);

    // The page (from 0) of the PDF as displayed, on white, at scale pixels per point: a null
    // image when it cannot be drawn.
    QImage (*renderPageImage)(const QString &path, int page, double scale);

    // Writes image as PNG or JPEG (quality 90; the format decides, never the name) into
    // folder/fileName. -22 the file cannot be made, -23 the image cannot be written.
    PdfToolOutcome (*writeImage)(const QImage &image, PdfImageExportFormat format,
        const QString &folder, const OutputFiles::OutputName &fileName);

    // The split tool's action on the selected pages (in the order given) of the source. Each
    // page is written with its own rotation plus the item's turn. The single pages and the page
    // images are written as one run (OutputFiles::Batch); one that wrote only some of them says how
    // many it did not and why (unwritten). Once stopped is set (its owner is going: the window
    // ends), such a run writes no further page: the pages already written are brought to the disk
    // and named, and a folder it made that holds none of them is removed. -4 to -9, -24 and
    // writeImage's codes.
    PdfToolOutcome (*processPages)(const QString &source, SplitAction action,
        const QList<PdfPageItem> &selected, const QList<PdfPageItem> &all, const QString &folder,
        const QString &baseName, const std::atomic_bool &stopped);

    // Every page as an image of its own (written as one run, as processPages' page images, and
    // stopped as it is), or all pages stacked as one long image, drawn page by page (stopped, it
    // writes nothing). progress is called on the calling thread with fractions from 0 to 1. -10
    // to -14 and writeImage's codes.
    PdfToolOutcome (*makeLongImage)(const QString &source, PdfImageMode mode,
        PdfImageExportFormat format, const QString &folder, const QString &baseName,
        const std::function<void(double)> &progress, double scale, const std::atomic_bool &stopped);

    // One page per image, in order, into folder/fileName; pageCount is the pages written. A
    // picture that is not there whole (unreadable, cut short, past the decoder's bound) is left
    // out: skipped names it, skippedProblems says why. -15 no image, -16 no page (skipped says
    // what was left out), -17 not written.
    PdfToolOutcome (*createPdfFromImages)(const QStringList &images, PdfPageSizeOption pageSize,
        const QString &folder, const QString &fileName);

    // The source rewritten with the rotation, the watermark as text drawn on every page and the
    // password, into folder/fileName. Text, links, annotations and the outline stay. -18 to -21.
    PdfToolOutcome (*renderWatermarkedPdf)(const QString &source, const QString &folder,
        const QString &fileName, const PdfProcessingService::WatermarkSettings &settings);

    // The A4 placement of an image of pixelSize on a page of pageSize points: the rectangle in
    // points measured from the page's lower-left corner, fitted within a 36-point margin.
    QRectF (*fittedImageRect)(const QSizeF &pixelSize, const QSizeF &pageSize);
};

inline constexpr const char *entryName = "kelo_pdf_processing";

// The module's table, or null when the module cannot be opened (logged once). Any thread.
const Functions *functions();

// What an operation gives when there is no module: -25 "无法加载 PDF 组件".
PdfToolOutcome unavailable();

} // namespace PdfProcessingModule
