#pragma once

#include "features/flowchart/FlowchartEnums.h"

#include <QPainterPath>
#include <QRectF>

// The outlines of flowchart nodes as paths in a rectangle (the node's drawing area). They know
// nothing of nodes, colours or text: the node view and the picture export fill each path with the
// node's fill and stroke it with its border colour. Every path uses the non-zero fill rule, so
// the overlapping parts of the cylinder and the note fill solid. Parameters are not clamped.
namespace FlowchartShapes {

// The parameters the nodes use.
constexpr double ioSkewRatio = 0.18;
constexpr double databaseCapRatio = 0.22;
constexpr double noteFoldSize = 14;
constexpr double processCornerRadius = 6;

// The outline of a node of the shape: startEnd a capsule, process a rounded rectangle (radius 6),
// the others the outlines below with the parameters above.
QPainterPath outline(FlowchartShapeType shape, const QRectF &rect);
// The area to fill for the shape: the outline, except that the note's open fold line is left out
// (filled, it would leave a hole in the page). Stroke outline(), fill fillArea().
QPainterPath fillArea(FlowchartShapeType shape, const QRectF &rect);

// Ends rounded with half the shorter side.
QPainterPath capsule(const QRectF &rect);
QPainterPath roundedRectangle(const QRectF &rect, double radius);
// The diamond through the middles of the four sides.
QPainterPath decision(const QRectF &rect);
// Top edge shifted right by width × skewRatio, bottom edge ending as far short of the right.
QPainterPath parallelogram(const QRectF &rect, double skewRatio);
// A top ellipse height × capRatio high, the sides, and a bottom rim whose lowest point is maxY.
QPainterPath cylinder(const QRectF &rect, double capRatio);
// A page whose bottom edge waves about maxY − 12 (fixed 12 and 24 point offsets).
QPainterPath document(const QRectF &rect);
// A page with its top-right corner folded by foldSize; the fold is a second, open subpath.
QPainterPath note(const QRectF &rect, double foldSize);
// Five cubic curves; it reaches slightly outside the rectangle on the left and the right.
QPainterPath cloud(const QRectF &rect);

} // namespace FlowchartShapes
