/*
 * Backs the PDF tools' option enumerations with fixed text tables and gives their list records
 * equality. An `enumTextTable` overload hands out the table of the enumeration it is called with,
 * so a new enumerator needs its row here as well as its declaration. The render scale also has a
 * second table of numeric factors, searched in both directions by the two `PdfToolEnums`
 * functions. The records compare field by field, but their thumbnails by object identity through
 * `sameThumbnail`.
 */
#include "features/pdftools/PdfToolRecords.h"

namespace {

// The texts of a row stand in the order raw value, label, symbol, description.
// `PdfToolEnums::description` is column 3 counted from 0, so swapping the last two would show a
// symbol name where the description belongs.
constexpr EnumTextRow<PdfToolTab, 4> kPdfToolTabs[] = {
    { PdfToolTab::merge, u"merge", u"PDF 合并", u"doc.on.doc.fill",
        u"按自定义次序批量拼接多个 PDF 为单一完整文档" },
    { PdfToolTab::split, u"split", u"页面拆分与提取", u"scissors",
        u"按页码范围精确截取、每页独立拆分或剔除多余页面" },
    { PdfToolTab::pdfToImage, u"pdfToImage", u"PDF 转图片/长图", u"photo.on.rectangle.angled",
        u"逐页高清渲染为 PNG/JPG 图片，或垂直拼接为微信/社交长图" },
    { PdfToolTab::imageToPdf, u"imageToPdf", u"图片转 PDF", u"doc.badge.plus",
        u"多张照片或扫描截图按顺序合成为标准 PDF 文档" },
    { PdfToolTab::watermark, u"watermark", u"水印与安全保护", u"lock.shield.fill",
        u"自定义倾斜平铺防盗文字水印、页面旋转与密码学安全加密" },
};
constexpr EnumTextRow<SplitAction, 4> kPdfSplitActions[] = {
    { SplitAction::extractSelected, u"extractSelected", u"提取所选页面", u"doc.on.doc.fill",
        u"将所选页面按顺序合并生成一个新 PDF" },
    { SplitAction::splitSelectedEach, u"splitSelectedEach", u"拆分为独立单页",
        u"square.split.2x2.fill", u"将选中的每一页分别导出为一个独立的单页 PDF" },
    { SplitAction::deleteSelected, u"deleteSelected", u"排除所选保留其余", u"trash.fill",
        u"删除所选页面，将其余未选中页面合并导出" },
    { SplitAction::exportSelectedImages, u"exportSelectedImages", u"导出所选为图片",
        u"photo.on.rectangle.fill", u"将所选页面逐页渲染并导出为高清 PNG 图片" },
};
// Rows hold the raw value alone, so no label or symbol column can be read from this table.
constexpr EnumTextRow<SplitMode> kPdfSplitModes[] = {
    { SplitMode::extractRange, u"extractRange" },
    { SplitMode::everyPage, u"everyPage" },
    { SplitMode::deletePages, u"deletePages" },
};
constexpr EnumTextRow<PdfImageMode, 3> kPdfImageModes[] = {
    { PdfImageMode::separateImages, u"separateImages", u"逐页保存为单张图片",
        u"square.grid.2x2.fill" },
    { PdfImageMode::stitchedLongImage, u"stitchedLongImage", u"纵向拼接为一幅长图",
        u"arrow.down.to.line.compact" },
};
constexpr EnumTextRow<PdfImageExportFormat, 2> kPdfImageFormats[] = {
    { PdfImageExportFormat::png, u"png", u"PNG (高清透明无损)" },
    { PdfImageExportFormat::jpeg, u"jpg", u"JPEG (照片压缩格式)" },
};
// The DPI in each label is 72 times the factor in `kScales` (retina: 72 × 2 = 144), so a changed
// factor needs its label changed too.
constexpr EnumTextRow<PdfRenderScale, 2> kPdfRenderScales[] = {
    { PdfRenderScale::standard, u"standard", u"标准 (72 DPI - 体积最小)" },
    { PdfRenderScale::retina, u"retina", u"清晰 (144 DPI - 推荐)" },
    { PdfRenderScale::ultra, u"ultra", u"超清 (216 DPI - 印刷级)" },
};
constexpr EnumTextRow<PdfPageSizeOption, 2> kPdfPageSizes[] = {
    { PdfPageSizeOption::fitImage, u"fitImage", u"原图自适应 (无白边)" },
    { PdfPageSizeOption::a4Portrait, u"a4Portrait", u"A4 纵向 (标准文档)" },
    { PdfPageSizeOption::a4Landscape, u"a4Landscape", u"A4 横向 (宽幅展示)" },
};
constexpr EnumTextRow<WatermarkLayout, 2> kWatermarkLayouts[] = {
    { WatermarkLayout::tile, u"tile", u"全页倾斜平铺 (防盗防复印)" },
    { WatermarkLayout::center, u"center", u"单水印居中覆盖" },
};
constexpr EnumTextRow<WatermarkColor, 2> kWatermarkColors[] = {
    { WatermarkColor::gray, u"gray", u"淡灰色" },
    { WatermarkColor::red, u"red", u"警示红" },
    { WatermarkColor::blue, u"blue", u"公文蓝" },
    { WatermarkColor::orange, u"orange", u"品牌橙" },
};

constexpr std::array<std::pair<PdfRenderScale, double>, 3> kScales { {
    { PdfRenderScale::standard, 1.0 },
    { PdfRenderScale::retina, 2.0 },
    { PdfRenderScale::ultra, 3.0 },
} };

} // namespace

// The argument's type alone picks the overload; its value is never read, which is why it has no
// name.
EnumTextTable<PdfToolTab, 4> enumTextTable(PdfToolTab)
{
    return kPdfToolTabs;
}
EnumTextTable<SplitAction, 4> enumTextTable(SplitAction)
{
    return kPdfSplitActions;
}
EnumTextTable<SplitMode> enumTextTable(SplitMode)
{
    return kPdfSplitModes;
}
EnumTextTable<PdfImageMode, 3> enumTextTable(PdfImageMode)
{
    return kPdfImageModes;
}
EnumTextTable<PdfImageExportFormat, 2> enumTextTable(PdfImageExportFormat)
{
    return kPdfImageFormats;
}
EnumTextTable<PdfRenderScale, 2> enumTextTable(PdfRenderScale)
{
    return kPdfRenderScales;
}
EnumTextTable<PdfPageSizeOption, 2> enumTextTable(PdfPageSizeOption)
{
    return kPdfPageSizes;
}
EnumTextTable<WatermarkLayout, 2> enumTextTable(WatermarkLayout)
{
    return kWatermarkLayouts;
}
EnumTextTable<WatermarkColor, 2> enumTextTable(WatermarkColor)
{
    return kWatermarkColors;
}

namespace PdfToolEnums {

// A linear search by enumerator: `retina` gives 2.0.
double rawValue(PdfRenderScale scale)
{
    for (const auto &row : kScales) {
        if (row.first == scale)
            return row.second;
    }
    // Reached only by a value without a row in `kScales`; a size multiplied by this result would
    // collapse to nothing.
    return 0;
}

std::optional<PdfRenderScale> renderScaleFromRawValue(double raw)
{
    for (const auto &row : kScales) {
        // Exact comparison works because 1.0, 2.0 and 3.0 have exact binary forms. 2.0 finds
        // `retina`, while 1.5 or NaN matches no row and ends in `nullopt`.
        if (row.second == raw)
            return row.first;
    }
    return std::nullopt;
}

} // namespace PdfToolEnums

// Compares addresses without reading pixels, so the cost doesn't grow with the image. Two empty
// thumbnails count as the same.
bool sameThumbnail(const PdfThumbnail &a, const PdfThumbnail &b)
{
    return a.get() == b.get();
}

// The id takes part, so one file loaded twice under fresh ids gives unequal items even when the
// rest agrees. A field added to the record must be added here by hand.
bool PdfFileItem::operator==(const PdfFileItem &other) const
{
    return id == other.id && fileURL == other.fileURL && fileName == other.fileName
        && pageCount == other.pageCount && fileSize == other.fileSize
        && sameThumbnail(thumbnail, other.thumbnail);
}

bool PdfPageItem::operator==(const PdfPageItem &other) const
{
    // Turning or selecting a page makes it differ from its earlier copy. `QSizeF` compares
    // approximately, so a tiny rounding difference in `pageSize` doesn't.
    return id == other.id && pageIndex == other.pageIndex && pageNumber == other.pageNumber
        && sameThumbnail(thumbnail, other.thumbnail) && pageSize == other.pageSize
        && rotation == other.rotation && isSelected == other.isSelected;
}

bool ImageToPdfItem::operator==(const ImageToPdfItem &other) const
{
    // `thumbnail` and `problem` are compared too, so an item whose picture was decoded later
    // differs from the copy taken before, though its id and file are unchanged.
    return id == other.id && fileURL == other.fileURL && fileName == other.fileName
        && dimensions == other.dimensions && fileSize == other.fileSize
        && sameThumbnail(thumbnail, other.thumbnail) && problem == other.problem;
}
