#pragma once

#include "core/EnumText.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// The plain records of the three image studios: the batch queue and its options, the stitch
// list and its options, the stitch result and the editor's crop ratios. Nothing of them is
// stored; the view model keeps the live values.
//
// Each option's texts are its table's (read through EnumText): the raw value it is named by, the
// label its tab, menu or tile shows and, where it has one, its symbol.

enum class ImageToolTab { batch, editor, stitch };
EnumTextTable<ImageToolTab, 3> enumTextTable(ImageToolTab);

// The raw value is also the extension written ("original", "png", "jpg", ...).
enum class TargetImageFormat { keep, png, jpeg, webp, heic, tiff, pdf };
EnumTextTable<TargetImageFormat, 2> enumTextTable(TargetImageFormat);

enum class ResizeMode { none, scale, fitBounds, fixed };
EnumTextTable<ResizeMode, 2> enumTextTable(ResizeMode);

enum class BatchRenameRule { keep, addPrefix, addSuffix, sequential };
EnumTextTable<BatchRenameRule, 2> enumTextTable(BatchRenameRule);

// The processing state of one queued image; equal when the same case with equal payloads.
struct BatchItemStatus
{
    enum class Kind { pending, processing, success, failed };
    // Its case name (as the probe shows it).
    friend EnumTextTable<Kind> enumTextTable(Kind);
    Kind kind = Kind::pending;
    double progress = 0; // processing
    QUrl outputURL; // success
    qint64 originalSize = 0; // success
    qint64 outputSize = 0; // success
    QString error; // failed

    static BatchItemStatus pending() { return {}; }
    static BatchItemStatus processing(double progress);
    static BatchItemStatus success(const QUrl &outputURL, qint64 originalSize, qint64 outputSize);
    static BatchItemStatus failed(const QString &error);
    bool operator==(const BatchItemStatus &other) const;
};

// One image of the batch queue. Equal when id, status and target format are.
struct ImageBatchItem
{
    QUuid id = QUuid::createUuid();
    QUrl fileURL;
    QString originalName;
    QString originalFormat;
    QSizeF originalDimensions;
    qint64 originalByteSize = 0;
    QImage thumbnail; // null: none
    TargetImageFormat targetFormat = TargetImageFormat::png;
    BatchItemStatus status;

    QString dimensionText() const; // "1920 × 1080", integer parts
    bool operator==(const ImageBatchItem &other) const;
};

struct BatchProcessOptions
{
    TargetImageFormat targetFormat = TargetImageFormat::png;
    ResizeMode resizeMode = ResizeMode::none;
    double scalePercentage = 80;
    double maxBoundLength = 1920;
    double fixedWidth = 1200;
    double fixedHeight = 800;
    double compressionQuality = 0.85;
    bool stripExifMetadata = true;
    BatchRenameRule renameRule = BatchRenameRule::keep;
    QString renameText = QStringLiteral("_optimized");
    int sequenceStart = 1;
    std::optional<QUrl> customOutputDirectory;

    bool operator==(const BatchProcessOptions &) const = default;
};

enum class StitchLayoutDirection { vertical, horizontal, grid, smartCollage };
EnumTextTable<StitchLayoutDirection, 3> enumTextTable(StitchLayoutDirection);

enum class StitchFitMode { fill, fit };
// Its raw value, label and explanation (the column ImageToolTexts::fitHint reads).
EnumTextTable<StitchFitMode, 3> enumTextTable(StitchFitMode);

namespace ImageToolTexts {

// The explanation of a fit mode ("保持原图比例并裁切溢出边缘，...").
inline constexpr EnumText::Column fitHint { 2 };

} // namespace ImageToolTexts

enum class SmartCollagePreset {
    square1x1,
    classic4x3,
    portrait3x4,
    wide16x9,
    phone9x16,
    banner2x1,
    custom
};
EnumTextTable<SmartCollagePreset, 2> enumTextTable(SmartCollagePreset);

// One image of the stitch list; equal when the ids are.
struct StitchImageItem
{
    QUuid id = QUuid::createUuid();
    std::optional<QUrl> fileURL; // none for a pasted image
    QImage image;
    QSizeF originalDimensions;
    QString originalName;

    QString dimensionText() const;
    bool operator==(const StitchImageItem &other) const { return id == other.id; }
};

struct StitchOptions
{
    StitchLayoutDirection direction = StitchLayoutDirection::vertical;
    int gridColumns = 2;
    StitchFitMode fitMode = StitchFitMode::fill;
    SmartCollagePreset smartPreset = SmartCollagePreset::square1x1;
    int customWidth = 2048;
    int customHeight = 2048;
    qreal spacing = 16;
    qreal padding = 20;
    qreal cornerRadius = 8;
    bool isTransparentBackground = false;
    QString backgroundColorHex = QStringLiteral("FFFFFF");
    bool isShadowEnabled = false;

    // The smart collage's canvas: the preset's size, or the custom one with sides of at least 200.
    QSizeF targetCanvasSize() const;
    bool operator==(const StitchOptions &) const = default;
};

// Where each image landed in a stitched picture, in its pixels from the top-left corner.
struct StitchLayoutInfo
{
    QSizeF canvasSize;
    QHash<QUuid, QRectF> itemRects;

    bool operator==(const StitchLayoutInfo &) const = default;
};

struct StitchResult
{
    QImage image;
    StitchLayoutInfo layoutInfo;
};

enum class CropAspectRatio { free, ratio1x1, ratio4x3, ratio16x9, ratio9x16, ratio3x2 };
EnumTextTable<CropAspectRatio, 2> enumTextTable(CropAspectRatio); // "free", "1:1", ...
std::optional<double> ratio(CropAspectRatio ratio); // width ÷ height; none for free
