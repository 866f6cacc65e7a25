/*
 * Turns page numbers and scales into bitmaps through the PDF module's function table. A Document
 * holds an opaque handle that is null when the module is missing, and its queries then answer as
 * for a file with no pages. Drawing goes in steps: displayedSize() checks the page, the size in
 * pixels is worked out from it, and the result is laid on white.
 */
#include "core/pdf/PdfPages.h"

#include "core/pdf/PdfModule.h"

#include <QPainter>

#include <cmath>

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
{
    if (const PdfModule::PagesFunctions *pdf = PdfModule::pages())
        m_opened = pdf->open(path);
}

Document::~Document()
{
    if (m_opened)
        PdfModule::pages()->close(m_opened);
}

bool Document::isOpen() const
{
    return m_opened && PdfModule::pages()->isOpen(m_opened);
}

QString Document::openError() const
{
    if (!m_opened)
        return QStringLiteral("无法加载 PDF 组件");
    return PdfModule::pages()->openError(m_opened);
}

bool Document::isLocked() const
{
    return m_opened && PdfModule::pages()->isLocked(m_opened);
}

QString Document::problem() const
{
    if (const QString reason = openError(); !reason.isEmpty())
        return reason;
    return isLocked() ? QStringLiteral("文件受密码保护") : QString();
}

int Document::pageCount() const
{
    return m_opened ? PdfModule::pages()->pageCount(m_opened) : 0;
}

QSizeF Document::displayedSize(int page) const
{
    // Covers the null handle as well: the count is then 0, so no page passes and the call below
    // always has a document.
    if (page < 0 || page >= pageCount())
        return {};
    return PdfModule::pages()->pointSize(m_opened, page);
}

QSize Document::pixelSize(int page, double scale) const
{
    const QSizeF points = displayedSize(page);
    // Written as a negation so that a NaN scale is refused too.
    if (points.isEmpty() || !(scale > 0))
        return {};
    double width = points.width() * scale;
    double height = points.height() * scale;
    if (!std::isfinite(width) || !std::isfinite(height))
        return {};
    const double longest = std::max(width, height);
    // A page of 595 by 842 points at scale 20 asks for 11900 by 16840; the longer side is brought
    // to 16384 and the width follows to 11577.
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
    return onWhite(PdfModule::pages()->render(m_opened, page, size));
}

QImage Document::thumbnail(int page, const QSize &box) const
{
    const QSizeF points = displayedSize(page);
    if (points.isEmpty() || box.isEmpty())
        return {};
    // Rounds where pixelSize() truncates: 595 by 842 points in a box of 100 by 100 gives 71 by
    // 100.
    const QSize size = points.scaled(QSizeF(box), Qt::KeepAspectRatio).toSize();
    if (size.width() < 1 || size.height() < 1)
        return {};
    return onWhite(PdfModule::pages()->render(m_opened, page, size));
}

int normalizedRotation(long long degrees)
{
    // The remainder keeps the sign of degrees, so -100 stays -100, becomes 260 and is then rounded
    // down to 180.
    long long turned = degrees % 360;
    if (turned < 0)
        turned += 360;
    return int(turned / 90 * 90);
}

QList<PageGeometry> readGeometry(const QString &path)
{
    const PdfModule::PagesFunctions *pdf = PdfModule::pages();
    return pdf ? pdf->readGeometry(path) : QList<PageGeometry>();
}

} // namespace PdfPages
