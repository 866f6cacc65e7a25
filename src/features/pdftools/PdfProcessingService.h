#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// A failure of the PDF processing service: its domain, a negative code that names one failure of
// one operation, and the description the user is shown.
struct PdfToolError
{
    static inline const QString domain = QStringLiteral("PdfProcessingService");
    int code = 0;
    QString description;

    bool operator==(const PdfToolError &) const = default;
};

// What a writing operation left: the files written, in the order written (the path each file
// really got: a name in use is never replaced, the next free name is taken), or its error.
struct PdfToolOutcome
{
    QStringList files;
    std::optional<PdfToolError> error;
    int pageCount = 0; // the pages of a built PDF
    QStringList skipped; // sources left out: none of whose pages could be read (a merge),
                         // pictures not there whole (images to PDF)
    QStringList skippedProblems; // why each picture of skipped was left out, in its order
    // A run of several outputs that wrote some of them: how many it could not write (those after
    // a failure that ended it included), and the first failure's cause ("磁盘空间不足").
    int unwritten = 0;
    QString unwrittenReason;

    bool ok() const { return !error; }
};

// What the file work of the PDF tools takes and gives. Its operations run in the PDF module and
// are reached through its table (PdfProcessingModule.h).
namespace PdfProcessingService {

struct PdfFileInfo
{
    qint64 pageCount = 0; // 0 when the file is not a readable PDF
    QString problem; // why its pages cannot be read where that is known ("文件受密码保护",
                     // "不是普通文件", "文件不存在", ...), else empty
    qint64 fileSize = 0;
    PdfThumbnail thumbnail; // the first page within 140 × 180 points
};

// What an image's header tells, read without decoding it.
struct ImageFileInfo
{
    QSizeF dimensions { 0, 0 }; // upright pixels, 0 × 0 when unreadable
    qint64 fileSize = 0;
    QString problem; // why the file cannot be read as a picture (with fileSize 0: why there is
                     // nothing to read, "不是普通文件", "文件不存在"; none for an empty file),
                     // else empty
};

// The picture a list row shows of an image, decoded once the row is in view.
struct ImageThumbnail
{
    PdfThumbnail thumbnail; // at most 180 pixels on its longer side; none when unreadable
    QString problem; // why the picture is not there whole (cut short, unreadable), else empty
};

// The thumbnail bounds, in points (PDF) and pixels (images).
inline constexpr QSize pdfThumbnailSize { 140, 180 };
inline constexpr int imageThumbnailSide = 180;
// The scale of the thumbnails' pixels to their points.
inline constexpr double thumbnailPixelRatio = 2.0;

struct WatermarkSettings
{
    QString text;
    bool enabled = true;
    WatermarkLayout layout = WatermarkLayout::tile;
    double opacity = 0.25;
    double angle = -30;
    double fontSize = 22; // pixels of a 2× page, half as many points
    WatermarkColor color = WatermarkColor::gray;
    int rotationDegrees = 0; // added to every page
    std::optional<QString> password; // encrypts (AES-256) when set and not empty
};

} // namespace PdfProcessingService
