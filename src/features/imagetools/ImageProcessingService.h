#pragma once

#include "features/imagetools/AnnotationElement.h"
#include "features/imagetools/ImageToolRecords.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

// The image work of the image tools: batch conversion, the render of an edited image with its
// annotations, the mosaic and blur copies, stitching and the smart collage. It keeps no state:
// every operation is const and safe on any thread (the view model runs them off the main
// thread), except imageFromPasteboard, which reads the clipboard on the main thread.
//
// An image's size in points is its pixel size ÷ its devicePixelRatio; decoded files have ratio 1.
class ImageProcessingService final
{
public:
    static const ImageProcessingService &shared();

    // A failed conversion: domain "ImageProcessingService" with 404 (not decodable) or 500 and
    // a Chinese description; file-system failures keep their own domain.
    struct Error
    {
        QString domain;
        int code = 0;
        QString description;
    };

    // What the batch queue shows of a file.
    struct LoadedItem
    {
        QSizeF pixelSize; // upright
        QString format; // the extension in upper case, "IMAGE" without one
        qint64 byteSize = 0;
        QImage thumbnail; // at most 200 px a side; null when none
    };

    struct BatchOutcome
    {
        QUrl outputURL;
        qint64 outputSize = 0;
        std::optional<Error> error;
        bool ok() const { return !error.has_value(); }
    };

    // Conversion.
    std::optional<LoadedItem> loadBatchItem(const QUrl &fileURL) const;
    BatchOutcome processBatchItem(const ImageBatchItem &item, const BatchProcessOptions &options,
        const QUrl &outputFolder, int index) const;
    // The output size of a source of width × height under the options' resize mode.
    static QSizeF targetPixelSize(qreal width, qreal height, const BatchProcessOptions &options);
    // Whether an output of that size may be made: finite, within the image tools' bound
    // (ImageDecoder::kLongestSide a side, ImageDecoder::kMostPixels), and the bound it passes
    // in the user's words (empty when it fits).
    static bool fitsOutputBounds(QSizeF size);
    static QString outputBoundProblem(QSizeF size);

    // Rendering: regions and annotations drawn on the whole image, then the crop (in image
    // points) cut, then the turn (clockwise for positive degrees) and the mirror. Null when the
    // image cannot be rendered. The result has ratio 1: its points are its pixels.
    QImage renderEditedImage(const QImage &image, const std::optional<QRectF> &cropRect,
        qreal rotationAngle, bool flipH, bool flipV,
        const QList<AnnotationElement> &annotations) const;
    // The turned and mirrored image; the image itself for 0° without flips.
    QImage applyRotationAndFlip(const QImage &image, qreal angle, bool flipH, bool flipV) const;

    // Filters: mosaic (blocks of max(amount, 8) px) or blur (σ = max(amount, 6) px) of the whole
    // image, same size; null for another kind.
    QImage makeFilteredImage(const QImage &image, qreal amount, EditorToolType kind) const;
    // The same for the editor's masks, keeping the image's pixel ratio.
    QImage makeFilterBaseImages(const QImage &image, EditorToolType kind, qreal amount) const;

    // The clipboard's image, else the first local file on it that decodes; null when none.
    // Main thread only.
    QImage imageFromPasteboard() const;

    // Stitching.
    std::optional<StitchResult> stitch(
        const QList<StitchImageItem> &items, const StitchOptions &options) const;
    QList<QRectF> smartCollageLayout(
        const QList<qreal> &ratios, const QRectF &rect, qreal spacing) const;

private:
    ImageProcessingService() = default;
};
