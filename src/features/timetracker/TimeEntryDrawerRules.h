#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QList>
#include <QString>

#include <optional>

// The figures and texts of the entry detail drawer, as pure functions of the task's segments,
// the running entry, the drawer's working copy and the moment "now".
namespace TimeEntryDrawerRules {

// max(0, end − start) of each finished segment and the live seconds of the running one; the
// stored duration is not used.
double taskTotalDuration(const QList<TimeEntry> &segments, double liveSeconds);
// Whether the running entry belongs to what the drawer shows: the drawer's own entry, or a
// running entry with the working copy's trimmed (non-blank) title and project.
bool isTaskRunning(const std::optional<TimeEntry> &running, const TimeEntry &entry,
    const QString &workingDescription, const std::optional<QString> &workingProjectId);
// "今天", "昨天", else "MM-dd" of a segment's start.
QString dayLabel(double start, double now);
// The drawer's width on a page: min(max(page − 240, 420), 580); its content max(W − 48, 280).
int drawerWidth(int pageWidth);
int contentWidth(int drawerWidth);
// The delete-all question: title, message and the destructive button's text.
struct DeleteAllTexts
{
    QString title;
    QString message;
    QString confirm;
};
DeleteAllTexts deleteAllTexts(const TimeEntry &entry, int segmentCount);

} // namespace TimeEntryDrawerRules
