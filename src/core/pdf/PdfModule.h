#pragma once

#include "core/pdf/PdfPages.h"

// QtPdf and qpdf, and the code that calls them (core/pdf/PdfPagesLibrary.cpp and the PDF tools'
// processing service), are built as a module of their own, libkelo-pdf.so beside the program (or
// one folder up, for the tests and benches), opened the first time a PDF is read or written: the
// window maps neither library at start. The module hands out tables of its functions, each from a
// function with C linkage: PdfPages calls through this one, the PDF tools through
// PdfProcessingModule's.
namespace PdfModule {

// The module's table named entryName, or null when the module or the entry cannot be found
// (logged once). Any thread; the module is opened once and stays.
const void *entry(const char *entryName);

// What the pages of a document need from the libraries.
struct PagesFunctions
{
    // The file is opened once, as a regular file (platform/RegularFile), and QtPdf reads that
    // file.
    PdfPages::Document::Opened *(*open)(const QString &path);
    // Why the file could not be opened: empty when it was (damaged or locked or not).
    QString (*openError)(const PdfPages::Document::Opened *opened);
    void (*close)(PdfPages::Document::Opened *opened);
    bool (*isOpen)(const PdfPages::Document::Opened *opened);
    bool (*isLocked)(const PdfPages::Document::Opened *opened);
    int (*pageCount)(const PdfPages::Document::Opened *opened);
    QSizeF (*pointSize)(const PdfPages::Document::Opened *opened, int page);
    QImage (*render)(const PdfPages::Document::Opened *opened, int page, const QSize &size);
    QList<PdfPages::PageGeometry> (*readGeometry)(const QString &path);
};

inline constexpr const char *pagesEntry = "kelo_pdf_pages";

const PagesFunctions *pages();

} // namespace PdfModule
