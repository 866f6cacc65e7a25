#pragma once

#include "core/EnumText.h"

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

// Each enumeration's texts: the raw value it is stored and named as, the label its tab, card or
// menu shows and, where it has one, its symbol; a tab and a split action also have the description
// their header or card shows (PdfToolEnums::description). The render scale's raw value is its
// factor (rawValue below); its text is the name the probe takes.
EnumTextTable<PdfToolTab, 4> enumTextTable(PdfToolTab);
EnumTextTable<SplitAction, 4> enumTextTable(SplitAction);
EnumTextTable<SplitMode> enumTextTable(SplitMode);
EnumTextTable<PdfImageMode, 3> enumTextTable(PdfImageMode);
EnumTextTable<PdfImageExportFormat, 2> enumTextTable(PdfImageExportFormat);
EnumTextTable<PdfRenderScale, 2> enumTextTable(PdfRenderScale);
EnumTextTable<PdfPageSizeOption, 2> enumTextTable(PdfPageSizeOption);
EnumTextTable<WatermarkLayout, 2> enumTextTable(WatermarkLayout);
EnumTextTable<WatermarkColor, 2> enumTextTable(WatermarkColor);

namespace PdfToolEnums {

// The description column of the tabs' and split actions' tables: PdfToolEnums::description(tab).
inline constexpr EnumText::Column description { 3 };

// The render scale's factor, and the scale of a factor (only an exact match gives one).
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

// One image of the images-to-PDF tool. Its size comes from the header when it is added; its
// thumbnail once its row has been in view.
struct ImageToPdfItem
{
    QUuid id;
    QUrl fileURL;
    QString fileName;
    QSizeF dimensions { 0, 0 }; // pixels, upright; 0 × 0 when unreadable
    qint64 fileSize = 0;
    PdfThumbnail thumbnail; // at most 180 pixels on its longer side; none until decoded
    QString problem; // why the picture cannot be read (whole), shown in its row; else empty

    bool operator==(const ImageToPdfItem &other) const;
};
