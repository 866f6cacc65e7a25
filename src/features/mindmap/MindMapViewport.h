#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

// The numbers of the mind-map canvas: the content plane the map is laid out on, where a plane
// point is drawn for a zoom and a pan, and how wheel, touchpad, pinch and the zoom buttons change
// them. Plain functions, so the canvas, kelo-probe and the tests share one rule.
//
// A plane point c is drawn at baseOrigin + offset + drag + scale × c in canvas coordinates.
namespace MindMapViewport {

constexpr double minimumZoom = 0.25; // wheel, touchpad and pinch
constexpr double maximumZoom = 3.0;
constexpr double minimumButtonZoom = 0.4; // the zoom buttons
constexpr double maximumButtonZoom = 2.5;
constexpr double buttonZoomStep = 0.15;
constexpr double dotPitch = 24;
constexpr double dotSize = 2;
constexpr double dragThreshold = 10; // a press that travels this far pans; less is a click
constexpr double doubleClickInterval = 0.35; // seconds, per bubble
constexpr double actionBarLift = 26; // the action bar's centre above the node's top edge
constexpr double wheelZoomPerStep = 0.035;
constexpr double preciseZoomPerUnit = 0.005;

struct Plane
{
    QSizeF size; // max(3w, 3600) × max(3h, 3000)
    double originX = 0; // the root bubble's left edge: 0.35 W
    double centerY = 0; // the root's vertical centre: 0.5 H
    double leftMargin = 0; // max(0.22 w, 140)
    QPointF baseOrigin; // (leftMargin − originX, 0.5 h − centerY)
};

Plane plane(QSizeF canvasSize);

// From plane to canvas coordinates.
QTransform transform(QPointF baseOrigin, double scale, QSizeF offset, QPointF drag = {});

struct Zoom
{
    double scale = 1;
    QSizeF offset { 0, 0 };
    bool changed = false;
};

// The requested zoom clamped to 0.25…3, keeping the plane point under anchor (canvas
// coordinates) in place; unchanged when it differs by 0.0001 or less.
Zoom zoomAbout(double requested, QPointF anchor, double scale, QSizeF offset, QPointF baseOrigin);

// What one wheel or touchpad event does.
struct ScrollInput
{
    QPointF angleDelta; // eighths of a degree; a wheel step is 120
    QPointF pixelDelta; // set by touchpads
    bool isTouchpad = false;
    bool command = false; // Ctrl held
};
struct ScrollOutcome
{
    enum class Kind { pass, pan, zoom };
    Kind kind = Kind::pass;
    QSizeF pan { 0, 0 }; // added to the offset
    double zoom = 1; // the requested zoom, before clamping
};
ScrollOutcome scroll(const ScrollInput &input, double scale);

// A pinch of the given magnification (0.1 is 10 % larger): the requested zoom.
double pinchZoom(double magnification, double scale);

// The zoom buttons: 0.15 a step within 0.4…2.5.
double zoomedIn(double scale);
double zoomedOut(double scale);
// The zoom control's label: the percentage truncated toward zero, "114%".
QString percentText(double scale);

// Whether a click at now (seconds) on a bubble last clicked at last is its second click.
bool isSecondClick(double now, double last);

} // namespace MindMapViewport
