#pragma once

#include "features/pdftools/PdfProcessingService.h"

// The processing service is built into the PDF module with QtPdf and qpdf (core/pdf/PdfModule.h):
// its functions are reached through this table, which PdfProcessingForwarding.cpp forwards to. A
// function added to the service is added here, to the module's entry and to the forwarding.
namespace PdfProcessingModule {

struct Functions
{
    decltype(&PdfProcessingService::loadPdfFileItem) loadPdfFileItem;
    decltype(&PdfProcessingService::loadImageItem) loadImageItem;
    decltype(&PdfProcessingService::mergePdfs) mergePdfs;
    decltype(&PdfProcessingService::renderPageImage) renderPageImage;
    decltype(&PdfProcessingService::writeImage) writeImage;
    decltype(&PdfProcessingService::processPages) processPages;
    decltype(&PdfProcessingService::makeLongImage) makeLongImage;
    decltype(&PdfProcessingService::createPdfFromImages) createPdfFromImages;
    decltype(&PdfProcessingService::watermarkColor) watermarkColor;
    decltype(&PdfProcessingService::renderWatermarkedPdf) renderWatermarkedPdf;
    decltype(&PdfProcessingService::fittedImageRect) fittedImageRect;
};

inline constexpr const char *entryName = "kelo_pdf_processing";

} // namespace PdfProcessingModule
