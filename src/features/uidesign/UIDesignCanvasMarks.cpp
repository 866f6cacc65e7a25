/*
 * Works out the numbers and colours drawn around the design elements, painting nothing and keeping
 * no state. The background's hex text is first sorted into one of four backdrops, and both the
 * grid colour and the ruler palette are chosen from that, so the two agree. Ruler ticks build on
 * the step sizes picked for the zoom, and positions follow view = canvas × zoom + pan, the
 * relation panKeeping solves for pan. The grid and tick lists come back empty when pan or the
 * spacing or zoom is not finite.
 */
#include "features/uidesign/UIDesignCanvasMarks.h"

#include "core/Theme.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace UIDesignCanvasMarks {

namespace {

enum class Backdrop { dark, white, grey, paper };

// An exact match of the whole text, not a measure of brightness: a dark colour outside the list,
// or the short form "#FFF", counts as paper.
Backdrop backdropOf(const QString &backgroundHex)
{
    const QString upper = backgroundHex.toUpper();
    if (upper == QLatin1String("#1E1E1E") || upper == QLatin1String("#000000")
        || upper == QLatin1String("#18181B"))
        return Backdrop::dark;
    if (upper == QLatin1String("#FFFFFF"))
        return Backdrop::white;
    if (upper == QLatin1String("#E5E7EB"))
        return Backdrop::grey;
    return Backdrop::paper;
}

QColor hex(const char *text, double alpha = 1)
{
    QColor colour = colorFromHex(QString::fromLatin1(text));
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor grey(double level, double alpha)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

} // namespace

QColor gridColor(const QString &backgroundHex)
{
    switch (backdropOf(backgroundHex)) {
    case Backdrop::dark:
        return QColor::fromRgbF(1, 1, 1, 0.12f);
    case Backdrop::white:
        return hex("#94A3B8", 0.24);
    case Backdrop::grey:
        return hex("#6B7280", 0.22);
    case Backdrop::paper:
        break;
    }
    return hex("#9E9488", 0.26);
}

QList<double> gridPositions(double pan, double spacing, double length)
{
    QList<double> positions;
    // Written as a negated >= so that a NaN spacing is refused too. The lower limit also keeps the
    // step above zero, which the loop needs to reach length.
    if (!(spacing >= smallestGridSpacing) || !std::isfinite(spacing) || !std::isfinite(pan))
        return positions;
    // fmod keeps the sign of pan, so the first position may lie just before the edge: pan 50 with
    // spacing 20 starts at 10, pan -30 starts at -10.
    const double first = std::fmod(pan, spacing);
    for (qsizetype i = 0;; ++i) {
        const double position = first + double(i) * spacing;
        if (position >= length)
            break;
        positions.append(position);
    }
    return positions;
}

RulerPalette rulerPalette(const QString &backgroundHex)
{
    switch (backdropOf(backgroundHex)) {
    case Backdrop::dark:
        return { hex("#262626"), QColor::fromRgbF(1, 1, 1, 0.14f), grey(0.8, 0.65), grey(0.6, 0.35),
            grey(0.75, 0.85) };
    case Backdrop::white:
        return { hex("#F8FAFC"), hex("#E2E8F0"), hex("#64748B"), hex("#94A3B8", 0.5),
            hex("#475569") };
    case Backdrop::grey:
        return { hex("#D8DCE3"), hex("#C2C7D0"), hex("#4B5563"), hex("#6B7280", 0.5),
            hex("#374151") };
    case Backdrop::paper:
        break;
    }
    return { hex("#ECE7DE"), hex("#DAD4C8"), hex("#786E64"), hex("#9E9488", 0.6), hex("#5C5349") };
}

RulerSteps rulerSteps(double zoom)
{
    // Major ticks should stand at least 80 view points apart. At zoom 1 the wish is 80, giving
    // steps of 100 and 20; at zoom 32 it is 2.5, giving 5 and 1.
    const double wish = 80 / std::max(zoom, 0.01);
    for (double step : { 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0 }) {
        if (step >= wish)
            return { step, std::max(step / 5, 1.0) };
    }
    return { 1000, 200 };
}

QList<RulerTick> rulerTicks(double zoom, double pan, double length)
{
    QList<RulerTick> ticks;
    if (!std::isfinite(zoom) || zoom <= 0 || !std::isfinite(pan) || !std::isfinite(length))
        return ticks;
    const RulerSteps steps = rulerSteps(zoom);
    // The multiple of the minor step next to the band's edge, toward zero. With zoom 1 and pan
    // 100, -82 becomes -80, drawn at 20; with pan -100, 118 becomes 100, which falls at 0 and is
    // skipped below.
    const double start = steps.minor * std::trunc((rulerThickness - pan) / zoom / steps.minor);
    const double end = (length - pan) / zoom;
    for (qsizetype i = 0;; ++i) {
        const double value = start + double(i) * steps.minor;
        if (value > end)
            break;
        const double position = value * zoom + pan;
        if (position < rulerThickness)
            continue;
        const bool major
            = std::abs(value) < 0.001 || std::abs(std::fmod(value, steps.major)) < 0.001;
        ticks.append({ value, position, major });
    }
    return ticks;
}

QString wholeNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double whole = std::trunc(value);
    // Beyond this size the value may not fit a long long, and such a cast is undefined, so the
    // double is formatted directly. The integer route also turns -0.5 into "0" rather than "-0".
    if (std::abs(whole) >= 9.0e18)
        return QString::number(whole, 'f', 0);
    return QString::number(static_cast<long long>(whole));
}

QList<SpacingLine> spacingLines(const QRectF &s, const QRectF &t)
{
    QList<SpacingLine> lines;
    const double sLeft = s.x();
    const double sRight = s.x() + s.width();
    const double sTop = s.y();
    const double sBottom = s.y() + s.height();
    const double tLeft = t.x();
    const double tRight = t.x() + t.width();
    const double tTop = t.y();
    const double tBottom = t.y() + t.height();
    const double midX = s.x() + s.width() / 2;
    const double midY = s.y() + s.height() / 2;
    // Touching edges still count as inside. For s at (10, 20) sized 30 × 40 in a t of 100 × 100 at
    // the origin, the gaps are 20 above, 40 below, 10 left and 60 right.
    const bool inside = tLeft <= sLeft && sRight <= tRight && tTop <= sTop && sBottom <= tBottom;
    if (inside) {
        const SpacingLine candidates[] = {
            { { midX, tTop }, { midX, sTop }, sTop - tTop },
            { { midX, sBottom }, { midX, tBottom }, tBottom - sBottom },
            { { tLeft, midY }, { sLeft, midY }, sLeft - tLeft },
            { { sRight, midY }, { tRight, midY }, tRight - sRight },
        };
        for (const SpacingLine &line : candidates) {
            if (line.gap > 1)
                lines.append(line);
        }
        return lines;
    }
    // Both lines run through the middle of s, even where t does not reach that height or column.
    // Boxes that partly overlap on both axes, or an s that encloses t, leave both empty and give
    // no line.
    std::optional<SpacingLine> horizontal;
    if (sRight <= tLeft)
        horizontal = SpacingLine { { sRight, midY }, { tLeft, midY }, tLeft - sRight };
    else if (tRight <= sLeft)
        horizontal = SpacingLine { { tRight, midY }, { sLeft, midY }, sLeft - tRight };
    std::optional<SpacingLine> vertical;
    if (sBottom <= tTop)
        vertical = SpacingLine { { midX, sBottom }, { midX, tTop }, tTop - sBottom };
    else if (tBottom <= sTop)
        vertical = SpacingLine { { midX, tBottom }, { midX, sTop }, sTop - tBottom };
    for (const std::optional<SpacingLine> &line : { horizontal, vertical }) {
        if (line && line->gap >= 1)
            lines.append(*line);
    }
    return lines;
}

QString zoomLabel(double zoom)
{
    const double percent = std::trunc(zoom * 100);
    // Tested before the cast, which needs a finite value within the integer's range.
    if (!std::isfinite(percent) || std::abs(percent) > 1.0e15)
        return QStringLiteral("—");
    return QString::number(static_cast<long long>(percent)) + QLatin1Char('%');
}

double zoomedIn(double zoom)
{
    return std::min(zoom * 1.25, maxZoom);
}

double zoomedOut(double zoom)
{
    return std::max(zoom / 1.25, minZoom);
}

double clampedZoom(double zoom)
{
    // NaN fails every comparison, so min and max would hand it straight through. Infinities need
    // no such case: they end at the limits.
    if (std::isnan(zoom))
        return 1;
    return std::max(std::min(zoom, maxZoom), minZoom);
}

QPointF panKeeping(QPointF viewPoint, QPointF canvasPoint, double zoom)
{
    // For view x 200, canvas x 50 and zoom 2 the pan is 100, and 50 × 2 + 100 is 200 again.
    return { viewPoint.x() - canvasPoint.x() * zoom, viewPoint.y() - canvasPoint.y() * zoom };
}

} // namespace UIDesignCanvasMarks
