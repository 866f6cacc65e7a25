#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the sheets that correct an entry and add finished work by hand, shared by the
// sheets and kelo-probe.
namespace TimeEntryForms {

// What a sheet's fields hold.
struct Form
{
    QString description;
    std::optional<QString> projectId;
    QStringList tags;
    bool isBillable = false;
    double start = 0;
    double end = 0;
};

// Adds the trimmed input when it is not blank and not already a tag (exact comparison), then
// empties the input; otherwise changes nothing. True when added.
bool addTag(QStringList &tags, QString &input);
// Removes every copy of tag.
void removeTag(QStringList &tags, const QString &tag);
// end, or start + 1 when end is less than a second after start; an end before the start stays
// as it is: the view model refuses that entry (endBeforeStartText).
double endAfter(double start, double end);
// Why an entry that ends before it starts is not saved: "结束时间不能早于开始时间".
QString endBeforeStartText();
// The seconds a date-time field stands for: exactly the stored seconds while it still shows the
// minute it was given (the field keeps milliseconds at best), else what it shows now.
double fieldSeconds(const QDateTime &shown, const QDateTime &given, double givenSeconds);

// The entry the edit sheet saves: the original with the form's trimmed description, project
// (its name, colour and client from projects; none when no project has the id), tags, billing
// and times, ended at least a second after its start (a running entry is ended; an end before
// the start is kept for the view model to refuse).
TimeEntry editedEntry(
    const TimeEntry &original, const Form &form, const QList<TimeProject> &projects);
// The finished entry the manual sheet stores, created now.
TimeEntry manualEntry(const Form &form, const QList<TimeProject> &projects, double now);
// "已手动补录工时 (1小时 30分)"
QString manualEntryToast(const TimeEntry &entry);

} // namespace TimeEntryForms
