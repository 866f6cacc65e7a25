#include "features/flowchart/FlowchartPainter.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"
#include "features/flowchart/FlowchartGeometry.h"
#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartShapes.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QImage>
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
    // The canvas asks for it per label and paint; exports on workers make their own.
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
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
            part = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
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
    const QString key = text + QChar(0x1F) + font.key() + QChar(0x1F) + QString::number(width, 'f', 2)
        + QChar(0x1F) + QString::number(maxLines);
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
            DiagramShadow::paint(painter, FlowchartShapes::fillArea(shape, frame), color, blur, offset);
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

void paintLabel(QPainter &painter, const QString &label,
    QPointF position, bool selected)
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
    const QPointF from = FlowchartGeometry::flowchartAnchorPoint(*start, *scene.connectingStartAnchor);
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

void paintRing(QPainter &painter, const FlowchartCanvas::Scene &scene, const FlowchartNode &node)
{
    const QRectF frame = node.frame();
    const bool source = scene.connectSourceNodeId == node.id || scene.connectingStartNodeId == node.id;
    const bool magnetic = !source && scene.isMagneticTarget(node);
    const bool selected = scene.selectedNodeId == node.id;
    double distance = 0;
    QPen pen;
    if (source) {
        distance = 5;
        pen = QPen(Theme::accent(), 2.2);
    } else if (magnetic) {
        distance = 6;
        pen = QPen(colorFromHex(QString::fromLatin1(kMagneticHex)), 2.5);
    } else if (scene.isConnectMode) {
        distance = 4;
        pen = QPen(withOpacity(Theme::accent(), scene.hoveredNodeId == node.id ? 0.9 : 0.4), 1.5);
        pen.setDashPattern({ 4 / 1.5, 3 / 1.5 });
    } else if (selected) {
        distance = 5;
        pen = QPen(Theme::accent(), 1.8);
        pen.setDashPattern({ 4 / 1.8, 3 / 1.8 });
    } else {
        return;
    }
    const QRectF ring = frame.adjusted(-distance, -distance, distance, distance);
    QPainterPath path;
    path.addRoundedRect(ring, kRingRadius, kRingRadius);
    if (magnetic) {
        const QColor glow = colorFromHex(QString::fromLatin1(kMagneticHex));
        for (int i = 3; i >= 1; --i)
            painter.strokePath(path, QPen(withOpacity(glow, 0.12), 2.5 + 2.0 * i));
    }
    painter.strokePath(path, pen);
    if (source) {
        const QFont font = Fonts::font(9, QFont::Bold);
        const QString text = QStringLiteral("起点");
        const QSizeF textSize = QFontMetricsF(font).size(0, text);
        const QSizeF size(textSize.width() + 8, textSize.height() + 2);
        const QRectF badge(ring.right() + 8 - size.width(), ring.top() - 10, size.width(), size.height());
        QPainterPath shape;
        shape.addRoundedRect(badge, 4, 4);
        painter.fillPath(shape, Theme::accent());
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
    }
}

void paintHandles(QPainter &painter, const FlowchartCanvas::Scene &scene, const FlowchartNode &node)
{
    const QColor accent = Theme::accent();
    for (const FlowchartAnchor anchor : allFlowchartAnchors()) {
        const QPointF centre = FlowchartGeometry::flowchartAnchorPoint(node, anchor);
        const bool active
            = scene.connectingStartNodeId == node.id && scene.connectingStartAnchor == anchor;
        const double r = FlowchartCanvas::handleSize / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::black, 0.12));
        painter.drawEllipse(centre + QPointF(0, 1), r + 0.8, r + 0.8);
        painter.setBrush(active ? accent : QColor(Qt::white));
        painter.setPen(QPen(accent, 2));
        painter.drawEllipse(centre, r - 1, r - 1);
        Symbols::paint(&painter, QRectF(centre.x() - 4, centre.y() - 4, 8, 8), QStringLiteral("plus"),
            active ? QColor(Qt::white) : accent, QFont::Black);
    }
}

void paintScreenNode(QPainter &painter, const FlowchartCanvas::Scene &scene, const FlowchartNode &node)
{
    const FlowchartThemeType theme = scene.theme;
    const QRectF frame = node.frame();
    const bool selected = scene.selectedNodeId == node.id;
    const bool editing = scene.editingNodeId == node.id;
    const QColor fill = node.fillColorHex ? colorFromHex(*node.fillColorHex)
                                          : FlowchartPalette::nodeFillColor(theme);
    const QColor stroke = node.strokeColorHex ? colorFromHex(*node.strokeColorHex)
                                              : FlowchartPalette::nodeStrokeColor(theme);
    const QColor preferredText = node.textColorHex ? colorFromHex(*node.textColorHex)
                                                   : FlowchartPalette::nodeTextColor(theme);

    const QPainterPath area = FlowchartShapes::fillArea(node.shapeType, frame);
    if (selected) {
        // The deep shadow of the one selected node: blurred once per outline and size.
        const ShadowCache::Entry &shadow
            = shadowCache().shadow(node.shapeType, frame.size(), selected);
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
        QPen(stroke, selected ? kSelectedStroke : kScreenStroke, Qt::SolidLine, Qt::FlatCap,
            Qt::MiterJoin));
    if (!editing) {
        // A theme's text colour is chosen for the theme's fill; on a fill of the node's own it
        // must stay readable (light theme text on a white fill in the dark appearance).
        const QColor text = node.textColorHex ? preferredText : legibleOn(preferredText, fill);
        const QRectF textRect = FlowchartPainter::nodeTextRect(node, frame);
        static QHash<double, QFont> fonts; // main thread: the canvas's labels by size
        auto found = fonts.find(node.fontSize);
        if (found == fonts.end())
            found = fonts.insert(node.fontSize, sizedFont(node.fontSize, QFont::Medium));
        const QFont &font = *found;
        drawWrapped(painter, textRect,
            cachedWrap(FlowchartPainter::nodeText(node), font, textRect.width(), kMaxTextLines), font,
            text);
    }
    paintRing(painter, scene, node);
    if (scene.showsHandles(node))
        paintHandles(painter, scene, node);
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
        Symbols::paint(&painter, QRectF(x, cy - 5.5, 11, 11),
            FlowchartCanvas::toolbarButtonSymbol(button), foreground, QFont::DemiBold);
        x += 11 + 4;
        const QString title = FlowchartCanvas::toolbarButtonTitle(button);
        const double titleWidth = titleMetrics.horizontalAdvance(title);
        painter.setFont(titleFont);
        painter.setPen(foreground);
        painter.drawText(QRectF(x, rect.top(), titleWidth + 1, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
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
    painter.fillRect(QRectF(QPointF(0, 0), viewport), FlowchartPalette::canvasBackgroundColor(theme));
    const double step = scale * FlowchartCanvas::gridStep;
    if (!(step > 0.5)) // lines closer than half a point would only fill the view
        return;
    // Each line a one-point column or row whose opacity carries the 0.7-point width: solid
    // fills are the raster engine's fast path, a stroked path of full-length lines is not.
    const QColor color = withOpacity(FlowchartPalette::gridLineColor(theme),
        FlowchartCanvas::gridOpacity * FlowchartCanvas::gridLineWidth);
    const int width = int(std::ceil(viewport.width()));
    const int height = int(std::ceil(viewport.height()));
    for (const double x : FlowchartCanvas::gridLines(offset.width(), step, viewport.width()))
        painter.fillRect(QRect(int(std::floor(x)), 0, 1, height), color);
    for (const double y : FlowchartCanvas::gridLines(offset.height(), step, viewport.height()))
        painter.fillRect(QRect(0, int(std::floor(y)), width, 1), color);
}

void paintCanvas(QPainter &painter, const FlowchartCanvas::Scene &scene, QSizeF viewport)
{
    paintCanvas(painter, scene, FlowchartCanvas::sceneEdges(scene), viewport);
}

void paintCanvas(QPainter &painter, const FlowchartCanvas::Scene &scene,
    const QList<FlowchartCanvas::SceneEdge> &edges, QSizeF viewport)
{
    painter.save();
    paintGrid(painter, scene.theme, scene.scale, scene.offset, viewport);
    if (!scene.hasDocument || !(scene.scale > 0)) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(scene.offset.width(), scene.offset.height());
    painter.scale(scene.scale, scene.scale);
    const QRectF visible(scene.toCanvas(QPointF(0, 0)), scene.toCanvas(QPointF(viewport.width(), viewport.height())));
    // Room beyond a node's frame for its shadow, ring, badge and handles.
    constexpr double kNodeReach = 30;

    for (const FlowchartCanvas::SceneEdge &item : edges) {
        const FlowchartEdge &edge = *item.edge;
        const bool hasLabel = edge.label && !edge.label->isEmpty();
        // Culled on the route's box (the arrowhead and a label box of the export's size around
        // the label point within reach) before anything is measured.
        QRectF reach = item.geometry.path.controlPointRect().adjusted(
            -FlowchartGeometry::arrowWidth, -FlowchartGeometry::arrowWidth,
            FlowchartGeometry::arrowWidth, FlowchartGeometry::arrowWidth);
        if (hasLabel)
            reach = reach.united(QRectF(item.geometry.labelPosition
                    - QPointF(labelBoxWidth, labelBoxHeight),
                QSizeF(2 * labelBoxWidth, 2 * labelBoxHeight)));
        if (!reach.intersects(visible))
            continue;
        const bool selected = scene.selectedEdgeId == edge.id;
        const QColor color = screenLineColor(edge, selected, scene.theme);
        QPen pen(color, edge.lineWidth + (selected ? kSelectedLineExtra : 0), Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.strokePath(item.geometry.path, pen);
        painter.fillPath(item.geometry.arrowhead, color);
        if (hasLabel)
            paintLabel(painter, *edge.label, item.geometry.labelPosition, selected);
    }
    paintPreview(painter, scene);
    for (const FlowchartNode &node : scene.nodes) {
        if (!node.frame().normalized().adjusted(-kNodeReach, -kNodeReach, kNodeReach, kNodeReach).intersects(visible))
            continue;
        paintScreenNode(painter, scene, node);
    }
    if (scene.showsQuickToolbar())
        paintQuickToolbar(painter, *scene.node(*scene.selectedNodeId), scene.quickToolbarAmount);
    painter.restore();
}

} // namespace FlowchartPainter
