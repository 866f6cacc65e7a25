#pragma once

#include "core/PublishedChanges.h"
#include "features/timetracker/TimeTrackerAggregates.h"
#include "features/timetracker/TimeTrackerRecords.h"

#include "core/ToastKind.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class TimeTrackerRepository;

// The state of the time tracker: the projects and entries as last loaded, the running entry (the
// stored entry without an end, so it survives a restart) with its live seconds, the page's tab,
// search and project filter, the entry drawer's selection and the sheets' flags; and every change
// the time tracker's views ask for. Each change writes through the store, reloads everything and
// reports in a toast: a write that failed is reported as a failure, never as success.
//
// "Now" comes from the clock (the system time unless a test sets another); days, weeks and
// months are local calendar periods, weeks starting on the system locale's first day.
class TimeTrackerViewModel final : public QObject
{
    Q_OBJECT

public:
    explicit TimeTrackerViewModel(QObject *parent = nullptr);
    TimeTrackerViewModel(TimeTrackerRepository &repository, QObject *parent = nullptr);
    ~TimeTrackerViewModel() override;

    ToastCallback onShowToast;

    TimeTrackerRepository &timeTrackerRepo() const { return m_repository; }

    using Clock = std::function<double()>;
    void setClock(Clock clock);
    double now() const { return m_clock(); }
    Qt::DayOfWeek firstDayOfWeek() const { return m_firstDayOfWeek; }
    void setFirstDayOfWeek(Qt::DayOfWeek day);

    // Published state.
    const QList<TimeProject> &timeProjects() const { return m_timeProjects; }
    const QList<TimeEntry> &timeEntries() const { return m_timeEntries; }
    const std::optional<TimeEntry> &runningTimeEntry() const { return m_runningTimeEntry; }
    double activeTimerDuration() const { return m_activeTimerDuration; }
    TimeTrackerViewMode timeTrackerMode() const { return m_timeTrackerMode; }
    void setTimeTrackerMode(TimeTrackerViewMode mode);
    const QString &timeSearchText() const { return m_timeSearchText; }
    void setTimeSearchText(const QString &text);
    const std::optional<QString> &timeProjectFilterId() const { return m_timeProjectFilterId; }
    void setTimeProjectFilterId(const std::optional<QString> &id);
    const std::optional<TimeEntry> &selectedTimeEntry() const { return m_selectedTimeEntry; }
    void setSelectedTimeEntry(const std::optional<TimeEntry> &entry);
    bool isTimeEntryDetailDrawerOpen() const { return m_isTimeEntryDetailDrawerOpen; }
    void setTimeEntryDetailDrawerOpen(bool open);
    bool isEditingTimeEntrySheetOpen() const { return m_isEditingTimeEntrySheetOpen; }
    void setEditingTimeEntrySheetOpen(bool open);
    const std::optional<TimeEntry> &editingTimeEntry() const { return m_editingTimeEntry; }
    void setEditingTimeEntry(const std::optional<TimeEntry> &entry);
    bool isNewTimeProjectSheetOpen() const { return m_isNewTimeProjectSheetOpen; }
    void setNewTimeProjectSheetOpen(bool open);
    const std::optional<TimeProject> &editingTimeProject() const { return m_editingTimeProject; }
    void setEditingTimeProject(const std::optional<TimeProject> &project);
    bool isManualTimeEntrySheetOpen() const { return m_isManualTimeEntrySheetOpen; }
    void setManualTimeEntrySheetOpen(bool open);

    // The drawer is shown while it is open and an entry is selected.
    bool isDetailDrawerShown() const
    {
        return m_isTimeEntryDetailDrawerOpen && m_selectedTimeEntry;
    }
    // Opening: the selection first, then the flag; closing: the flag first, then the selection.
    void openDetailDrawer(const TimeEntry &entry);
    void closeDetailDrawer();
    // The project of an id in timeProjects.
    std::optional<TimeProject> project(const std::optional<QString> &id) const;

    // Starts the one-second clock (again); while an entry runs each tick publishes its seconds.
    void startTicker();
    bool isTickerActive() const { return m_ticker.isActive(); }
    // One tick of the clock, as the timer runs it.
    void tick();

    // Reloads projects and entries, finds the running entry and follows the drawer's selection.
    void loadData();

    // The running timer.
    void startTimer(const QString &description, const std::optional<QString> &projectId,
        const QStringList &tags, bool isBillable);
    void stopTimer(bool showToast);
    void discardTimer();

    // Entries, segments of a task and projects. The bool ones return whether the write happened.
    // An entry or segment that would end before it starts is refused with a warning toast
    // saying so (endBeforeStartText), and nothing is written.
    bool updateEntry(const TimeEntry &entry);
    bool deleteEntry(const QString &id);
    // A finished entry added by hand: stored, reloaded, "已手动补录工时 (…)" or "补录工时失败".
    bool saveManualEntry(const TimeEntry &entry);
    // The segments of the entry's task (entries with the same trimmed description and project),
    // latest start first; never empty.
    QList<TimeEntry> punchRecords(const TimeEntry &entry) const;
    // A segment's times, or a new segment of entry's task; an end less than a second after the
    // start becomes start + 1.
    bool updatePunchRecord(const QString &id, double start, double end);
    bool addPunchRecord(const TimeEntry &entry, double start, double end);
    void deletePunchRecord(const QString &id);
    void deleteAllPunchRecords(const TimeEntry &entry);
    // The drawer's save: the working fields written onto every segment of entry's task in one
    // transaction, with one updatedAt; a blank title keeps entry's description. Toasts
    // "已保存工时记录更改" unless silent; a failure changes nothing and toasts
    // "保存工时记录更改失败" (silent or not). False when nothing was stored.
    struct TaskFields
    {
        QString description;
        std::optional<QString> projectId;
        QStringList tags;
        bool isBillable = false;
        QString notes;
    };
    bool saveTask(const TimeEntry &entry, const TaskFields &fields, bool silent);
    // False when nothing was stored (a blank name, or a failed write).
    bool saveProject(const QString &name, const QString &client, const QString &colorHex,
        const std::optional<QString> &editingId);
    void deleteProject(const QString &id);

    // Whether two entries belong to one task.
    static bool sameTask(const TimeEntry &a, const TimeEntry &b);

    // Derived values.
    TimeTrackerAggregates::Running running() const;
    QList<TimeEntry> filteredTimeEntries() const;
    // The log's day groups; kept until the entries, the filter or the search change.
    const QList<TimeEntryDateGroup> &groupedTimeEntries() const;
    QList<TimeEntry> todayTimeEntries() const;
    double todayTotalDuration() const;
    double thisWeekTotalDuration() const;
    double thisMonthTotalDuration() const;
    QList<DailyDurationBarItem> lastSevenDaysBars() const;
    QList<ProjectDurationItem> projectDurationItems() const;
    TimeTrackerAggregates::ProjectFigures projectFigures(const QString &projectId) const;

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;

signals:
    void changed();
    void dataChanged(); // timeProjects, timeEntries, runningTimeEntry
    void clockChanged(); // activeTimerDuration
    void filterChanged(); // tab, search text, project filter
    void selectionChanged(); // selectedTimeEntry, isTimeEntryDetailDrawerOpen
    void sheetsChanged(); // the sheets' flags and records

private:
    enum Aspect : unsigned {
        Data = 1 << 0,
        ClockTick = 1 << 1,
        Filter = 1 << 2,
        Selection = 1 << 3,
        Sheets = 1 << 4,
    };

    // Toasts the refusal of an end before the start; true when refused.
    bool refusesEndBeforeStart(double start, std::optional<double> end) const;
    // Ends the running entry now (at least one second long); false when its save failed.
    bool finishRunningEntry();
    void setRunning(const std::optional<TimeEntry> &entry, double seconds);
    void followSelection();

    PublishedChanges m_changes { this,
        {
            { Data, &TimeTrackerViewModel::dataChanged },
            { ClockTick, &TimeTrackerViewModel::clockChanged },
            { Filter, &TimeTrackerViewModel::filterChanged },
            { Selection, &TimeTrackerViewModel::selectionChanged },
            { Sheets, &TimeTrackerViewModel::sheetsChanged },
        } };

    TimeTrackerRepository &m_repository;
    Clock m_clock;
    Qt::DayOfWeek m_firstDayOfWeek;
    QTimer m_ticker;

    QList<TimeProject> m_timeProjects;
    QList<TimeEntry> m_timeEntries;
    std::optional<TimeEntry> m_runningTimeEntry;
    double m_activeTimerDuration = 0;
    TimeTrackerViewMode m_timeTrackerMode = TimeTrackerViewMode::log;
    QString m_timeSearchText;
    std::optional<QString> m_timeProjectFilterId;
    std::optional<TimeEntry> m_selectedTimeEntry;
    bool m_isTimeEntryDetailDrawerOpen = false;
    bool m_isEditingTimeEntrySheetOpen = false;
    std::optional<TimeEntry> m_editingTimeEntry;
    bool m_isNewTimeProjectSheetOpen = false;
    std::optional<TimeProject> m_editingTimeProject;
    bool m_isManualTimeEntrySheetOpen = false;

    mutable std::optional<QList<TimeEntryDateGroup>> m_groups;
};
