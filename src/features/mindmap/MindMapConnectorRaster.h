#pragma once

#include "features/mindmap/MindMapLayout.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <vector>

class QImage;

// The canvas's connectors stroked straight into the pixels of an image: the same pieces that
// MindMapPainter::paintConnectorsWithin strokes (round caps and joins, each line's colour and
// width), with the coverage of every pixel worked out exactly from the stroke's outline and
// blended as QPainter blends an antialiased fill. The painter's own stroke of a tall curve goes
// through a general polygon rasterizer and hands its spans to a thread pool; a connector is a
// thin curve crossing each row once, and this costs a fraction of that.
namespace MindMapConnectorRaster {

// The columns each row of an image had changed: from first to last, none where first > last.
struct ChangedRows
{
    std::vector<int> first;
    std::vector<int> last;

    void reset(int height);
    void add(int row, int from, int to);
};

// Strokes the lines' pieces within area (plane coordinates; see paintConnectorsWithin, which
// also leaves out a piece that cannot reach shown) into image (ARGB32 premultiplied), the plane
// mapped to its pixels by toPixels (a scale and a translation), in the rows of clip (image
// pixels) only. Every row is worked out on its own, so a clip shows the same pixels as the whole.
// The pixels changed are added to changed when given (sized to the image's height).
void strokeConnectors(QImage &image, const QList<MindMapConnectionLine> &lines,
    const QTransform &toPixels, const QRectF &area, const QRectF &shown, const QRect &clip,
    ChangedRows *changed = nullptr);

// Frees the calling thread's working memory (as large as the largest image stroked into).
void releaseWorkingMemory();

} // namespace MindMapConnectorRaster
