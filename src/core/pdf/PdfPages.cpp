#include "core/pdf/PdfPages.h"

#include <QPainter>
#include <QtPdf/QPdfDocument>

#include "core/pdf/Qpdf.h"

#include <cmath>
#include <exception>

namespace PdfPages {

namespace {

QImage onWhite(const QImage &drawn)
{
    if (drawn.isNull())
        return {};
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, drawn);
    painter.end();
    return image;
}

} // namespace

Document::Document(const QString &path)
    : m_document(std::make_unique<QPdfDocument>())
{
    m_document->load(path);
}

Document::~Document() = default;

bool Document::isOpen() const
{
    return m_document->status() == QPdfDocument::Status::Ready;
}

int Document::pageCount() const
{
    return isOpen() ? m_document->pageCount() : 0;
}

QSizeF Document::displayedSize(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return m_document->pagePointSize(page);
}

QSize Document::pixelSize(int page, double scale) const
{
    const QSizeF points = displayedSize(page);
    if (points.isEmpty() || !(scale > 0))
        return {};
    double width = points.width() * scale;
    double height = points.height() * scale;
    if (!std::isfinite(width) || !std::isfinite(height))
        return {};
    const double longest = std::max(width, height);
    if (longest > maxRenderSide) {
        width = width * maxRenderSide / longest;
        height = height * maxRenderSide / longest;
    }
    const QSize size(int(std::trunc(width)), int(std::trunc(height)));
    return size.width() >= 1 && size.height() >= 1 ? size : QSize();
}

QImage Document::render(int page, double scale) const
{
    const QSize size = pixelSize(page, scale);
    if (size.isEmpty())
        return {};
    return onWhite(m_document->render(page, size));
}

QImage Document::thumbnail(int page, const QSize &box) const
{
    const QSizeF points = displayedSize(page);
    if (points.isEmpty() || box.isEmpty())
        return {};
    const QSize size = points.scaled(QSizeF(box), Qt::KeepAspectRatio).toSize();
    if (size.width() < 1 || size.height() < 1)
        return {};
    return onWhite(m_document->render(page, size));
}

int normalizedRotation(long long degrees)
{
    long long turned = degrees % 360;
    if (turned < 0)
        turned += 360;
    return int(turned / 90 * 90);
}

QList<PageGeometry> readGeometry(const QString &path)
{
    QList<PageGeometry> pages;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.toLocal8Bit().constData());
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            PageGeometry geometry;
            QPDFObjectHandle box = page.getCropBox();
            if (box.isRectangle()) {
                const QPDFObjectHandle::Rectangle rect = box.getArrayAsRectangle();
                geometry.cropBox = QSizeF(std::abs(rect.urx - rect.llx), std::abs(rect.ury - rect.lly));
            }
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            if (rotate.isInteger())
                geometry.rotation = normalizedRotation(rotate.getIntValue());
            pages.append(geometry);
        }
    } catch (const std::exception &) {
        return {};
    }
    return pages;
}

} // namespace PdfPages
