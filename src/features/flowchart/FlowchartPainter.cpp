#include "features/flowchart/FlowchartPainter.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"
#include "features/flowchart/FlowchartGeometry.h"
#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartShapes.h"
#include "platform/Symbols.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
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

// A font at a size in points that may have a fraction (a node's fontSize).
QFont sizedFont(double size, QFont::Weight weight)
{
    QFont font = Fonts::font(std::max(1, int(std::lround(size))), weight);
    // QFont has no fractional pixel size: points at the 96 dpi of an image.
    if (size > 0 && std::abs(size - std::round(size)) >= 0.01)
        font.setPointSizeF(size * 72.0 / 96.0);
    return font;
}

// The canvas's caches are kept for the main thread; exports on workers draw without them.
bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QFont labelFont()
{
    // The canvas asks for it per label and paint; exports on workers make their own.
    if (onMainThread()) {
        static const QFont font = Fonts::font(11, QFont::DemiBold);
        return font;
    }
    return Fonts::font(11, QFont::DemiBold);
}

const FlowchartNode *firstNode(const FlowchartDocument &document, const QString &id)
{
    return document.node(id);
}

// Draws up to maxLines lines of text wrapped to the rectangle's width, centred both ways; the
// last line is shortened with an ellipsis when text remains.
// The text broken into at most maxLines lines of the width (the last one shortened with an
// ellipsis when text remains), with the height of one line.
struct WrappedText
{
    QStringList lines;
    double lineHeight = 0;
};

WrappedText wrapText(const QString &text, const QFont &font, double width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    width = std::max(1.0, width);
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

    const QFontMetricsF metrics(font);
    WrappedText wrapped;
    wrapped.lineHeight = metrics.height();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QTextLine &line = lines.at(i);
        QString part = text.mid(line.textStart(), line.textLength());
        if (i == lines.size() - 1 && more)
            part = metrics.elidedText(
                text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        while (part.endsWith(u'\n') || part.endsWith(u' '))
            part.chop(1);
        wrapped.lines.append(part);
    }
    return wrapped;
}

void drawWrapped(QPainter &painter, const QRectF &rect, const WrappedText &wrapped,
    const QFont &font, const QColor &color)
{
    if (wrapped.lines.isEmpty())
        return;
    const double width = std::max(1.0, rect.width());
    double y = rect.center().y() - wrapped.lineHeight * double(wrapped.lines.size()) / 2;
    painter.setFont(font);
    painter.setPen(color);
    for (const QString &part : wrapped.lines) {
        painter.drawText(QRectF(rect.left(), y, width, wrapped.lineHeight), Qt::AlignCenter, part);
        y += wrapped.lineHeight;
    }
}

// Draws up to maxLines lines of text wrapped to the rectangle's width, centred both ways; the
// last line is shortened with an ellipsis when text remains.
void drawWrappedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, int maxLines)
{
    drawWrapped(painter, rect, wrapText(text, font, rect.width(), maxLines), font, color);
}

// The canvas lays out the same labels on every paint: their lines are kept per text, font and
// width (main thread only).
const WrappedText &cachedWrap(const QString &text, const QFont &font, double width, int maxLines)
{
    static QHash<QString, WrappedText> cache;
    const QString key = text + QChar(0x1F) + font.key() + QChar(0x1F)
        + QString::number(width, 'f', 2) + QChar(0x1F) + QString::number(maxLines);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > 4096)
        cache.clear();
    return *cache.insert(key, wrapText(text, font, width, maxLines));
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
    return QRectF(minX - margin, minY - margin, std::max(maxX - minX + 2 * margin, kMinimumWidth),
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
    painter.strokePath(
        outline, QPen(stroke, kStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    drawWrappedText(painter, nodeTextRect(node, frame), nodeText(node),
        sizedFont(node.fontSize, QFont::Medium), text, kMaxTextLines);
    painter.restore();
}

void paintExportEdge(QPainter &painter, const FlowchartEdge &edge, const FlowchartNode &fromNode,
    const FlowchartNode &toNode, FlowchartThemeType theme, QPointF shift)
{
    const QColor color
        = colorFromHex(edge.colorHex.value_or(FlowchartPalette::defaultLineColorHex(theme)));
    const FlowchartGeometry::EdgeGeometry geometry
        = FlowchartGeometry::edgeGeometry(edge, fromNode, toNode);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-shift);
    painter.strokePath(
        geometry.path, QPen(color, edge.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
    return DiagramPicture { bounds->size(), [document, theme, bounds = *bounds](QPainter &painter) {
                               paintPicture(painter, document, theme, bounds);
                           } };
}

} // namespace FlowchartPainter

// The canvas's screen look.

namespace {

constexpr double kScreenStroke = 1.5;
constexpr double kSelectedStroke = 2.2;
constexpr double kSelectedLineExtra = 1.2;
constexpr double kRingRadius = 8;
const char *const kMagneticHex = "0288D1";

// Blurred node shadows, drawn once per outline and size and reused by every paint: a blur per
// node and paint would cost more than the rest of the canvas together.
class ShadowCache final
{
public:
    struct Entry
    {
        QImage image;
        QPointF origin; // where the image's top-left goes, relative to the node's frame
    };

    const Entry &shadow(FlowchartShapeType shape, QSizeF size, bool selected)
    {
        const QString key = QStringLiteral("%1:%2x%3:%4")
                                .arg(int(shape))
                                .arg(size.width(), 0, 'f', 1)
                                .arg(size.height(), 0, 'f', 1)
                                .arg(selected ? 1 : 0);
        auto found = m_entries.find(key);
        if (found != m_entries.end())
            return *found;
        if (m_entries.size() > 512)
            m_entries.clear();
        const double blur = selected ? 6 : 2;
        const QPointF offset = selected ? QPointF(0, 3) : QPointF(0, 1);
        const QColor color = withOpacity(Qt::black, selected ? 0.16 : 0.05);
        const double pad = 2 * blur + 4;
        constexpr double kRatio = 2; // device pixels per canvas unit of the cached image
        const QSize pixels(int(std::ceil((size.width() + 2 * pad) * kRatio)),
            int(std::ceil((size.height() + 2 * pad) * kRatio)));
        Entry entry;
        entry.origin = QPointF(-pad, -pad);
        if (pixels.width() > 0 && pixels.height() > 0 && pixels.width() < 8192
            && pixels.height() < 8192) {
            entry.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            entry.image.setDevicePixelRatio(kRatio);
            entry.image.fill(Qt::transparent);
            QPainter painter(&entry.image);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF frame(QPointF(pad, pad), size);
            DiagramShadow::paint(
                painter, FlowchartShapes::fillArea(shape, frame), color, blur, offset);
        }
        return *m_entries.insert(key, entry);
    }

private:
    QHash<QString, Entry> m_entries;
};

ShadowCache &shadowCache()
{
    static ShadowCache cache;
    return cache;
}

void paintLabel(QPainter &painter, const QString &label, QPointF position, bool selected)
{
    const QRectF box = FlowchartPainter::labelRect(label, position);
    QPainterPath shape;
    shape.addRoundedRect(box, kLabelRadius, kLabelRadius);
    // A small shadow (6 % black, 2 points, 1 down) drawn as two soft steps.
    painter.fillPath(shape.translated(0, 1), withOpacity(Qt::black, 0.04));
    painter.fillPath(shape.translated(0, 1.5), withOpacity(Qt::black, 0.02));
    const QColor surface = withOpacity(Qt::white, 0.95);
    painter.fillPath(shape, surface);
    const QColor text = selected ? Theme::accent() : Theme::textPrimary();
    painter.setFont(labelFont());
    painter.setPen(legibleOn(text, Qt::white));
    painter.drawText(box, Qt::AlignCenter, label);
    painter.strokePath(shape, QPen(selected ? Theme::accent() : Theme::strongBorder(), 0.8));
}

void paintPreview(QPainter &painter, const FlowchartCanvas::Scene &scene)
{
    if (!scene.connectingStartNodeId || !scene.connectingStartAnchor
        || !scene.connectingCurrentPoint)
        return;
    const FlowchartNode *start = scene.node(*scene.connectingStartNodeId);
    if (!start)
        return;
    const QPointF from
        = FlowchartGeometry::flowchartAnchorPoint(*start, *scene.connectingStartAnchor);
    const QPointF to = *scene.connectingCurrentPoint;
    QPen pen(Theme::accent(), 2, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    // Qt counts dashes in pen widths: 5 on and 4 off points at width 2.
    pen.setDashPattern({ 5.0 / 2, 4.0 / 2 });
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(from, to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    painter.drawEllipse(to, 4, 4);
}

// The grid over its background, drawn straight: each line a one-point column or row whose
// opacity carries the 0.7-point width (solid fills are the raster engine's fast path, a stroked
// path of full-length lines is not).
QColor gridFill(const QColor &line)
{
    return withOpacity(line, FlowchartCanvas::gridOpacity * FlowchartCanvas::gridLineWidth);
}

void drawGrid(QPainter &painter, const QColor &background, const QColor &line, double scale,
    QSizeF offset, QSizeF viewport)
{
    painter.fillRect(QRectF(QPointF(0, 0), viewport), background);
    const double step = scale * FlowchartCanvas::gridStep;
    if (!(step > 0.5)) // lines closer than half a point would only fill the view
        return;
    const QColor color = gridFill(line);
    const int width = int(std::ceil(viewport.width()));
    const int height = int(std::ceil(viewport.height()));
    for (const double x : FlowchartCanvas::gridLines(offset.width(), step, viewport.width()))
        painter.fillRect(QRect(int(std::floor(x)), 0, 1, height), color);
    for (const double y : FlowchartCanvas::gridLines(offset.height(), step, viewport.height()))
        painter.fillRect(QRect(0, int(std::floor(y)), width, 1), color);
}

// Grid line positions along one axis as drawGrid places them in a view of extent points, and
// beyond it by margin points on either side (continued by whole steps from the view's first and
// last lines, so the view's own lines keep their exact positions).
QList<double> gridLinesWithMargin(double origin, double step, double extent, double margin)
{
    QList<double> lines = FlowchartCanvas::gridLines(origin, step, extent);
    if (lines.isEmpty() || margin <= 0)
        return lines;
    QList<double> before;
    for (double x = lines.first() - step; x >= -margin - step; x -= step)
        before.prepend(x);
    for (double x = lines.last() + step; x < extent + margin + step; x += step)
        lines.append(x);
    return before + lines;
}

// The same picture as drawGrid for a view of the given size, grown by margin whole points on
// every side, in an image of device pixels. Every column runs the full height, so the first row
// of points (background and columns) is drawn and copied down the image, then the rows are drawn
// over it: the pixels come out as drawGrid's, but without a fill the height of the view for each
// column (the raster engine hands each such fill to its thread pool, which costs far more than
// the fill).
QImage gridImage(const QColor &background, const QColor &line, double scale, QSizeF offset,
    QSizeF viewport, int margin, qreal ratio)
{
    const int width = int(std::ceil(viewport.width())) + 2 * margin;
    const int height = int(std::ceil(viewport.height())) + 2 * margin;
    const QSize pixels(int(std::ceil(width * ratio)), int(std::ceil(height * ratio)));
    // A fractional pixel ratio has no whole number of pixel rows per point to copy down.
    if (pixels.isEmpty() || !(ratio >= 1) || ratio != std::round(ratio) || !std::isfinite(scale)
        || !std::isfinite(offset.width()) || !std::isfinite(offset.height()))
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const double step = scale * FlowchartCanvas::gridStep;
    const bool lines = step > 0.5;
    const QColor color = gridFill(line);
    {
        QPainter painter(&image);
        // One row of points: ratio rows of pixels.
        painter.fillRect(QRectF(0, 0, width, 1), background);
        if (lines) {
            for (const double x :
                gridLinesWithMargin(offset.width(), step, viewport.width(), margin))
                painter.fillRect(QRect(int(std::floor(x)) + margin, 0, 1, 1), color);
        }
    }
    const int band = std::min(pixels.height(), int(ratio));
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    for (int y = band; y < pixels.height(); ++y)
        std::memcpy(image.scanLine(y), image.constScanLine(y % band), size_t(rowBytes));
    if (lines) {
        QPainter painter(&image);
        for (const double y : gridLinesWithMargin(offset.height(), step, viewport.height(), margin))
            painter.fillRect(QRect(0, int(std::floor(y)) + margin, width, 1), color);
    }
    // An opaque background makes an opaque picture: copied, not blended, onto the canvas.
    if (background.alpha() == 255)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// Everything a node shows on screen apart from where it is: two nodes with equal looks are the
// same picture moved.
enum class Ring { none, source, magnetic, connect, selected };

struct NodeLook
{
    FlowchartNode node; // x and y left at zero
    bool selected = false;
    bool editing = false;
    Ring ring = Ring::none;
    double ringOpacity = 1; // a cleared selection's ring fading out
    double connectHover = 0; // the connect-mode ring from 0.4 (0) to 0.9 (1) of the accent
    double handlesOpacity = 0; // no handles at 0
    std::optional<FlowchartAnchor> activeAnchor;
    QRgb accent = 0;
    QRgb fill = 0;
    QRgb stroke = 0;
    QRgb text = 0;

    bool operator==(const NodeLook &) const = default;
};

NodeLook nodeLook(const FlowchartCanvas::Scene &scene, const FlowchartNode &node)
{
    NodeLook look;
    look.node = node;
    look.node.x = 0;
    look.node.y = 0;
    look.selected = scene.selectedNodeId == node.id;
    look.editing = scene.editingNodeId == node.id;
    const bool source
        = scene.connectSourceNodeId == node.id || scene.connectingStartNodeId == node.id;
    const bool hovered = scene.hoveredNodeId == node.id;
    const bool leaving = !hovered && scene.fadingHoverNodeId == node.id;
    const bool deselected = !look.selected && scene.fadingSelectionNodeId == node.id;
    const double hover = hovered ? std::clamp(scene.hoverAmount, 0.0, 1.0)
        : leaving                ? std::clamp(scene.fadingHoverAmount, 0.0, 1.0)
                                 : 0.0;
    if (source)
        look.ring = Ring::source;
    else if (scene.isMagneticTarget(node))
        look.ring = Ring::magnetic;
    else if (scene.isConnectMode)
        look.ring = Ring::connect;
    else if (look.selected)
        look.ring = Ring::selected;
    else if (deselected && scene.fadingSelectionAmount > 0) {
        look.ring = Ring::selected;
        look.ringOpacity = std::min(1.0, scene.fadingSelectionAmount);
    }
    if (look.ring == Ring::connect)
        look.connectHover = hover;
    if (!look.editing) {
        if (look.selected || scene.connectingStartNodeId)
            look.handlesOpacity = 1;
        else
            look.handlesOpacity = std::max(
                hover, deselected ? std::clamp(scene.fadingSelectionAmount, 0.0, 1.0) : 0.0);
    }
    if (scene.connectingStartNodeId == node.id)
        look.activeAnchor = scene.connectingStartAnchor;
    const FlowchartThemeType theme = scene.theme;
    look.accent = Theme::accent().rgba();
    look.fill = (node.fillColorHex ? colorFromHex(*node.fillColorHex)
                                   : FlowchartPalette::nodeFillColor(theme))
                    .rgba();
    look.stroke = (node.strokeColorHex ? colorFromHex(*node.strokeColorHex)
                                       : FlowchartPalette::nodeStrokeColor(theme))
                      .rgba();
    look.text = (node.textColorHex ? colorFromHex(*node.textColorHex)
                                   : FlowchartPalette::nodeTextColor(theme))
                    .rgba();
    return look;
}

const QFont &nodeFont(double size)
{
    static QHash<double, QFont> fonts; // main thread: the canvas's labels by size
    auto found = fonts.find(size);
    if (found == fonts.end())
        found = fonts.insert(size, sizedFont(size, QFont::Medium));
    return *found;
}

void paintRing(QPainter &painter, const NodeLook &look, const QRectF &frame)
{
    const QColor accent = QColor::fromRgba(look.accent);
    double distance = 0;
    QPen pen;
    switch (look.ring) {
    case Ring::none:
        return;
    case Ring::source:
        distance = 5;
        pen = QPen(accent, 2.2);
        break;
    case Ring::magnetic:
        distance = 6;
        pen = QPen(colorFromHex(QString::fromLatin1(kMagneticHex)), 2.5);
        break;
    case Ring::connect:
        distance = 4;
        pen = QPen(withOpacity(accent, 0.4 + 0.5 * look.connectHover), 1.5);
        pen.setDashPattern({ 4 / 1.5, 3 / 1.5 });
        break;
    case Ring::selected:
        distance = 5;
        pen = QPen(withOpacity(accent, look.ringOpacity), 1.8);
        pen.setDashPattern({ 4 / 1.8, 3 / 1.8 });
        break;
    }
    const QRectF ring = frame.adjusted(-distance, -distance, distance, distance);
    QPainterPath path;
    path.addRoundedRect(ring, kRingRadius, kRingRadius);
    if (look.ring == Ring::magnetic) {
        const QColor glow = colorFromHex(QString::fromLatin1(kMagneticHex));
        for (int i = 3; i >= 1; --i)
            painter.strokePath(path, QPen(withOpacity(glow, 0.12), 2.5 + 2.0 * i));
    }
    painter.strokePath(path, pen);
    if (look.ring == Ring::source) {
        const QFont font = Fonts::font(9, QFont::Bold);
        const QString text = QStringLiteral("起点");
        const QSizeF textSize = QFontMetricsF(font).size(0, text);
        const QSizeF size(textSize.width() + 8, textSize.height() + 2);
        const QRectF badge(
            ring.right() + 8 - size.width(), ring.top() - 10, size.width(), size.height());
        QPainterPath shape;
        shape.addRoundedRect(badge, 4, 4);
        painter.fillPath(shape, accent);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
    }
}

void paintHandles(QPainter &painter, const NodeLook &look, const QRectF &frame)
{
    if (!(look.handlesOpacity > 0))
        return;
    const double opacity = painter.opacity();
    if (look.handlesOpacity < 1)
        painter.setOpacity(opacity * look.handlesOpacity);
    const QColor accent = QColor::fromRgba(look.accent);
    for (const FlowchartAnchor anchor : EnumText::values<FlowchartAnchor>()) {
        const QPointF centre = FlowchartGeometry::flowchartAnchorPoint(frame, anchor);
        const bool active = look.activeAnchor == anchor;
        const double r = FlowchartCanvas::handleSize / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::black, 0.12));
        painter.drawEllipse(centre + QPointF(0, 1), r + 0.8, r + 0.8);
        painter.setBrush(active ? accent : QColor(Qt::white));
        painter.setPen(QPen(accent, 2));
        painter.drawEllipse(centre, r - 1, r - 1);
        Symbols::paint(&painter, QRectF(centre.x() - 4, centre.y() - 4, 8, 8),
            QStringLiteral("plus"), active ? QColor(Qt::white) : accent, QFont::Black);
    }
    painter.setOpacity(opacity);
}

// The node's label, laid out in its text rectangle (empty while it is edited in place).
struct NodeLabel
{
    const WrappedText *wrapped = nullptr;
    QRectF rect;
    QColor color;
};

NodeLabel nodeLabel(const NodeLook &look, const QRectF &frame)
{
    NodeLabel label;
    if (look.editing)
        return label;
    const FlowchartNode &node = look.node;
    // A theme's text colour is chosen for the theme's fill; on a fill of the node's own it
    // must stay readable (light theme text on a white fill in the dark appearance).
    const QColor preferred = QColor::fromRgba(look.text);
    label.color = node.textColorHex ? preferred : legibleOn(preferred, QColor::fromRgba(look.fill));
    label.rect = FlowchartPainter::nodeTextRect(node, frame);
    label.wrapped = &cachedWrap(FlowchartPainter::nodeText(node), nodeFont(node.fontSize),
        label.rect.width(), kMaxTextLines);
    return label;
}

// The node as the canvas shows it: shadow, outline, label, ring and handles, in the frame.
void drawScreenNode(QPainter &painter, const NodeLook &look, const QRectF &frame)
{
    const FlowchartNode &node = look.node;
    const QColor fill = QColor::fromRgba(look.fill);
    const QColor stroke = QColor::fromRgba(look.stroke);
    const QPainterPath area = FlowchartShapes::fillArea(node.shapeType, frame);
    if (look.selected) {
        // The deep shadow of the one selected node: blurred once per outline and size.
        const ShadowCache::Entry &shadow = shadowCache().shadow(node.shapeType, frame.size(), true);
        if (!shadow.image.isNull())
            painter.drawImage(frame.topLeft() + shadow.origin, shadow.image);
    } else {
        // The faint shadow of every other node (5 % black, 2 points, 1 down) as two soft steps:
        // a blurred image per node would cost more than the rest of the canvas.
        painter.fillPath(area.translated(0, 1), withOpacity(Qt::black, 0.03));
        painter.fillPath(area.translated(0, 1.8), withOpacity(Qt::black, 0.02));
    }
    painter.fillPath(area, fill);
    painter.strokePath(FlowchartShapes::outline(node.shapeType, frame),
        QPen(stroke, look.selected ? kSelectedStroke : kScreenStroke, Qt::SolidLine, Qt::FlatCap,
            Qt::MiterJoin));
    const NodeLabel label = nodeLabel(look, frame);
    if (label.wrapped)
        drawWrapped(painter, label.rect, *label.wrapped, nodeFont(node.fontSize), label.color);
    paintRing(painter, look, frame);
    paintHandles(painter, look, frame);
}

// How far beyond its frame a node's picture may reach: the stroke and faint shadow; the deep
// shadow of a selected node (its blur and offset); a ring with its glow and start badge; handles.
QRectF nodeReach(const NodeLook &look, const QRectF &frame)
{
    double reach = 3;
    if (look.selected)
        reach = 17;
    else if (look.ring != Ring::none || look.handlesOpacity > 0)
        reach = 16;
    QRectF box = frame.normalized().adjusted(-reach, -reach, reach, reach);
    // Three lines of a large label may stand out of a low node.
    const NodeLabel label = nodeLabel(look, frame);
    if (label.wrapped) {
        const double height = label.wrapped->lineHeight * double(label.wrapped->lines.size());
        box = box.united(QRectF(label.rect.left() - 2, label.rect.center().y() - height / 2 - 2,
            label.rect.width() + 4, height + 4));
    }
    return box;
}

// Whether the label runs out of a node too low for its lines: its glyphs' edges, composed in a
// picture over nothing, would come out a shade off from those drawn straight on the canvas.
bool labelOverflows(const NodeLook &look, const QRectF &frame)
{
    const NodeLabel label = nodeLabel(look, frame);
    return label.wrapped
        && label.wrapped->lineHeight * double(label.wrapped->lines.size())
        > std::abs(frame.height());
}

// Node pictures as last drawn on screen, one per node shown: a node whose look, zoom and place
// within a pixel are unchanged since the last paint is copied rather than drawn again, so a drag
// step draws only the moved node (its lines aside). Pictures of nodes the last paint did not
// show are dropped. Main thread only.
class NodeSpriteCache final
{
public:
    // Draws the node, through its picture when the painter maps canvas units to whole device
    // pixels by a plain scale and move.
    void paint(QPainter &painter, const NodeLook &look, const QRectF &frame)
    {
        const QTransform device = painter.deviceTransform();
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        if (device.type() > QTransform::TxScale || ratio != std::round(ratio) || !(ratio >= 1)) {
            drawScreenNode(painter, look, frame);
            return;
        }
        const QPointF origin = device.map(frame.topLeft());
        if (!std::isfinite(origin.x()) || !std::isfinite(origin.y())) {
            drawScreenNode(painter, look, frame);
            return;
        }
        const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
        // The place within the pixel, to the rasteriser's precision.
        const QPoint phase(int(std::lround((origin.x() - whole.x()) * 256)),
            int(std::lround((origin.y() - whole.y()) * 256)));
        Sprite &sprite = m_sprites[look.node.id];
        sprite.used = m_generation;
        if (!(sprite.look == look) || sprite.phase != phase || sprite.scaleX != device.m11()
            || sprite.scaleY != device.m22() || sprite.ratio != ratio) {
            // A look seen for the first time is drawn straight: a node that changes at every
            // paint (dragged, fading, zoomed) would only pay for a picture it never reuses.
            sprite.look = look;
            sprite.phase = phase;
            sprite.scaleX = device.m11();
            sprite.scaleY = device.m22();
            sprite.ratio = ratio;
            sprite.image = QImage();
            sprite.drawnStraight = labelOverflows(look, frame);
            drawScreenNode(painter, look, frame);
            return;
        }
        if (sprite.image.isNull() && !sprite.drawnStraight)
            draw(sprite, painter, device, whole, look, frame);
        if (sprite.image.isNull()) {
            drawScreenNode(painter, look, frame);
            return;
        }
        // Copied to its device pixels through the painter's own placing on the device (a
        // widget's place in its window, the pixel ratio).
        const QTransform base = painter.worldTransform().inverted() * device;
        const QPoint at = whole + sprite.offset;
        painter.save();
        painter.resetTransform();
        painter.drawImage(base.inverted().map(QPointF(at)), sprite.image);
        painter.restore();
    }

    // Called after each paint: pictures the paint did not use go.
    void endPaint()
    {
        for (auto it = m_sprites.begin(); it != m_sprites.end();) {
            if (it->used != m_generation)
                it = m_sprites.erase(it);
            else
                ++it;
        }
        ++m_generation;
    }

private:
    struct Sprite
    {
        NodeLook look;
        QPoint phase;
        qreal scaleX = 0;
        qreal scaleY = 0;
        qreal ratio = 0;
        QImage image;
        QPoint offset; // the image's top-left from the whole device pixel of the frame's corner
        bool drawnStraight = false; // a label running out of its node: no picture
        quint64 used = 0;
    };

    static void draw(Sprite &sprite, const QPainter &painter, const QTransform &device,
        QPoint whole, const NodeLook &look, const QRectF &frame)
    {
        sprite.image = QImage();
        const QRectF box = device.mapRect(nodeReach(look, frame));
        const QRect pixels(QPoint(int(std::floor(box.left())) - 1, int(std::floor(box.top())) - 1),
            QPoint(int(std::ceil(box.right())) + 1, int(std::ceil(box.bottom())) + 1));
        // Pictures larger than the view (a node at a high zoom) are not kept.
        if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 4'000'000)
            return;
        QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return;
        image.fill(Qt::transparent);
        {
            QPainter target(&image);
            target.setRenderHints(painter.renderHints());
            target.setTransform(device * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
            drawScreenNode(target, look, frame);
        }
        image.setDevicePixelRatio(sprite.ratio);
        sprite.image = std::move(image);
        sprite.offset = pixels.topLeft() - whole;
    }

    QHash<QString, Sprite> m_sprites;
    quint64 m_generation = 1;
};

NodeSpriteCache &nodeSprites()
{
    static NodeSpriteCache cache;
    return cache;
}

// The box an edge may paint in: its route's box with room for the arrowhead, and a label box of
// the export's size around the label point.
// Room beyond a node's frame for its shadow, ring, badge and handles.
constexpr double kNodeReach = 30;

QRectF edgeReach(const FlowchartCanvas::SceneEdge &item)
{
    QRectF reach = item.geometry.path.controlPointRect().adjusted(-FlowchartGeometry::arrowWidth,
        -FlowchartGeometry::arrowWidth, FlowchartGeometry::arrowWidth,
        FlowchartGeometry::arrowWidth);
    if (item.edge->label && !item.edge->label->isEmpty())
        reach = reach.united(QRectF(item.geometry.labelPosition
                - QPointF(FlowchartPainter::labelBoxWidth, FlowchartPainter::labelBoxHeight),
            QSizeF(2 * FlowchartPainter::labelBoxWidth, 2 * FlowchartPainter::labelBoxHeight)));
    return reach;
}

void drawScreenEdge(
    QPainter &painter, const FlowchartCanvas::Scene &scene, const FlowchartCanvas::SceneEdge &item)
{
    const FlowchartEdge &edge = *item.edge;
    const bool selected = scene.selectedEdgeId == edge.id;
    const QColor color = FlowchartPainter::screenLineColor(edge, selected, scene.theme);
    QPen pen(color, edge.lineWidth + (selected ? kSelectedLineExtra : 0), Qt::SolidLine,
        Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(item.geometry.path, pen);
    painter.fillPath(item.geometry.arrowhead, color);
    if (edge.label && !edge.label->isEmpty())
        paintLabel(painter, *edge.label, item.geometry.labelPosition, selected);
}

// Every edge within reach of the visible canvas rectangle, in order; include, when given, picks
// the edges drawn.
void drawScreenEdges(QPainter &painter, const FlowchartCanvas::Scene &scene,
    const QList<FlowchartCanvas::SceneEdge> &edges, const QRectF &visible,
    const std::function<bool(const FlowchartCanvas::SceneEdge &)> &include)
{
    for (const FlowchartCanvas::SceneEdge &item : edges) {
        if ((include && !include(item)) || !edgeReach(item).intersects(visible))
            continue;
        drawScreenEdge(painter, scene, item);
    }
}

// The grid and the lines of the canvas drawn once into an image a margin larger than the view
// and copied from there while they, the zoom and the place of the canvas within a pixel stay the
// same: a drag step draws only the lines of the moved node over it, a pan of whole pixels within
// the margin draws no line at all. The lines are drawn over the grid in the image as they would
// be on the canvas, so the picture is the same. Main thread only.
class EdgeLayerCache final
{
public:
    // Draws the grid and every line but those of a dragged node, before the painter is moved to
    // canvas units; false (nothing drawn) when the painter is not the plain one of a paint.
    bool paint(QPainter &painter, const FlowchartCanvas::Scene &scene,
        const QList<FlowchartCanvas::SceneEdge> &edges, QSizeF viewport)
    {
        // The painter as a paint hands it over: no transform of its own, only its placing on the
        // device (a widget's place in its window, in whole pixels, and the pixel ratio).
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QTransform base = painter.deviceTransform();
        if (ratio != std::round(ratio) || !(ratio >= 1) || !painter.worldTransform().isIdentity()
            || base.type() > QTransform::TxScale || base.m11() != ratio || base.m22() != ratio
            || base.dx() != std::round(base.dx()) || base.dy() != std::round(base.dy())
            || !std::isfinite(scene.offset.width()) || !std::isfinite(scene.offset.height())
            || !std::isfinite(scene.scale) || !(scene.scale > 0))
            return false;
        const QPointF origin = base.map(QPointF(scene.offset.width(), scene.offset.height()));
        // The lines' looks: the scene's edges (a list shared from paint to paint, so compared at
        // once when unchanged), which of them are selected and live, and where those at rest lie.
        Key key;
        key.edges = scene.edges;
        key.draggingNodeId = scene.draggingNodeId;
        key.selectedEdgeId = scene.selectedEdgeId;
        key.places.reserve(edges.size());
        for (const FlowchartCanvas::SceneEdge &item : edges) {
            if (!isLive(scene, item))
                key.places.append({ item.edge - scene.edges.constData(), item.geometry.route,
                    item.geometry.start, item.geometry.end });
        }
        key.theme = scene.theme;
        key.colors = { FlowchartPalette::canvasBackgroundColor(scene.theme).rgba(),
            FlowchartPalette::gridLineColor(scene.theme).rgba(), Theme::accent().rgba(),
            Theme::textPrimary().rgba(), Theme::strongBorder().rgba() };
        for (const FlowchartThemeType theme : EnumText::values<FlowchartThemeType>())
            key.colors.append(colorFromHex(FlowchartPalette::defaultLineColorHex(theme)).rgba());
        const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
        key.phase = QPoint(int(std::lround((origin.x() - whole.x()) * 256)),
            int(std::lround((origin.y() - whole.y()) * 256)));
        key.scale = scene.scale;
        key.ratio = ratio;

        const QRect view = base.mapRect(QRectF(QPointF(0, 0), viewport)).toAlignedRect();
        if (!(m_key == key)) {
            // Drawn straight the first time: a zoom or a change of the lines at every paint would
            // only pay for a picture it never reuses.
            m_key = std::move(key);
            m_image = QImage();
            return false;
        }
        if (m_image.isNull() || !m_rect.translated(whole - m_whole).contains(view)) {
            if (!draw(scene, edges, viewport, base)) {
                m_image = QImage();
                return false;
            }
            m_whole = whole;
        }
        const QPoint at = m_rect.topLeft() + whole - m_whole;
        painter.drawImage(base.inverted().map(QPointF(at)), m_image);
        return true;
    }

    // The lines of a node being dragged change at every step: they are drawn over the layer.
    static bool isLive(const FlowchartCanvas::Scene &scene, const FlowchartCanvas::SceneEdge &item)
    {
        return scene.draggingNodeId
            && (item.edge->fromNodeId == *scene.draggingNodeId
                || item.edge->toNodeId == *scene.draggingNodeId);
    }

private:
    static constexpr int kMargin = 160; // points beyond each side of the view
    static constexpr qint64 kMaxPixels = 24'000'000;

    bool draw(const FlowchartCanvas::Scene &scene, const QList<FlowchartCanvas::SceneEdge> &edges,
        QSizeF viewport, const QTransform &base)
    {
        const qreal ratio = base.m11();
        const QSizeF size(
            std::ceil(viewport.width()) + 2 * kMargin, std::ceil(viewport.height()) + 2 * kMargin);
        if (size.width() * ratio * size.height() * ratio > double(kMaxPixels))
            return false;
        const QSizeF offset(scene.offset.width() + kMargin, scene.offset.height() + kMargin);
        m_image = gridImage(FlowchartPalette::canvasBackgroundColor(scene.theme),
            FlowchartPalette::gridLineColor(scene.theme), scene.scale, scene.offset, viewport,
            kMargin, ratio);
        if (m_image.isNull())
            return false;
        const QPoint corner = base.map(QPointF(-kMargin, -kMargin)).toPoint();
        m_rect = QRect(corner, m_image.size());
        QPainter layer(&m_image);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.translate(offset.width(), offset.height());
        layer.scale(scene.scale, scene.scale);
        const QRectF covered(scene.toCanvas(QPointF(-kMargin, -kMargin)),
            scene.toCanvas(QPointF(size.width() - kMargin, size.height() - kMargin)));
        drawScreenEdges(layer, scene, edges, covered,
            [&scene](const FlowchartCanvas::SceneEdge &item) { return !isLive(scene, item); });
        return true;
    }

    struct Place
    {
        qsizetype index = 0; // in the edges
        QList<QPointF> route;
        QPointF start;
        QPointF end;
        bool operator==(const Place &) const = default;
    };
    struct Key
    {
        QList<FlowchartEdge> edges;
        std::optional<QString> draggingNodeId;
        std::optional<QString> selectedEdgeId;
        QList<Place> places;
        FlowchartThemeType theme = FlowchartThemeType::classicLight;
        QList<QRgb> colors;
        QPoint phase;
        double scale = 0;
        qreal ratio = 0;
        bool operator==(const Key &) const = default;
    };

    Key m_key;
    QImage m_image;
    QRect m_rect; // the image's device pixels when it was drawn
    QPoint m_whole; // the whole device pixel of the canvas origin then
};

EdgeLayerCache &edgeLayer()
{
    static EdgeLayerCache cache;
    return cache;
}

// The lines' routes between paints of the canvas: an edge's geometry depends only on the edge
// and its two nodes, so a paint recomputes the routes of the edges whose edge or end nodes
// changed since the last (at a drag step, the dragged node's lines) and keeps the others.
// Any change in the edges or in which nodes there are (their ids in order) recomputes them all.
class RouteCache
{
public:
    QList<FlowchartCanvas::SceneEdge> edges(const FlowchartCanvas::Scene &scene)
    {
        if (!sameShape(scene)) {
            m_nodes = scene.nodes;
            m_edges = scene.edges;
            m_result = FlowchartCanvas::sceneEdges(scene);
            return m_result;
        }
        // Ids are the same in the same order: the first node of an id is at the same index.
        QSet<QString> changed;
        for (qsizetype i = 0; i < scene.nodes.size(); ++i) {
            if (!(scene.nodes.at(i) == m_nodes.at(i)))
                changed.insert(scene.nodes.at(i).id);
        }
        // The kept items point into the edges they were made from; equal edges elsewhere take
        // their own.
        if (scene.edges.constData() != m_edges.constData()) {
            for (FlowchartCanvas::SceneEdge &item : m_result)
                item.edge = scene.edges.constData() + (item.edge - m_edges.constData());
            m_edges = scene.edges;
        }
        if (!changed.isEmpty()) {
            QHash<QString, const FlowchartNode *> byId;
            byId.reserve(scene.nodes.size());
            for (const FlowchartNode &node : scene.nodes) {
                if (!byId.contains(node.id))
                    byId.insert(node.id, &node);
            }
            for (FlowchartCanvas::SceneEdge &item : m_result) {
                const FlowchartEdge &edge = *item.edge;
                if (changed.contains(edge.fromNodeId) || changed.contains(edge.toNodeId))
                    item.geometry = FlowchartGeometry::edgeGeometry(
                        edge, *byId.value(edge.fromNodeId), *byId.value(edge.toNodeId));
            }
            m_nodes = scene.nodes;
        }
        return m_result;
    }

private:
    bool sameShape(const FlowchartCanvas::Scene &scene) const
    {
        if (m_nodes.size() != scene.nodes.size() || !(m_edges == scene.edges))
            return false;
        for (qsizetype i = 0; i < scene.nodes.size(); ++i) {
            if (m_nodes.at(i).id != scene.nodes.at(i).id)
                return false;
        }
        return true;
    }

    QList<FlowchartNode> m_nodes;
    QList<FlowchartEdge> m_edges;
    QList<FlowchartCanvas::SceneEdge> m_result;
};

RouteCache &routeCache()
{
    static RouteCache cache;
    return cache;
}

void paintScreenNode(
    QPainter &painter, const FlowchartCanvas::Scene &scene, const FlowchartNode &node)
{
    const NodeLook look = nodeLook(scene, node);
    const QRectF frame = node.frame();
    if (onMainThread())
        nodeSprites().paint(painter, look, frame);
    else
        drawScreenNode(painter, look, frame);
}

void paintQuickToolbarCard(QPainter &painter, const FlowchartNode &node)
{
    const FlowchartCanvas::QuickToolbar toolbar = FlowchartCanvas::quickToolbar(node);
    QPainterPath card;
    card.addRoundedRect(toolbar.card, 8, 8);
    const QColor shadow = Theme::shadow();
    for (int i = 1; i <= 3; ++i) // the shadow's blur (6 points, 2 down) as widening soft rings
        painter.strokePath(card.translated(0, 2), QPen(withOpacity(shadow, 0.35), 2.0 * i));
    painter.fillPath(card, withOpacity(Theme::cardBackground(), 0.96));
    painter.strokePath(card, QPen(Theme::strongBorder(), 1));
    const QFont titleFont = Fonts::font(11, QFont::Medium);
    const QFont badgeFont = Fonts::monospaced(8, QFont::Bold);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF badgeMetrics(badgeFont);
    for (qsizetype i = 0; i < toolbar.buttons.size(); ++i) {
        const auto &[button, rect] = toolbar.buttons.at(i);
        const bool destructive = button == FlowchartCanvas::ToolbarButton::remove;
        const QColor foreground = destructive ? Theme::danger() : Theme::textPrimary();
        double x = rect.left() + 6;
        const double cy = rect.center().y();
        Symbols::paint(&painter, QRectF(x, cy - 5.5, 11, 11), EnumText::icon(button), foreground,
            QFont::DemiBold);
        x += 11 + 4;
        const QString title = EnumText::label(button);
        const double titleWidth = titleMetrics.horizontalAdvance(title);
        painter.setFont(titleFont);
        painter.setPen(foreground);
        painter.drawText(QRectF(x, rect.top(), titleWidth + 1, rect.height()),
            Qt::AlignVCenter | Qt::AlignLeft, title);
        x += titleWidth + 4;
        const QString badge = FlowchartCanvas::toolbarButtonBadge(button);
        const QRectF badgeRect(x, cy - badgeMetrics.height() / 2 - 1,
            badgeMetrics.horizontalAdvance(badge) + 6, badgeMetrics.height() + 2);
        QPainterPath badgeShape;
        badgeShape.addRoundedRect(badgeRect, 3, 3);
        painter.fillPath(badgeShape, withOpacity(Qt::black, 0.04));
        painter.setFont(badgeFont);
        painter.setPen(destructive ? withOpacity(Theme::danger(), 0.7) : Theme::textTertiary());
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
        if (i + 1 < toolbar.buttons.size()) {
            const double dx = rect.right() + 2.5;
            painter.setPen(QPen(Theme::border(), 1));
            painter.drawLine(QPointF(dx, cy - 6), QPointF(dx, cy + 6));
        }
    }
}

} // namespace

namespace FlowchartPainter {

void paintQuickToolbar(QPainter &painter, const FlowchartNode &node, double amount)
{
    if (!(amount > 0))
        return;
    painter.save();
    if (amount < 1) {
        const QPointF centre = FlowchartCanvas::quickToolbar(node).card.center();
        const double grown = 0.88 + 0.12 * amount;
        painter.setOpacity(painter.opacity() * amount);
        painter.translate(centre);
        painter.scale(grown, grown);
        painter.translate(-centre);
    }
    paintQuickToolbarCard(painter, node);
    painter.restore();
}

QColor screenLineColor(const FlowchartEdge &edge, bool selected, FlowchartThemeType theme)
{
    if (selected)
        return Theme::accent();
    return colorFromHex(edge.colorHex.value_or(FlowchartPalette::defaultLineColorHex(theme)));
}

void paintGrid(
    QPainter &painter, FlowchartThemeType theme, double scale, QSizeF offset, QSizeF viewport)
{
    const QColor background = FlowchartPalette::canvasBackgroundColor(theme);
    const QColor line = FlowchartPalette::gridLineColor(theme);
    if (!onMainThread()) {
        drawGrid(painter, background, line, scale, offset, viewport);
        return;
    }
    // The grid is the same picture at every step of a drag: it is drawn once into an image and
    // copied from there until the zoom, the pan, the size or the colours change.
    struct Cached
    {
        QImage image;
        QRgb background = 0;
        QRgb line = 0;
        double scale = 0;
        QSizeF offset;
        QSizeF viewport;
        qreal ratio = 0;
    };
    static Cached cached;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (cached.image.isNull() || cached.background != background.rgba()
        || cached.line != line.rgba() || cached.scale != scale || cached.offset != offset
        || cached.viewport != viewport || cached.ratio != ratio) {
        cached.image = gridImage(background, line, scale, offset, viewport, 0, ratio);
        cached.background = background.rgba();
        cached.line = line.rgba();
        cached.scale = scale;
        cached.offset = offset;
        cached.viewport = viewport;
        cached.ratio = ratio;
    }
    if (cached.image.isNull()) {
        drawGrid(painter, background, line, scale, offset, viewport);
        return;
    }
    painter.drawImage(QPointF(0, 0), cached.image);
}

std::optional<QRect> dragStepArea(
    const FlowchartCanvas::Scene &before, const FlowchartCanvas::Scene &after)
{
    if (!before.draggingNodeId || before.draggingNodeId != after.draggingNodeId
        || before.nodes.size() != after.nodes.size()
        || before.offset.width() != after.offset.width()
        || before.offset.height() != after.offset.height())
        return std::nullopt;
    const QString &id = *after.draggingNodeId;
    qsizetype index = -1;
    for (qsizetype i = 0; i < after.nodes.size() && index < 0; ++i) {
        if (after.nodes.at(i).id == id)
            index = i;
    }
    if (index < 0 || before.nodes.at(index).id != id)
        return std::nullopt;
    for (qsizetype i = 0; i < after.nodes.size(); ++i) {
        if (i != index && !(before.nodes.at(i) == after.nodes.at(i)))
            return std::nullopt;
    }
    FlowchartCanvas::Scene rest = before; // the lists are shared, not copied
    rest.nodes = after.nodes;
    if (!(rest == after))
        return std::nullopt;
    // Both places of the node and of its lines, with everything drawn around them.
    QRectF area;
    for (const FlowchartCanvas::Scene *scene : { &before, &after }) {
        const FlowchartNode &node = scene->nodes.at(index);
        area = area.united(
            node.frame().normalized().adjusted(-kNodeReach, -kNodeReach, kNodeReach, kNodeReach));
        if (scene->showsQuickToolbar() && scene->selectedNodeId == id) // its card and soft shadow
            area = area.united(FlowchartCanvas::quickToolbar(node).card.adjusted(-8, -8, 8, 10));
        for (const FlowchartEdge &edge : scene->edges) {
            if (edge.fromNodeId != id && edge.toNodeId != id)
                continue;
            const FlowchartNode *from = scene->node(edge.fromNodeId);
            const FlowchartNode *to = scene->node(edge.toNodeId);
            if (from && to)
                area = area.united(
                    edgeReach({ &edge, FlowchartGeometry::edgeGeometry(edge, *from, *to) }));
        }
    }
    const QRectF view(after.toView(area.topLeft()), after.toView(area.bottomRight()));
    if (!std::isfinite(view.left()) || !std::isfinite(view.top()) || !std::isfinite(view.right())
        || !std::isfinite(view.bottom()) || std::abs(view.left()) > 1e6
        || std::abs(view.top()) > 1e6 || std::abs(view.right()) > 1e6
        || std::abs(view.bottom()) > 1e6)
        return std::nullopt;
    // Two points more for antialiasing.
    return view.normalized().adjusted(-2, -2, 2, 2).toAlignedRect();
}

void paintCanvas(QPainter &painter, const FlowchartCanvas::Scene &scene, QSizeF viewport)
{
    if (!onMainThread()) {
        paintCanvas(painter, scene, FlowchartCanvas::sceneEdges(scene), viewport);
        return;
    }
    paintCanvas(painter, scene, routeCache().edges(scene), viewport);
}

void paintCanvas(QPainter &painter, const FlowchartCanvas::Scene &scene,
    const QList<FlowchartCanvas::SceneEdge> &edges, QSizeF viewport)
{
    painter.save();
    const bool hasCanvas = scene.hasDocument && scene.scale > 0;
    // The grid and the lines at rest come from one picture kept between paints.
    const bool layered
        = hasCanvas && onMainThread() && edgeLayer().paint(painter, scene, edges, viewport);
    if (!layered)
        paintGrid(painter, scene.theme, scene.scale, scene.offset, viewport);
    if (!hasCanvas) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(scene.offset.width(), scene.offset.height());
    painter.scale(scene.scale, scene.scale);
    const QRectF visible(scene.toCanvas(QPointF(0, 0)),
        scene.toCanvas(QPointF(viewport.width(), viewport.height())));

    if (!layered)
        drawScreenEdges(painter, scene, edges, visible, nullptr);
    else if (scene.draggingNodeId)
        drawScreenEdges(
            painter, scene, edges, visible, [&scene](const FlowchartCanvas::SceneEdge &item) {
                return EdgeLayerCache::isLive(scene, item);
            });
    paintPreview(painter, scene);
    for (const FlowchartNode &node : scene.nodes) {
        if (!node.frame()
                 .normalized()
                 .adjusted(-kNodeReach, -kNodeReach, kNodeReach, kNodeReach)
                 .intersects(visible))
            continue;
        paintScreenNode(painter, scene, node);
    }
    if (onMainThread())
        nodeSprites().endPaint();
    if (scene.showsQuickToolbar())
        paintQuickToolbar(painter, *scene.node(*scene.selectedNodeId), scene.quickToolbarAmount);
    painter.restore();
}

} // namespace FlowchartPainter
