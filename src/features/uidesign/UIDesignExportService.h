#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>

// Pictures of a design: the chosen visible elements (the selection with everything its groups
// hold, or all of them) drawn by the export renderer into one bitmap with a 20-point margin
// around their boxes, at a scale, then encoded as PNG, JPEG, a one-page PDF or an SVG that
// embeds the PNG. Every function is
// synchronous and safe on any thread; the view model runs them on a worker. Bitmaps larger than
// maxPixelSide on a side are refused with a message.
namespace UIDesignExportService {

constexpr int maxPixelSide = 16384;
constexpr double margin = 20;

struct Picture
{
    QImage bitmap; // ⌊W·scale⌋ × ⌊H·scale⌋, premultiplied ARGB, transparent where nothing is drawn
    QSizeF pointSize; // W × H
};

struct Rendered
{
    std::optional<Picture> picture; // nothing: nothing to draw, or refused (then error says why)
    QString error;
};

// The exported area of the chosen elements: their boxes' union grown by the margin, at least 1×1.
std::optional<QRectF> exportArea(const UIDesignDocument &document, const QSet<QString> &ids);
Rendered renderImage(const UIDesignDocument &document, const QSet<QString> &ids, double scale);

QByteArray pngData(const QImage &bitmap);
// Quality 90, straight from the premultiplied bitmap: uncovered pixels come out black.
QByteArray jpegData(const QImage &bitmap);
QByteArray pdfData(const Picture &picture);
QByteArray svgData(const Picture &picture);
QByteArray encode(UIDesignExportFormat format, const Picture &picture);
// The shortest text that reads back as the number, always with a fraction ("140.0").
QString svgNumber(double value);

struct Outcome
{
    bool written = false;
    QString error; // set when something should have been written and was not
    QSize pixelSize;
    QSizeF pointSize;
    qint64 bytes = 0;
};

// The file name proposed for an export: the title with "/" and control characters replaced by
// "_" ("未命名设计稿" for an empty title), then "." and the format's extension.
QString suggestedFileName(const QString &title, UIDesignExportFormat format);

// Renders, encodes and writes the file atomically (QSaveFile). Nothing is written when nothing
// is visible (no error) or on any failure (error says why).
Outcome exportToFile(const UIDesignDocument &document, const QSet<QString> &ids,
    UIDesignExportFormat format, double scale, const QString &path);

} // namespace UIDesignExportService
