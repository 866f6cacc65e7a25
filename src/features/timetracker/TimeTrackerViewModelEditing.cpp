// The edits of entries, of the segments of a task and of projects.
#include "features/timetracker/TimeTrackerViewModel.h"

#include "features/timetracker/TimeEntryForms.h"
#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerRepository.h"

#include "core/SameText.h"

#include <algorithm>

// Decides which entries count as segments of one task: the trimmed description and the project
// must both match. The key comes from b, so the argument order matters when b has no title: then
// only the same id matches, which keeps separate untitled entries from being merged into one task.
// "Review " and "Review" under one project are one task; two blank entries with different ids stay
// two.
bool TimeTrackerViewModel::sameTask(const TimeEntry &a, const TimeEntry &b)
{
    const QString key = b.description.trimmed();
    if (key.isEmpty())
        return a.id == b.id;
    return sameText(a.description.trimmed(), key) && sameText(a.projectId, b.projectId);
}

// Toasts the refusal itself, so callers just return false. A missing end passes, and so does an
// end equal to the start: with start 1000, an end of 1000 is accepted and 999 is refused.
bool TimeTrackerViewModel::refusesEndBeforeStart(double start, std::optional<double> end) const
{
    if (!end || *end >= start)
        return false;
    showToast(TimeEntryForms::endBeforeStartText(), ToastKind::warning);
    return true;
}

bool TimeTrackerViewModel::updateEntry(const TimeEntry &entry)
{
    if (refusesEndBeforeStart(entry.startTime, entry.endTime))
        return false;
    TimeEntry copy = entry;
    copy.updatedAt = now();
    // The duration follows from the two times whenever there is an end, so a value the caller left
    // in the field is overwritten. An entry without an end keeps the duration it came with.
    if (copy.endTime)
        copy.duration = std::max(0.0, *copy.endTime - copy.startTime);
    const bool saved = m_repository.saveEntry(copy);
    // Reloads after a failed save as well, before the toast, and the same order holds for the
    // other entry edits here.
    loadData();
    if (saved)
        showToast(QStringLiteral("工时条目已保存更新"));
    else
        showToast(QStringLiteral("保存工时条目失败"), ToastKind::warning);
    return saved;
}

// Stores the entry exactly as given. Unlike updateEntry, it neither stamps updatedAt nor derives
// the duration, so the caller has to fill in both.
bool TimeTrackerViewModel::saveManualEntry(const TimeEntry &entry)
{
    if (refusesEndBeforeStart(entry.startTime, entry.endTime))
        return false;
    const bool saved = m_repository.saveEntry(entry);
    loadData();
    if (saved)
        showToast(TimeEntryForms::manualEntryToast(entry));
    else
        showToast(QStringLiteral("补录工时失败"), ToastKind::warning);
    return saved;
}

bool TimeTrackerViewModel::deleteEntry(const QString &id)
{
    const bool deleted = m_repository.deleteEntry(id);
    // The timer and the drawer are let go only once the entry is really deleted; after a failed
    // delete both stay as they were.
    if (deleted) {
        if (m_runningTimeEntry && m_runningTimeEntry->id == id)
            setRunning(std::nullopt, 0);
        if (m_selectedTimeEntry && m_selectedTimeEntry->id == id)
            closeDetailDrawer();
    }
    loadData();
    if (deleted)
        showToast(QStringLiteral("已删除该条工时记录"));
    else
        showToast(QStringLiteral("删除工时记录失败"), ToastKind::warning);
    return deleted;
}

// Collects the segments of the entry's task, latest start first. The list is never empty, which
// saveTask and deleteAllPunchRecords rely on to have at least one record to work with.
QList<TimeEntry> TimeTrackerViewModel::punchRecords(const TimeEntry &entry) const
{
    QList<TimeEntry> records;
    for (const TimeEntry &candidate : m_timeEntries) {
        if (sameTask(candidate, entry))
            records.append(candidate);
    }
    // The running entry is also matched by id, so it still counts when its title or project
    // differs from the copy passed in. The check on listed keeps it from appearing twice when
    // m_timeEntries already holds it.
    if (m_runningTimeEntry
        && (sameTask(*m_runningTimeEntry, entry) || m_runningTimeEntry->id == entry.id)) {
        const QString id = m_runningTimeEntry->id;
        const bool listed = std::any_of(records.begin(), records.end(),
            [&](const TimeEntry &record) { return record.id == id; });
        if (!listed)
            records.append(*m_runningTimeEntry);
    }
    // An entry that is neither loaded nor running stands for itself.
    if (records.isEmpty())
        records.append(entry);
    // Starts of 100, 300 and 200 come out as 300, 200, 100; equal starts keep the order in which
    // they were collected.
    std::stable_sort(records.begin(), records.end(),
        [](const TimeEntry &a, const TimeEntry &b) { return a.startTime > b.startTime; });
    return records;
}

bool TimeTrackerViewModel::updatePunchRecord(const QString &id, double start, double end)
{
    const auto found = std::find_if(m_timeEntries.begin(), m_timeEntries.end(),
        [&](const TimeEntry &entry) { return entry.id == id; });
    // The id is tested first, so an unknown id returns false without a toast, while a reversed
    // range is toasted by refusesEndBeforeStart.
    if (found == m_timeEntries.end() || refusesEndBeforeStart(start, end))
        return false;
    // Works on a copy, so the loaded list is not altered when saving fails.
    TimeEntry segment = *found;
    segment.startTime = start;
    // The end that is stored is the result of endAfter, and the duration is taken from that result
    // rather than from the end argument, so the stored end and duration agree.
    segment.endTime = TimeEntryForms::endAfter(start, end);
    segment.duration = *segment.endTime - start;
    segment.updatedAt = now();
    const bool saved = m_repository.saveEntry(segment);
    // The saved segment now has an end, so it can no longer be the one the timer is counting.
    if (saved && m_runningTimeEntry && m_runningTimeEntry->id == id)
        setRunning(std::nullopt, 0);
    loadData();
    if (saved)
        showToast(QStringLiteral("已更新打卡时间记录"));
    else
        showToast(QStringLiteral("更新打卡时间记录失败"), ToastKind::warning);
    return saved;
}

// Builds a new segment with its own id from the entry's shared fields. Taking over the description
// and project id is what makes sameTask group it with the other segments of a titled task.
bool TimeTrackerViewModel::addPunchRecord(const TimeEntry &entry, double start, double end)
{
    if (refusesEndBeforeStart(start, end))
        return false;
    const double moment = now();
    const double finish = TimeEntryForms::endAfter(start, end);
    TimeEntry segment;
    segment.id = TimeEntry::newId();
    segment.projectId = entry.projectId;
    // The project's present name, colour and client win over the entry's own copies, which serve
    // only when the project cannot be found.
    if (const auto known = project(entry.projectId)) {
        segment.projectName = known->name;
        segment.projectColorHex = known->colorHex;
        segment.clientName = known->client;
    } else {
        segment.projectName = entry.projectName;
        segment.projectColorHex = entry.projectColorHex;
        segment.clientName = entry.clientName;
    }
    segment.description = entry.description;
    segment.notes = entry.notes;
    segment.tags = entry.tags;
    segment.isBillable = entry.isBillable;
    segment.startTime = start;
    segment.endTime = finish;
    segment.duration = finish - start;
    segment.createdAt = moment;
    segment.updatedAt = moment;
    const bool saved = m_repository.saveEntry(segment);
    loadData();
    if (saved)
        showToast(QStringLiteral("已为此事件补录一段打卡 (")
            + TimeTrackerFormat::formatDurationText(segment.duration) + QStringLiteral(")"));
    else
        showToast(QStringLiteral("补录打卡失败"), ToastKind::warning);
    return saved;
}

void TimeTrackerViewModel::deletePunchRecord(const QString &id)
{
    const bool wasSelected = m_selectedTimeEntry && m_selectedTimeEntry->id == id;
    // Taken before the delete and the reload, because sameTask below needs the title and project
    // of the entry that was selected. It is dereferenced only when wasSelected holds, so it has a
    // value there.
    const std::optional<TimeEntry> selected = m_selectedTimeEntry;
    const bool deleted = m_repository.deleteEntry(id);
    if (deleted && m_runningTimeEntry && m_runningTimeEntry->id == id)
        setRunning(std::nullopt, 0);
    loadData();
    if (deleted && wasSelected) {
        // The drawer moves to the task's remaining segment with the latest start, or closes.
        std::optional<TimeEntry> next;
        // The first match wins, so getting the latest start rests on the order of m_timeEntries.
        // For an untitled entry sameTask compares ids, and the id test rules that one out, so the
        // drawer closes.
        for (const TimeEntry &entry : m_timeEntries) {
            if (entry.id != id && sameTask(entry, *selected)) {
                next = entry;
                break;
            }
        }
        if (next)
            setSelectedTimeEntry(next);
        else
            closeDetailDrawer();
    }
    if (deleted)
        showToast(QStringLiteral("已删除该条打卡记录"));
    else
        showToast(QStringLiteral("删除打卡记录失败"), ToastKind::warning);
}

void TimeTrackerViewModel::deleteAllPunchRecords(const TimeEntry &entry)
{
    // Gathered before anything is deleted: the ids, the timer check and the count in the toast all
    // refer to this one list.
    const QList<TimeEntry> records = punchRecords(entry);
    QStringList ids;
    for (const TimeEntry &record : records)
        ids.append(record.id);
    const bool deleted = m_repository.deleteEntries(ids);
    if (deleted) {
        if (m_runningTimeEntry && ids.contains(m_runningTimeEntry->id))
            setRunning(std::nullopt, 0);
        closeDetailDrawer();
    }
    loadData();
    if (deleted)
        showToast(QStringLiteral("已删除该事件的全部 %1 条打卡记录").arg(records.size()));
    else
        showToast(QStringLiteral("删除打卡记录失败"), ToastKind::warning);
}

// Writes the shared fields to each segment of the task and leaves the times alone. The entry must
// still carry the title and project as stored, since punchRecords finds the segments by them;
// passing the edited values would miss the segments.
bool TimeTrackerViewModel::saveTask(const TimeEntry &entry, const TaskFields &fields, bool silent)
{
    const double moment = now();
    const QString trimmed = fields.description.trimmed();
    // A blank title keeps the entry's present description instead of clearing it.
    const QString title = trimmed.isEmpty() ? entry.description : trimmed;
    QList<TimeEntry> segments = punchRecords(entry);
    for (TimeEntry &segment : segments) {
        segment.description = title;
        segment.projectId = fields.projectId;
        segment.tags = fields.tags;
        segment.isBillable = fields.isBillable;
        segment.notes = fields.notes;
        segment.updatedAt = moment;
    }
    const bool saved = m_repository.saveEntries(segments);
    loadData();
    // The silent flag suppresses only the success message; a failure is toasted either way.
    if (!saved)
        showToast(QStringLiteral("保存工时记录更改失败"), ToastKind::warning);
    else if (!silent)
        showToast(QStringLiteral("已保存工时记录更改"));
    return saved;
}

// Updates the project that editingId leads to, or creates one when project() finds none. A blank
// name returns false without a toast, so the form has to prevent it.
bool TimeTrackerViewModel::saveProject(const QString &name, const QString &client,
    const QString &colorHex, const std::optional<QString> &editingId)
{
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        return false;
    const double moment = now();
    if (auto edited = project(editingId)) {
        edited->name = trimmedName;
        edited->client = client.trimmed();
        edited->colorHex = colorHex;
        edited->updatedAt = moment;
        const bool saved = m_repository.saveProject(*edited);
        if (saved)
            showToast(QStringLiteral("已更新项目: ") + trimmedName);
        else
            showToast(QStringLiteral("保存项目失败"), ToastKind::warning);
        loadData();
        return saved;
    }
    TimeProject created = TimeProject::make(trimmedName, colorHex, moment);
    created.client = client.trimmed();
    created.sortOrder = 1;
    if (!m_timeProjects.isEmpty()) {
        // A new project goes behind the others: it takes the largest sortOrder plus one, so orders
        // 1, 2 and 5 give 6, and the first project gets 1. Counting the projects instead would
        // give 4 here and could repeat an order in use.
        created.sortOrder = std::max_element(m_timeProjects.begin(), m_timeProjects.end(),
                                [](const TimeProject &a, const TimeProject &b) {
                                    return a.sortOrder < b.sortOrder;
                                })
                                ->sortOrder
            + 1;
    }
    const bool saved = m_repository.saveProject(created);
    if (saved)
        showToast(QStringLiteral("已创建工时项目: ") + trimmedName);
    else
        showToast(QStringLiteral("保存项目失败"), ToastKind::warning);
    loadData();
    return saved;
}

void TimeTrackerViewModel::deleteProject(const QString &id)
{
    const bool deleted = m_repository.deleteProject(id);
    // A filter left on the deleted project would point at something that no longer exists. A
    // filter on another project stays.
    if (deleted && m_timeProjectFilterId == id)
        setTimeProjectFilterId(std::nullopt);
    loadData();
    if (deleted)
        showToast(QStringLiteral("已删除项目"));
    else
        showToast(QStringLiteral("删除项目失败"), ToastKind::warning);
}
