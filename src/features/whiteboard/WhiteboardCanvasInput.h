#pragma once

#include "core/EnumText.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

class WhiteboardViewModel;

// What the canvas makes of a wheel, trackpad or pinch event, apart from any widget: a precise
// (pixel) scroll pans by its delta, with Ctrl it zooms by 0.005 per pixel; a wheel's line steps
// zoom by 0.035 per step; a pinch zooms by its magnification. Zooming keeps the world point
// under the pointer in place (WhiteboardViewModel::setZoomAround).
namespace WhiteboardCanvasInput {

inline constexpr double kPanThreshold = 0.1;
inline constexpr double kZoomThreshold = 0.01;
inline constexpr double kPreciseZoomFactor = 0.005;
inline constexpr double kLineZoomFactor = 0.035;
// What the zoom panel's buttons add or take.
inline constexpr double kZoomStep = 0.15;

struct Wheel
{
    enum class Kind { precise, line, magnify };
    Kind kind = Kind::line;
    QPointF delta; // precise: pixels (x, y); line: steps in y; magnify: the magnification in x
    bool ctrl = false;
};

struct Decision
{
    enum class Action { pan, zoom, pass };
    Action action = Action::pass;
    QSizeF pan; // added to the pan offset
    double zoomFactor = 1; // the zoom is multiplied by it

    // Its case name ("pan", "zoom", "pass").
    friend EnumTextTable<Action> enumTextTable(Action);
};

Decision decide(const Wheel &wheel);
// Carries the decision out on the view model at the pointer (canvas points).
Decision::Action apply(WhiteboardViewModel &viewModel, const Wheel &wheel, QPointF at);

// The zoom panel's percentage: the whole percent, truncated ("114%" for 1.15).
QString zoomPercentText(double zoom);

} // namespace WhiteboardCanvasInput
