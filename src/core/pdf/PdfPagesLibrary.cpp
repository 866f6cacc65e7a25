// Built into the PDF module only (see core/pdf/PdfModule.h): the calls to QtPdf and qpdf that
// PdfPages makes.
#include "core/pdf/PdfModule.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <QtPdf/QPdfDocument>

#include "core/pdf/Qpdf.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <exception>
#include <memory>
#include <mutex>

struct PdfPages::Document::Opened
{
    std::unique_ptr<QFile> file; // read by the document: goes after it
    QString openError;
    QPdfDocument document;
};

namespace {

using Opened = PdfPages::Document::Opened;

struct Keyring
{
    std::mutex mutex;
    QHash<QString, QString> passwords;
};

Keyring &keyring()
{
    static Keyring ring;
    return ring;
}

void rememberPassword(const QString &path, const QString &password)
{
    Keyring &ring = keyring();
    const std::lock_guard lock(ring.mutex);
    ring.passwords.insert(QFileInfo(path).absoluteFilePath(), password);
}

Opened *open(const QString &path, const QString &password)
{
    auto *opened = new Opened;
    const QString given = password.isEmpty() ? PdfModule::Passwords::of(path) : password;
    if (!given.isEmpty())
        opened->document.setPassword(given);
    // QtPdf reads the file checked here, never the path: a FIFO swapped in afterwards is not
    // what it reads.
    RegularFile::Opened file = RegularFile::open(path);
    opened->openError = file.error;
    opened->file = std::move(file.file);
    if (opened->file)
        opened->document.load(opened->file.get());
    return opened;
}

QString openError(const Opened *opened)
{
    return opened->openError;
}

bool unlock(Opened *opened, const QString &password)
{
    if (!opened->file)
        return false;
    opened->document.close();
    opened->document.setPassword(password);
    opened->file->seek(0);
    opened->document.load(opened->file.get());
    return opened->document.status() == QPdfDocument::Status::Ready;
}

bool isLocked(const Opened *opened)
{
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
        if (!Qpdf::process(
                pdf, path, QFile::encodeName(path), PdfModule::Passwords::of(path).toUtf8()))
            return {};
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            PdfPages::PageGeometry geometry;
            QPDFObjectHandle box = page.getCropBox();
            if (box.isRectangle()) {
                const QPDFObjectHandle::Rectangle rect = box.getArrayAsRectangle();
                geometry.cropBox
                    = QSizeF(std::abs(rect.urx - rect.llx), std::abs(rect.ury - rect.lly));
            }
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            if (rotate.isInteger())
                geometry.rotation = PdfPages::normalizedRotation(rotate.getIntValue());
            pages.append(geometry);
        }
    } catch (const std::exception &) {
        return {};
    }
    return pages;
}

const PdfModule::PagesFunctions functions {
    open,
    openError,
    unlock,
    close,
    isOpen,
    isLocked,
    pageCount,
    pointSize,
    render,
    readGeometry,
    rememberPassword,
};

} // namespace

QString PdfModule::Passwords::of(const QString &path)
{
    Keyring &ring = keyring();
    const std::lock_guard lock(ring.mutex);
    return ring.passwords.value(QFileInfo(path).absoluteFilePath());
}

extern "C" const void *kelo_pdf_pages()
{
    return &functions;
}
