#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>
#include <utility>

// The records the five PDF tools share: their option enumerations and the three items they list.

enum class PdfToolTab { merge, split, pdfToImage, imageToPdf, watermark };
enum class SplitAction { extractSelected, splitSelectedEach, deleteSelected, exportSelectedImages };
enum class SplitMode { extractRange, everyPage, deletePages };
enum class PdfImageMode { separateImages, stitchedLongImage };
// The raw value is also the extension written ("jpg").
enum class PdfImageExportFormat { png, jpeg };
// Pixels per PDF point; the raw value is a number (72, 144 and 216 dots per inch).
enum class PdfRenderScale { standard, retina, ultra };
enum class PdfPageSizeOption { fitImage, a4Portrait, a4Landscape };
enum class WatermarkLayout { tile, center };
enum class WatermarkColor { gray, red, blue, orange };

// The raw values of the enumerations: each case's one raw value, the cases in their fixed order,
// and a case back from a raw value (only an exact match gives one).
namespace PdfToolEnums {

template<typename Enum> struct Table;

#define KELO_PDF_ENUM_TABLE(Enum, ...)                                                             \
    template<> struct Table<Enum>                                                                  \
    {                                                                                              \
        static constexpr auto rows                                                                 \
            = std::to_array<std::pair<Enum, const char *>>({ __VA_ARGS__ });                       \
    };

KELO_PDF_ENUM_TABLE(PdfToolTab, { PdfToolTab::merge, "merge" }, { PdfToolTab::split, "split" },
    { PdfToolTab::pdfToImage, "pdfToImage" }, { PdfToolTab::imageToPdf, "imageToPdf" },
    { PdfToolTab::watermark, "watermark" })
KELO_PDF_ENUM_TABLE(SplitAction, { SplitAction::extractSelected, "extractSelected" },
    { SplitAction::splitSelectedEach, "splitSelectedEach" },
    { SplitAction::deleteSelected, "deleteSelected" },
    { SplitAction::exportSelectedImages, "exportSelectedImages" })
KELO_PDF_ENUM_TABLE(SplitMode, { SplitMode::extractRange, "extractRange" },
    { SplitMode::everyPage, "everyPage" }, { SplitMode::deletePages, "deletePages" })
KELO_PDF_ENUM_TABLE(PdfImageMode, { PdfImageMode::separateImages, "separateImages" },
    { PdfImageMode::stitchedLongImage, "stitchedLongImage" })
KELO_PDF_ENUM_TABLE(PdfImageExportFormat, { PdfImageExportFormat::png, "png" },
    { PdfImageExportFormat::jpeg, "jpg" })
KELO_PDF_ENUM_TABLE(PdfPageSizeOption, { PdfPageSizeOption::fitImage, "fitImage" },
    { PdfPageSizeOption::a4Portrait, "a4Portrait" },
    { PdfPageSizeOption::a4Landscape, "a4Landscape" })
KELO_PDF_ENUM_TABLE(
    WatermarkLayout, { WatermarkLayout::tile, "tile" }, { WatermarkLayout::center, "center" })
KELO_PDF_ENUM_TABLE(WatermarkColor, { WatermarkColor::gray, "gray" },
    { WatermarkColor::red, "red" }, { WatermarkColor::blue, "blue" },
    { WatermarkColor::orange, "orange" })

#undef KELO_PDF_ENUM_TABLE

template<typename Enum> QList<Enum> allCases()
{
    QList<Enum> cases;
    for (const auto &row : Table<Enum>::rows)
        cases.append(row.first);
    return cases;
}

template<typename Enum> QString rawValue(Enum value)
{
    for (const auto &row : Table<Enum>::rows) {
        if (row.first == value)
            return QString::fromLatin1(row.second);
    }
    return {};
}

template<typename Enum> std::optional<Enum> fromRawValue(const QString &raw)
{
    for (const auto &row : Table<Enum>::rows) {
        if (raw == QLatin1String(row.second))
            return row.first;
    }
    return std::nullopt;
}

// The render scale's raw value is its factor.
template<> QList<PdfRenderScale> allCases<PdfRenderScale>();
double rawValue(PdfRenderScale scale);
std::optional<PdfRenderScale> renderScaleFromRawValue(double raw);

} // namespace PdfToolEnums

// Thumbnails are shared, immutable images: two records hold the same thumbnail only when they
// share the one object, so equal pixels in two images still make two records differ.
using PdfThumbnail = std::shared_ptr<const QImage>;

bool sameThumbnail(const PdfThumbnail &a, const PdfThumbnail &b);

// One PDF file chosen in a tool. A fresh id each time a file is loaded.
struct PdfFileItem
{
    QUuid id;
    QUrl fileURL;
    QString fileName; // the last path component, extension included
    qint64 pageCount = 0;
    qint64 fileSize = 0; // 0 when unreadable
    PdfThumbnail thumbnail; // the first page within 140 × 180 points; none when unreadable

    bool operator==(const PdfFileItem &other) const;
};

// One page of the split tool's document.
struct PdfPageItem
{
    QUuid id;
    qint64 pageIndex = 0; // from 0, the page the service reads
    qint64 pageNumber = 1; // from 1, shown and used in names
    PdfThumbnail thumbnail; // the page as displayed
    QSizeF pageSize; // the crop box in points, before any rotation
    qint64 rotation = 0; // the user's clockwise turn: 0, 90, 180 or 270
    bool isSelected = false;

    bool operator==(const PdfPageItem &other) const;
};

// One image of the images-to-PDF tool.
struct ImageToPdfItem
{
    QUuid id;
    QUrl fileURL;
    QString fileName;
    QSizeF dimensions { 0, 0 }; // pixels, upright; 0 × 0 when unreadable
    qint64 fileSize = 0;
    PdfThumbnail thumbnail; // at most 180 pixels on its longer side

    bool operator==(const ImageToPdfItem &other) const;
};
