#include "features/flowchart/FlowchartPainter.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"
#include "features/flowchart/FlowchartGeometry.h"
#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartShapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kStrokeWidth = 1.6;
constexpr int kMaxTextLines = 3;
constexpr double kTextInsetX = 10;
constexpr double kDecisionTextInsetX = 18;
constexpr double kTextInsetY = 6;
constexpr double kLabelInsetX = 6;
constexpr double kLabelInsetY = 2;
constexpr double kLabelRadius = 4;
constexpr double kMinimumWidth = 120;
constexpr double kMinimumHeight = 80;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// A font at a size in points that may have a fraction (a node's fontSize).
QFont sizedFont(double size, QFont::Weight weight)
{
    QFont font = Fonts::font(std::max(1, int(std::lround(size))), weight);
    // QFont has no fractional pixel size: points at the 96 dpi of an image.
    if (size > 0 && std::abs(size - std::round(size)) >= 0.01)
        font.setPointSizeF(size * 72.0 / 96.0);
    return font;
}

QFont labelFont()
{
    return Fonts::font(11, QFont::DemiBold);
}

const FlowchartNode *firstNode(const FlowchartDocument &document, const QString &id)
{
    return document.node(id);
}

// Draws up to maxLines lines of text wrapped to the rectangle's width, centred both ways; the
// last line is shortened with an ellipsis when text remains.
void drawWrappedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double width = std::max(1.0, rect.width());
    QList<QTextLine> lines;
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
    }
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (lines.isEmpty())
        return;

    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();
    const double total = lineHeight * double(lines.size());
    double y = rect.center().y() - total / 2;
    painter.setFont(font);
    painter.setPen(color);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QTextLine &line = lines.at(i);
        QString part = text.mid(line.textStart(), line.textLength());
        if (i == lines.size() - 1 && more)
            part = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        while (part.endsWith(u'\n') || part.endsWith(u' '))
            part.chop(1);
        painter.drawText(QRectF(rect.left(), y, width, lineHeight), Qt::AlignCenter, part);
        y += lineHeight;
    }
}

} // namespace

namespace FlowchartPainter {

std::optional<QRectF> contentBounds(const FlowchartDocument &document, double margin)
{
    if (document.nodes.isEmpty())
        return std::nullopt;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    const auto extend = [&](double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    for (const FlowchartNode &node : document.nodes) {
        minX = std::min(minX, node.x);
        minY = std::min(minY, node.y);
        maxX = std::max(maxX, node.x + node.width);
        maxY = std::max(maxY, node.y + node.height);
    }
    for (const FlowchartEdge &edge : document.edges) {
        const FlowchartNode *from = firstNode(document, edge.fromNodeId);
        const FlowchartNode *to = firstNode(document, edge.toNodeId);
        if (!from || !to)
            continue;
        const FlowchartGeometry::EdgeGeometry geometry
            = FlowchartGeometry::edgeGeometry(edge, *from, *to);
        for (const QPointF &point : geometry.route)
            extend(point.x(), point.y());
        if (edge.label && !edge.label->isEmpty()) {
            const QPointF p = geometry.labelPosition;
            extend(p.x() - labelBoxWidth / 2, p.y() - labelBoxHeight / 2);
            extend(p.x() + labelBoxWidth / 2, p.y() + labelBoxHeight / 2);
        }
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX)
        || !std::isfinite(maxY))
        return std::nullopt;
    return QRectF(minX - margin, minY - margin,
        std::max(maxX - minX + 2 * margin, kMinimumWidth),
        std::max(maxY - minY + 2 * margin, kMinimumHeight));
}

QRectF labelRect(const QString &label, QPointF position)
{
    const QSizeF text = QFontMetricsF(labelFont()).size(0, label);
    const QSizeF size(text.width() + 2 * kLabelInsetX, text.height() + 2 * kLabelInsetY);
    return QRectF(position - QPointF(size.width() / 2, size.height() / 2), size);
}

QString nodeText(const FlowchartNode &node)
{
    return node.text.isEmpty() ? QStringLiteral("步骤") : node.text;
}

QRectF nodeTextRect(const FlowchartNode &node, const QRectF &frame)
{
    const double insetX
        = node.shapeType == FlowchartShapeType::decision ? kDecisionTextInsetX : kTextInsetX;
    return frame.adjusted(insetX, kTextInsetY, -insetX, -kTextInsetY);
}

void paintExportNode(
    QPainter &painter, const FlowchartNode &node, FlowchartThemeType theme, const QRectF &frame)
{
    const QColor fill = node.fillColorHex ? colorFromHex(*node.fillColorHex)
                                          : FlowchartPalette::nodeFillColor(theme);
    const QColor stroke = node.strokeColorHex ? colorFromHex(*node.strokeColorHex)
                                              : FlowchartPalette::nodeStrokeColor(theme);
    const QColor text = node.textColorHex ? colorFromHex(*node.textColorHex)
                                          : FlowchartPalette::nodeTextColor(theme);
    const QPainterPath outline = FlowchartShapes::outline(node.shapeType, frame);
    const QPainterPath area = FlowchartShapes::fillArea(node.shapeType, frame);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DiagramShadow::paint(painter, area, withOpacity(Qt::black, 0.06), 2, QPointF(0, 1));
    painter.fillPath(area, fill);
    painter.strokePath(outline, QPen(stroke, kStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    drawWrappedText(painter, nodeTextRect(node, frame), nodeText(node),
        sizedFont(node.fontSize, QFont::Medium), text, kMaxTextLines);
    painter.restore();
}

void paintExportEdge(QPainter &painter, const FlowchartEdge &edge, const FlowchartNode &fromNode,
    const FlowchartNode &toNode, FlowchartThemeType theme, QPointF shift)
{
    const QColor color = colorFromHex(
        edge.colorHex.value_or(FlowchartPalette::defaultLineColorHex(theme)));
    const FlowchartGeometry::EdgeGeometry geometry
        = FlowchartGeometry::edgeGeometry(edge, fromNode, toNode);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-shift);
    painter.strokePath(geometry.path,
        QPen(color, edge.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(geometry.arrowhead, color);
    if (edge.label && !edge.label->isEmpty()) {
        const QRectF box = labelRect(*edge.label, geometry.labelPosition);
        QPainterPath shape;
        shape.addRoundedRect(box, kLabelRadius, kLabelRadius);
        DiagramShadow::paint(painter, shape, withOpacity(Qt::black, 0.06), 2, QPointF(0, 1));
        painter.fillPath(shape, withOpacity(Qt::white, 0.95));
        painter.setFont(labelFont());
        painter.setPen(Theme::textPrimary());
        painter.drawText(box, Qt::AlignCenter, *edge.label);
        painter.strokePath(shape, QPen(Theme::strongBorder(), 0.8));
    }
    painter.restore();
}

void paintPicture(QPainter &painter, const FlowchartDocument &document, FlowchartThemeType theme,
    const QRectF &bounds)
{
    const QPointF shift = bounds.topLeft();
    painter.fillRect(
        QRectF(QPointF(0, 0), bounds.size()), FlowchartPalette::canvasBackgroundColor(theme));
    for (const FlowchartEdge &edge : document.edges) {
        const FlowchartNode *from = firstNode(document, edge.fromNodeId);
        const FlowchartNode *to = firstNode(document, edge.toNodeId);
        if (from && to)
            paintExportEdge(painter, edge, *from, *to, theme, shift);
    }
    for (const FlowchartNode &node : document.nodes)
        paintExportNode(painter, node, theme, node.frame().translated(-shift));
}

std::optional<DiagramPicture> exportPicture(
    const FlowchartDocument &document, FlowchartThemeType theme)
{
    const std::optional<QRectF> bounds = contentBounds(document);
    if (!bounds)
        return std::nullopt;
    return DiagramPicture { bounds->size(),
        [document, theme, bounds = *bounds](
            QPainter &painter) { paintPicture(painter, document, theme, bounds); } };
}

} // namespace FlowchartPainter
