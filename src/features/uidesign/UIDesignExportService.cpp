/*
 * Exports a design, or a selection from it, as a PNG, JPEG, PDF or SVG file. The elements are
 * chosen first, then their area is measured, and they are painted once into a bitmap that every
 * format encodes, so PDF and SVG hold that picture rather than vector shapes. Failures travel as
 * values: an absent picture, or an empty byte array from an encoder, which exportToFile turns into
 * its outcome.
 */
#include "features/uidesign/UIDesignExportService.h"

#include "features/uidesign/UIDesignCanvasGeometry.h"
#include "features/uidesign/UIDesignRenderer.h"

#include "core/diagrams/DiagramExportService.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <charconv>
#include <cmath>

namespace UIDesignExportService {

namespace {

// A group paints nothing of its own: a selected group stands for everything it holds, at any
// depth (a frame inside it with its children, as the canvas shows them). A frame selected on its
// own is only its own box.
QSet<QString> withGroupContents(const QSet<QString> &ids, const QList<UIDesignElement> &elements)
{
    // Only ids that belong to groups are expanded, so a selected frame does not bring its children
    // along. An id without an element stays in the result and matches nothing later.
    QSet<QString> groups;
    for (const QString &id : ids) {
        for (const UIDesignElement &e : elements) {
            if (e.id == id) {
                if (e.type == UIElementType::group)
                    groups.insert(id);
                break;
            }
        }
    }
    if (groups.isEmpty())
        return ids;
    return ids | UIDesignCanvasGeometry::idsWithDescendants(groups, elements);
}

// An empty set of ids means the whole document. Walking the document rather than the set keeps the
// drawing order, which a QSet does not have. Hidden elements are left out even when selected.
QList<UIDesignElement> chosen(const UIDesignDocument &document, const QSet<QString> &ids)
{
    const QSet<QString> wanted = withGroupContents(ids, document.elements);
    QList<UIDesignElement> elements;
    for (const UIDesignElement &e : document.elements) {
        if (e.isVisible && (wanted.isEmpty() || wanted.contains(e.id)))
            elements.append(e);
    }
    return elements;
}

// The union of the elements' unrotated boxes, widened by margin on each side. A single box of 100
// × 50 at (10, 20) gives the origin (10 - margin, 20 - margin) and the size (100 + 2 margin, 50 +
// 2 margin). Nothing is returned for an empty list, which has no first element to start from.
std::optional<QRectF> areaOf(const QList<UIDesignElement> &elements)
{
    if (elements.isEmpty())
        return std::nullopt;
    double minX = elements.first().x;
    double minY = elements.first().y;
    double maxX = minX + elements.first().width;
    double maxY = minY + elements.first().height;
    for (const UIDesignElement &e : elements) {
        minX = std::min(minX, e.x);
        minY = std::min(minY, e.y);
        maxX = std::max(maxX, e.x + e.width);
        maxY = std::max(maxY, e.y + e.height);
    }
    return QRectF(minX - margin, minY - margin, std::max(maxX - minX + 2 * margin, 1.0),
        std::max(maxY - minY + 2 * margin, 1.0));
}

// A negative quality leaves the choice to the image format. A failed write gives an empty array,
// even if some bytes had already arrived, because the callers take emptiness as failure.
QByteArray written(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

std::optional<QRectF> exportArea(const UIDesignDocument &document, const QSet<QString> &ids)
{
    return areaOf(chosen(document, ids));
}

Rendered renderImage(const UIDesignDocument &document, const QSet<QString> &ids, double scale)
{
    const QList<UIDesignElement> elements = chosen(document, ids);
    const std::optional<QRectF> area = areaOf(elements);
    if (!area || !std::isfinite(area->width()) || !std::isfinite(area->height())
        || !std::isfinite(scale))
        return {};
    // Rounds down to whole pixels: 33.4 points at a scale of 1.5 are 50.1, so 50 pixels.
    const double w = std::floor(area->width() * scale);
    const double h = std::floor(area->height() * scale);
    // Also catches a scale of zero or below. Like an empty selection, this yields no picture and
    // no message.
    if (!(w >= 1) || !(h >= 1))
        return {};
    // Has to come before the conversion to int below, which is undefined for a double out of
    // range. A side of exactly maxPixelSide is still accepted.
    if (w > maxPixelSide || h > maxPixelSide) {
        return { std::nullopt,
            QStringLiteral("导出尺寸过大 (%1 × %2 像素)，请降低导出倍率")
                .arg(QString::number(w, 'f', 0), QString::number(h, 'f', 0)) };
    }
    QImage bitmap(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return { std::nullopt, QStringLiteral("导出失败: 无法分配图像内存") };
    // A new QImage holds uninitialised pixels, and whatever no element covers must stay
    // transparent.
    bitmap.fill(Qt::transparent);
    {
        // The block ends the painter before the bitmap is handed on.
        QPainter painter(&bitmap);
        // Scaling first lets the translation count in canvas points. With the area's left edge at
        // 10 and a scale of 2, x = 60 lands on pixel (60 - 10) × 2 = 100.
        painter.scale(scale, scale);
        painter.translate(-area->topLeft());
        const UIDesignRenderer::Options options { UIDesignRenderer::Mode::exported, false, {} };
        for (const UIDesignElement &e : elements)
            UIDesignRenderer::paint(painter, e, options);
    }
    // The size in points is the unrounded area, independent of scale; PDF and SVG take their
    // dimensions from it.
    return { Picture { bitmap, area->size() }, {} };
}

QByteArray pngData(const QImage &bitmap)
{
    return written(bitmap, "png");
}

// Expects 32-bit premultiplied pixels, as renderImage makes them. The second image borrows the
// memory of bitmap instead of copying it, so it must not outlive this call. White at alpha 128 is
// stored with channels of 128 and comes out as that grey.
QByteArray jpegData(const QImage &bitmap)
{
    // The premultiplied pixels read as opaque RGB: what no element covers is black, as JPEG has
    // no alpha. (Converting would unpremultiply first and bring back hidden colours.)
    const QImage opaque(bitmap.constBits(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(),
        QImage::Format_RGB32);
    return written(opaque, "jpeg", 90);
}

QByteArray pdfData(const Picture &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // The default fuzzy match would turn 596 × 841 points into A4.
        writer.setPageSize(
            QPageSize(picture.pointSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
        // The page setup has to be finished before the painter begins, as that opens the first
        // page. Without margins the painter's origin is the corner of the paper.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72); // one device unit is one point
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        // The page rectangle is in whole points, so the picture is stretched to it and leaves no
        // uncovered strip when its own size is fractional.
        const QRectF page = writer.pageLayout().fullRectPoints();
        painter.drawImage(QRectF(QPointF(0, 0), page.size()), picture.bitmap);
        // Ending the painter completes the PDF; the bytes are not whole before that.
        painter.end();
    }
    return bytes;
}

// Gives the shortest decimal form that reads back as the same double, with a point in every locale
// and at least one decimal: 300 becomes "300.0", 0.1 stays "0.1".
QString svgNumber(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // Fixed notation of a very large value does not fit into 64 characters, as 1e100 has 101
    // digits.
    if (result.ec != std::errc())
        return QString::number(value, 'f', 1);
    QString number = QString::fromLatin1(text, result.ptr - text);
    if (!number.contains(QLatin1Char('.')))
        number += QStringLiteral(".0");
    return number;
}

// Width, height and viewBox are in points while the embedded PNG has its own pixels. A 300 × 180
// point area at scale 2 embeds 600 × 360 pixels but still displays as 300 × 180.
QByteArray svgData(const Picture &picture)
{
    const QByteArray png = pngData(picture.bitmap);
    if (png.isEmpty())
        return {};
    const QString w = svgNumber(picture.pointSize.width());
    const QString h = svgNumber(picture.pointSize.height());
    QByteArray svg;
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w.toLatin1() + "\" height=\""
        + h.toLatin1() + "\" viewBox=\"0 0 " + w.toLatin1() + ' ' + h.toLatin1() + "\">\n";
    svg += "  <image href=\"data:image/png;base64," + png.toBase64() + "\" width=\"" + w.toLatin1()
        + "\" height=\"" + h.toLatin1() + "\" />\n";
    svg += "</svg>";
    return svg;
}

QByteArray encode(UIDesignExportFormat format, const Picture &picture)
{
    switch (format) {
    case UIDesignExportFormat::png:
        return pngData(picture.bitmap);
    case UIDesignExportFormat::jpg:
        return jpegData(picture.bitmap);
    case UIDesignExportFormat::pdf:
        return pdfData(picture);
    case UIDesignExportFormat::svg:
        // Leaves the switch for the return below, so every path ends in a return.
        break;
    }
    return svgData(picture);
}

Outcome exportToFile(const UIDesignDocument &document, const QSet<QString> &ids,
    UIDesignExportFormat format, double scale, const QString &path)
{
    Outcome outcome;
    const Rendered rendered = renderImage(document, ids, scale);
    // The message is filled for an oversized picture or failed allocation, and stays empty when
    // there was nothing to paint.
    if (!rendered.picture) {
        outcome.error = rendered.error;
        return outcome;
    }
    // Set before encoding, so the sizes are known even when a later step fails.
    outcome.pixelSize = rendered.picture->bitmap.size();
    outcome.pointSize = rendered.picture->pointSize;
    const QByteArray bytes = encode(format, *rendered.picture);
    if (bytes.isEmpty()) {
        outcome.error = QStringLiteral("导出失败: 图像编码失败");
        return outcome;
    }
    QString error;
    if (!DiagramExportService::writeFile(bytes, path, &error)) {
        outcome.error = QStringLiteral("导出失败: ") + error;
        return outcome;
    }
    // Reached only after the file is written; every failure above returns earlier with its
    // message.
    outcome.written = true;
    outcome.bytes = bytes.size();
    return outcome;
}

// Slashes would split the name into folders, so they become underscores, as do control characters:
// "A/B" as PNG gives "A_B.png".
QString suggestedFileName(const QString &title, UIDesignExportFormat format)
{
    QString name = title.isEmpty() ? QStringLiteral("未命名设计稿") : title;
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name + QLatin1Char('.') + fileExtension(format);
}

} // namespace UIDesignExportService
