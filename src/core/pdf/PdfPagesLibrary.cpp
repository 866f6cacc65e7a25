// Built into the PDF module only (see core/pdf/PdfModule.h): the calls to QtPdf and qpdf that
// PdfPages makes.
#include "core/pdf/PdfModule.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <QtPdf/QPdfDocument>

#include "core/pdf/Qpdf.h"

#include <cmath>
#include <exception>
#include <memory>

// Completes the type PdfPages.h only declares, which keeps QtPdf out of that header.
struct PdfPages::Document::Opened
{
    std::unique_ptr<QFile> file; // read by the document: goes after it
    QString openError;
    QPdfDocument document;
};

namespace {

using Opened = PdfPages::Document::Opened;

Opened *open(const QString &path)
{
    auto *opened = new Opened;
    // QtPdf reads the file checked here, never the path: a FIFO swapped in afterwards is not
    // what it reads.
    RegularFile::Opened file = RegularFile::open(path);
    opened->openError = file.error;
    opened->file = std::move(file.file);
    // Without a file the document stays unloaded, so isOpen() is false and the page count 0. The
    // handle is returned all the same, since it carries the reason.
    if (opened->file)
        opened->document.load(opened->file.get());
    return opened;
}

QString openError(const Opened *opened)
{
    return opened->openError;
}

bool isLocked(const Opened *opened)
{
    // Such a document never becomes Ready: it is locked and not open at once.
    return opened->document.error() == QPdfDocument::Error::IncorrectPassword;
}

void close(Opened *opened)
{
    delete opened;
}

bool isOpen(const Opened *opened)
{
    return opened->document.status() == QPdfDocument::Status::Ready;
}

int pageCount(const Opened *opened)
{
    return isOpen(opened) ? opened->document.pageCount() : 0;
}

QSizeF pointSize(const Opened *opened, int page)
{
    // The object was created non-const in open(), so casting const away is well defined here and
    // in render().
    return const_cast<QPdfDocument &>(opened->document).pagePointSize(page);
}

QImage render(const Opened *opened, int page, const QSize &size)
{
    return const_cast<QPdfDocument &>(opened->document).render(page, size);
}

QList<PdfPages::PageGeometry> readGeometry(const QString &path)
{
    QList<PdfPages::PageGeometry> pages;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        if (!Qpdf::process(pdf, path, QFile::encodeName(path)))
            return {};
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            PdfPages::PageGeometry geometry;
            QPDFObjectHandle box = page.getCropBox();
            // A page without a usable box is still appended, with an empty size, so list positions
            // keep matching page numbers.
            if (box.isRectangle()) {
                const QPDFObjectHandle::Rectangle rect = box.getArrayAsRectangle();
                // Only the extent is kept: corners (10, 20) and (605, 862) give 595 by 842.
                geometry.cropBox
                    = QSizeF(std::abs(rect.urx - rect.llx), std::abs(rect.ury - rect.lly));
            }
            // The lookup follows values inherited from the page tree; false asks qpdf not to copy
            // a shared value into the page, as it is only read.
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            if (rotate.isInteger())
                geometry.rotation = PdfPages::normalizedRotation(rotate.getIntValue());
            pages.append(geometry);
        }
    } catch (const std::exception &) {
        // An exception halfway drops the pages already read, so a list is complete or empty.
        return {};
    }
    return pages;
}

// Filled by position, so the order must follow PagesFunctions. isOpen and isLocked have the same
// signature: swapping them would still compile.
const PdfModule::PagesFunctions functions {
    open,
    openError,
    close,
    isOpen,
    isLocked,
    pageCount,
    pointSize,
    render,
    readGeometry,
};

} // namespace

// Must keep the name given in PdfModule::pagesEntry.
extern "C" const void *kelo_pdf_pages()
{
    return &functions;
}
