#pragma once

#include "features/uidesign/UIDesignCanvasController.h"
#include "features/uidesign/UIDesignDocument.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRegion>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class UIDesignViewModel;

// The whole picture of the design canvas, painted from the view model's state and the gesture
// state: background, dot grid, elements (frames first), snapping guides, spacing measurements,
// selection boxes with handles and knob, creation preview, marquee, rulers and rotation
// read-out. Colours are fixed or chosen from the design's background, never from the theme.
// The canvas widget, the probe and the tests paint through it alike.
namespace UIDesignCanvasPainter {

struct Scene
{
    std::optional<UIDesignDocument> document;
    QSet<QString> selection;
    double zoom = 1;
    QPointF pan;
    bool showGrid = true;
    double gridSize = 16;
    bool showRulers = true;
    QString backgroundHex = QStringLiteral("#F7F3EB");
    CanvasDragMode::Mode dragMode;
    QList<double> verticalGuides;
    QList<double> horizontalGuides;
    std::optional<UIDesignElement> altHoverTarget;
    std::optional<double> rotationIndicatorAngle;
};

// The view model's state, with the gesture state of controller when there is one.
Scene sceneOf(
    const UIDesignViewModel &viewModel, const UIDesignCanvasController *controller = nullptr);

// Paints the picture; with an exposed region only what shows there (elements that lie elsewhere
// are left out), the caller clipping to it.
void paint(QPainter &painter, const QSizeF &size, const Scene &scene, const QRegion &exposed = {});
// The parts of the view (size in points) that the selection and the gesture in progress paint:
// the selected and the moving elements, the selection boxes, guides, measurements, read-out,
// creation preview and marquee. When two scenes differ only in these, repainting the union of
// both scenes' regions over the first picture gives the second.
QRegion changingRegion(const Scene &scene, const QSizeF &size);
// The picture at size (device-independent pixels) and pixel ratio.
QImage render(const Scene &scene, const QSize &size, double devicePixelRatio = 1);

// The text of the rotation read-out ("12.3°").
QString angleText(double degrees);

} // namespace UIDesignCanvasPainter
