#include "features/timetracker/TimeEntryDrawerRules.h"

#include "features/timetracker/TimeTrackerFormat.h"

#include "core/SameText.h"
#include "platform/CalendarDays.h"

#include <algorithm>

namespace TimeEntryDrawerRules {

double taskTotalDuration(const QList<TimeEntry> &segments, double liveSeconds)
{
    double total = 0;
    for (const TimeEntry &segment : segments)
        total
            += segment.endTime ? std::max(0.0, *segment.endTime - segment.startTime) : liveSeconds;
    return total;
}

bool isTaskRunning(const std::optional<TimeEntry> &running, const TimeEntry &entry,
    const QString &workingDescription, const std::optional<QString> &workingProjectId)
{
    if (!running)
        return false;
    if (running->id == entry.id)
        return true;
    const QString title = workingDescription.trimmed();
    if (title.isEmpty() || !sameText(title, running->description.trimmed()))
        return false;
    return sameText(running->projectId, workingProjectId);
}

QString dayLabel(double start, double now)
{
    if (CalendarDays::isToday(Date { start }, Date { now }))
        return QStringLiteral("今天");
    if (CalendarDays::isYesterday(Date { start }, Date { now }))
        return QStringLiteral("昨天");
    return CalendarDays::day(Date { start }).toString(QStringLiteral("MM-dd"));
}

int drawerWidth(int pageWidth)
{
    return std::min(std::max(pageWidth - 240, 420), 580);
}

int contentWidth(int drawerWidth)
{
    return std::max(drawerWidth - 48, 280);
}

DeleteAllTexts deleteAllTexts(const TimeEntry &entry, int segmentCount)
{
    const QString name
        = entry.description.isEmpty() ? QStringLiteral("未命名事项") : entry.description;
    return { QStringLiteral("确定删除该工时事件？"),
        QStringLiteral("即将删除「%1」名下的全部 %2 条打卡记录，此操作不可恢复。")
            .arg(name)
            .arg(segmentCount),
        QStringLiteral("删除全部 (%1 条记录)").arg(segmentCount) };
}

} // namespace TimeEntryDrawerRules
