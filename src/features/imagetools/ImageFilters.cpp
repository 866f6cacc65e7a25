// The mosaic and blur copies of an image, our own filters on premultiplied pixels.
#include "features/imagetools/ImageProcessingService.h"

#include "core/images/AlphaBlur.h"

#include <cmath>

namespace {

// Blocks of `block` pixels from the top-left corner, each the mean of its pixels.
void pixellate(QImage &image, int block)
{
    const int width = image.width();
    const int height = image.height();
    for (int top = 0; top < height; top += block) {
        const int bottom = std::min(top + block, height);
        for (int left = 0; left < width; left += block) {
            const int right = std::min(left + block, width);
            quint64 sum[4] = {};
            for (int y = top; y < bottom; ++y) {
                const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = left; x < right; ++x) {
                    sum[0] += qAlpha(row[x]);
                    sum[1] += qRed(row[x]);
                    sum[2] += qGreen(row[x]);
                    sum[3] += qBlue(row[x]);
                }
            }
            const quint64 count = quint64(bottom - top) * quint64(right - left);
            const auto mean = [&](int c) { return int((sum[c] + count / 2) / count); };
            const QRgb value = qRgba(mean(1), mean(2), mean(3), mean(0));
            for (int y = top; y < bottom; ++y) {
                auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                std::fill(row + left, row + right, value);
            }
        }
    }
}

} // namespace

QImage ImageProcessingService::makeFilteredImage(
    const QImage &image, qreal amount, EditorToolType kind) const
{
    if (image.isNull() || !std::isfinite(amount)
        || (kind != EditorToolType::mosaic && kind != EditorToolType::blur))
        return {};
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull())
        return {};
    pixels.detach();
    if (pixels.isNull())
        return {};
    if (kind == EditorToolType::mosaic) {
        const qreal block = std::min(std::max(amount, 8.0), 1e6);
        pixellate(pixels, std::max(int(std::round(block)), 8));
    } else {
        const qreal sigma = std::min(std::max(amount, 6.0), 1e5);
        AlphaBlur::blurPixels(
            pixels.bits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), sigma);
    }
    return pixels;
}

QImage ImageProcessingService::makeFilterBaseImages(
    const QImage &image, EditorToolType kind, qreal amount) const
{
    // The copies are only shown, fitted to the stage: a large picture's are made from it scaled
    // down to kMostFilterCopyPixels, with the filter scaled alike, so a 100-megapixel photo
    // costs two copies of 16 megapixels rather than two of its own size.
    constexpr qint64 kMostFilterCopyPixels = 16'000'000;
    const qint64 pixels = qint64(image.width()) * image.height();
    if (pixels > kMostFilterCopyPixels) {
        const qreal factor = std::sqrt(qreal(kMostFilterCopyPixels) / qreal(pixels));
        const QSize smaller = QSize(int(image.width() * factor), int(image.height() * factor))
                                  .expandedTo(QSize(1, 1));
        const QImage scaled
            = image.scaled(smaller, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage filtered = makeFilteredImage(scaled, std::max(amount * factor, 1.0), kind);
        if (!filtered.isNull())
            filtered.setDevicePixelRatio(image.devicePixelRatio() * factor);
        return filtered;
    }
    QImage filtered = makeFilteredImage(image, amount, kind);
    if (!filtered.isNull())
        filtered.setDevicePixelRatio(image.devicePixelRatio());
    return filtered;
}
