#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <optional>

class QPainter;

// The one painter of UI design elements, for the canvas and for exports: paints an element into
// any QPainter whose coordinates are canvas units (y downwards), leaving the painter's state as it
// found it. Callers leave hidden elements out.
//
// Colours are the hex colour with its alpha replaced by the field's opacity; the element's opacity
// applies to each paint operation (QPainter::setOpacity). Strokes are centred on the outline;
// dashes are 6 on, 4 off in canvas units whatever the width. The shadow is the blurred silhouette
// of what the element paints, its offset and blur in device pixels (not scaled, not turned).
// Decoded pictures of image elements are cached by their data, so repaints do not decode; the
// outlines of shapes, laid-out texts and parsed colours are kept on the painting thread, and on
// the canvas each element's blurred shadow, so a repaint mostly only rasterises.
namespace UIDesignRenderer {

enum class Mode {
    canvas, // with the frame name label; placeholder grey 0.5
    exported, // no label; placeholder grey 2/3
};

struct Options
{
    Mode mode = Mode::canvas;
    bool isSelected = false; // the frame label's weight and colour
    // The canvas background the frame label is read against; nothing without a view model.
    std::optional<QString> canvasBackgroundHex;
};

void paint(QPainter &painter, const UIDesignElement &element, const Options &options);

// The area an element may paint, in canvas units, its shadow left out (nothing for a group);
// shadowReach how far its shadow may reach beyond that area, in device pixels.
QRectF paintedBounds(const UIDesignElement &element, const Options &options);
double shadowReach(const UIDesignElement &element);

// The regular polygon inscribed in the largest circle centred in the box, corner 0 at the top,
// at least 3 corners.
QPainterPath polygonPath(const QRectF &box, std::int64_t pointCount);
// The star of pointCount points (at least 3) in the same circle, inner radius ratio clamped to
// [0.1, 0.9], vertex 0 at the top.
QPainterPath starPath(const QRectF &box, double innerRadiusRatio, std::int64_t pointCount);

// The application font (or its monospaced face) at a whole pixel size and weight, made once per
// thread.
const QFont &font(int pixelSize, QFont::Weight weight, bool monospaced = false);

// Draws text into rect in the painter's pen, exactly as QPainter::drawText(rect, text,
// QTextOption(alignment)) with the wrap mode given would, in the application font (or its
// monospaced face) of pixelSize and weight. The laid-out lines are kept per text, font, alignment
// and rectangle size on the calling thread, so a repaint does not shape and break them again.
void drawText(QPainter &painter, const QRectF &rect, const QString &text, int pixelSize,
    QFont::Weight weight, Qt::Alignment alignment, bool wrap, bool monospaced = false);

// The colour of a hex text with its alpha replaced by opacity (clamped to [0, 1]).
QColor color(const QString &hex, double opacity);

// The picture of an image element's data: null when there is none or it does not decode.
QImage decodedImage(const QString &base64);
// How many pictures were decoded since the program started (the cache's misses).
int decodeCount();

} // namespace UIDesignRenderer
