#include "features/imagetools/ImageToolRecords.h"

#include "features/imagetools/EnumTable.h"

#include <cmath>

namespace {

const EnumRow<ImageToolTab> kTabs[] = {
    { ImageToolTab::batch, "batch", "批量处理工坊", "square.grid.3x3.fill.square" },
    { ImageToolTab::editor, "editor", "精细编辑与标注", "pencil.tip.crop.circle.badge.plus" },
    { ImageToolTab::stitch, "stitch", "多图拼接拼图", "rectangle.split.2x2" },
};

const EnumRow<TargetImageFormat> kFormats[] = {
    { TargetImageFormat::keep, "original", "保持原格式" },
    { TargetImageFormat::png, "png", "PNG (无损透明)" },
    { TargetImageFormat::jpeg, "jpg", "JPEG (照片兼容)" },
    { TargetImageFormat::webp, "webp", "WebP (高压缩网页)" },
    { TargetImageFormat::heic, "heic", "HEIC (高效存储)" },
    { TargetImageFormat::tiff, "tiff", "TIFF (印刷高保真)" },
    { TargetImageFormat::pdf, "pdf", "PDF (文档格式)" },
};

const EnumRow<ResizeMode> kResizeModes[] = {
    { ResizeMode::none, "none", "保持原始尺寸" },
    { ResizeMode::scale, "scale", "按比例缩放 (%)" },
    { ResizeMode::fitBounds, "fitBounds", "限制长边最大像素" },
    { ResizeMode::fixed, "fixed", "固定精确宽高" },
};

const EnumRow<BatchRenameRule> kRenameRules[] = {
    { BatchRenameRule::keep, "keep", "保持原文件名" },
    { BatchRenameRule::addPrefix, "addPrefix", "添加指定前缀" },
    { BatchRenameRule::addSuffix, "addSuffix", "添加指定后缀" },
    { BatchRenameRule::sequential, "sequential", "序号重新排序" },
};

const EnumRow<StitchLayoutDirection> kDirections[] = {
    { StitchLayoutDirection::vertical, "vertical", "纵向长图", "arrow.down.to.line" },
    { StitchLayoutDirection::horizontal, "horizontal", "横向并排", "arrow.right.to.line" },
    { StitchLayoutDirection::grid, "grid", "网格排布", "square.grid.2x2" },
    { StitchLayoutDirection::smartCollage, "smartCollage", "智能拼图", "wand.and.stars" },
};

// The icon column holds the explanation shown under the picker.
const EnumRow<StitchFitMode> kFitModes[] = {
    { StitchFitMode::fill, "fill", "等比铺满",
        "保持原图比例并裁切溢出边缘，占满全部空间，无黑白留白" },
    { StitchFitMode::fit, "fit", "完整适应", "保持原图比例并完整显示全部画面，不裁剪任何区域" },
};

const EnumRow<SmartCollagePreset> kPresets[] = {
    { SmartCollagePreset::square1x1, "square1x1", "1:1" },
    { SmartCollagePreset::classic4x3, "classic4x3", "4:3" },
    { SmartCollagePreset::portrait3x4, "portrait3x4", "3:4" },
    { SmartCollagePreset::wide16x9, "wide16x9", "16:9" },
    { SmartCollagePreset::phone9x16, "phone9x16", "9:16" },
    { SmartCollagePreset::banner2x1, "banner2x1", "2:1" },
    { SmartCollagePreset::custom, "custom", "自定" },
};

const EnumRow<CropAspectRatio> kCropRatios[] = {
    { CropAspectRatio::free, "free", "自由比例" },
    { CropAspectRatio::ratio1x1, "1:1", "1:1 正方" },
    { CropAspectRatio::ratio4x3, "4:3", "4:3 经典" },
    { CropAspectRatio::ratio16x9, "16:9", "16:9 宽屏" },
    { CropAspectRatio::ratio9x16, "9:16", "9:16 竖屏" },
    { CropAspectRatio::ratio3x2, "3:2", "3:2 相机" },
};

QString dimensionTextOf(QSizeF size)
{
    // The integer part of each side, not the nearest integer.
    return QString::number(qint64(std::trunc(size.width()))) + QStringLiteral(" × ")
        + QString::number(qint64(std::trunc(size.height())));
}

} // namespace

KELO_ENUM_TABLE_FUNCTIONS(ImageToolTab, allImageToolTabs, imageToolTabFromRaw, kTabs)
KELO_ENUM_TABLE_FUNCTIONS(
    TargetImageFormat, allTargetImageFormats, targetImageFormatFromRaw, kFormats)
KELO_ENUM_TABLE_FUNCTIONS(ResizeMode, allResizeModes, resizeModeFromRaw, kResizeModes)
KELO_ENUM_TABLE_FUNCTIONS(
    BatchRenameRule, allBatchRenameRules, batchRenameRuleFromRaw, kRenameRules)
KELO_ENUM_TABLE_FUNCTIONS(
    StitchLayoutDirection, allStitchLayoutDirections, stitchLayoutDirectionFromRaw, kDirections)
KELO_ENUM_TABLE_FUNCTIONS(StitchFitMode, allStitchFitModes, stitchFitModeFromRaw, kFitModes)
KELO_ENUM_TABLE_FUNCTIONS(
    SmartCollagePreset, allSmartCollagePresets, smartCollagePresetFromRaw, kPresets)
KELO_ENUM_TABLE_FUNCTIONS(CropAspectRatio, allCropAspectRatios, cropAspectRatioFromRaw, kCropRatios)

QString iconName(ImageToolTab tab)
{
    return QString::fromUtf8(EnumTable::row(kTabs, tab).icon);
}

QString iconName(StitchLayoutDirection direction)
{
    return QString::fromUtf8(EnumTable::row(kDirections, direction).icon);
}

QString hintText(StitchFitMode mode)
{
    return QString::fromUtf8(EnumTable::row(kFitModes, mode).icon);
}

std::optional<double> ratio(CropAspectRatio value)
{
    switch (value) {
    case CropAspectRatio::free:
        return std::nullopt;
    case CropAspectRatio::ratio1x1:
        return 1.0;
    case CropAspectRatio::ratio4x3:
        return 4.0 / 3.0;
    case CropAspectRatio::ratio16x9:
        return 16.0 / 9.0;
    case CropAspectRatio::ratio9x16:
        return 0.5625;
    case CropAspectRatio::ratio3x2:
        break;
    }
    return 1.5;
}

BatchItemStatus BatchItemStatus::processing(double progress)
{
    BatchItemStatus status;
    status.kind = Kind::processing;
    status.progress = progress;
    return status;
}

BatchItemStatus BatchItemStatus::success(
    const QUrl &outputURL, qint64 originalSize, qint64 outputSize)
{
    BatchItemStatus status;
    status.kind = Kind::success;
    status.outputURL = outputURL;
    status.originalSize = originalSize;
    status.outputSize = outputSize;
    return status;
}

BatchItemStatus BatchItemStatus::failed(const QString &error)
{
    BatchItemStatus status;
    status.kind = Kind::failed;
    status.error = error;
    return status;
}

bool BatchItemStatus::operator==(const BatchItemStatus &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::pending:
        return true;
    case Kind::processing:
        return progress == other.progress;
    case Kind::success:
        return outputURL == other.outputURL && originalSize == other.originalSize
            && outputSize == other.outputSize;
    case Kind::failed:
        break;
    }
    return error == other.error;
}

QString ImageBatchItem::dimensionText() const
{
    return dimensionTextOf(originalDimensions);
}

bool ImageBatchItem::operator==(const ImageBatchItem &other) const
{
    return id == other.id && status == other.status && targetFormat == other.targetFormat;
}

QString StitchImageItem::dimensionText() const
{
    return dimensionTextOf(originalDimensions);
}

QSizeF StitchOptions::targetCanvasSize() const
{
    switch (smartPreset) {
    case SmartCollagePreset::square1x1:
        return { 2048, 2048 };
    case SmartCollagePreset::classic4x3:
        return { 2048, 1536 };
    case SmartCollagePreset::portrait3x4:
        return { 1536, 2048 };
    case SmartCollagePreset::wide16x9:
        return { 2560, 1440 };
    case SmartCollagePreset::phone9x16:
        return { 1440, 2560 };
    case SmartCollagePreset::banner2x1:
        return { 2400, 1200 };
    case SmartCollagePreset::custom:
        break;
    }
    return { qreal(std::max(customWidth, 200)), qreal(std::max(customHeight, 200)) };
}
