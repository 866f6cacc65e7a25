#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// The measures the design canvas draws around the elements: grid colour, ruler palette, steps and
// ticks, spacing measurements between two boxes, and the zoom label and steps. Colours follow
// the design's own background, never the application's appearance.
namespace UIDesignCanvasMarks {

constexpr double minZoom = 0.1;
constexpr double maxZoom = 32;
constexpr double rulerThickness = 18;
constexpr double smallestGridSpacing = 6;

// The dot colour of the grid for a background hex text (compared in upper case).
QColor gridColor(const QString &backgroundHex);
// Positions of grid columns (or rows) on screen: from the remainder of pan by spacing, below
// length. Empty when the spacing is below 6 or not a number.
QList<double> gridPositions(double pan, double spacing, double length);

struct RulerPalette
{
    QColor background;
    QColor separator;
    QColor majorTick;
    QColor minorTick;
    QColor label;
};
RulerPalette rulerPalette(const QString &backgroundHex);

struct RulerSteps
{
    double major = 100;
    double minor = 20;
};
RulerSteps rulerSteps(double zoom);

struct RulerTick
{
    double value = 0; // canvas units
    double position = 0; // view points along the ruler
    bool major = false;
};
// The ticks of a ruler over length view points with the pan of its axis; positions under the
// ruler band (below 18) are left out.
QList<RulerTick> rulerTicks(double zoom, double pan, double length);
// A ruler or measurement number: the fraction cut off, no unit.
QString wholeNumber(double value);

// One spacing measurement: a line between two facing edges and its gap.
struct SpacingLine
{
    QPointF from;
    QPointF to;
    double gap = 0;
};
// The measurements from the selected box s to the target box t: inside lines when t holds s,
// else one line per axis on which they do not overlap. Gaps of 1 or less (inside), below 1
// (outside) give no line.
QList<SpacingLine> spacingLines(const QRectF &s, const QRectF &t);

// The zoom as a whole percentage, cut toward zero (0.29 gives "28%").
QString zoomLabel(double zoom);
double zoomedIn(double zoom); // × 1.25, at most 32
double zoomedOut(double zoom); // ÷ 1.25, at least 0.1
double clampedZoom(double zoom); // within [0.1, 32]
// The pan that keeps canvasPoint under viewPoint at zoom.
QPointF panKeeping(QPointF viewPoint, QPointF canvasPoint, double zoom);

} // namespace UIDesignCanvasMarks
