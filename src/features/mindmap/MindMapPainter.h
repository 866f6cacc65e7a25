#pragma once

#include "core/diagrams/DiagramExportService.h"
#include "features/mindmap/MindMapDocument.h"
#include "features/mindmap/MindMapLayout.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

// Draws a laid-out mind map: the connector curves and the node bubbles in their export look
// (the picture export's sizes, fills, outlines, shadows and collapsed badge). The canvas reuses
// the connector path, the fonts and the colours and draws its own screen look of the bubbles.
// Everything here works on copies and may run on a worker thread.
namespace MindMapPainter {

// The origin of the export's layout.
constexpr double exportOriginX = 100;
constexpr double exportCenterY = 100;

// The cubic curve of a connector: control points (from.x + c, from.y) and (to.x − c, to.y),
// c = max(0.48 × (to.x − from.x), 22).
QPainterPath connectorPath(QPointF from, QPointF to);

// The collapsed badge of a node in the export look: a capsule right-aligned with the frame and
// then moved 30 points right. Empty when the node shows none (expanded, or no children).
QRectF collapsedBadgeRect(const MindMapLayoutNode &node, const QRectF &frame);

// The whole picture of a layout in picture coordinates (document point p at p − bounds'
// top-left): the theme's background, every connector, then every node.
void paintPicture(QPainter &painter, const MindMapLayoutResult &layout, MindMapThemeType theme);
void paintConnectors(QPainter &painter, const QList<MindMapConnectionLine> &lines, QPointF shift);
// One node in the export look, in the given frame.
void paintExportNode(QPainter &painter, const MindMapLayoutNode &node, const QRectF &frame);

// The export picture of a document: laid out at (100, 100) in the theme, sized to the layout's
// bounds. Nothing for a layout without nodes or extent.
std::optional<DiagramPicture> exportPicture(
    const MindMapDocument &document, MindMapThemeType theme);

} // namespace MindMapPainter
