/*
 * Runs wheel, trackpad and pinch readings through the canvas's input decision and checks the
 * action, pan and zoom factor it returns, then checks how a zoom is written as a percentage. Both
 * tests are tables: a row holds the input beside the expected result, and a loop makes one call
 * for each row.
 */
#include "features/whiteboard/WhiteboardCanvasInput.h"

#include <gtest/gtest.h>

namespace {

using Wheel = WhiteboardCanvasInput::Wheel;
using Action = WhiteboardCanvasInput::Decision::Action;

TEST(WhiteboardCanvasInput, WheelTrackpadAndPinchDecisions)
{
    struct Case
    {
        const char *name;
        Wheel wheel;
        Action action;
        QSizeF pan;
        double factor;
    };
    // The factors are linear in the delta. A trackpad y of 10 gives 1 + 10 * 0.005 = 1.05, and two
    // wheel steps back give 1 - 2 * 0.035 = 0.93, not 1.035 divided out twice. Once a pan passes
    // the threshold it keeps its small part too, as with 0.05 beside 0.2.
    const Case cases[] = {
        { "trackpad below the pan threshold is passed on",
            { Wheel::Kind::precise, { 0.05, 0.08 }, false }, Action::pass, {}, 1 },
        { "trackpad pans by its delta", { Wheel::Kind::precise, { 0.05, 0.2 }, false }, Action::pan,
            { 0.05, 0.2 }, 1 },
        { "trackpad pans sideways too", { Wheel::Kind::precise, { -12, 0 }, false }, Action::pan,
            { -12, 0 }, 1 },
        { "trackpad with Ctrl zooms by its y alone", { Wheel::Kind::precise, { 40, 10 }, true },
            Action::zoom, {}, 1.05 },
        { "trackpad with Ctrl and a tiny y is passed on",
            { Wheel::Kind::precise, { 40, 0.01 }, true }, Action::pass, {}, 1 },
        { "one wheel step zooms by 1.035", { Wheel::Kind::line, { 0, 1 }, false }, Action::zoom, {},
            1.035 },
        { "a wheel step back zooms out", { Wheel::Kind::line, { 0, -2 }, false }, Action::zoom, {},
            0.93 },
        { "a wheel with Ctrl zooms the same", { Wheel::Kind::line, { 0, 1 }, true }, Action::zoom,
            {}, 1.035 },
        { "a wheel of 0.01 is passed on", { Wheel::Kind::line, { 0, 0.01 }, false }, Action::pass,
            {}, 1 },
        { "a pinch zooms by its magnification", { Wheel::Kind::magnify, { 0.1, 0 }, false },
            Action::zoom, {}, 1.1 },
    };
    for (const Case &c : cases) {
        const WhiteboardCanvasInput::Decision d = WhiteboardCanvasInput::decide(c.wheel);
        EXPECT_EQ(d.action, c.action) << c.name;
        // Pan and factor are compared for every action, so a zoom must carry no pan, and a pan or
        // a pass must carry the factor 1.
        EXPECT_NEAR(d.pan.width(), c.pan.width(), 1e-12) << c.name;
        EXPECT_NEAR(d.pan.height(), c.pan.height(), 1e-12) << c.name;
        EXPECT_NEAR(d.zoomFactor, c.factor, 1e-12) << c.name;
    }
}

TEST(WhiteboardCanvasInput, ZoomPercentIsTruncated)
{
    // The sums are spelled out because the rounding error matters: a literal 0.25 is exact in
    // binary, while five subtractions of 0.15 end just under it and truncate to 24.
    const struct
    {
        double zoom;
        const char *text;
    } cases[] = {
        { 1.0, "100%" },
        { 1.0 + 0.15, "114%" }, // 1.15 is just below 115 in binary
        { 1.0 - 0.15 - 0.15 - 0.15 - 0.15 - 0.15, "24%" }, // five presses of −
        { 0.2, "20%" },
        { 3.0, "300%" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WhiteboardCanvasInput::zoomPercentText(c.zoom), QString::fromUtf8(c.text))
            << c.zoom;
}

} // namespace
