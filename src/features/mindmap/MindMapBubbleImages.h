#pragma once

#include "features/mindmap/MindMapLayout.h"

class QPainter;

// Bubbles at rest (not selected, hovered or edited) painted from images kept for their look:
// a bubble's shadow, fill, outline, notes mark and expand badge come out the same on every
// frame of a drag, where only the pan moves, so they are drawn once into an image at the
// device's pixels, for the bubble's sub-pixel position, and then copied; the text is drawn
// over it on the canvas. Kept per thread, for the bubbles of the last few frames.
namespace MindMapBubbleImages {

// Paints the node as MindMapPainter::paintScreenNode paints it at rest, through the painter's
// transform (plane to device: a scale and a translation). False, and nothing painted, when the
// painter is otherwise transformed or not plainly opaque: paint it directly then.
bool paint(QPainter &painter, const MindMapLayoutNode &node);

// Frees the calling thread's images.
void release();

} // namespace MindMapBubbleImages
