#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QList>
#include <QString>

// The geometry of the reports page's charts, in points.
namespace TimeTrackerChart {

inline constexpr double kScaleFloor = 14400; // four hours
inline constexpr double kBarAreaHeight = 120;
inline constexpr double kMinimumFraction = 0.04;
inline constexpr double kStripMinimumWidth = 4;
inline constexpr double kStripGap = 2;
inline constexpr double kMiniBarTrack = 100;

// The largest bar, at least four hours.
double scale(const QList<DailyDurationBarItem> &bars);
// duration / scale capped at 1, or 0.04 below 0.04 (a day without time included).
double barFraction(double duration, double scale);
double barHeight(double duration, double scale);

struct Segment
{
    double x = 0;
    double width = 0;
    bool operator==(const Segment &) const = default;
};
// One segment per item, left to right: max(width × share, 4) wide with 2-point gaps, never
// rescaled to fit.
QList<Segment> stripSegments(const QList<ProjectDurationItem> &items, double stripWidth);
double miniBarWidth(double percentage); // share × 100 on the 100-point track
QString shareText(double percentage); // "12.5%"
// "name: 12.5% (1小时 30分)"
QString stripToolTip(const ProjectDurationItem &item);

} // namespace TimeTrackerChart
