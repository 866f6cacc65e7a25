#include "features/timetracker/TimeEntryForms.h"

#include "features/timetracker/TimeTrackerFormat.h"

#include "platform/Date.h"

namespace TimeEntryForms {

namespace {

void applyProject(
    TimeEntry &entry, const std::optional<QString> &projectId, const QList<TimeProject> &projects)
{
    entry.projectId = projectId;
    entry.projectName.reset();
    entry.projectColorHex.reset();
    entry.clientName.reset();
    if (!projectId)
        return;
    for (const TimeProject &project : projects) {
        if (project.id == *projectId) {
            entry.projectName = project.name;
            entry.projectColorHex = project.colorHex;
            entry.clientName = project.client;
            return;
        }
    }
}

} // namespace

bool addTag(QStringList &tags, QString &input)
{
    const QString tag = input.trimmed();
    if (tag.isEmpty() || tags.contains(tag))
        return false;
    tags.append(tag);
    input.clear();
    return true;
}

void removeTag(QStringList &tags, const QString &tag)
{
    tags.removeAll(tag);
}

double endAfter(double start, double end)
{
    return end < start || end >= start + 1 ? end : start + 1;
}

QString endBeforeStartText()
{
    return QStringLiteral("结束时间不能早于开始时间");
}

double fieldSeconds(const QDateTime &shown, const QDateTime &given, double givenSeconds)
{
    const auto minute = [](const QDateTime &moment) { return moment.toSecsSinceEpoch() / 60; };
    if (minute(shown) == minute(given))
        return givenSeconds;
    return double(shown.toSecsSinceEpoch());
}

TimeEntry editedEntry(
    const TimeEntry &original, const Form &form, const QList<TimeProject> &projects)
{
    TimeEntry entry = original;
    entry.description = form.description.trimmed();
    applyProject(entry, form.projectId, projects);
    entry.tags = form.tags;
    entry.isBillable = form.isBillable;
    entry.startTime = form.start;
    entry.endTime = endAfter(form.start, form.end);
    entry.duration = *entry.endTime - entry.startTime;
    return entry;
}

TimeEntry manualEntry(const Form &form, const QList<TimeProject> &projects, double now)
{
    TimeEntry entry = TimeEntry::make(now);
    entry.description = form.description.trimmed();
    applyProject(entry, form.projectId, projects);
    entry.tags = form.tags;
    entry.isBillable = form.isBillable;
    entry.startTime = form.start;
    entry.endTime = endAfter(form.start, form.end);
    entry.duration = *entry.endTime - entry.startTime;
    return entry;
}

QString manualEntryToast(const TimeEntry &entry)
{
    return QStringLiteral("已手动补录工时 (")
        + TimeTrackerFormat::formatDurationText(entry.duration) + QStringLiteral(")");
}

} // namespace TimeEntryForms
