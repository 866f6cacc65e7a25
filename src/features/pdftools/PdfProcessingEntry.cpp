// Built into the PDF module only (see core/pdf/PdfModule.h): the service's table.
#include "features/pdftools/PdfProcessingModule.h"

namespace {

// The table has static storage, so its address can be handed out and kept without anyone owning or
// freeing it.
const PdfProcessingModule::Functions functions {
    PdfProcessingService::loadPdfFileItem,
    PdfProcessingService::loadImageItem,
    PdfProcessingService::mergePdfs,
    PdfProcessingService::renderPageImage,
    PdfProcessingService::writeImage,
    PdfProcessingService::processPages,
    PdfProcessingService::makeLongImage,
    PdfProcessingService::createPdfFromImages,
    PdfProcessingService::watermarkColor,
    PdfProcessingService::renderWatermarkedPdf,
    PdfProcessingService::fittedImageRect,
};

} // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by the text in entryName. The
// caller casts the untyped pointer back to Functions.
extern "C" const void *kelo_pdf_processing()
{
    return &functions;
}
