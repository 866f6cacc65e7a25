#pragma once

#include "features/uidesign/UIDesignCanvasController.h"
#include "features/uidesign/UIDesignDocument.h"

#include <QImage>
#include <QList>
#include <QPointF>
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

void paint(QPainter &painter, const QSizeF &size, const Scene &scene);
// The picture at size (device-independent pixels) and pixel ratio.
QImage render(const Scene &scene, const QSize &size, double devicePixelRatio = 1);

// The text of the rotation read-out ("12.3°").
QString angleText(double degrees);

} // namespace UIDesignCanvasPainter
