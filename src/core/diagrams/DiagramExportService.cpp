/*
 * Turns a picture into PNG bytes: the requested scale is lowered until the image fits the pixel
 * limits, the picture is painted on a transparent image, and the image is encoded into memory. The
 * asynchronous variant runs the same synchronous function on a worker, so both follow one set of
 * rules. Nothing is kept between calls. A failed render comes back as an error text in the result,
 * and callers can tell the cases apart by comparing it with the message functions.
 */
#include "core/diagrams/DiagramExportService.h"

#include "core/Theme.h"
#include "platform/BackgroundWork.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DiagramExportService {

namespace {

// The pixel count of a side at a scale, never past the cap (a scale lowered to the cap may land
// a hair above it in floating point).
int pixels(double points, double scale)
{
    // Subtracting 1e-6 before rounding up keeps floating-point noise from adding a pixel:
    // 200.0000000001 stays 200, while 200.4 becomes 201. The lower bound of 1 keeps a very thin
    // picture from getting an empty side.
    return std::clamp(int(std::ceil(points * scale - 1e-6)), 1, maxSide);
}

} // namespace

QString tooLargeMessage()
{
    return QStringLiteral("图片过大");
}

QString renderFailedMessage()
{
    return QStringLiteral("渲染失败");
}

double cappedScale(QSizeF size, double scale)
{
    // The negated comparisons also catch NaN. The 0 returned here lies below minimumScale, so
    // renderPNG refuses such a size.
    if (!(size.width() > 0) || !(size.height() > 0) || !std::isfinite(size.width())
        || !std::isfinite(size.height()))
        return 0;
    double capped = std::min({ scale, maxSide / size.width(), maxSide / size.height() });
    const double area = size.width() * size.height();
    // Pixels grow with the square of the scale, hence the root. For 10000 x 10000 points at scale
    // 2, the side limit gives 1.6384 and the area limit sqrt(64e6 / 1e8) = 0.8, so the result is
    // 8000 x 8000 pixels.
    capped = std::min(capped, std::sqrt(maxPixels / area));
    return capped;
}

DiagramRender renderPNG(const DiagramPicture &picture, double scale)
{
    DiagramRender render;
    render.pointSize = picture.size;
    if (!picture.paint || !(picture.size.width() > 0) || !(picture.size.height() > 0)) {
        render.error = renderFailedMessage();
        return render;
    }
    const double used = cappedScale(picture.size, scale);
    if (!(used >= minimumScale)) {
        render.error = tooLargeMessage();
        return render;
    }
    render.scale = used;
    render.pixelSize
        = QSize(pixels(picture.size.width(), used), pixels(picture.size.height(), used));

    QImage image(render.pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        render.error = renderFailedMessage();
        return render;
    }
    // With this ratio the painter works in points: a 300 x 200 picture at scale 2 fills 600 x 400
    // pixels without paint knowing the scale.
    image.setDevicePixelRatio(used);
    // A new QImage has uninitialised pixels, so it must be filled before painting.
    image.fill(Qt::transparent);
    {
        // Exports are drawn light, whatever the window shows.
        const Theme::AppearanceScope light(false);
        // The inner block ends the painter before the image is encoded, and before the light
        // appearance is given up.
        QPainter painter(&image);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipRect(QRectF(QPointF(0, 0), picture.size));
        picture.paint(painter);
    }
    QBuffer buffer(&render.png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        // Bytes written before the failure are dropped, so no partial PNG leaves with the error.
        render.png.clear();
        render.error = renderFailedMessage();
    }
    return render;
}

void renderPNGAsync(DiagramPicture picture, double scale, QObject *context,
    std::function<void(const DiagramRender &)> done)
{
    runInBackground(
        context, [picture = std::move(picture), scale] { return renderPNG(picture, scale); },
        std::move(done));
}

QString suggestedFileName(const QString &title)
{
    return suggestedFileName(title, QStringLiteral(".png"));
}

QString suggestedFileName(const QString &title, const QString &extension)
{
    QString name = title;
    name.replace(u'/', u'_');
    name.replace(QChar(u'\0'), u'_');
    qsizetype dots = 0;
    // Leading dots would make a hidden file on Unix. "..a/b" becomes "a_b" before the extension is
    // added.
    while (dots < name.size() && name.at(dots) == u'.')
        ++dots;
    name.remove(0, dots);
    if (name.isEmpty())
        name = QStringLiteral("未命名");
    return name + extension;
}

bool writeFile(const QByteArray &bytes, const QString &path, QString *error)
{
    const WholeFile::Result written = WholeFile::replace(path, bytes);
    if (!written.ok() && error)
        *error = written.error;
    return written.ok();
}

bool copyPNGToClipboard(const QByteArray &png)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(QImage::fromData(png, "png"));
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data);
    return true;
}

} // namespace DiagramExportService
