/*
 * Keeps the time tracker's state in memory and runs its timer on top of the repository. Starting,
 * stopping or discarding a timer writes to the store first, then calls loadData to replace the
 * lists and find the running entry again, and shows the toast last. Setters and loads announce
 * changes through m_changes under an aspect such as Data or Filter, which selects the signal.
 * Totals, charts and day groups are computed on request by TimeTrackerAggregates from the loaded
 * lists; the day groups alone are cached, and whatever changes their input has to reset m_groups.
 */
#include "features/timetracker/TimeTrackerViewModel.h"

#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerRepository.h"

#include "platform/Date.h"

#include <QLocale>

#include <algorithm>

namespace {

// This is wall-clock time, which can be set back while an entry runs; the elapsed times below are
// therefore clamped.
double systemNow()
{
    return Date::now().secondsSince1970;
}

QString entryName(const QString &description, const char *fallback)
{
    return description.isEmpty() ? QString::fromUtf8(fallback) : description;
}

} // namespace

TimeTrackerViewModel::TimeTrackerViewModel(QObject *parent)
    : TimeTrackerViewModel(TimeTrackerRepository::shared(), parent)
{ }

// The repository is held by reference and must outlive this object.
TimeTrackerViewModel::TimeTrackerViewModel(TimeTrackerRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_clock(&systemNow)
    , m_firstDayOfWeek(QLocale::system().firstDayOfWeek())
{
    // The timer is configured here but not started; ticks begin with startTicker.
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &TimeTrackerViewModel::tick);
}

TimeTrackerViewModel::~TimeTrackerViewModel() = default;

void TimeTrackerViewModel::setClock(Clock clock)
{
    // Calling an empty std::function throws, so an empty clock is replaced by the system time and
    // now() stays callable.
    m_clock = clock ? std::move(clock) : Clock(&systemNow);
}

void TimeTrackerViewModel::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    // Nothing is published: the next call of thisWeekTotalDuration uses the new day, but views are
    // not told to ask again.
    m_firstDayOfWeek = day;
}

void TimeTrackerViewModel::setTimeTrackerMode(TimeTrackerViewMode mode)
{
    // The tab has no part in filtering, so the cached day groups stay valid.
    m_changes.set(m_timeTrackerMode, mode, Filter);
}

void TimeTrackerViewModel::setTimeSearchText(const QString &text)
{
    // Dropped before the change is published, so a listener that asks for the groups at once gets
    // them rebuilt for the new text.
    m_groups.reset();
    m_changes.set(m_timeSearchText, text, Filter);
}

void TimeTrackerViewModel::setTimeProjectFilterId(const std::optional<QString> &id)
{
    m_groups.reset();
    m_changes.set(m_timeProjectFilterId, id, Filter);
}

void TimeTrackerViewModel::setSelectedTimeEntry(const std::optional<TimeEntry> &entry)
{
    m_changes.set(m_selectedTimeEntry, entry, Selection);
}

void TimeTrackerViewModel::setTimeEntryDetailDrawerOpen(bool open)
{
    m_changes.set(m_isTimeEntryDetailDrawerOpen, open, Selection);
}

void TimeTrackerViewModel::setEditingTimeEntrySheetOpen(bool open)
{
    m_changes.set(m_isEditingTimeEntrySheetOpen, open, Sheets);
}

void TimeTrackerViewModel::setEditingTimeEntry(const std::optional<TimeEntry> &entry)
{
    m_changes.set(m_editingTimeEntry, entry, Sheets);
}

void TimeTrackerViewModel::setNewTimeProjectSheetOpen(bool open)
{
    m_changes.set(m_isNewTimeProjectSheetOpen, open, Sheets);
}

void TimeTrackerViewModel::setEditingTimeProject(const std::optional<TimeProject> &project)
{
    m_changes.set(m_editingTimeProject, project, Sheets);
}

void TimeTrackerViewModel::setManualTimeEntrySheetOpen(bool open)
{
    m_changes.set(m_isManualTimeEntrySheetOpen, open, Sheets);
}

void TimeTrackerViewModel::openDetailDrawer(const TimeEntry &entry)
{
    // The drawer counts as shown when the flag is set and an entry is selected. Setting the flag
    // last means it opens with the new entry already in place.
    setSelectedTimeEntry(entry);
    setTimeEntryDetailDrawerOpen(true);
}

void TimeTrackerViewModel::closeDetailDrawer()
{
    setTimeEntryDetailDrawerOpen(false);
    setSelectedTimeEntry(std::nullopt);
}

std::optional<TimeProject> TimeTrackerViewModel::project(const std::optional<QString> &id) const
{
    // An absent id and an id that is not among the loaded projects give the same empty result.
    if (!id)
        return std::nullopt;
    for (const TimeProject &candidate : m_timeProjects) {
        if (candidate.id == *id)
            return candidate;
    }
    return std::nullopt;
}

void TimeTrackerViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

// The clock and loading.

void TimeTrackerViewModel::startTicker()
{
    // Starting an active QTimer restarts its interval, so the next tick is again a full second
    // away.
    m_ticker.start();
}

void TimeTrackerViewModel::tick()
{
    if (!m_runningTimeEntry)
        return;
    // Measured from the start instead of adding one per tick, so late or skipped ticks cause no
    // drift: a start at 1000 and now at 1090.4 give 90.4. A clock set back before the start gives
    // 0.
    m_activeTimerDuration = std::max(0.0, now() - m_runningTimeEntry->startTime);
    m_changes.publish(ClockTick);
}

void TimeTrackerViewModel::setRunning(const std::optional<TimeEntry> &entry, double seconds)
{
    m_runningTimeEntry = entry;
    m_activeTimerDuration = seconds;
    // This goes out as Data, not ClockTick, even though the seconds change too. m_timeEntries is
    // not touched here, so the timer methods reload afterwards.
    m_changes.publish(Data);
}

void TimeTrackerViewModel::loadData()
{
    // Without an open connection both reads are empty, so the lists and the running entry are
    // cleared. The fields are assigned directly and published once, after they agree with one
    // another.
    m_timeProjects = m_repository.fetchProjects();
    m_timeEntries = m_repository.fetchEntries();
    m_groups.reset();
    m_runningTimeEntry.reset();
    m_activeTimerDuration = 0;
    for (const TimeEntry &entry : m_timeEntries) {
        // The list is ordered by latest start, so if several entries lack an end, the one started
        // last becomes the running one.
        if (!entry.endTime) {
            m_runningTimeEntry = entry;
            m_activeTimerDuration = std::max(0.0, now() - entry.startTime);
            break;
        }
    }
    m_changes.publish(Data);
    // Has to follow the reload, since it looks the selection up in the new list.
    followSelection();
}

void TimeTrackerViewModel::followSelection()
{
    if (!m_selectedTimeEntry)
        return;
    const TimeEntry selected = *m_selectedTimeEntry;
    for (const TimeEntry &entry : m_timeEntries) {
        if (entry.id == selected.id) {
            // The same id may now carry other values, so the selection is replaced by the freshly
            // loaded record.
            setSelectedTimeEntry(entry);
            return;
        }
    }
    // With the drawer closed, the selection keeps its last copy even though the entry is no longer
    // in the list.
    if (!m_isTimeEntryDetailDrawerOpen)
        return;
    // The drawer shows a task: it moves to the task's segment with the latest start.
    for (const TimeEntry &entry : m_timeEntries) {
        if (sameTask(entry, selected)) {
            setSelectedTimeEntry(entry);
            return;
        }
    }
    setSelectedTimeEntry(std::nullopt);
    setTimeEntryDetailDrawerOpen(false);
}

// The running timer.

bool TimeTrackerViewModel::finishRunningEntry()
{
    // True means that no entry is left running, which already holds here.
    if (!m_runningTimeEntry)
        return true;
    const double moment = now();
    TimeEntry finished = *m_runningTimeEntry;
    finished.endTime = moment;
    // Stopping after 0.3 s stores a duration of 1 while endTime stays at the real moment, so
    // duration can be larger than endTime − startTime.
    finished.duration = std::max(moment - finished.startTime, 1.0);
    finished.updatedAt = moment;
    // On failure the running entry stays set, so the timer goes on as before.
    if (!m_repository.saveEntry(finished))
        return false;
    setRunning(std::nullopt, 0);
    return true;
}

void TimeTrackerViewModel::startTimer(const QString &description,
    const std::optional<QString> &projectId, const QStringList &tags, bool isBillable)
{
    // The previous entry is ended before the new one is saved, which keeps two timers from running
    // side by side.
    if (m_runningTimeEntry && !finishRunningEntry()) {
        // The entry that runs could not be ended: nothing new starts beside it.
        loadData();
        showToast(QStringLiteral("启动计时失败"), ToastKind::warning);
        return;
    }
    const double moment = now();
    TimeEntry entry = TimeEntry::make(moment);
    entry.projectId = projectId;
    // These fields serve the display until the reload joins them in again. An id missing from the
    // loaded projects leaves them absent.
    if (const auto chosen = project(projectId)) {
        entry.projectName = chosen->name;
        entry.projectColorHex = chosen->colorHex;
        entry.clientName = chosen->client;
    }
    entry.description = description.trimmed();
    entry.tags = tags;
    entry.isBillable = isBillable;
    // If this save fails, a previous timer has already been ended and stays ended.
    const bool saved = m_repository.saveEntry(entry);
    if (saved)
        setRunning(entry, 0);
    loadData();
    if (saved)
        showToast(QStringLiteral("已启动计时: ") + entryName(entry.description, "未命名事项"));
    else
        showToast(QStringLiteral("启动计时失败"), ToastKind::warning);
}

void TimeTrackerViewModel::stopTimer(bool showStopToast)
{
    if (!m_runningTimeEntry)
        return;
    // Copied because finishRunningEntry clears the member, while the toast below still needs the
    // description.
    const TimeEntry entry = *m_runningTimeEntry;
    // Uses the same one-second minimum as the stored duration, but its own reading of the clock,
    // so the two can differ by a fraction.
    const double duration = std::max(now() - entry.startTime, 1.0);
    const bool stopped = finishRunningEntry();
    loadData();
    if (!stopped)
        showToast(QStringLiteral("停止计时失败"), ToastKind::warning);
    else if (showStopToast)
        showToast(QStringLiteral("已停止计时 (") + TimeTrackerFormat::formatDurationText(duration)
            + QStringLiteral("): ") + entryName(entry.description, "工时记录"));
}

void TimeTrackerViewModel::discardTimer()
{
    if (!m_runningTimeEntry)
        return;
    // The row is deleted, so no time is kept for it. The id has to be read before setRunning
    // clears the entry.
    const bool deleted = m_repository.deleteEntry(m_runningTimeEntry->id);
    if (deleted)
        setRunning(std::nullopt, 0);
    loadData();
    if (deleted)
        showToast(QStringLiteral("已放弃本次计时"));
    else
        showToast(QStringLiteral("放弃计时失败"), ToastKind::warning);
}

// Derived values.

TimeTrackerAggregates::Running TimeTrackerViewModel::running() const
{
    TimeTrackerAggregates::Running running;
    if (m_runningTimeEntry) {
        running.id = m_runningTimeEntry->id;
        // The seconds date from the last tick or load, so totals built on them advance with the
        // ticker and not between ticks.
        running.seconds = m_activeTimerDuration;
    }
    return running;
}

QList<TimeEntry> TimeTrackerViewModel::filteredTimeEntries() const
{
    return TimeTrackerAggregates::filteredEntries(
        m_timeEntries, m_timeProjectFilterId, m_timeSearchText);
}

const QList<TimeEntryDateGroup> &TimeTrackerViewModel::groupedTimeEntries() const
{
    // Built on first use after a reset. The returned reference points into the cache, so it must
    // not be kept across a reload or a change of search or project filter.
    if (!m_groups)
        m_groups = TimeTrackerAggregates::groupedEntries(filteredTimeEntries());
    return *m_groups;
}

QList<TimeEntry> TimeTrackerViewModel::todayTimeEntries() const
{
    return TimeTrackerAggregates::todayEntries(m_timeEntries, now());
}

double TimeTrackerViewModel::todayTotalDuration() const
{
    // The totals take the whole loaded list, so the search and the project filter do not change
    // them.
    return TimeTrackerAggregates::todayTotal(m_timeEntries, running(), now());
}

double TimeTrackerViewModel::thisWeekTotalDuration() const
{
    // The clock is read once, so the week's limits and the sum refer to the same moment even when
    // midnight passes during the call.
    const double at = now();
    return TimeTrackerAggregates::totalIn(
        m_timeEntries, running(), TimeTrackerAggregates::weekInterval(at, m_firstDayOfWeek), at);
}

double TimeTrackerViewModel::thisMonthTotalDuration() const
{
    const double at = now();
    return TimeTrackerAggregates::totalIn(
        m_timeEntries, running(), TimeTrackerAggregates::monthInterval(at), at);
}

QList<DailyDurationBarItem> TimeTrackerViewModel::lastSevenDaysBars() const
{
    return TimeTrackerAggregates::lastSevenDaysBars(m_timeEntries, running(), now());
}

QList<ProjectDurationItem> TimeTrackerViewModel::projectDurationItems() const
{
    // No moment or interval is passed, so the shares are not limited to a week or month.
    return TimeTrackerAggregates::projectDurationItems(m_timeEntries, m_timeProjects, running());
}

TimeTrackerAggregates::ProjectFigures TimeTrackerViewModel::projectFigures(
    const QString &projectId) const
{
    return TimeTrackerAggregates::projectFigures(m_timeEntries, projectId, running());
}
