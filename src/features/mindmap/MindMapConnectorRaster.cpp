#include "features/mindmap/MindMapConnectorRaster.h"

#include "features/mindmap/MindMapPainter.h"

#include <QImage>
#include <QLineF>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// How far a flattened curve or arc may stray from the true one, in pixels.
constexpr double kTolerance = 0.05;
constexpr int kMaxCurveSegments = 1024;
// Below this turn an inner join runs straight across; above it, through the curve's point.
constexpr double kStraightInnerJoin = 0.2;

// floor and ceiling to int without a library call.
int floorToInt(double value)
{
    const int i = int(value);
    return i - (value < double(i));
}

int ceilToInt(double value)
{
    const int i = int(value);
    return i + (value > double(i));
}

// Qt's product of a premultiplied pixel and an 8-bit factor, channel by channel, rounded.
quint32 byteMul(quint32 x, quint32 a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return quint32(t) | quint32(t >> 24);
}

// The signed area of a polygon's edges accumulated per cell: a running sum along a row gives
// each pixel's covered area, times the winding (the nonzero rule clamps it to one). Cells are
// kept for the columns from left to left + width (plus two), the outline's own box, so that a
// tall thin stroke stays within a small block of memory; they are cleared again as a row is
// blended.
class Accumulator final
{
public:
    void begin(int left, int width, int top, int bottom)
    {
        m_left = left;
        m_width = width;
        m_stride = width + 2;
        m_top = top;
        m_bottom = bottom;
        const std::size_t rows = std::size_t(std::max(0, bottom - top));
        if (m_cells.size() < rows * std::size_t(m_stride))
            m_cells.assign(rows * std::size_t(m_stride), 0.f);
        if (m_rowFirst.size() < rows) {
            m_rowFirst.assign(rows, INT_MAX);
            m_rowLast.assign(rows, -1);
        }
        m_usedTop = bottom;
        m_usedBottom = top - 1;
    }

    // One edge of the outline, in image pixels (y within any range; x is held to the span).
    void edge(QPointF a, QPointF b)
    {
        if (a.y() == b.y() || !std::isfinite(a.x()) || !std::isfinite(a.y())
            || !std::isfinite(b.x()) || !std::isfinite(b.y()))
            return;
        a.rx() -= m_left;
        b.rx() -= m_left;
        // Left of the span counts as at its left edge, right of it as past its right edge:
        // the pixels within see the same winding. Split where the edge crosses either side.
        const double right = m_width;
        const double xs[2] = { 0, right };
        QPointF from = a;
        for (double bound : xs) {
            if ((from.x() < bound) != (b.x() < bound) && from.x() != bound && b.x() != bound) {
                const double t = (bound - from.x()) / (b.x() - from.x());
                const QPointF cut(bound, from.y() + t * (b.y() - from.y()));
                clampedEdge(from, cut);
                from = cut;
            }
        }
        clampedEdge(from, b);
    }

    // Blends color (premultiplied) into the rows touched since begin, by each pixel's coverage,
    // and clears the cells for the next outline.
    void blend(QImage &image, quint32 color, MindMapConnectorRaster::ChangedRows *changed)
    {
        uchar *const bits = image.bits();
        const qsizetype bytesPerLine = image.bytesPerLine();
        const int lastRow = std::min(m_usedBottom, m_bottom - 1);
        for (int y = std::max(m_usedTop, m_top); y <= lastRow; ++y) {
            const std::size_t row = std::size_t(y - m_top);
            int first = m_rowFirst[row];
            const int last = m_rowLast[row];
            if (first > last)
                continue;
            m_rowFirst[row] = INT_MAX;
            m_rowLast[row] = -1;
            if (changed && first < m_width)
                changed->add(y, m_left + first, m_left + std::min(last, m_width - 1));
            float *cells = m_cells.data() + row * std::size_t(m_stride);
            auto *pixels = reinterpret_cast<quint32 *>(bits + y * bytesPerLine) + m_left;
            // The rows below are far apart in memory: ask for them early.
            if (y + 4 <= lastRow)
                __builtin_prefetch(pixels + 4 * (bytesPerLine / 4) + first, 1);
            float sum = 0;
            for (int x = first; x <= last; ++x) {
                sum += cells[x];
                cells[x] = 0;
                if (x >= m_width)
                    continue;
                const float covered = std::min(std::abs(sum), 1.f);
                const int alpha = int(covered * 255.f + 0.5f);
                if (alpha == 0)
                    continue;
                const quint32 source = alpha == 255 ? color : byteMul(color, quint32(alpha));
                pixels[x] = source + byteMul(pixels[x], 255 - (source >> 24));
            }
        }
        m_usedTop = m_bottom;
        m_usedBottom = m_top - 1;
    }

    void release()
    {
        m_cells = {};
        m_rowFirst = {};
        m_rowLast = {};
    }

private:
    void touch(int row, int first, int last)
    {
        const std::size_t r = std::size_t(row - m_top);
        m_rowFirst[r] = std::min(m_rowFirst[r], first);
        m_rowLast[r] = std::max(m_rowLast[r], last);
        m_usedTop = std::min(m_usedTop, row);
        m_usedBottom = std::max(m_usedBottom, row);
    }

    void add(int row, int x, float value)
    {
        m_cells[std::size_t(row - m_top) * std::size_t(m_stride) + std::size_t(x)] += value;
    }

    // An edge within 0 ≤ x ≤ width: its area, row by row, into the cells it crosses.
    void clampedEdge(QPointF a, QPointF b)
    {
        const double x0 = std::clamp(a.x(), 0.0, double(m_width));
        const double x1 = std::clamp(b.x(), 0.0, double(m_width));
        double ya = a.y(), yb = b.y(), xa = x0, xb = x1;
        float direction = 1;
        if (ya > yb) {
            std::swap(ya, yb);
            std::swap(xa, xb);
            direction = -1;
        }
        if (yb <= m_top || ya >= m_bottom || ya == yb)
            return;
        const double slope = (xb - xa) / (yb - ya);
        const int firstRow = floorToInt(std::max(ya, double(m_top)));
        const int endRow = ceilToInt(std::min(yb, double(m_bottom)));
        for (int row = firstRow; row < endRow; ++row) {
            const double top = std::max(double(row), ya);
            const double bottom = std::min(double(row + 1), yb);
            if (bottom <= top)
                continue;
            const double start = xa + (top - ya) * slope;
            const double end = xa + (bottom - ya) * slope;
            const float d = float(bottom - top) * direction;
            const double low = std::min(start, end);
            const double high = std::max(start, end);
            const int lowCell = floorToInt(low);
            const int highCell = std::max(ceilToInt(high), lowCell + 1);
            if (highCell <= lowCell + 1) {
                // Within one column: the part right of the edge's mean x in this cell, the
                // rest carried into the next.
                const float inside = float(0.5 * (start + end) - lowCell);
                add(row, lowCell, d * (1 - inside));
                add(row, lowCell + 1, d * inside);
                touch(row, lowCell, lowCell + 1);
                continue;
            }
            // Across several columns: a ramp from the first cell to the last.
            const double span = 1 / (high - low);
            const double firstFraction = low - lowCell;
            const double firstArea = 0.5 * span * (1 - firstFraction) * (1 - firstFraction);
            const double lastFraction = high - highCell + 1;
            const double lastArea = 0.5 * span * lastFraction * lastFraction;
            add(row, lowCell, float(d * firstArea));
            if (highCell == lowCell + 2) {
                add(row, lowCell + 1, float(d * (1 - firstArea - lastArea)));
            } else {
                const double second = span * (1.5 - firstFraction);
                add(row, lowCell + 1, float(d * (second - firstArea)));
                for (int x = lowCell + 2; x < highCell - 1; ++x)
                    add(row, x, float(d * span));
                const double before = second + double(highCell - lowCell - 3) * span;
                add(row, highCell - 1, float(d * (1 - before - lastArea)));
            }
            add(row, highCell, float(d * lastArea));
            touch(row, lowCell, highCell);
        }
    }

    int m_left = 0;
    int m_width = 0;
    int m_stride = 2;
    int m_top = 0;
    int m_bottom = 0;
    int m_usedTop = 0;
    int m_usedBottom = -1;
    std::vector<float> m_cells;
    std::vector<int> m_rowFirst;
    std::vector<int> m_rowLast;
};

thread_local Accumulator t_accumulator;

// The outline of a polyline stroked with round caps and joins, fed to the accumulator as one
// closed polygon: the left side forward, the end cap, the right side back, the start cap. A
// hairline is a pixel wide across its run, as the painter draws one: a pixel across each row
// where it runs steeply, across each column where it runs flat.
class StrokeOutline final
{
public:
    StrokeOutline(Accumulator &accumulator, double halfWidth, bool isHairline)
        : m_accumulator(accumulator)
        , m_halfWidth(halfWidth)
        , m_isHairline(isHairline)
    {
        const double ratio = std::max(0.0, 1 - kTolerance / std::max(halfWidth, kTolerance));
        m_arcStep = std::max(2 * std::acos(ratio), 0.05);
        m_arcStepCosine = std::cos(m_arcStep);
    }

    void stroke(const std::vector<QPointF> &points)
    {
        m_points.clear();
        for (const QPointF &p : points) {
            if (m_points.empty() || QLineF(m_points.back(), p).length() > 1e-9)
                m_points.push_back(p);
        }
        if (m_points.empty())
            return;
        if (m_points.size() == 1) { // a dot: the two caps make a circle
            m_points.push_back(m_points.front() + QPointF(1e-9, 0));
        }
        m_normals.clear();
        m_halfWidths.clear();
        for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
            const QPointF d = m_points[i + 1] - m_points[i];
            const double length = std::hypot(d.x(), d.y());
            const QPointF normal(-d.y() / length, d.x() / length);
            m_normals.push_back(normal);
            m_halfWidths.push_back(m_isHairline
                    ? m_halfWidth * std::max(std::abs(normal.x()), std::abs(normal.y()))
                    : m_halfWidth);
        }
        const std::size_t last = m_points.size() - 1;
        m_started = false;
        side(+1);
        arc(m_points[last], m_normals.back(), m_halfWidths.back(), -std::numbers::pi);
        side(-1);
        arc(m_points[0], -m_normals.front(), m_halfWidths.front(), -std::numbers::pi);
        close();
    }

private:
    // One side of the stroke: +1 the left forward, −1 the right back. Joins are round on the
    // outer side; on the inner side the two offset segments are cut where they cross, so that
    // no part of the stroke is covered twice (which would darken its inner edge), or where they
    // do not cross within both, run through the curve's point (straight across where the turn
    // is slight).
    void side(int sign)
    {
        const std::size_t segments = m_normals.size();
        const auto cross = [](QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); };
        const auto dot = [](QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); };
        double startsAt = 0; // where the current segment's offset starts, as a fraction of it
        for (std::size_t k = 0; k < segments; ++k) {
            const std::size_t i = sign > 0 ? k : segments - 1 - k;
            const QPointF normal = m_normals[i] * double(sign);
            const QPointF end = m_points[sign > 0 ? i + 1 : i];
            const double halfWidth = m_halfWidths[i];
            const QPointF p = m_points[sign > 0 ? i : i + 1] + normal * halfWidth;
            const QPointF q = end + normal * halfWidth;
            if (k == 0)
                point(p);
            if (k + 1 == segments) {
                point(q);
                break;
            }
            const std::size_t j = sign > 0 ? i + 1 : i - 1;
            const QPointF nextNormal = m_normals[j] * double(sign);
            const QPointF nextEnd = m_points[sign > 0 ? j + 1 : j];
            const QPointF np = end + nextNormal * m_halfWidths[j];
            const QPointF nq = nextEnd + nextNormal * m_halfWidths[j];
            const double cosine = dot(normal, nextNormal);
            if (dot(nextEnd - end, normal) < 0) { // outer
                point(q);
                if (cosine < m_arcStepCosine)
                    arc(end, normal, halfWidth, std::atan2(cross(normal, nextNormal), cosine));
                point(np);
                startsAt = 0;
                continue;
            }
            const double denominator = cross(q - p, nq - np);
            if (std::abs(denominator) > 1e-12) {
                const double s = cross(np - p, nq - np) / denominator;
                const double t = cross(np - p, q - p) / denominator;
                if (s >= startsAt && s <= 1 && t >= 0 && t <= 1) {
                    point(p + (q - p) * s);
                    startsAt = t;
                    continue;
                }
            }
            point(q);
            if (cosine < m_straightInnerCosine)
                point(end);
            point(np);
            startsAt = 0;
        }
    }

    // The points of a circular arc of the radius about centre, from the direction from (a unit
    // vector) turning by sweep radians; both ends included.
    void arc(QPointF centre, QPointF from, double radiusLength, double sweep)
    {
        const int steps = std::max(1, int(std::ceil(std::abs(sweep) / m_arcStep)));
        const double step = sweep / double(steps);
        const double c = std::cos(step);
        const double s = std::sin(step);
        QPointF radius = from * radiusLength;
        point(centre + radius);
        for (int k = 1; k <= steps; ++k) {
            radius = QPointF(c * radius.x() - s * radius.y(), s * radius.x() + c * radius.y());
            point(centre + radius);
        }
    }

    void point(QPointF p)
    {
        if (!m_started) {
            m_first = p;
            m_started = true;
        } else {
            m_accumulator.edge(m_last, p);
        }
        m_last = p;
    }

    void close()
    {
        if (m_started)
            m_accumulator.edge(m_last, m_first);
    }

    Accumulator &m_accumulator;
    double m_halfWidth;
    bool m_isHairline;
    std::vector<double> m_halfWidths;
    double m_arcStep = 0.5;
    double m_arcStepCosine = 1;
    const double m_straightInnerCosine = std::cos(kStraightInnerJoin);
    std::vector<QPointF> m_points;
    std::vector<QPointF> m_normals;
    bool m_started = false;
    QPointF m_first;
    QPointF m_last;
};

// A cubic flattened to within the tolerance (the second differences bound how far a chord can
// stray from the curve).
void flatten(const QPointF (&c)[4], std::vector<QPointF> &out)
{
    const QPointF d1 = c[0] - 2 * c[1] + c[2];
    const QPointF d2 = c[1] - 2 * c[2] + c[3];
    const double dd = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const int segments
        = std::clamp(int(std::ceil(std::sqrt(0.75 * dd / kTolerance))), 1, kMaxCurveSegments);
    out.clear();
    out.reserve(std::size_t(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const double t = double(i) / double(segments);
        const double u = 1 - t;
        out.push_back(
            u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3]);
    }
}

} // namespace

namespace MindMapConnectorRaster {

void ChangedRows::reset(int height)
{
    first.assign(std::size_t(std::max(0, height)), INT_MAX);
    last.assign(std::size_t(std::max(0, height)), -1);
}

void ChangedRows::add(int row, int from, int to)
{
    if (row < 0 || std::size_t(row) >= first.size())
        return;
    first[std::size_t(row)] = std::min(first[std::size_t(row)], from);
    last[std::size_t(row)] = std::max(last[std::size_t(row)], to);
}

void strokeConnectors(QImage &image, const QList<MindMapConnectionLine> &lines,
    const QTransform &toPixels, const QRectF &area, const QRectF &shown, const QRect &clip,
    ChangedRows *changed)
{
    const QRect rows = clip.intersected(image.rect());
    if (rows.isEmpty() || lines.isEmpty())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied
        || image.format() == QImage::Format_RGB32);
    Accumulator &accumulator = t_accumulator;
    const double scale = std::sqrt(std::abs(toPixels.determinant()));
    std::vector<QPointF> points;
    for (const MindMapConnectionLine &line : lines) {
        const QPainterPath piece = MindMapPainter::connectorPieceWithin(line, area, shown);
        if (piece.elementCount() != 4)
            continue;
        QPointF curve[4];
        for (int i = 0; i < 4; ++i)
            curve[i] = toPixels.map(QPointF(piece.elementAt(i)));
        // The stroke's box: the curve's control points grown by the cap; its rows within the
        // clip. The columns do not depend on the clip: a row's pixels come out the same
        // whichever part of the image is asked for.
        // A stroke a pixel wide or thinner is drawn as the painter draws it: a pixel wide, its
        // colour thinned by its width.
        const double width = line.lineWidth * scale;
        const double halfWidth = std::max(width, 1.0) / 2;
        quint32 color = qPremultiply(line.color.rgba());
        if (width <= 1)
            color = byteMul(color, quint32(std::lround(std::max(width, 0.0) * 255)));
        double minX = curve[0].x(), maxX = minX, minY = curve[0].y(), maxY = minY;
        for (const QPointF &p : curve) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        if (!std::isfinite(minX + maxX + minY + maxY + halfWidth))
            continue;
        const auto within = [](double value, int low, int high) {
            return int(std::clamp(value, double(low), double(high)));
        };
        const int left = within(std::floor(minX - halfWidth) - 1, 0, image.width());
        const int right = within(std::ceil(maxX + halfWidth) + 1, 0, image.width());
        const int top = within(std::floor(minY - halfWidth) - 1, rows.top(), rows.bottom() + 1);
        const int bottom = within(std::ceil(maxY + halfWidth) + 1, rows.top(), rows.bottom() + 1);
        if (right <= left || bottom <= top)
            continue;
        flatten(curve, points);
        accumulator.begin(left, right - left, top, bottom);
        StrokeOutline outline(accumulator, halfWidth, width <= 1);
        outline.stroke(points);
        accumulator.blend(image, color, changed);
    }
}

void releaseWorkingMemory()
{
    t_accumulator.release();
}

} // namespace MindMapConnectorRaster
