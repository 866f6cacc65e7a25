#pragma once

#include "core/pdf/Qpdf.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>

#include <exception>

// Small PDF and image files for the PDF tools' tests: drawn with QPdfWriter, turned, emptied and
// locked with qpdf.
namespace PdfFixtures {

// A PDF of one page per size (points), each filled black with its number written on it.
inline QString makePdf(const QString &folder, const QString &name, const QList<QSizeF> &pages)
{
    const QString path = QDir(folder).filePath(name);
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        writer.setPageSize(QPageSize(pages[i], QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (i == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        painter.fillRect(QRectF(QPointF(), pages[i]), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(10, 20), QStringLiteral("Page %1").arg(i + 1));
    }
    painter.end();
    return path;
}

inline QString makePdf(const QString &folder, const QString &name, int pageCount,
    const QSizeF &size = QSizeF(200, 300))
{
    return makePdf(folder, name, QList<QSizeF>(pageCount, size));
}

// Writes qpdf's document to path.
inline void write(QPDF &pdf, const QString &path, const QByteArray &password = {})
{
    QPDFWriter writer(pdf, QFile::encodeName(path).constData());
    if (!password.isEmpty()) {
        writer.setR6EncryptionParameters(password.constData(), password.constData(), true, true,
            true, true, true, true, qpdf_r3p_full, true);
    }
    writer.write();
}

// A copy of source whose pages (from 0) carry the given own rotations.
inline QString rotatedCopy(
    const QString &source, const QString &path, const QMap<int, int> &rotations)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(source).constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (auto it = rotations.cbegin(); it != rotations.cend(); ++it)
        pages.at(size_t(it.key())).rotatePage(it.value(), false);
    write(pdf, path);
    return path;
}

// A copy of source whose pages (from 0) have the given exact sizes in points (QPdfWriter writes
// whole points).
inline QString resizedCopy(
    const QString &source, const QString &path, const QMap<int, QSizeF> &sizes)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(source).constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        pages.at(size_t(it.key()))
            .getObjectHandle()
            .replaceKey("/MediaBox",
                QPDFObjectHandle::newFromRectangle(
                    { 0, 0, it.value().width(), it.value().height() }));
    }
    write(pdf, path);
    return path;
}

inline QString lockedCopy(const QString &source, const QString &path, const QByteArray &password)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(source).constData());
    write(pdf, path, password);
    return path;
}

inline QString emptyPdf(const QString &folder)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QString path = QDir(folder).filePath(QStringLiteral("empty.pdf"));
    write(pdf, path);
    return path;
}

inline QString brokenPdf(const QString &folder, const QString &name = QStringLiteral("broken.pdf"))
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("%PDF-1.7\nthis is not a document\n");
    return path;
}

struct PageFacts
{
    int rotation = 0;
    QSizeF cropBox;
};

// The pages of a written PDF as qpdf reads them (password for a locked one); empty when it
// cannot be read.
inline QList<PageFacts> pagesOf(const QString &path, const QByteArray &password = {})
{
    QList<PageFacts> facts;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData(),
            password.isEmpty() ? nullptr : password.constData());
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            PageFacts fact;
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            fact.rotation = rotate.isInteger() ? int(rotate.getIntValue()) : 0;
            const QPDFObjectHandle::Rectangle box = page.getCropBox().getArrayAsRectangle();
            fact.cropBox = QSizeF(box.urx - box.llx, box.ury - box.lly);
            facts << fact;
        }
    } catch (const std::exception &) {
        return {};
    }
    return facts;
}

inline QString makeImage(const QString &folder, const QString &name, const QSize &size,
    const QColor &color = Qt::red, const char *format = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = QDir(folder).filePath(name);
    image.save(path, format);
    return path;
}

} // namespace PdfFixtures
