// Stitching: a vertical or horizontal strip, a grid or the smart collage of the stitch list.
#include "features/imagetools/ImageProcessingService.h"

#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"
#include "core/images/ImageDecoder.h"
#include "features/imagetools/SmartCollageLayout.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Borrows the item from the caller's list, which must stay alive and unchanged while this is in
// use. stitch() builds one only for a non-null image, so both sides are at least 1.
struct ValidItem
{
    const StitchImageItem *item;
    qreal width;
    qreal height;
};

// The same path outlines the shadow, fills the white backing and clips the image, so the three
// share their corners. A radius of 0 or less gives square corners.
QPainterPath cellShape(const QRectF &cell, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(cell, radius, radius);
    else
        path.addRect(cell);
    return path;
}

// Positions are in layout units, before the output scale is applied. cells[i] belongs to items[i],
// so the order must be kept.
struct Layout
{
    QList<QRectF> cells;
    QSizeF canvas;
};

// Needs at least one item: the grid case divides by n, and by a column count that is capped at n.
Layout layOut(const QList<ValidItem> &items, const StitchOptions &o)
{
    const qreal p = o.padding;
    const qreal g = o.spacing;
    const qsizetype n = items.size();
    Layout layout;
    switch (o.direction) {
    case StitchLayoutDirection::vertical: {
        // The widest image sets the column, but never below 600, and the others are enlarged to
        // it. With 300 x 200 and 800 x 600 the column is 800 and the heights are round(200 * 800 /
        // 300) = 533 and 600.
        qreal column = 600;
        for (const ValidItem &v : items)
            column = std::max(column, v.width);
        qreal y = p;
        qreal heights = 0;
        for (const ValidItem &v : items) {
            const qreal height = std::round(v.height * column / std::max(v.width, 1.0));
            layout.cells.append(QRectF(p, y, column, height));
            y += height + g;
            heights += height;
        }
        // By now y is one gap past the last image, so the height is summed afresh with n - 1 gaps.
        // The floor of 10 keeps it positive when the spacing is negative.
        layout.canvas = { 2 * p + column, std::max(2 * p + heights + qreal(n - 1) * g, 10.0) };
        break;
    }
    case StitchLayoutDirection::horizontal: {
        // The vertical case with the axes swapped: the tallest image sets the row, at least 500.
        qreal row = 500;
        for (const ValidItem &v : items)
            row = std::max(row, v.height);
        qreal x = p;
        qreal widths = 0;
        for (const ValidItem &v : items) {
            const qreal width = std::round(v.width * row / std::max(v.height, 1.0));
            layout.cells.append(QRectF(x, p, width, row));
            x += width + g;
            widths += width;
        }
        layout.canvas = { std::max(2 * p + widths + qreal(n - 1) * g, 10.0), 2 * p + row };
        break;
    }
    case StitchLayoutDirection::grid: {
        // Capping at n avoids empty columns; the next line rounds up, so 3 images in 2 columns
        // take (3 + 1) / 2 = 2 rows.
        const qsizetype columns = o.gridColumns < 1 ? 1 : std::min<qsizetype>(o.gridColumns, n);
        const qsizetype rows = (n + columns - 1) / columns;
        qreal meanWidth = 0;
        qreal meanShape = 0;
        for (const ValidItem &v : items) {
            meanWidth += v.width / qreal(n);
            meanShape += v.width / std::max(v.height, 1.0) / qreal(n);
        }
        const qreal cellWidth = std::max(meanWidth, 400.0);
        // A few extreme panoramas can't flatten or stretch the shared cell without limit. At a
        // width of 400 and a shape of 5 the height would be 80, which the floor below raises to
        // 100.
        const qreal shape = std::clamp(meanShape, 0.2, 5.0);
        const qreal cellHeight = std::max(std::round(cellWidth / shape), 100.0);
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype row = i / columns;
            const qsizetype column = i % columns;
            layout.cells.append(QRectF(p + qreal(column) * (cellWidth + g),
                p + qreal(row) * (cellHeight + g), cellWidth, cellHeight));
        }
        layout.canvas = { 2 * p + qreal(columns - 1) * g + qreal(columns) * cellWidth,
            2 * p + qreal(rows - 1) * g + qreal(rows) * cellHeight };
        break;
    }
    case StitchLayoutDirection::smartCollage: {
        layout.canvas = o.targetCanvasSize();
        // However large the padding, the collage gets an area of at least 50 x 50 to divide.
        const QRectF content(p, p, std::max(layout.canvas.width() - 2 * p, 50.0),
            std::max(layout.canvas.height() - 2 * p, 50.0));
        QList<qreal> ratios;
        for (const ValidItem &v : items)
            ratios.append(v.width / std::max(v.height, 1.0));
        layout.cells = SmartCollageLayout::layout(ratios, content, g);
        break;
    }
    }
    return layout;
}

// The largest uniform scale at which the canvas fits the output bounds (1 when it fits).
qreal fittingScale(QSizeF canvas)
{
    const qreal w = std::ceil(canvas.width());
    const qreal h = std::ceil(canvas.height());
    const qreal side = ImageDecoder::kLongestSide;
    const qreal most = qreal(ImageDecoder::kMostPixels);
    qreal scale = std::min({ 1.0, side / w, side / h });
    // Scale shrinks both sides, so it counts twice in the area: a canvas with four times the
    // allowed pixels gets 0.5. This branch can only lower the scale, so the side limit still
    // holds.
    if (w * h * scale * scale > most)
        scale = std::sqrt(most / (w * h));
    return scale;
}

} // namespace

// Null images are skipped and get no entry in itemRects. The result is empty when no image is
// left, the canvas size is not finite or under one pixel, or the canvas can't be allocated.
std::optional<StitchResult> ImageProcessingService::stitch(
    const QList<StitchImageItem> &items, const StitchOptions &options) const
{
    QList<ValidItem> valid;
    for (const StitchImageItem &item : items) {
        if (!item.image.isNull())
            valid.append({ &item, qreal(item.image.width()), qreal(item.image.height()) });
    }
    if (valid.isEmpty())
        return std::nullopt;
    const Layout layout = layOut(valid, options);
    // Must come before the conversion to int below, which is undefined for infinity and NaN.
    if (!std::isfinite(layout.canvas.width()) || !std::isfinite(layout.canvas.height()))
        return std::nullopt;
    const qreal scale = fittingScale(layout.canvas);
    // The small subtraction stops rounding noise from adding a pixel: 2048.0000000001 becomes
    // 2048, not 2049.
    const QSize pixels(int(std::ceil(layout.canvas.width() * scale - 1e-9)),
        int(std::ceil(layout.canvas.height() * scale - 1e-9)));
    if (pixels.width() < 1 || pixels.height() < 1)
        return std::nullopt;
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    if (options.isTransparentBackground)
        canvas.fill(Qt::transparent);
    else
        canvas.fill(colorFromHex(options.backgroundColorHex));

    StitchResult result;
    result.layoutInfo.canvasSize = QSizeF(pixels);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing from here on uses layout units; the rects recorded for the result are multiplied by
    // the scale by hand.
    painter.scale(scale, scale);
    // Strip cells already have their image's proportions up to rounding, so the image simply fills
    // them. Grid and collage cells do not.
    const bool fitsCells = options.direction == StitchLayoutDirection::grid
        || options.direction == StitchLayoutDirection::smartCollage;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        // Images without a cell are neither drawn nor recorded.
        if (i >= layout.cells.size())
            break;
        const ValidItem &v = valid.at(i);
        QRectF cell = layout.cells.at(i);
        // Recorded before the fit mode narrows the cell, so the rect covers the whole cell even
        // where the image is smaller.
        result.layoutInfo.itemRects.insert(v.item->id,
            QRectF(
                cell.x() * scale, cell.y() * scale, cell.width() * scale, cell.height() * scale));
        QRectF imageRect = cell;
        if (fitsCells) {
            const qreal kx = cell.width() / v.width;
            const qreal ky = cell.height() / v.height;
            // An 800 x 600 image in a 400 x 400 cell has factors 0.5 and 0.667. Fill takes the
            // larger, giving 533 x 400 with the sides clipped; fit takes the smaller, giving 400 x
            // 300, centred.
            const qreal k
                = options.fitMode == StitchFitMode::fill ? std::max(kx, ky) : std::min(kx, ky);
            imageRect = QRectF(0, 0, v.width * k, v.height * k);
            imageRect.moveCenter(cell.center());
            // Rounded corners and shadow then follow the visible image instead of the empty cell
            // around it.
            if (options.fitMode == StitchFitMode::fit)
                cell = imageRect;
        }
        const QPainterPath shape = cellShape(cell, options.cornerRadius);
        painter.save();
        // The shadow lies outside the shape, so it has to be painted before the clip is set. The
        // white fill shows through transparent parts of the image.
        if (options.isShadowEnabled) {
            // The shadow falls 4 px towards the top of the picture.
            DiagramShadow::paint(painter, shape, QColor(0, 0, 0, 31), 10, QPointF(0, -4));
            painter.fillPath(shape, Qt::white);
        }
        painter.setClipPath(shape);
        painter.drawImage(imageRect, v.item->image);
        // Drops this image's clip, which would otherwise cut off the next one.
        painter.restore();
    }
    // Copying a QImage that is still being painted on makes a deep copy; once painting has ended
    // the result shares the pixels.
    painter.end();
    result.image = canvas;
    return result;
}

QList<QRectF> ImageProcessingService::smartCollageLayout(
    const QList<qreal> &ratios, const QRectF &rect, qreal spacing) const
{
    return SmartCollageLayout::layout(ratios, rect, spacing);
}
