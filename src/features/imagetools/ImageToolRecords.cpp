/*
 * Supplies the fixed texts and the small rules behind the image studios' records. Each enum has a
 * constant table, and an enumTextTable overload chosen by the enum's type hands it out, so generic
 * text code can find it. The rest builds batch states, compares queue entries, formats dimensions
 * and turns crop ratios and collage presets into numbers. Nothing here keeps mutable state. A new
 * enumerator needs a row in its table and, for crop ratios, presets and status kinds, a case in
 * the matching switch as well.
 */
#include "features/imagetools/ImageToolRecords.h"

#include "core/EnumText.h"

#include <cmath>

namespace {

constexpr EnumTextRow<BatchItemStatus::Kind> kStatusKinds[] = {
    { BatchItemStatus::Kind::pending, u"pending" },
    { BatchItemStatus::Kind::processing, u"processing" },
    { BatchItemStatus::Kind::success, u"success" },
    { BatchItemStatus::Kind::failed, u"failed" },
};

// The columns are raw value, label and symbol name, in that order; they are read by position, so a
// swap compiles but shows the wrong text.
constexpr EnumTextRow<ImageToolTab, 3> kTabs[] = {
    { ImageToolTab::batch, u"batch", u"批量处理工坊", u"square.grid.3x3.fill.square" },
    { ImageToolTab::editor, u"editor", u"精细编辑与标注", u"pencil.tip.crop.circle.badge.plus" },
    { ImageToolTab::stitch, u"stitch", u"多图拼接拼图", u"rectangle.split.2x2" },
};

// Two raw values differ from their enumerators: keep is "original" and jpeg is "jpg". As they
// double as file extensions, changing one changes the names of written files.
constexpr EnumTextRow<TargetImageFormat, 2> kFormats[] = {
    { TargetImageFormat::keep, u"original", u"保持原格式" },
    { TargetImageFormat::png, u"png", u"PNG (无损透明)" },
    { TargetImageFormat::jpeg, u"jpg", u"JPEG (照片兼容)" },
    { TargetImageFormat::webp, u"webp", u"WebP (高压缩网页)" },
    { TargetImageFormat::heic, u"heic", u"HEIC (高效存储)" },
    { TargetImageFormat::tiff, u"tiff", u"TIFF (印刷高保真)" },
    { TargetImageFormat::pdf, u"pdf", u"PDF (文档格式)" },
};

constexpr EnumTextRow<ResizeMode, 2> kResizeModes[] = {
    { ResizeMode::none, u"none", u"保持原始尺寸" },
    { ResizeMode::scale, u"scale", u"按比例缩放 (%)" },
    { ResizeMode::fitBounds, u"fitBounds", u"限制长边最大像素" },
    { ResizeMode::fixed, u"fixed", u"固定精确宽高" },
};

constexpr EnumTextRow<BatchRenameRule, 2> kRenameRules[] = {
    { BatchRenameRule::keep, u"keep", u"保持原文件名" },
    { BatchRenameRule::addPrefix, u"addPrefix", u"添加指定前缀" },
    { BatchRenameRule::addSuffix, u"addSuffix", u"添加指定后缀" },
    { BatchRenameRule::sequential, u"sequential", u"序号重新排序" },
};

constexpr EnumTextRow<StitchLayoutDirection, 3> kDirections[] = {
    { StitchLayoutDirection::vertical, u"vertical", u"纵向长图", u"arrow.down.to.line" },
    { StitchLayoutDirection::horizontal, u"horizontal", u"横向并排", u"arrow.right.to.line" },
    { StitchLayoutDirection::grid, u"grid", u"网格排布", u"square.grid.2x2" },
    { StitchLayoutDirection::smartCollage, u"smartCollage", u"智能拼图", u"wand.and.stars" },
};

// The third column holds the explanation shown under the picker.
constexpr EnumTextRow<StitchFitMode, 3> kFitModes[] = {
    { StitchFitMode::fill, u"fill", u"等比铺满",
        u"保持原图比例并裁切溢出边缘，占满全部空间，无黑白留白" },
    { StitchFitMode::fit, u"fit", u"完整适应", u"保持原图比例并完整显示全部画面，不裁剪任何区域" },
};

// The labels repeat the proportions of the sizes in StitchOptions::targetCanvasSize(), so the two
// must be changed together.
constexpr EnumTextRow<SmartCollagePreset, 2> kPresets[] = {
    { SmartCollagePreset::square1x1, u"square1x1", u"1:1" },
    { SmartCollagePreset::classic4x3, u"classic4x3", u"4:3" },
    { SmartCollagePreset::portrait3x4, u"portrait3x4", u"3:4" },
    { SmartCollagePreset::wide16x9, u"wide16x9", u"16:9" },
    { SmartCollagePreset::phone9x16, u"phone9x16", u"9:16" },
    { SmartCollagePreset::banner2x1, u"banner2x1", u"2:1" },
    { SmartCollagePreset::custom, u"custom", u"自定" },
};

// Here the raw values are the ratios themselves, such as "4:3", not the enumerator names; ratio()
// holds the same proportions as numbers.
constexpr EnumTextRow<CropAspectRatio, 2> kCropRatios[] = {
    { CropAspectRatio::free, u"free", u"自由比例" },
    { CropAspectRatio::ratio1x1, u"1:1", u"1:1 正方" },
    { CropAspectRatio::ratio4x3, u"4:3", u"4:3 经典" },
    { CropAspectRatio::ratio16x9, u"16:9", u"16:9 宽屏" },
    { CropAspectRatio::ratio9x16, u"9:16", u"9:16 竖屏" },
    { CropAspectRatio::ratio3x2, u"3:2", u"3:2 相机" },
};

// A size of 1919.9 by 1080.5 reads "1919 × 1080". Going through qint64 prints plain digits, where
// a large double could come out in exponent form.
QString dimensionTextOf(QSizeF size)
{
    // The integer part of each side, not the nearest integer.
    return QString::number(qint64(std::trunc(size.width()))) + QStringLiteral(" × ")
        + QString::number(qint64(std::trunc(size.height())));
}

} // namespace

// The argument's value is ignored here and in the overloads below; only its type matters, to
// select the table.
EnumTextTable<BatchItemStatus::Kind> enumTextTable(BatchItemStatus::Kind)
{
    return kStatusKinds;
}
EnumTextTable<ImageToolTab, 3> enumTextTable(ImageToolTab)
{
    return kTabs;
}
EnumTextTable<TargetImageFormat, 2> enumTextTable(TargetImageFormat)
{
    return kFormats;
}
EnumTextTable<ResizeMode, 2> enumTextTable(ResizeMode)
{
    return kResizeModes;
}
EnumTextTable<BatchRenameRule, 2> enumTextTable(BatchRenameRule)
{
    return kRenameRules;
}
EnumTextTable<StitchLayoutDirection, 3> enumTextTable(StitchLayoutDirection)
{
    return kDirections;
}
EnumTextTable<StitchFitMode, 3> enumTextTable(StitchFitMode)
{
    return kFitModes;
}
EnumTextTable<SmartCollagePreset, 2> enumTextTable(SmartCollagePreset)
{
    return kPresets;
}
EnumTextTable<CropAspectRatio, 2> enumTextTable(CropAspectRatio)
{
    return kCropRatios;
}

// An empty result means the crop is not tied to a shape, so callers must check it before using the
// number.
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
        // Exactly 9 / 16.
        return 0.5625;
    case CropAspectRatio::ratio3x2:
        // The last ratio leaves the switch for the return below, so every path returns a value.
        // Without a default label, a compiler can warn about an enumerator that has no case.
        break;
    }
    return 1.5;
}

// Sets just the kind and its own payload, as the two makers below do; the other fields keep their
// defaults. The progress is stored as given, without clamping.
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

// Compares only the payload that belongs to the kind, so a value left in a field of another kind
// does not make two states differ.
bool BatchItemStatus::operator==(const BatchItemStatus &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::pending:
        return true;
    case Kind::processing:
        // An exact comparison: any step in progress, however small, makes the states unequal.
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

// Items that differ only in name, dimensions, size or thumbnail count as equal. Code that compares
// queues to detect a change will not notice an edit to those fields alone.
bool ImageBatchItem::operator==(const ImageBatchItem &other) const
{
    return id == other.id && status == other.status && targetFormat == other.targetFormat;
}

// Reads the recorded dimensions, not the size of the image held in the item.
QString StitchImageItem::dimensionText() const
{
    return dimensionTextOf(originalDimensions);
}

// Only the custom preset reads customWidth and customHeight; the others ignore them. There is no
// upper bound here: stitch() scales down a canvas that is too large for the output.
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
    // Each side is raised on its own, which can change the proportions: 100 x 400 becomes 200 x
    // 400.
    return { qreal(std::max(customWidth, 200)), qreal(std::max(customHeight, 200)) };
}
