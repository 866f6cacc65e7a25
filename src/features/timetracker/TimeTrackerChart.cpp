#include "features/timetracker/TimeTrackerChart.h"

#include "features/timetracker/TimeTrackerFormat.h"

#include <algorithm>

namespace TimeTrackerChart {

double scale(const QList<DailyDurationBarItem> &bars)
{
    double largest = kScaleFloor;
    for (const DailyDurationBarItem &bar : bars)
        largest = std::max(largest, bar.duration);
    return largest;
}

double barFraction(double duration, double scale)
{
    const double ratio = scale > 0 ? duration / scale : 0;
    if (!(ratio >= kMinimumFraction))
        return kMinimumFraction;
    return std::min(ratio, 1.0);
}

double barHeight(double duration, double scale)
{
    return kBarAreaHeight * barFraction(duration, scale);
}

QList<Segment> stripSegments(const QList<ProjectDurationItem> &items, double stripWidth)
{
    QList<Segment> segments;
    double x = 0;
    for (const ProjectDurationItem &item : items) {
        const double width = std::max(stripWidth * item.percentage, kStripMinimumWidth);
        segments.append({ x, width });
        x += width + kStripGap;
    }
    return segments;
}

double miniBarWidth(double percentage)
{
    return percentage * kMiniBarTrack;
}

QString shareText(double percentage)
{
    return QString::asprintf("%.1f%%", percentage * 100);
}

QString stripToolTip(const ProjectDurationItem &item)
{
    return item.projectName + QStringLiteral(": ") + shareText(item.percentage)
        + QStringLiteral(" (") + TimeTrackerFormat::formatDurationText(item.duration)
        + QStringLiteral(")");
}

} // namespace TimeTrackerChart
