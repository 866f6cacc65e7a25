// The processing service as the program calls it: each function runs in the PDF module, opened
// on the first call (see PdfProcessingModule.h). Without the module nothing is read or written.
#include "features/pdftools/PdfProcessingModule.h"

#include "core/pdf/PdfModule.h"

namespace PdfProcessingService {

namespace {

// The lookup runs once, on the first call, and its result is kept even when it is null, so a
// module that failed to open is not tried again. C++ guards the initialisation of a local static,
// so first calls from several threads are fine.
const PdfProcessingModule::Functions *module()
{
    static const auto *const functions = static_cast<const PdfProcessingModule::Functions *>(
        PdfModule::entry(PdfProcessingModule::entryName));
    return functions;
}

// Gives operations that report an outcome an error to return, so that a missing module reaches the
// caller like any other failed run.
PdfToolOutcome unavailable()
{
    PdfToolOutcome outcome;
    outcome.error = PdfToolError { -25, QStringLiteral("无法加载 PDF 组件") };
    return outcome;
}

} // namespace

// Without the module the result is a default-constructed record. It carries no separate error,
// unlike the operations that return an outcome.
PdfFileInfo loadPdfFileItem(const QString &path)
{
    return module() ? module()->loadPdfFileItem(path) : PdfFileInfo();
}

ImageFileInfo loadImageItem(const QString &path)
{
    return module() ? module()->loadImageItem(path) : ImageFileInfo();
}

// The null test comes before the table is used, so no function pointer is read from a missing
// table.
PdfToolOutcome mergePdfs(const QStringList &sources, const QString &folder, const QString &fileName)
{
    return module() ? module()->mergePdfs(sources, folder, fileName) : unavailable();
}

// A null image is also what the module gives for a page it cannot draw, so callers need only one
// check for both cases.
QImage renderPageImage(const QString &path, int page, double scale)
{
    return module() ? module()->renderPageImage(path, page, scale) : QImage();
}

PdfToolOutcome writeImage(const QImage &image, PdfImageExportFormat format, const QString &folder,
    const QString &fileName)
{
    return module() ? module()->writeImage(image, format, folder, fileName) : unavailable();
}

PdfToolOutcome processPages(const QString &source, SplitAction action,
    const QList<PdfPageItem> &selected, const QList<PdfPageItem> &all, const QString &folder,
    const QString &baseName)
{
    return module() ? module()->processPages(source, action, selected, all, folder, baseName)
                    : unavailable();
}

PdfToolOutcome makeLongImage(const QString &source, PdfImageMode mode, PdfImageExportFormat format,
    const QString &folder, const QString &baseName, const std::function<void(double)> &progress,
    double scale)
{
    return module()
        ? module()->makeLongImage(source, mode, format, folder, baseName, progress, scale)
        : unavailable();
}

PdfToolOutcome createPdfFromImages(const QStringList &images, PdfPageSizeOption pageSize,
    const QString &folder, const QString &fileName)
{
    return module() ? module()->createPdfFromImages(images, pageSize, folder, fileName)
                    : unavailable();
}

// A default QColor is invalid, so isValid() tells a missing module from a real colour.
QColor watermarkColor(WatermarkColor color)
{
    return module() ? module()->watermarkColor(color) : QColor();
}

PdfToolOutcome renderWatermarkedPdf(const QString &source, const QString &folder,
    const QString &fileName, const WatermarkSettings &settings)
{
    return module() ? module()->renderWatermarkedPdf(source, folder, fileName, settings)
                    : unavailable();
}

// Without the module this is a null rectangle, with zero width and height.
QRectF fittedImageRect(const QSizeF &pixelSize, const QSizeF &pageSize)
{
    return module() ? module()->fittedImageRect(pixelSize, pageSize) : QRectF();
}

} // namespace PdfProcessingService
