#include "features/systeminfo/views/DotMatrixSparklineView.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <map>
#include <tuple>

namespace {

// The shades of one look: a lit dot per row from the bottom, and the unlit one.
struct SparklineShades
{
    QList<QColor> lit;
    QColor unlit;
};

SparklineShades sparklineShades(const QColor &activeColor, const QList<double> &litOpacities)
{
    SparklineShades shades;
    shades.unlit = activeColor;
    shades.unlit.setAlphaF(activeColor.alphaF() * DotMatrixSparkline::kUnlitOpacity);
    for (double opacity : litOpacities) {
        QColor shade = activeColor;
        shade.setAlphaF(activeColor.alphaF() * opacity);
        shades.lit.append(shade);
    }
    return shades;
}

// One column of dots with its top-left corner at origin: lit of them lit from the bottom.
void paintSparklineColumn(QPainter &painter, const QPointF &origin, int lit,
    const SparklineShades &shades, const DotMatrixSparkline::Geometry &geometry)
{
    const qreal step = geometry.dotSize + geometry.spacing;
    const int rows = int(shades.lit.size());
    const qreal bottom = origin.y() + DotMatrixSparkline::height(geometry);
    for (int row = 0; row < rows; ++row) {
        const qreal y = bottom - geometry.dotSize - row * step;
        painter.setBrush(row < lit ? shades.lit.at(row) : shades.unlit);
        painter.drawEllipse(QRectF(origin.x(), y, geometry.dotSize, geometry.dotSize));
    }
}

// Columns drawn once into pictures, by look, lit count, scale and where in a device pixel the
// column starts (in 64ths): a card repaints its history at every sample.
using SparklineColumnKey = std::tuple<QRgb, int, int, double, double, double, int, int>;

const QImage &sparklineColumnImage(const SparklineColumnKey &key, const SparklineShades &shades,
    const DotMatrixSparkline::Geometry &geometry)
{
    static std::map<SparklineColumnKey, QImage> images;
    const auto found = images.find(key);
    if (found != images.end())
        return found->second;
    if (images.size() > 512)
        images.clear();
    const int lit = std::get<1>(key);
    const double scale = std::get<5>(key);
    const int x64 = std::get<6>(key);
    const int y64 = std::get<7>(key);
    const QSize size(int(std::ceil(geometry.dotSize * scale)) + 2,
        int(std::ceil(DotMatrixSparkline::height(geometry) * scale)) + 2);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(x64 / 64.0, y64 / 64.0);
    painter.scale(scale, scale);
    paintSparklineColumn(painter, QPointF(0, 0), lit, shades, geometry);
    painter.end();
    return images.emplace(key, std::move(image)).first->second;
}

} // namespace

DotMatrixSparklineView::DotMatrixSparklineView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DotMatrixSparklineView::setHistory(const QList<double> &history)
{
    if (history == m_history)
        return;
    m_history = history;
    update();
}

void DotMatrixSparklineView::setActiveColor(const QColor &color)
{
    if (color == m_activeColor)
        return;
    m_activeColor = color;
    update();
}

void DotMatrixSparklineView::setGeometryOptions(const DotMatrixSparkline::Geometry &geometry)
{
    m_geometry = geometry;
    updateGeometry();
    update();
}

void DotMatrixSparklineView::paint(QPainter &painter, const QRectF &area,
    const QList<double> &history, const QColor &activeColor,
    const DotMatrixSparkline::Geometry &geometry)
{
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22()
        || transform.m11() <= 0) {
        paintDots(painter, area, history, activeColor, geometry);
        return;
    }
    const DotMatrixSparkline::Layout layout
        = DotMatrixSparkline::layout(history, area.width(), geometry);
    const SparklineShades shades = sparklineShades(activeColor, layout.litOpacities);
    const int rows = int(layout.litOpacities.size());
    const qreal scale = transform.m11();
    const qreal step = geometry.dotSize + geometry.spacing;
    const qreal top = area.bottom() - DotMatrixSparkline::height(geometry);
    painter.save();
    // Device pixels: beneath any world transform the painter moves to the widget's place in its
    // window and scales by the pixel ratio.
    painter.setWorldTransform(QTransform());
    painter.setWorldTransform(painter.deviceTransform().inverted());
    if (!painter.deviceTransform().isIdentity()) {
        painter.restore();
        paintDots(painter, area, history, activeColor, geometry);
        return;
    }
    for (int column = 0; column < layout.columns; ++column) {
        const QPointF device = transform.map(QPointF(area.left() + column * step, top));
        const QPointF whole(std::floor(device.x()), std::floor(device.y()));
        const QPointF within = device - whole;
        const SparklineColumnKey key { activeColor.rgba(), layout.lit.at(column), rows,
            geometry.dotSize, geometry.spacing, scale, int(std::lround(within.x() * 64)),
            int(std::lround(within.y() * 64)) };
        painter.drawImage(whole, sparklineColumnImage(key, shades, geometry));
    }
    painter.restore();
}

void DotMatrixSparklineView::paintDots(QPainter &painter, const QRectF &area,
    const QList<double> &history, const QColor &activeColor,
    const DotMatrixSparkline::Geometry &geometry)
{
    const DotMatrixSparkline::Layout layout
        = DotMatrixSparkline::layout(history, area.width(), geometry);
    const SparklineShades shades = sparklineShades(activeColor, layout.litOpacities);
    const qreal step = geometry.dotSize + geometry.spacing;
    const qreal top = area.bottom() - DotMatrixSparkline::height(geometry);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int column = 0; column < layout.columns; ++column)
        paintSparklineColumn(painter, QPointF(area.left() + column * step, top),
            layout.lit.at(column), shades, geometry);
    painter.restore();
}

QSize DotMatrixSparklineView::sizeHint() const
{
    const qreal width = m_geometry.maxColumns * (m_geometry.dotSize + m_geometry.spacing);
    return QSize(int(std::ceil(width)), int(std::ceil(DotMatrixSparkline::height(m_geometry))));
}

QSize DotMatrixSparklineView::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void DotMatrixSparklineView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_history, m_activeColor, m_geometry);
}
