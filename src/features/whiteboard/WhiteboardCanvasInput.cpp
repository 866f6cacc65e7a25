/*
 * Turns wheel, trackpad and pinch events into board movement in two steps. decide() is a pure
 * function that reads only the event, and apply() carries its answer out on the view model and
 * reports which action it was, so a caller can tell a handled event from a passed one. The action
 * names and the zoom panel's percentage text sit beside them.
 */
#include "features/whiteboard/WhiteboardCanvasInput.h"

#include "features/whiteboard/WhiteboardViewModel.h"

#include "core/EnumText.h"

#include <cmath>

namespace WhiteboardCanvasInput {

Decision decide(const Wheel &wheel)
{
    Decision decision;
    double d = 0;
    switch (wheel.kind) {
    case Wheel::Kind::magnify:
        d = wheel.delta.x();
        break;
    case Wheel::Kind::precise:
        // Without Ctrl, movement above the threshold on one axis is enough to pan, and both axes
        // then count.
        if (!wheel.ctrl) {
            if (std::fabs(wheel.delta.x()) <= kPanThreshold
                && std::fabs(wheel.delta.y()) <= kPanThreshold)
                return decision;
            decision.action = Decision::Action::pan;
            decision.pan = QSizeF(wheel.delta.x(), wheel.delta.y());
            return decision;
        }
        if (std::fabs(wheel.delta.y()) <= kZoomThreshold)
            return decision;
        d = wheel.delta.y() * kPreciseZoomFactor;
        break;
    case Wheel::Kind::line:
        if (std::fabs(wheel.delta.y()) <= kZoomThreshold)
            return decision;
        d = wheel.delta.y() * kLineZoomFactor;
        break;
    }
    // Pinches have no threshold, but NaN or infinity would spoil the stored zoom, so such an event
    // passes.
    if (!std::isfinite(d))
        return decision;
    decision.action = Decision::Action::zoom;
    // One line step up gives 1.035, one down 0.965.
    decision.zoomFactor = 1 + d;
    return decision;
}

Decision::Action apply(WhiteboardViewModel &viewModel, const Wheel &wheel, QPointF at)
{
    const Decision decision = decide(wheel);
    switch (decision.action) {
    case Decision::Action::pan:
        viewModel.pan(decision.pan);
        break;
    case Decision::Action::zoom:
        viewModel.setZoomAround(decision.zoomFactor * viewModel.zoom(), at);
        break;
    case Decision::Action::pass:
        break;
    }
    return decision.action;
}

namespace {

constexpr EnumTextRow<Decision::Action> kDecisionActionNames[] = {
    { Decision::Action::pan, u"pan" },
    { Decision::Action::zoom, u"zoom" },
    { Decision::Action::pass, u"pass" },
};

} // namespace

EnumTextTable<Decision::Action> enumTextTable(Decision::Action)
{
    return kDecisionActionNames;
}

QString zoomPercentText(double zoom)
{
    // 1.15 * 100 is slightly under 115 in binary floating point, hence 114.
    return QString::number(qint64(std::trunc(zoom * 100))) + QLatin1Char('%');
}

} // namespace WhiteboardCanvasInput
